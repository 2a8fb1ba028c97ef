#pragma once
// Direct3D 9, as far as the Direct3D 9 renderer uses it: the calls, types and constants it names,
// under their published names, and nothing more. There is no Direct3D on this system: the subset
// draws through OpenGL on whichever context is current when the device is created (the main
// window's, made by CreateDevice, or an off-screen one, platform/offscreen_gl.h), and does with
// each call what Direct3D 9 does with it, so that the picture is the one the renderer's values
// settle:
// - pixel centres at integer coordinates: transformed geometry lands half a pixel right and down
//   of where OpenGL would put it, and XYZRHW vertices are pixel positions in that convention;
// - the depth range 0 to 1 of clip z / w, a left-handed world, clockwise front faces;
// - render, sampler and texture-stage states with Direct3D's defaults, sampler states belonging
//   to the stage rather than to the texture, and all of them reset to the defaults by Reset;
// - table fog on the eye depth, that is the w of the clip position;
// - a stage without a texture passes the diffuse colour and alpha on unchanged;
// - with LIGHTING on there are no lights, so lit vertices are black;
// - drawing only between BeginScene and EndScene, never from a locked buffer; MANAGED resources
//   survive Reset, and Reset refuses while DEFAULT-pool resources exist;
// - a lost device (simulated, platform/d3d9/d3d9_testing.h) draws nothing until it is reset.
// Every call checks its arguments and answers D3DERR_INVALIDCALL instead of reading or writing
// outside what it was given.

#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned int;
using INT = int;
using ULONG = uint32_t;
using LONG = int32_t;
using BOOL = int;
using FLOAT = float;
using HRESULT = int32_t;
using HWND = void*;  // the platform's window (platform::hostWindow)
using HANDLE = void*;
using D3DCOLOR = DWORD;  // 0xAARRGGBB; in memory blue, green, red, alpha

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

constexpr HRESULT D3D_OK = 0;
constexpr HRESULT D3DERR_DEVICELOST = HRESULT(0x88760868u);
constexpr HRESULT D3DERR_DEVICENOTRESET = HRESULT(0x88760869u);
constexpr HRESULT D3DERR_NOTAVAILABLE = HRESULT(0x8876086Au);
constexpr HRESULT D3DERR_INVALIDCALL = HRESULT(0x8876086Cu);
constexpr bool SUCCEEDED(HRESULT result) {
    return result >= 0;
}
constexpr bool FAILED(HRESULT result) {
    return result < 0;
}

constexpr UINT D3D_SDK_VERSION = 32;
constexpr UINT D3DADAPTER_DEFAULT = 0;

enum D3DDEVTYPE : DWORD { D3DDEVTYPE_HAL = 1 };

// Behaviour flags of CreateDevice.
constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;

enum D3DFORMAT : DWORD {
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_D24X8 = 77,
    D3DFMT_INDEX16 = 101,
};

enum D3DSWAPEFFECT : DWORD { D3DSWAPEFFECT_DISCARD = 1 };
constexpr DWORD D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL = 0x2;
constexpr UINT D3DPRESENT_INTERVAL_DEFAULT = 0;
constexpr UINT D3DPRESENT_INTERVAL_ONE = 1;
constexpr UINT D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth = 0;  // 0 when windowed: the window's client size, filled in by the call
    UINT BackBufferHeight = 0;
    D3DFORMAT BackBufferFormat = D3DFMT_X8R8G8B8;
    UINT BackBufferCount = 0;
    D3DSWAPEFFECT SwapEffect = D3DSWAPEFFECT_DISCARD;
    HWND hDeviceWindow = nullptr;
    BOOL Windowed = FALSE;
    BOOL EnableAutoDepthStencil = FALSE;
    D3DFORMAT AutoDepthStencilFormat = D3DFMT_D24X8;
    DWORD Flags = 0;
    UINT PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
};

// Resource usage, pools and lock flags.
constexpr DWORD D3DUSAGE_WRITEONLY = 0x8;
constexpr DWORD D3DUSAGE_DYNAMIC = 0x200;
constexpr DWORD D3DUSAGE_AUTOGENMIPMAP = 0x400;
enum D3DPOOL : DWORD { D3DPOOL_DEFAULT = 0, D3DPOOL_MANAGED = 1 };
constexpr DWORD D3DLOCK_DISCARD = 0x2000;

constexpr DWORD D3DCLEAR_TARGET = 0x1;
constexpr DWORD D3DCLEAR_ZBUFFER = 0x2;

struct RECT {
    LONG left, top, right, bottom;
};

// 16 floats, row vectors: a point is a row multiplied on the left, the translation in m[3].
struct D3DMATRIX {
    float m[4][4];
};
enum D3DTRANSFORMSTATETYPE : DWORD { D3DTS_VIEW = 2, D3DTS_PROJECTION = 3, D3DTS_WORLD = 256 };

