/*
 * Implements the renderer interface on Direct3D 9 with the fixed-function pipeline and no shaders.
 * Init creates one device for the host window and builds three vertex declarations: mesh positions
 * and UVs in two streams, 20-byte interleaved terrain vertices, and BatchVertex. Textures, map
 * parts and meshes are created in the MANAGED pool. Batches use DYNAMIC buffers in the DEFAULT
 * pool and register in liveBatches, so Reset can release and recreate their buffers around the
 * device reset. Each drawing mode sets its own states, so callers run InitRectDrawing,
 * BeginMapDrawing, BeginMeshDrawing, BeginBatchDrawing or InitImGuiDrawing before that mode's draw
 * calls.
 */
#include "render/renderer_d3d9.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "images/bitmap.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/settings.h"
#include "terrain/terrain.h"
#include "text/fatal.h"

namespace {

// The device and what belongs to it, one of each in the process.
IDirect3D9* direct3d = nullptr;
IDirect3DDevice9* device = nullptr;
D3DPRESENT_PARAMETERS presentParameters;
IDirect3DVertexDeclaration9* meshDeclaration = nullptr;
IDirect3DVertexDeclaration9* terrainDeclaration = nullptr;
IDirect3DVertexDeclaration9* batchDeclaration = nullptr;
// Every RBatchD3D9 that is alive. Its constructor adds it and its destructor removes it, so that
// Reset can reach its device buffers.
std::vector<RBatchD3D9*> liveBatches;

// Pre-transformed screen positions with rhw, one diffuse colour and one UV set, in the field order
// of RectangleVertex.
constexpr DWORD kRectangleFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// Five floats (x, y, z, u, v), as buildMapPartStrip writes them. This matches the terrain
// declaration's offsets 0 and 12.
constexpr UINT kTerrainVertexBytes = 20;
// With the GREATEREQUAL comparison, pixels pass the alpha test only when their alpha is 240 or
// more.
constexpr UINT kAlphaReference = 240;

// The device buffers of one mesh, kept here and released with the device.
struct MeshBuffersD3D9 {
    // Stream 0 holds 12 bytes per vertex. Each entry of uvLists is one UV list of 8 bytes per
    // vertex, bound to stream 1.
    IDirect3DVertexBuffer9* positions = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
    std::vector<IDirect3DVertexBuffer9*> uvLists;
};
// Owns the per-mesh structures; a mesh's deviceData points into one of them.
std::vector<std::unique_ptr<MeshBuffersD3D9>> meshBuffers;

struct RectangleVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
// The stride passed to DrawPrimitiveUP. The fields must stay in kRectangleFVF's order.
static_assert(sizeof(RectangleVertex) == 28);

// Called by Init before it makes a new device, by the destructor and at exit. Every pointer is set
// to null afterwards, so a later call releases nothing twice.
void releaseDevice() {
    meshBuffers.clear();  // the device releases the buffers themselves
    // Only the list is forgotten, not the batches. A batch destroyed later finds device null and
    // skips releasing its buffers.
    liveBatches.clear();
    if (device) device->Release();
    if (direct3d) direct3d->Release();
    device = nullptr;
    direct3d = nullptr;
    meshDeclaration = terrainDeclaration = batchDeclaration = nullptr;
}

// Render states take a DWORD, so float states such as fog start and end are passed as their bit
// pattern. memcpy copies the bits without breaking aliasing rules.
DWORD floatBits(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// vsync 0 presents without waiting, 2 waits for one vertical blank, and any other value takes the
// default interval.
UINT presentationInterval(int vsync) {
    switch (vsync) {
        case 0:
            return D3DPRESENT_INTERVAL_IMMEDIATE;
        case 2:
            return D3DPRESENT_INTERVAL_ONE;
        default:
            return D3DPRESENT_INTERVAL_DEFAULT;
    }
}

// In a window, a back-buffer size of 0 lets Direct3D take the window's client size. Full screen
// uses the configured screen size.
D3DPRESENT_PARAMETERS presentationFromSettings() {
    D3DPRESENT_PARAMETERS parameters;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.Windowed = settings.fullscreen ? FALSE : TRUE;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D24X8;
    parameters.Flags = D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
    parameters.hDeviceWindow = platform::hostWindow();
    parameters.BackBufferWidth = settings.fullscreen ? UINT(settings.screenSize[0]) : 0;
    parameters.BackBufferHeight = settings.fullscreen ? UINT(settings.screenSize[1]) : 0;
    parameters.PresentationInterval = presentationInterval(settings.vsync);
    return parameters;
}

// Hardware vertex processing twice when allowed, then software twice.
bool createDevice() {
    // With hardware processing allowed, the order is hardware, hardware, software, software;
    // otherwise it is software twice.
    std::vector<DWORD> tries;
    if (settings.hardwareVertexProcessing != 0)
        tries.insert(tries.end(), 2, D3DCREATE_HARDWARE_VERTEXPROCESSING);
    tries.insert(tries.end(), 2, D3DCREATE_SOFTWARE_VERTEXPROCESSING);
    for (DWORD flags : tries) {
        // Each try starts from a fresh copy, because CreateDevice may write into the parameters.
        // The copy of the try that succeeds is kept, and Reset later starts from it.
        D3DPRESENT_PARAMETERS parameters = presentParameters;
        if (SUCCEEDED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, platform::hostWindow(),
                                             flags, &parameters, &device))) {
            presentParameters = parameters;
            return true;
        }
    }
    return false;
}

