#pragma once
// The Direct3D 9 subset's objects, as the device and its resources see each other.

#include <cstdint>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/pipeline_state.h"
#include "platform/gl.h"

namespace platform::d3d9 {

class Device;

// Every object made by a device. The device keeps a list of them: it forgets one when it goes,
// and releasing the device releases those still alive.
class DeviceChild {
  public:
    DeviceChild(Device* device, D3DPOOL pool);
    virtual ~DeviceChild();
    DeviceChild(const DeviceChild&) = delete;
    DeviceChild& operator=(const DeviceChild&) = delete;

    // Called by the device as it goes: no more OpenGL calls, nothing to forget.
    void detach() { device = nullptr; }
    D3DPOOL pool() const { return poolKind; }
    // The device lost its memory: DEFAULT-pool contents are gone.
    virtual void forgetContents() {}

  protected:
    // Drops one reference; the last one deletes the object.
    ULONG releaseReference();

    Device* device;
    D3DPOOL poolKind;
    ULONG references = 1;
};

class Texture final : public IDirect3DTexture9, public DeviceChild {
  public:
    Texture(Device* device, UINT width, UINT height, bool generateMipmaps);
    ~Texture() override;
    ULONG Release() override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

    // Binds it and gives it the filters of the stage's sampler.
    void bindWithFilters(GLenum minFilter, GLenum magFilter);
    int levels() const;

  private:
    GLuint name = 0;
    UINT width;
    UINT height;
    bool generateMipmaps;
    INT pitch;
    std::vector<uint8_t> level0;  // what LockRect hands out; sent to OpenGL by UnlockRect
    bool locked = false;
    GLenum appliedMinFilter = 0;
    GLenum appliedMagFilter = 0;
};

// Vertex and index buffers keep their bytes in memory and are drawn from there.
class BufferMemory : public DeviceChild {
  public:
    BufferMemory(Device* device, UINT length, D3DPOOL pool);
    HRESULT lock(UINT offset, UINT size, void** data);
    HRESULT unlock();
    void forgetContents() override;

    bool isLocked() const { return locks > 0; }
    const uint8_t* bytes() const { return memory.data(); }
    size_t length() const { return memory.size(); }

  private:
    std::vector<uint8_t> memory;
    int locks = 0;
};

class VertexBuffer final : public IDirect3DVertexBuffer9, public BufferMemory {
  public:
    using BufferMemory::BufferMemory;
    ~VertexBuffer() override;
    ULONG Release() override;
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;
};

class IndexBuffer final : public IDirect3DIndexBuffer9, public BufferMemory {
  public:
    using BufferMemory::BufferMemory;
    ~IndexBuffer() override;
    ULONG Release() override;
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;
};

class VertexDeclaration final : public IDirect3DVertexDeclaration9, public DeviceChild {
  public:
    VertexDeclaration(Device* device, std::vector<D3DVERTEXELEMENT9> elements);
    ~VertexDeclaration() override;
    ULONG Release() override;
    const std::vector<D3DVERTEXELEMENT9> elements;
};

// Bytes of one element of a declaration type (0 for a type outside the subset).
int elementSize(BYTE type);

class Device final : public IDirect3DDevice9 {
  public:
    Device(const void* glContext, const D3DPRESENT_PARAMETERS& parameters, PFNGLBLENDCOLOR blendColor);
    ~Device() override;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    ULONG Release() override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
    HRESULT Present(const RECT* source, const RECT* destination, HWND window,
                    const void* dirtyRegion) override;
    HRESULT Clear(DWORD rectCount, const RECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DTexture9* texture) override;
    HRESULT SetScissorRect(const RECT* rect) override;
    HRESULT SetFVF(DWORD fvf) override;
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                    IDirect3DVertexDeclaration9** declaration) override;
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
    HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override;
    HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override;
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* sharedHandle) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer9** buffer, HANDLE* sharedHandle) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9** buffer, HANDLE* sharedHandle) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                            UINT stride) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT vertexCount,
                                 UINT startIndex, UINT primitiveCount) override;

    // Whether this device's OpenGL context is the current one, so that OpenGL calls reach it.
    bool ownsCurrentContext() const;
    void adopt(DeviceChild* child);
    void forget(DeviceChild* child);
    // An object is going: wherever it is bound, nothing is bound any more.
    void unbind(const Texture* going);
    void unbind(const VertexBuffer* going);
    void unbind(const IndexBuffer* going);
    void unbind(const VertexDeclaration* going);
    // Binding a texture to set it up disturbs the stage's binding.
    void textureBindingChanged() { textureBindingDirty = true; }

    const D3DPRESENT_PARAMETERS& parameters() const { return presentation; }
    void loseDevice(int lostPresents);
    bool isLost() const { return lostPresentsLeft > 0 || waitingForReset; }

  private:
    static constexpr int kStreams = 2;
    struct Stream {
        VertexBuffer* buffer = nullptr;
        UINT offset = 0;
        UINT stride = 0;
    };

    void takeBackBufferSize(D3DPRESENT_PARAMETERS& parameters);
    void restoreDefaults();
    void applyPipeline();
    void applyTexture();
    void loadTransform(bool pretransformed);
    bool bindDeclaredStreams(int baseVertex, int highestIndex);
    HRESULT canDraw() const;

    const void* glContext;
    PFNGLBLENDCOLOR glBlendColorFunction;
    D3DPRESENT_PARAMETERS presentation;
    std::vector<DeviceChild*> children;

    PipelineState state;
    D3DMATRIX world, view, projection;
    Texture* texture = nullptr;
    DWORD fvf = 0;
    VertexDeclaration* declaration = nullptr;
    Stream streams[kStreams];
    IndexBuffer* indices = nullptr;
    RECT scissor{};

    bool pipelineDirty = true;
    bool textureBindingDirty = true;
    bool transformDirty = true;
    bool pretransformedLoaded = false;
    bool inScene = false;
    int lossPending = 0;  // lost presents to come once the next Present is reached
    int lostPresentsLeft = 0;
    bool waitingForReset = false;
    std::vector<float> pretransformedPositions;
};

}  // namespace platform::d3d9
