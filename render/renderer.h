#pragma once
// The one renderer of the process, reached through `renderer`, and the dynamic geometry objects
// every back end provides. Colours are 0xAARRGGBB unless a comment says otherwise; matrices are 16
// floats in row-vector convention (translation in elements 12, 13, 14).

#include <cstddef>
#include <cstdint>
#include <vector>

struct Bitmap;
struct TerrainTileLists;

// Opaque to callers: a texture name, a device texture, or 0 for the null renderer.
using TextureHandle = uintptr_t;

// The vertex layout of batches and vertex buffers (24 bytes).
struct BatchVertex {
    float x, y, z;
    uint32_t color;  // in a batch: ConvertColor's layout; in a vertex buffer: 0xAARRGGBB
    float u, v;
};
static_assert(sizeof(BatchVertex) == 24);

// One block of terrain tiles (owned by the terrain). The back end that built its strip owns
// `vertices` and `indices`.
struct MapPart {
    int32_t x = 0, z = 0, w = 0, h = 0;  // first tile column and row, size in tiles
    TerrainTileLists* tileLists = nullptr;
    void* vertices = nullptr;
    void* indices = nullptr;
};

// A mesh's drawing data as the back ends read it. The model cache's Mesh derives from it and
// fills it when it loads, so a Mesh is handed to CreateMesh and DrawMesh as it is.
struct MeshMaterial {
    TextureHandle texture = 0;
    bool alphaTest = false;
};
struct MeshDrawData {
    std::vector<float> positions;             // 3 floats per vertex
    std::vector<std::vector<float>> uvLists;  // each 2 floats per vertex
    std::vector<uint16_t> indices;            // absolute, 3 per triangle, in group order
    std::vector<MeshMaterial> materials;      // group i is drawn with material i
    std::vector<int> vertexStarts;            // one more entry than groups
    std::vector<int> indexStarts;             // one more entry than groups
    void* deviceData = nullptr;               // made by CreateMesh of a back end that needs it

    int groupCount() const { return int(materials.size()); }
};

// The terrain's height array that CreateMapPart reads: (columns) × (rows) floats row by row, that
// is (map width + 1) × (map height + 1). The terrain keeps it current.
struct HeightGrid {
    const float* heights = nullptr;
    int columns = 0;
    int rows = 0;
};
extern HeightGrid terrainHeightGrid;

// A growing set of pre-transformed triangles drawn in one call.
class RBatch {
public:
    RBatch(int maxVertices, int maxIndices) : maxVertices(maxVertices), maxIndices(maxIndices) {}
    virtual ~RBatch() = default;
    // Binds the batch's storage before use (only buffer-object batches do anything).
    virtual void Begin() = 0;
    virtual void End() = 0;
    // Draws what is held as an indexed triangle list with the current states, then empties it.
    virtual void Flush() = 0;
    // Reserves room: fatal when the request exceeds the whole batch, flushes first when it does not
    // fit in what is left. Returns pointers to the reserved vertices and indices and the number of
    // the first reserved vertex, which the caller adds to every index it writes.
    virtual void Next(int vertexCount, int indexCount, BatchVertex** vertices, uint16_t** indices,
                      int* firstVertex) = 0;

    const int maxVertices;
    const int maxIndices;
    int usedVertices = 0;
    int usedIndices = 0;

protected:
    // The checks and the flush that every back end's Next begins with.
    void makeRoom(int vertexCount, int indexCount);
};

// A batch kept in two heap arrays of its full capacity (the back ends without device storage).
class RBatchHeap : public RBatch {
public:
    RBatchHeap(int maxVertices, int maxIndices);
    ~RBatchHeap() override;
    RBatchHeap(const RBatchHeap&) = delete;
    RBatchHeap& operator=(const RBatchHeap&) = delete;
    void Begin() override {}
    void End() override {}
    void Next(int vertexCount, int indexCount, BatchVertex** vertices, uint16_t** indices, int* firstVertex) override;

protected:
    BatchVertex* vertexMemory;
    uint16_t* indexMemory;
};

// Vertex and index memory for the tool windows' draw lists; lives for one draw list.
class RVertexBuffer {
public:
    explicit RVertexBuffer(int count) : count(count) {}
    virtual ~RVertexBuffer() = default;
    virtual BatchVertex* Lock() = 0;  // the whole buffer, writable
    virtual void Unlock() = 0;
    const int count;
};

class RIndexBuffer {
public:
    explicit RIndexBuffer(int count) : count(count) {}
    virtual ~RIndexBuffer() = default;
    virtual uint16_t* Lock() = 0;
    virtual void Unlock() = 0;
    const int count;
};

// Vertex and index buffers in heap memory (the back ends without device storage).
class RVertexBufferHeap : public RVertexBuffer {
public:
    explicit RVertexBufferHeap(int count);
    ~RVertexBufferHeap() override;
    RVertexBufferHeap(const RVertexBufferHeap&) = delete;
    RVertexBufferHeap& operator=(const RVertexBufferHeap&) = delete;
    BatchVertex* Lock() override { return memory; }
    void Unlock() override {}

protected:
    BatchVertex* memory;
};