IDirect3DVertexDeclaration9* makeDeclaration(const D3DVERTEXELEMENT9* elements) {
    IDirect3DVertexDeclaration9* declaration = nullptr;
    // Declaration failure is treated as fatal device-creation failure.
    if (FAILED(device->CreateVertexDeclaration(elements, &declaration)))
        FatalError("Direct3D 9 Device creation failed.");
    return declaration;
}

void createDeclarations() {
    // Meshes keep positions and UVs in separate buffers, so the declaration reads UVs from stream
    // 1 at offset 0. This lets DrawMesh swap UV lists by binding another stream.
    const D3DVERTEXELEMENT9 mesh[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {1, 0, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END()};
    const D3DVERTEXELEMENT9 terrain[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END()};
    // Offsets 0, 12 and 16 match x, y and z, then color, then u and v in BatchVertex.
    const D3DVERTEXELEMENT9 batch[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
        {0, 16, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END()};
    meshDeclaration = makeDeclaration(mesh);
    terrainDeclaration = makeDeclaration(terrain);
    batchDeclaration = makeDeclaration(batch);
}

// The alpha test's comparison, so that EnableAlphaTest discards below 240 from the start and after a
// reset, as it does in every back end, not only once mesh drawing has set it.
void setAlphaComparison() {
    // Reset loses render states, so Init and Reset both call this.
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device->SetRenderState(D3DRS_ALPHAREF, kAlphaReference);
}

IDirect3DVertexBuffer9* makeVertexBuffer(size_t bytes, DWORD usage, D3DPOOL pool) {
    IDirect3DVertexBuffer9* buffer = nullptr;
    // Sizes that do not fit in 32 bits are fatal. A zero size is created as one byte.
    if (bytes > 0xFFFFFFFFu || FAILED(device->CreateVertexBuffer(UINT(std::max<size_t>(bytes, 1)), usage, 0,
                                                                 pool, &buffer, nullptr)))
        FatalError("Failed to create a D3D9 buffer of %u bytes.", unsigned(bytes));
    return buffer;
}

IDirect3DIndexBuffer9* makeIndexBuffer(size_t count, DWORD usage, D3DPOOL pool) {
    IDirect3DIndexBuffer9* buffer = nullptr;
    // A count of zero still makes room for one 16-bit index.
    size_t bytes = std::max<size_t>(count, 1) * sizeof(uint16_t);
    if (bytes > 0xFFFFFFFFu ||
        FAILED(device->CreateIndexBuffer(UINT(bytes), usage, D3DFMT_INDEX16, pool, &buffer, nullptr)))
        FatalError("Failed to create a D3D9 buffer of %u bytes.", unsigned(bytes));
    return buffer;
}

// A MANAGED buffer filled with a copy of bytes.
template <typename Buffer>
void fill(Buffer* buffer, const void* bytes, size_t size) {
    void* memory = nullptr;
    // With nothing to copy, or when the lock fails, the buffer stays as created. A lock of offset
    // 0 and size 0 covers the whole buffer.
    if (size == 0 || FAILED(buffer->Lock(0, 0, &memory, 0))) return;
    std::memcpy(memory, bytes, size);
    buffer->Unlock();
}

void setBlending(DWORD source, DWORD destination) {
    // Setting the factors also enables blending, so callers need no separate enable.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, source);
    device->SetRenderState(D3DRS_DESTBLEND, destination);
}

// Only sampler 0 is set, since every drawing mode here textures from stage 0 alone.
void setLinearFilters() {
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
}

// Pixel centres lie on integer coordinates: a rectangle from x to x + w covers exactly those pixels
// when its corners lie half a pixel before them.
RectangleVertex rectangleVertex(int x, int y, D3DCOLOR color, float u, float v) {
    // z = 0.5 and rhw = 1 for every vertex. Depth testing is off in rectangle mode, so z affects
    // nothing there.
    return RectangleVertex{float(x) - 0.5f, float(y) - 0.5f, 0.5f, 1.0f, color, u, v};
}

IDirect3DTexture9* textureOf(TextureHandle handle) {
    // A handle is the texture's interface pointer cast to an integer; 0 is null.
    return reinterpret_cast<IDirect3DTexture9*>(handle);
}

}  // namespace

// ---- Device ---------------------------------------------------------------------------------

D3D9Renderer::~D3D9Renderer() {
    releaseDevice();
}

void D3D9Renderer::Init() {
    // Releasing first lets a second Init rebuild the device from the current settings.
    releaseDevice();
    direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!direct3d) FatalError("Direct3D 9 init failed.");
    // The function-local static registers releaseDevice with atexit only on the first Init.
    static bool releaseAtExit = (std::atexit(releaseDevice), true);
    (void)releaseAtExit;
    // createDevice reads presentParameters, so it must be filled first.
    presentParameters = presentationFromSettings();
    if (!createDevice()) FatalError("Direct3D 9 Device creation failed.");
    createDeclarations();
    // Only after device creation, since it sets device state.
    setAlphaComparison();
}