enum D3DRENDERSTATETYPE : DWORD {
    D3DRS_ZENABLE = 7,  // TRUE: depth test LESSEQUAL with depth writes
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_SRCBLEND = 19,  // a D3DBLEND
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,   // a D3DCULL
    D3DRS_ALPHAREF = 24,   // 0 to 255
    D3DRS_ALPHAFUNC = 25,  // a D3DCMPFUNC
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_FOGENABLE = 28,
    D3DRS_FOGCOLOR = 34,      // a D3DCOLOR
    D3DRS_FOGTABLEMODE = 35,  // a D3DFOGMODE
    D3DRS_FOGSTART = 36,      // the bits of a float
    D3DRS_FOGEND = 37,        // the bits of a float
    D3DRS_LIGHTING = 137,
    D3DRS_SCISSORTESTENABLE = 174,
    D3DRS_BLENDFACTOR = 193,  // a D3DCOLOR
};
enum D3DCULL : DWORD { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
enum D3DCMPFUNC : DWORD { D3DCMP_GREATEREQUAL = 7 };
enum D3DBLEND : DWORD {
    D3DBLEND_ZERO = 1,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_BLENDFACTOR = 14,
};
enum D3DFOGMODE : DWORD { D3DFOG_LINEAR = 3 };

enum D3DSAMPLERSTATETYPE : DWORD { D3DSAMP_MAGFILTER = 5, D3DSAMP_MINFILTER = 6, D3DSAMP_MIPFILTER = 7 };
enum D3DTEXTUREFILTERTYPE : DWORD { D3DTEXF_NONE = 0, D3DTEXF_POINT = 1, D3DTEXF_LINEAR = 2 };

enum D3DTEXTURESTAGESTATETYPE : DWORD {
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
};
enum D3DTEXTUREOP : DWORD { D3DTOP_MODULATE = 4 };
constexpr DWORD D3DTA_DIFFUSE = 0x0;
constexpr DWORD D3DTA_TEXTURE = 0x2;

enum D3DPRIMITIVETYPE : DWORD { D3DPT_LINESTRIP = 3, D3DPT_TRIANGLELIST = 4, D3DPT_TRIANGLESTRIP = 5 };

// The flexible vertex format of pre-transformed rectangles: x, y, z, rhw, colour, u, v.
constexpr DWORD D3DFVF_XYZRHW = 0x004;
constexpr DWORD D3DFVF_DIFFUSE = 0x040;
constexpr DWORD D3DFVF_TEX1 = 0x100;

struct D3DVERTEXELEMENT9 {
    WORD Stream;
    WORD Offset;
    BYTE Type;  // a D3DDECLTYPE
    BYTE Method;
    BYTE Usage;  // a D3DDECLUSAGE
    BYTE UsageIndex;
};
enum D3DDECLTYPE : BYTE {
    D3DDECLTYPE_FLOAT2 = 1,
    D3DDECLTYPE_FLOAT3 = 2,
    D3DDECLTYPE_D3DCOLOR = 4,
    D3DDECLTYPE_UNUSED = 17
};
enum D3DDECLMETHOD : BYTE { D3DDECLMETHOD_DEFAULT = 0 };
enum D3DDECLUSAGE : BYTE { D3DDECLUSAGE_POSITION = 0, D3DDECLUSAGE_TEXCOORD = 5, D3DDECLUSAGE_COLOR = 10 };
// The element that ends a declaration.
constexpr D3DVERTEXELEMENT9 D3DDECL_END() {
    return D3DVERTEXELEMENT9{0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0};
}

struct D3DLOCKED_RECT {
    INT Pitch;  // bytes from one row to the next
    void* pBits;
};

// Objects are counted references: each starts with one, Release drops one and returns what is
// left; at 0 the object is gone.
struct IUnknown {
    virtual ULONG Release() = 0;

  protected:
    virtual ~IUnknown() = default;
};

struct IDirect3DTexture9 : IUnknown {
    // Level 0 only. The rows are Pitch bytes apart, which may be more than width × 4.
    virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect(UINT level) = 0;
};

struct IDirect3DVertexBuffer9 : IUnknown {
    // size 0: from offset to the end.
    virtual HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
};

struct IDirect3DIndexBuffer9 : IUnknown {
    virtual HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
};

struct IDirect3DVertexDeclaration9 : IUnknown {};

// Shaders exist only so that none can be set.
struct IDirect3DVertexShader9;
struct IDirect3DPixelShader9;

struct IDirect3DDevice9 : IUnknown {
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) = 0;
    // D3DERR_DEVICELOST while the device is lost and cannot be reset yet, D3DERR_DEVICENOTRESET
    // once it can.
    virtual HRESULT Present(const RECT* source, const RECT* destination, HWND window,
                            const void* dirtyRegion) = 0;
    virtual HRESULT Clear(DWORD rectCount, const RECT* rects, DWORD flags, D3DCOLOR color, float z,
                          DWORD stencil) = 0;
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) = 0;
    virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;
    virtual HRESULT SetTexture(DWORD stage, IDirect3DTexture9* texture) = 0;
    virtual HRESULT SetScissorRect(const RECT* rect) = 0;
    virtual HRESULT SetFVF(DWORD fvf) = 0;
    virtual HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                            IDirect3DVertexDeclaration9** declaration) = 0;
    virtual HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) = 0;
    virtual HRESULT SetVertexShader(IDirect3DVertexShader9* shader) = 0;  // null only
    virtual HRESULT SetPixelShader(IDirect3DPixelShader9* shader) = 0;    // null only
    virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                  D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* sharedHandle) = 0;
    virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer9** buffer, HANDLE* sharedHandle) = 0;
    virtual HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer9** buffer, HANDLE* sharedHandle) = 0;
    virtual HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset,
                                    UINT stride) = 0;
    virtual HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) = 0;
    // Vertices from the caller's memory; stream 0 is unset afterwards.
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                    UINT stride) = 0;
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex,
                                         UINT vertexCount, UINT startIndex, UINT primitiveCount) = 0;
};

struct IDirect3D9 : IUnknown {
    // Makes the device of the main window, or of the current off-screen context when one is current.
    virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviourFlags,
                                 D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) = 0;
};

// Null when sdkVersion is not D3D_SDK_VERSION.
IDirect3D9* Direct3DCreate9(UINT sdkVersion);