class RIndexBufferHeap : public RIndexBuffer {
public:
    explicit RIndexBufferHeap(int count);
    ~RIndexBufferHeap() override;
    RIndexBufferHeap(const RIndexBufferHeap&) = delete;
    RIndexBufferHeap& operator=(const RIndexBufferHeap&) = delete;
    uint16_t* Lock() override { return memory; }
    void Unlock() override {}

protected:
    uint16_t* memory;
};

class IRenderer {
public:
    virtual ~IRenderer() = default;
    // Creates the device or context for the main window; failure is fatal.
    virtual void Init() = 0;
    // The client size changed (already in the settings) or the device was lost.
    virtual void Reset() = 0;
    virtual void BeginDrawing() = 0;
    // Presents the frame and counts it in framesPresented.
    virtual void EndDrawing() = 0;
    // mipmaps 1: one level, linear filtering; 0: a full generated chain. Failure is fatal.
    virtual TextureHandle CreateTexture(Bitmap* bitmap, int mipmaps) = 0;
    virtual void FreeTexture(TextureHandle texture) = 0;
    // Overwrites level 0 with a B8G8R8A8 bitmap of exactly the texture's size.
    virtual void UpdateTexture(TextureHandle texture, Bitmap* bitmap) = 0;
    // The object-to-clip transform (world × view × projection).
    virtual void SetTransformMatrix(const float m[16]) = 0;
    virtual void SetTexture(int stage, TextureHandle texture) = 0;
    virtual void NoTexture(int stage) = 0;
    virtual void EnableFog() = 0;
    virtual void DisableFog() = 0;
    virtual void EnableAlphaTest() = 0;
    virtual void DisableAlphaTest() = 0;
    virtual void EnableColorBlend() = 0;
    virtual void DisableColorBlend() = 0;
    virtual void SetBlendColor(uint32_t color) = 0;
    virtual void EnableScissor() = 0;
    virtual void DisableScissor() = 0;
    // Origin at the window's top-left corner.
    virtual void SetScissorRect(int x, int y, int w, int h) = 0;
    // 2D mode in pixels for DrawRect, DrawGradientRect and DrawFrame.
    virtual void InitRectDrawing() = 0;
    virtual void DrawRect(int x, int y, int w, int h, uint32_t color, float u, float v, float du, float dv) = 0;
    // Colours at top-left, top-right, bottom-left, bottom-right.
    virtual void DrawGradientRect(int x, int y, int w, int h, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3) = 0;
    virtual void DrawFrame(int x, int y, int w, int h, uint32_t color) = 0;
    virtual void CreateMapPart(MapPart* part, int x, int z, int w, int h) = 0;
    virtual void FreeMapPart(MapPart* part) = 0;
    virtual void BeginMapDrawing() = 0;
    virtual void DrawPart(MapPart* part) = 0;
    virtual void EnableAlphaBlend() = 0;
    // Copies the mesh into device buffers where the back end keeps them.
    virtual void CreateMesh(MeshDrawData* mesh) = 0;
    virtual void BeginMeshDrawing() = 0;
    // Each material group in order, with texture-coordinate list uvList.
    virtual void DrawMesh(MeshDrawData* mesh, int uvList) = 0;
    // The caller deletes the batch.
    virtual RBatch* CreateBatch(int maxVertices, int maxIndices) = 0;
    virtual void BeginBatchDrawing() = 0;
    // 0xAARRGGBB in the layout this back end's batch vertices expect.
    virtual uint32_t ConvertColor(uint32_t color) = 0;
    virtual RVertexBuffer* CreateVertexBuffer(int count) = 0;
    virtual RIndexBuffer* CreateIndexBuffer(int count) = 0;
    virtual void SetVertexBuffer(RVertexBuffer* buffer) = 0;
    virtual void SetIndexBuffer(RIndexBuffer* buffer) = 0;
    // An indexed triangle list from the current buffers.
    virtual void DrawBuffer(int firstIndex, int indexCount) = 0;
    // 2D mode for the tool windows: like InitRectDrawing, texture × vertex colour.
    virtual void InitImGuiDrawing() = 0;
};

extern IRenderer* renderer;
// Frames presented since the title timer last read it.
extern int framesPresented;

// Zeroed heap memory for count elements of a render buffer (at least one); fatal when memory runs
// out. Release it with std::free.
void* allocateRenderMemory(int count, size_t elementSize);
template <typename T>
T* allocateRenderElements(int count) {
    return static_cast<T*>(allocateRenderMemory(count, sizeof(T)));
}

// 0xAARRGGBB with red and blue exchanged (and back): the byte order OpenGL reads colours in.
constexpr uint32_t exchangeRedAndBlue(uint32_t color) {
    return (color & 0xFF00FF00u) | ((color & 0xFFu) << 16) | ((color >> 16) & 0xFFu);
}

// The terrain strip of a part, the same for every back end: (w + 1) × (h + 1) vertices of x, y, z,
// u, v and h × (2w + 3) strip indices. vertices and indices must have room for them.
int mapPartVertexCount(int w, int h);
int mapPartIndexCount(int w, int h);
void buildMapPartStrip(int x, int z, int w, int h, float* vertices, uint16_t* indices);