void D3D9Renderer::Reset() {
    // Buffers in the DEFAULT pool have to be released before the device can be reset. Releasing
    // also empties each batch, so what it held is dropped, not drawn.
    for (RBatchD3D9* batch : liveBatches) batch->releaseBuffers();
    // Only the size changes; the windowed flag and the other fields keep the values from Init. The
    // result of Reset is not checked.
    presentParameters.BackBufferWidth = UINT(settings.screenSize[0]);
    presentParameters.BackBufferHeight = UINT(settings.screenSize[1]);
    device->Reset(&presentParameters);
    for (RBatchD3D9* batch : liveBatches) batch->createBuffers();
    setAlphaComparison();
}

void D3D9Renderer::BeginDrawing() {
    // The clear colour is the fog colour, so fully fogged terrain blends into the background.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, terrainFogColour(), 1.0f, 0);
    device->BeginScene();
    // World and view stay identity, because SetTransformMatrix puts the whole object-to-clip
    // transform in the projection slot.
    D3DMATRIX identity{};
    for (int i = 0; i < 4; ++i) identity.m[i][i] = 1.0f;
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetTransform(D3DTS_VIEW, &identity);
}

void D3D9Renderer::EndDrawing() {
    device->EndScene();
    // Counted before Present, so a frame whose present fails is still counted.
    ++framesPresented;
    HRESULT result = device->Present(nullptr, nullptr, nullptr, nullptr);
    // A lost device is waited out with a short sleep per frame. Once the device reports it can be
    // reset, Reset is called.
    if (result == D3DERR_DEVICELOST) platform::sleepMilliseconds(16);
    if (result == D3DERR_DEVICENOTRESET) {
        printTrace("Device not reset.\n");
        Reset();
    }
}

// ---- Textures -------------------------------------------------------------------------------

TextureHandle D3D9Renderer::CreateTexture(Bitmap* bitmap, int mipmaps) {
    // converted is empty when the bitmap is already B8G8R8A8, and source is then the bitmap
    // itself.
    BitmapPtr converted(bitmap->format == kBitmapB8G8R8A8 ? nullptr : ConvertBitmapToB8G8R8A8(bitmap));
    const Bitmap* source = converted ? converted.get() : bitmap;
    IDirect3DTexture9* texture = nullptr;
    // mipmaps 1 makes one level without generation. mipmaps 0 asks for a full chain that the
    // device generates. An empty bitmap or a negative count is fatal.
    if (source->w <= 0 || source->h <= 0 || mipmaps < 0 ||
        FAILED(device->CreateTexture(UINT(source->w), UINT(source->h), UINT(mipmaps),
                                     mipmaps == 1 ? 0 : D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8,
                                     D3DPOOL_MANAGED, &texture, nullptr)))
        FatalError("Failed to create a D3D9 texture.");
    D3DLOCKED_RECT locked;
    // When the lock fails, the texture is returned without its pixels and without an error.
    if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
        size_t row = size_t(source->w) * 4;
        for (int y = 0; y < source->h; ++y)
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(y) * size_t(locked.Pitch),
                        source->pixels + size_t(y) * row, row);
        texture->UnlockRect(0);
    }
    return reinterpret_cast<TextureHandle>(texture);
}

void D3D9Renderer::FreeTexture(TextureHandle texture) {
    // Handle 0 is ignored.
    if (texture) textureOf(texture)->Release();
}

// Copied row by row with the pitch of the lock, which may be wider than the bitmap's rows.
void D3D9Renderer::UpdateTexture(TextureHandle texture, Bitmap* bitmap) {
    D3DLOCKED_RECT locked;
    // No conversion is done here, so the bitmap must already be B8G8R8A8 and have the texture's
    // size. A null handle or a failed lock does nothing.
    if (!texture || FAILED(textureOf(texture)->LockRect(0, &locked, nullptr, 0))) return;
    size_t row = size_t(bitmap->w) * 4;
    for (int y = 0; y < bitmap->h; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(y) * size_t(locked.Pitch),
                    bitmap->pixels + size_t(y) * row, row);
    textureOf(texture)->UnlockRect(0);
}

void D3D9Renderer::SetTransformMatrix(const float m[16]) {
    D3DMATRIX matrix;
    // Direct3D also uses row vectors, so the 16 floats copy straight in.
    std::memcpy(matrix.m, m, sizeof matrix.m);
    device->SetTransform(D3DTS_PROJECTION, &matrix);
}

void D3D9Renderer::SetTexture(int stage, TextureHandle texture) {
    // Handle 0 becomes a null texture, which unbinds the stage.
    device->SetTexture(DWORD(stage), textureOf(texture));
}

void D3D9Renderer::NoTexture(int stage) {
    device->SetTexture(DWORD(stage), nullptr);
}

// ---- States ---------------------------------------------------------------------------------

void D3D9Renderer::EnableFog() {
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_FOGCOLOR, terrainFogColour());
    // Table (pixel) fog, linear from half the far distance to 8 units before it. For example, a
    // far value of 1000 gives 500 to 992.
    device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    device->SetRenderState(D3DRS_FOGSTART, floatBits(settings.farZValue * 0.5f));
    device->SetRenderState(D3DRS_FOGEND, floatBits(settings.farZValue - 8.0f));
}

void D3D9Renderer::DisableFog() {
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
}

void D3D9Renderer::EnableAlphaTest() {
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
}

void D3D9Renderer::DisableAlphaTest() {
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
}

// Tinting happens in blending: the drawn colour times the blend factor, nothing of what was there.
void D3D9Renderer::EnableColorBlend() {
    setBlending(D3DBLEND_BLENDFACTOR, D3DBLEND_ZERO);
}

void D3D9Renderer::DisableColorBlend() {
    // Turns off all blending, including what EnableAlphaBlend or the 2D modes enabled.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

void D3D9Renderer::SetBlendColor(uint32_t color) {
    // D3DCOLOR is 0xAARRGGBB, so the interface's colour passes through unchanged.
    device->SetRenderState(D3DRS_BLENDFACTOR, color);
}

void D3D9Renderer::EnableScissor() {
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
}

void D3D9Renderer::DisableScissor() {
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
}

void D3D9Renderer::SetScissorRect(int x, int y, int w, int h) {
    // RECT's right and bottom are exclusive. For example, x = 10 and w = 5 clips to columns 10 to
    // 14.
    RECT rect{x, y, x + w, y + h};
    device->SetScissorRect(&rect);
}

// ---- 2D -------------------------------------------------------------------------------------

void D3D9Renderer::InitRectDrawing() {
    device->SetFVF(kRectangleFVF);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    // 2D mode ignores depth and culling and blends by source alpha.
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    setBlending(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    setLinearFilters();
    // Rectangles are drawn from level 0 only.
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
}

void D3D9Renderer::DrawRect(int x, int y, int w, int h, uint32_t color, float u, float v, float du,
                            float dv) {
    // Strip order top-left, top-right, bottom-left, bottom-right yields the two triangles of the
    // rectangle.
    RectangleVertex vertices[4] = {
        rectangleVertex(x, y, color, u, v), rectangleVertex(x + w, y, color, u + du, v),
        rectangleVertex(x, y + h, color, u, v + dv), rectangleVertex(x + w, y + h, color, u + du, v + dv)};
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(RectangleVertex));
}

void D3D9Renderer::DrawGradientRect(int x, int y, int w, int h, uint32_t c0, uint32_t c1, uint32_t c2,
                                    uint32_t c3) {
    // UVs span the whole texture from 0 to 1.
    RectangleVertex vertices[4] = {
        rectangleVertex(x, y, c0, 0.0f, 0.0f), rectangleVertex(x + w, y, c1, 1.0f, 0.0f),
        rectangleVertex(x, y + h, c2, 0.0f, 1.0f), rectangleVertex(x + w, y + h, c3, 1.0f, 1.0f)};
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(RectangleVertex));
}

void D3D9Renderer::DrawFrame(int x, int y, int w, int h, uint32_t color) {
    // Five points, with the start repeated at the end, give four line segments that close the
    // frame.
    RectangleVertex vertices[5] = {
        rectangleVertex(x, y, color, 0.0f, 0.0f), rectangleVertex(x + w, y, color, 0.0f, 0.0f),
        rectangleVertex(x + w, y + h, color, 0.0f, 0.0f), rectangleVertex(x, y + h, color, 0.0f, 0.0f),
        rectangleVertex(x, y, color, 0.0f, 0.0f)};
    device->DrawPrimitiveUP(D3DPT_LINESTRIP, 4, vertices, sizeof(RectangleVertex));
}

// ---- Terrain --------------------------------------------------------------------------------

void D3D9Renderer::CreateMapPart(MapPart* part, int x, int z, int w, int h) {
    part->x = x;
    part->z = z;
    part->w = w;
    part->h = h;
    // Five floats per vertex. For example, a 16 × 16 part needs 289 vertices (1445 floats) and 16
    // × 35 = 560 indices.
    std::vector<float> vertices(size_t(5) * size_t(mapPartVertexCount(w, h)));
    std::vector<uint16_t> indices(size_t(mapPartIndexCount(w, h)));
    buildMapPartStrip(x, z, w, h, vertices.data(), indices.data());
    IDirect3DVertexBuffer9* vertexBuffer =
        makeVertexBuffer(vertices.size() * sizeof(float), 0, D3DPOOL_MANAGED);
    IDirect3DIndexBuffer9* indexBuffer = makeIndexBuffer(indices.size(), 0, D3DPOOL_MANAGED);
    fill(vertexBuffer, vertices.data(), vertices.size() * sizeof(float));
    fill(indexBuffer, indices.data(), indices.size() * sizeof(uint16_t));
    part->vertices = vertexBuffer;
    part->indices = indexBuffer;
}

void D3D9Renderer::FreeMapPart(MapPart* part) {
    if (part->vertices) static_cast<IDirect3DVertexBuffer9*>(part->vertices)->Release();
    if (part->indices) static_cast<IDirect3DIndexBuffer9*>(part->indices)->Release();
    // Clearing the pointers lets DrawPart skip a freed part, and a second FreeMapPart releases
    // nothing.
    part->vertices = nullptr;
    part->indices = nullptr;
}

void D3D9Renderer::BeginMapDrawing() {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    // Terrain culls clockwise faces, while meshes cull counter-clockwise ones.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    setLinearFilters();
    device->SetVertexDeclaration(terrainDeclaration);
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
}

void D3D9Renderer::DrawPart(MapPart* part) {
    // Parts without buffers or without tiles are skipped.
    if (!part->vertices || !part->indices || part->w <= 0 || part->h <= 0) return;
    device->SetStreamSource(0, static_cast<IDirect3DVertexBuffer9*>(part->vertices), 0, kTerrainVertexBytes);
    device->SetIndices(static_cast<IDirect3DIndexBuffer9*>(part->indices));
    // A strip of n indices draws n − 2 triangles, counting the degenerate ones at the row turns.
    // For example, 560 indices give 558 triangles.
    device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, UINT(mapPartVertexCount(part->w, part->h)), 0,
                                 UINT(mapPartIndexCount(part->w, part->h) - 2));
}

void D3D9Renderer::EnableAlphaBlend() {
    setBlending(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
}

// ---- Meshes ---------------------------------------------------------------------------------

void D3D9Renderer::CreateMesh(MeshDrawData* mesh) {
    // Nothing happens when the mesh already has device data or has no geometry. deviceData is set
    // only on success, so calling this again creates nothing.
    if (mesh->deviceData || mesh->positions.empty() || mesh->indices.empty()) return;
    auto buffers = std::make_unique<MeshBuffersD3D9>();
    size_t positionBytes = mesh->positions.size() * sizeof(float);
    buffers->positions = makeVertexBuffer(positionBytes, 0, D3DPOOL_MANAGED);
    fill(buffers->positions, mesh->positions.data(), positionBytes);
    buffers->indices = makeIndexBuffer(mesh->indices.size(), 0, D3DPOOL_MANAGED);
    fill(buffers->indices, mesh->indices.data(), mesh->indices.size() * sizeof(uint16_t));
    for (const std::vector<float>& uvs : mesh->uvLists) {
        IDirect3DVertexBuffer9* buffer = makeVertexBuffer(uvs.size() * sizeof(float), 0, D3DPOOL_MANAGED);
        fill(buffer, uvs.data(), uvs.size() * sizeof(float));
        buffers->uvLists.push_back(buffer);
    }
    // deviceData only borrows the pointer; meshBuffers keeps ownership.
    mesh->deviceData = buffers.get();
    meshBuffers.push_back(std::move(buffers));
}

void D3D9Renderer::BeginMeshDrawing() {
    device->SetVertexDeclaration(meshDeclaration);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    // Alpha test on with the 240 reference. DrawMesh then sets the test per material group.
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device->SetRenderState(D3DRS_ALPHAREF, kAlphaReference);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    setLinearFilters();
    // Linear filtering within a level and the nearest mip level between levels.
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
}

void D3D9Renderer::DrawMesh(MeshDrawData* mesh, int uvList) {
    auto* buffers = static_cast<MeshBuffersD3D9*>(mesh->deviceData);
    if (!buffers || buffers->uvLists.empty()) return;  // not on the device, or nothing to texture it with
    // An out-of-range list number falls back to list 0.
    if (uvList < 0 || uvList >= int(buffers->uvLists.size())) uvList = 0;
    device->SetStreamSource(0, buffers->positions, 0, 12);
    device->SetStreamSource(1, buffers->uvLists[size_t(uvList)], 0, 8);
    device->SetIndices(buffers->indices);
    for (int group = 0; group < mesh->groupCount(); ++group) {
        const MeshMaterial& material = mesh->materials[size_t(group)];
        device->SetRenderState(D3DRS_ALPHATESTENABLE, material.alphaTest ? TRUE : FALSE);
        SetTexture(0, material.texture);
        int firstVertex = mesh->vertexStarts[size_t(group)];
        int firstIndex = mesh->indexStarts[size_t(group)];
        // Indices are absolute, so the base vertex is 0. The group's vertex span gives the minimum
        // index and the count. For example, indexStarts 30 and 66 give 12 triangles.
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, UINT(firstVertex),
                                     UINT(mesh->vertexStarts[size_t(group) + 1] - firstVertex),
                                     UINT(firstIndex),
                                     UINT((mesh->indexStarts[size_t(group) + 1] - firstIndex) / 3));
    }
}

// ---- Batches and buffers --------------------------------------------------------------------

RBatch* D3D9Renderer::CreateBatch(int maxVertices, int maxIndices) {
    // Its buffers are made at once and registered for Reset.
    return new RBatchD3D9(maxVertices, maxIndices);
}

void D3D9Renderer::BeginBatchDrawing() {
    // Sets only the vertex layout. Blending, textures and the transform are whatever the caller
    // set.
    device->SetVertexDeclaration(batchDeclaration);
}

uint32_t D3D9Renderer::ConvertColor(uint32_t color) {
    // Batch vertices use the D3DCOLOR layout, which already is 0xAARRGGBB.
    return color;
}

RVertexBuffer* D3D9Renderer::CreateVertexBuffer(int count) {
    return new RVertexBufferD3D9(count);
}

RIndexBuffer* D3D9Renderer::CreateIndexBuffer(int count) {
    return new RIndexBufferD3D9(count);
}

void D3D9Renderer::SetVertexBuffer(RVertexBuffer* buffer) {
    // Kept for DrawBuffer, which passes the whole buffer as the vertex range.
    currentVertexCount = buffer->count;
    device->SetStreamSource(0, static_cast<RVertexBufferD3D9*>(buffer)->buffer, 0, sizeof(BatchVertex));
}

void D3D9Renderer::SetIndexBuffer(RIndexBuffer* buffer) {
    device->SetIndices(static_cast<RIndexBufferD3D9*>(buffer)->buffer);
}

void D3D9Renderer::DrawBuffer(int firstIndex, int indexCount) {
    // indexCount / 3 triangles starting at firstIndex.
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, UINT(currentVertexCount), UINT(firstIndex),
                                 UINT(indexCount / 3));
}

void D3D9Renderer::InitImGuiDrawing() {
    device->SetVertexDeclaration(batchDeclaration);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    setBlending(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    setLinearFilters();
    // Colour and alpha are both texture × vertex colour.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // Pixel (0, 0) to the top-left corner, moved by half a pixel onto Direct3D's pixel centres.
    float width = float(settings.screenSize[0]), height = float(settings.screenSize[1]);
    float m[16] = {};
    // Maps pixels to clip space, with y flipped so it grows downward. For width 800, x' = 0.0025·x
    // − 1.00125, so pixel 0 lies half a pixel (0.00125) left of the edge at −1.
    m[0] = 2.0f / width;
    m[5] = -2.0f / height;
    m[12] = -1.0f - 1.0f / width;
    m[13] = 1.0f + 1.0f / height;
    m[15] = 1.0f;
    SetTransformMatrix(m);
}

RBatchD3D9::RBatchD3D9(int maxVertices, int maxIndices) : RBatch(maxVertices, maxIndices) {
    // With no device, createBuffers does nothing, but the batch is still registered.
    createBuffers();
    liveBatches.push_back(this);
}

RBatchD3D9::~RBatchD3D9() {
    releaseBuffers();
    // Erase-remove drops this batch's entry from the list.
    liveBatches.erase(std::remove(liveBatches.begin(), liveBatches.end(), this), liveBatches.end());
}

void RBatchD3D9::createBuffers() {
    if (!device) return;
    // DYNAMIC and WRITEONLY buffers in the DEFAULT pool; Reset must release and recreate them.
    vertexBuffer = makeVertexBuffer(size_t(std::max(maxVertices, 1)) * sizeof(BatchVertex),
                                    D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
    indexBuffer = makeIndexBuffer(size_t(std::max(maxIndices, 1)), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                  D3DPOOL_DEFAULT);
}

void RBatchD3D9::releaseBuffers() {
    // A batch filled by Next but not yet flushed is still locked, and has to be unlocked before it
    // is released.
    if (locked && device) {
        vertexBuffer->Unlock();
        indexBuffer->Unlock();
    }
    if (vertexBuffer && device) vertexBuffer->Release();
    if (indexBuffer && device) indexBuffer->Release();
    vertexBuffer = nullptr;
    indexBuffer = nullptr;
    locked = false;
    // Counts reset because the buffers holding the data are gone.
    usedVertices = usedIndices = 0;
}

void RBatchD3D9::Next(int vertexCount, int indexCount, BatchVertex** vertices, uint16_t** indices,
                      int* firstVertex) {
    // makeRoom may flush, which unlocks, so the lock check must come after it.
    makeRoom(vertexCount, indexCount);
    // The whole buffer is locked with DISCARD once per fill. Later calls to Next write into the
    // same lock until Flush unlocks it.
    if (!locked) {
        void* vertexMemory = nullptr;
        void* indexMemory = nullptr;
        if (FAILED(vertexBuffer->Lock(0, UINT(maxVertices) * sizeof(BatchVertex), &vertexMemory,
                                      D3DLOCK_DISCARD)) ||
            FAILED(indexBuffer->Lock(0, UINT(maxIndices) * sizeof(uint16_t), &indexMemory, D3DLOCK_DISCARD)))
            FatalError("Failed to lock a D3D9 batch.");
        lockedVertices = static_cast<BatchVertex*>(vertexMemory);
        lockedIndices = static_cast<uint16_t*>(indexMemory);
        locked = true;
    }
    *vertices = lockedVertices + usedVertices;
    *indices = lockedIndices + usedIndices;
    *firstVertex = usedVertices;
    usedVertices += vertexCount;
    usedIndices += indexCount;
}

void RBatchD3D9::Flush() {
    // A locked buffer cannot be drawn from, so it is unlocked first.
    if (locked) {
        vertexBuffer->Unlock();
        indexBuffer->Unlock();
        locked = false;
    }
    // An empty batch draws nothing. Stream 0 and the indices are bound on every flush, because
    // other drawing modes rebind them.
    if (usedVertices > 0) {
        device->SetStreamSource(0, vertexBuffer, 0, sizeof(BatchVertex));
        device->SetIndices(indexBuffer);
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, UINT(usedVertices), 0, UINT(usedIndices / 3));
    }
    usedVertices = usedIndices = 0;
}

// DYNAMIC buffer in the DEFAULT pool. A count of zero still makes room for one vertex.
RVertexBufferD3D9::RVertexBufferD3D9(int count)
    : RVertexBuffer(count),
      buffer(makeVertexBuffer(size_t(std::max(count, 1)) * sizeof(BatchVertex), D3DUSAGE_DYNAMIC,
                              D3DPOOL_DEFAULT)) {}

RVertexBufferD3D9::~RVertexBufferD3D9() {
    // Skipped once the device is released.
    if (device) buffer->Release();
}

BatchVertex* RVertexBufferD3D9::Lock() {
    void* memory = nullptr;
    // Locks the whole buffer with no flags. On failure the result is not checked and null is
    // returned.
    buffer->Lock(0, 0, &memory, 0);
    return static_cast<BatchVertex*>(memory);
}

void RVertexBufferD3D9::Unlock() {
    buffer->Unlock();
}

RIndexBufferD3D9::RIndexBufferD3D9(int count)
    : RIndexBuffer(count),
      buffer(makeIndexBuffer(size_t(std::max(count, 1)), D3DUSAGE_DYNAMIC, D3DPOOL_DEFAULT)) {}

RIndexBufferD3D9::~RIndexBufferD3D9() {
    if (device) buffer->Release();
}

uint16_t* RIndexBufferD3D9::Lock() {
    void* memory = nullptr;
    // Locks the whole buffer. A failure returns null.
    buffer->Lock(0, 0, &memory, 0);
    return static_cast<uint16_t*>(memory);
}

void RIndexBufferD3D9::Unlock() {
    buffer->Unlock();
}
