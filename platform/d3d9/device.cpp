// The Direct3D 9 subset's device: Direct3D's pipeline drawn through OpenGL.
//
// Transforms: Direct3D draws clip = v × world × view × projection, keeps clip z / w between 0 and
// 1, and puts pixel centres at integer screen coordinates. OpenGL gets
//   modelview  = world × view × projection × S, with S exchanging z and w, so that the eye z that
//                OpenGL's fog reads is the clip w, Direct3D's eye depth;
//   projection = S × A, with A moving clip x right and clip y down by half a pixel and z from
//                [0, w] to [−w, w].
// Both are row-vector matrices in row order, which glLoadMatrixf reads as OpenGL's column vectors.

#include <algorithm>
#include <cstring>

#include "platform/d3d9/d3d9_local.h"
#include "platform/d3d9/d3d9_testing.h"
#include "platform/host_allocations.h"
#include "platform/offscreen_gl.h"
#include "platform/window.h"

namespace platform::d3d9 {

namespace {

// The only vertex format SetFVF accepts, and so the only one DrawPrimitiveUP draws: screen
// position with rhw, one colour and one pair of texture coordinates.
constexpr DWORD kRectangleFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// Four position floats (16 bytes), the colour (4) and u, v (8) make 28; DrawPrimitiveUP reads the
// colour at byte 16 and u, v at byte 20, so it refuses any stride below this.
constexpr UINT kRectangleVertexBytes = 28;  // x, y, z, rhw, colour, u, v

// The device the test hooks act on: each new device takes this place, and a device clears it only
// if it still holds it when it goes.
Device* currentDevice = nullptr;
int refusalsLeft = 0;
// Filled before CreateDevice checks anything, so refused and invalid calls are recorded too.
std::vector<DWORD> creationFlags;

D3DMATRIX identityMatrix() {
    D3DMATRIX m{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
}

// Row-vector product, a applied first: multiply(world, view) moves a point by world and then by
// view.
D3DMATRIX multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX product{};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            for (int k = 0; k < 4; ++k) product.m[row][column] += a.m[row][k] * b.m[k][column];
    return product;
}

// The matrix times S: its z and w columns exchanged.
D3DMATRIX withDepthAsEyeZ(D3DMATRIX m) {
    for (auto& row : m.m) std::swap(row[2], row[3]);
    return m;
}

// S × A for a back buffer of width × height pixels.
D3DMATRIX pixelCentreProjection(UINT width, UINT height) {
    // A, read as row vectors: x' = x + w / width, y' = y − w / height, z' = 2z − w, w' = w. One
    // pixel spans 2 / width after the divide, so w / width is half a pixel: for width 640, x lands
    // 1/640 further right. z = 0 goes to −w and z = w stays w.
    D3DMATRIX a{};
    a.m[0][0] = 1.0f;
    a.m[1][1] = 1.0f;
    a.m[2][2] = 2.0f;
    a.m[3][0] = 1.0f / float(width);
    a.m[3][1] = -1.0f / float(height);
    a.m[3][2] = -1.0f;
    a.m[3][3] = 1.0f;
    std::swap(a.m[2], a.m[3]);  // S × A: the rows of A for z and w exchanged
    return a;
}

// Callers refuse any type for which elementsOf gives 0, so the default here only ever sees
// D3DPT_TRIANGLESTRIP.
GLenum glPrimitive(D3DPRIMITIVETYPE type) {
    switch (type) {
        case D3DPT_LINESTRIP:
            return GL_LINE_STRIP;
        case D3DPT_TRIANGLELIST:
            return GL_TRIANGLES;
        default:
            return GL_TRIANGLE_STRIP;
    }
}

// Vertices or indices that primitiveCount primitives of a type take; 0 for a type outside the subset.
UINT elementsOf(D3DPRIMITIVETYPE type, UINT primitiveCount) {
    // The cap keeps primitiveCount × 3 inside a UINT (0x3FFFFFFF × 3 = 0xBFFFFFFD). Examples: 2
    // triangles in a list take 6, 2 in a strip take 4, a line strip of 3 lines takes 4.
    if (primitiveCount == 0 || primitiveCount > 0x3FFFFFFF) return 0;
    switch (type) {
        case D3DPT_LINESTRIP:
            return primitiveCount + 1;
        case D3DPT_TRIANGLELIST:
            return primitiveCount * 3;
        case D3DPT_TRIANGLESTRIP:
            return primitiveCount + 2;
    }
    return 0;
}

bool validElement(const D3DVERTEXELEMENT9& element) {
    // Only streams 0 and 1, the device's two, and one fixed type for each usage; anything else
    // makes the whole declaration invalid.
    if (element.Stream >= 2 || element.Method != D3DDECLMETHOD_DEFAULT || element.UsageIndex != 0)
        return false;
    switch (element.Usage) {
        case D3DDECLUSAGE_POSITION:
            return element.Type == D3DDECLTYPE_FLOAT3;
        case D3DDECLUSAGE_TEXCOORD:
            return element.Type == D3DDECLTYPE_FLOAT2;
        case D3DDECLUSAGE_COLOR:
            return element.Type == D3DDECLTYPE_D3DCOLOR;
    }
    return false;
}

void setEnabled(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

void setClientState(GLenum array, bool on) {
    if (on)
        glEnableClientState(array);
    else
        glDisableClientState(array);
}

}  // namespace

// ---- Creation, presentation, loss -----------------------------------------------------------

Device::Device(const void* glContext, const D3DPRESENT_PARAMETERS& parameters, PFNGLBLENDCOLOR blendColor)
    : glContext(glContext), glBlendColorFunction(blendColor), presentation(parameters) {
    // The back buffer size has to be settled first, because restoreDefaults sizes the scissor
    // rectangle and the viewport from it. These OpenGL calls reach whichever context CreateDevice
    // left current.
    takeBackBufferSize(presentation);
    restoreDefaults();
    // Direct3D's screen y grows downward and OpenGL's window y upward, so a triangle wound
    // clockwise on a Direct3D screen is counter-clockwise in OpenGL.
    glFrontFace(GL_CCW);
    glDepthFunc(GL_LEQUAL);
    glShadeModel(GL_SMOOTH);
    float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // With no lights enabled and black ambient light, lit vertices come out black.
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    currentDevice = this;
}

Device::~Device() {
    // Each child is detached before deletion, so its destructor neither calls OpenGL nor calls
    // forget, which would erase from children while this loop walks it.
    for (DeviceChild* child : children) {
        child->detach();
        delete child;
    }
    if (currentDevice == this) currentDevice = nullptr;
}

// Deletes at once, whatever references are left, and with it every child still alive.
ULONG Device::Release() {
    delete this;
    return 0;
}

bool Device::ownsCurrentContext() const {
    return currentGLContext() == glContext;
}

void Device::adopt(DeviceChild* child) {
    children.push_back(child);
}

void Device::forget(DeviceChild* child) {
    // Removes every entry equal to child; a child that is not in the list leaves it unchanged.
    children.erase(std::remove(children.begin(), children.end(), child), children.end());
}

void Device::unbind(const Texture* going) {
    if (texture == going) texture = nullptr;
}

void Device::unbind(const VertexBuffer* going) {
    // Clearing the whole Stream also drops its offset and stride, so a later draw refuses instead
    // of reading a buffer that is gone.
    for (Stream& stream : streams)
        if (stream.buffer == going) stream = Stream{};
}

void Device::unbind(const IndexBuffer* going) {
    if (indices == going) indices = nullptr;
}

void Device::unbind(const VertexDeclaration* going) {
    if (declaration == going) declaration = nullptr;
}

// A windowed back buffer of size 0 takes the size of what the context draws into.
void Device::takeBackBufferSize(D3DPRESENT_PARAMETERS& parameters) {
    int width = 0, height = 0;
    // Both sizes are floored at 1: a 0 × 0 drawable becomes a 1 × 1 back buffer, so
    // pixelCentreProjection never divides by zero.
    drawableSize(width, height);
    if (parameters.BackBufferWidth == 0) parameters.BackBufferWidth = UINT(std::max(width, 1));
    if (parameters.BackBufferHeight == 0) parameters.BackBufferHeight = UINT(std::max(height, 1));
    // Only D3DPRESENT_INTERVAL_IMMEDIATE turns waiting for the vertical blank off; DEFAULT, ONE
    // and any other value wait for one.
    setSwapInterval(parameters.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
}

// What a new or reset device starts from.
void Device::restoreDefaults() {
    state = PipelineState{};
    world = view = projection = identityMatrix();
    texture = nullptr;
    fvf = 0;
    declaration = nullptr;
    for (Stream& stream : streams) stream = Stream{};
    indices = nullptr;
    scissor = RECT{0, 0, LONG(presentation.BackBufferWidth), LONG(presentation.BackBufferHeight)};
    // Every dirty flag is set, so the next Clear or draw sends the whole state, texture binding
    // and transforms to OpenGL again.
    pipelineDirty = textureBindingDirty = transformDirty = true;
    glViewport(0, 0, GLsizei(presentation.BackBufferWidth), GLsizei(presentation.BackBufferHeight));
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* parameters) {
    if (!parameters) return D3DERR_INVALIDCALL;
    // The checks run in this order: lost presents still to come, then any DEFAULT-pool object
    // alive. Both leave the old parameters in place. Reset also succeeds on a device that was
    // never lost.
    if (lostPresentsLeft > 0) return D3DERR_DEVICELOST;
    for (const DeviceChild* child : children)
        if (child->pool() == D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
    takeBackBufferSize(*parameters);
    presentation = *parameters;
    waitingForReset = false;
    // An open scene ends here, so the next BeginScene succeeds.
    inScene = false;
    restoreDefaults();
    return D3D_OK;
}

void Device::loseDevice(int lostPresents) {
    // Nothing changes now; the loss takes effect at the next Present. A count of 0 or less counts
    // as 1.
    lossPending = std::max(lostPresents, 1);
}

HRESULT Device::Present(const RECT* source, const RECT* destination, HWND window, const void* dirtyRegion) {
    if (source || destination || window || dirtyRegion) return D3DERR_INVALIDCALL;
    // Example: loseDevice(2). The next Present sets lostPresentsLeft to 2, tells every child to
    // forget, counts down to 1 and reports DEVICELOST. The one after counts down to 0, sets
    // waitingForReset and reports DEVICELOST. Later ones report DEVICENOTRESET until Reset
    // succeeds.
    if (lossPending > 0) {
        lostPresentsLeft = lossPending;
        lossPending = 0;
        for (DeviceChild* child : children) child->forgetContents();
    }
    if (lostPresentsLeft > 0) {
        if (--lostPresentsLeft == 0) waitingForReset = true;
        return D3DERR_DEVICELOST;
    }
    if (waitingForReset) return D3DERR_DEVICENOTRESET;
    // The only path that shows a frame; a lost device never reaches it.
    swapBuffers();
    return D3D_OK;
}

// ---- Frames ---------------------------------------------------------------------------------

HRESULT Device::BeginScene() {
    if (inScene) return D3DERR_INVALIDCALL;
    inScene = true;
    return D3D_OK;
}

HRESULT Device::EndScene() {
    if (!inScene) return D3DERR_INVALIDCALL;
    inScene = false;
    return D3D_OK;
}

HRESULT Device::Clear(DWORD rectCount, const RECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD) {
    // Only whole-target clears; the stencil value is ignored. Unlike drawing, Clear does not need
    // a scene.
    if (rectCount != 0 || rects || (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER)) != 0)
        return D3DERR_INVALIDCALL;
    // A lost device answers success but changes nothing.
    if (isLost()) return D3D_OK;
    // applyPipeline also sets glDepthMask to true, without which a depth clear would leave the
    // depth buffer untouched.
    applyPipeline();  // the scissor rectangle limits clearing too
    float rgba[4];
    colorToFloats(color, rgba);
    glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    // A depth outside the range is clamped: 1.5 clears to 1.
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) mask |= GL_COLOR_BUFFER_BIT;
    if (flags & D3DCLEAR_ZBUFFER) mask |= GL_DEPTH_BUFFER_BIT;
    glClear(mask);
    return D3D_OK;
}

// ---- States ---------------------------------------------------------------------------------

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
    if (!matrix) return D3DERR_INVALIDCALL;
    switch (type) {
        case D3DTS_WORLD:
            world = *matrix;
            break;
        case D3DTS_VIEW:
            view = *matrix;
            break;
        case D3DTS_PROJECTION:
            projection = *matrix;
            break;
        default:
            return D3DERR_INVALIDCALL;
    }
    // Only marks the change; loadTransform multiplies the matrices at the next draw.
    transformDirty = true;
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE type, DWORD value) {
    // setRenderState validates and stores the value in state. When it refuses, nothing is marked
    // dirty.
    if (!setRenderState(state, type, value)) return D3DERR_INVALIDCALL;
    pipelineDirty = true;
    return D3D_OK;
}

HRESULT Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    // There is one sampler and one texture stage: only index 0 is accepted.
    if (sampler != 0 || !setSamplerState(state, type, value)) return D3DERR_INVALIDCALL;
    pipelineDirty = true;
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (stage != 0 || !setTextureStageState(state, type, value)) return D3DERR_INVALIDCALL;
    pipelineDirty = true;
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DTexture9* newTexture) {
    if (stage != 0) return D3DERR_INVALIDCALL;
    // Null unbinds. No reference is taken: when the texture goes, unbind clears this pointer.
    texture = static_cast<Texture*>(newTexture);
    textureBindingDirty = true;
    return D3D_OK;
}

HRESULT Device::SetScissorRect(const RECT* rect) {
    if (!rect) return D3DERR_INVALIDCALL;
    scissor = *rect;
    pipelineDirty = true;
    return D3D_OK;
}

HRESULT Device::SetFVF(DWORD newFvf) {
    // SetFVF and SetVertexDeclaration each clear what the other set, so only one is ever in force:
    // DrawPrimitiveUP needs this FVF and DrawIndexedPrimitive needs a declaration.
    if (newFvf != kRectangleFVF) return D3DERR_INVALIDCALL;
    fvf = newFvf;
    declaration = nullptr;
    return D3D_OK;
}

HRESULT Device::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                        IDirect3DVertexDeclaration9** result) {
    if (!elements || !result) return D3DERR_INVALIDCALL;
    std::vector<D3DVERTEXELEMENT9> list;
    // Elements are read up to the D3DDECL_END marker, at most 8 of them; a ninth valid element
    // refuses the whole call. A declaration that holds only the end marker is accepted, but
    // bindDeclaredStreams refuses to draw with it because it has no position.
    for (const D3DVERTEXELEMENT9* element = elements; element->Stream != 0xFF; ++element) {
        if (!validElement(*element) || list.size() >= 8) return D3DERR_INVALIDCALL;
        list.push_back(*element);
    }
    *result = new VertexDeclaration(this, std::move(list));
    return D3D_OK;
}

HRESULT Device::SetVertexDeclaration(IDirect3DVertexDeclaration9* newDeclaration) {
    // Null is accepted; DrawIndexedPrimitive then refuses until a declaration is set.
    declaration = static_cast<VertexDeclaration*>(newDeclaration);
    fvf = 0;
    return D3D_OK;
}

HRESULT Device::SetVertexShader(IDirect3DVertexShader9* shader) {
    // Only null is accepted, so the fixed-function pipeline is always the one in use.
    return shader ? D3DERR_INVALIDCALL : D3D_OK;
}

HRESULT Device::SetPixelShader(IDirect3DPixelShader9* shader) {
    return shader ? D3DERR_INVALIDCALL : D3D_OK;
}

// ---- Resources ------------------------------------------------------------------------------

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture9** result, HANDLE* sharedHandle) {
    GLint largest = 0;
    // The largest size the current OpenGL context supports bounds both width and height.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    bool generate = usage == D3DUSAGE_AUTOGENMIPMAP;
    // Mipmaps are generated only when usage is exactly AUTOGENMIPMAP, and then levels may be 0 or
    // 1; otherwise levels must be 1. For example, (256, 256, levels 0, AUTOGENMIPMAP) is accepted
    // and (256, 256, levels 0, usage 0) is refused.
    bool levelsFit = generate ? levels == 0 || levels == 1 : levels == 1;
    if (!result || sharedHandle || width == 0 || height == 0 || width > UINT(largest) ||
        height > UINT(largest) || !levelsFit || (usage != 0 && !generate) || format != D3DFMT_A8R8G8B8 ||
        pool != D3DPOOL_MANAGED)
        return D3DERR_INVALIDCALL;
    *result = new Texture(this, width, height, generate);
    return D3D_OK;
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD bufferFvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer9** result, HANDLE* sharedHandle) {
    // The FVF must be 0: buffers are drawn only through declarations. DYNAMIC and WRITEONLY are
    // accepted but not passed on. DEFAULT-pool buffers are the ones that make Reset refuse while
    // they exist.
    if (!result || sharedHandle || length == 0 || bufferFvf != 0 ||
        (usage & ~(D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY)) != 0 ||
        (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED))
        return D3DERR_INVALIDCALL;
    *result = new VertexBuffer(this, length, pool);
    return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer9** result, HANDLE* sharedHandle) {
    // Only 16-bit indices; DrawIndexedPrimitive reads the buffer as uint16_t.
    if (!result || sharedHandle || length == 0 || format != D3DFMT_INDEX16 ||
        (usage & ~(D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY)) != 0 ||
        (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED))
        return D3DERR_INVALIDCALL;
    *result = new IndexBuffer(this, length, pool);
    return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) {
    if (stream >= kStreams) return D3DERR_INVALIDCALL;
    // No size check happens here, and a null buffer is allowed; bindDeclaredStreams checks both at
    // draw time.
    streams[stream] = Stream{static_cast<VertexBuffer*>(buffer), offset, stride};
    return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9* buffer) {
    indices = static_cast<IndexBuffer*>(buffer);
    return D3D_OK;
}

// ---- Drawing --------------------------------------------------------------------------------

HRESULT Device::canDraw() const {
    return inScene ? D3D_OK : D3DERR_INVALIDCALL;
}

void Device::applyPipeline() {
    // Skipped while nothing changed. Otherwise every state is sent again, because
    // translatePipeline turns the whole PipelineState into one GLPipeline.
    if (!pipelineDirty) return;
    GLPipeline gl = translatePipeline(state);
    setEnabled(GL_DEPTH_TEST, gl.depthTest);
    // Depth writes stay on: with ZENABLE, Direct3D's depth test also writes depth.
    glDepthMask(GL_TRUE);
    setEnabled(GL_CULL_FACE, gl.cullFace);
    glCullFace(gl.cullFaceMode);
    setEnabled(GL_ALPHA_TEST, gl.alphaTest);
    glAlphaFunc(gl.alphaFunction, gl.alphaReference);
    setEnabled(GL_BLEND, gl.blend);
    glBlendFunc(gl.blendSource, gl.blendDestination);
    glBlendColorFunction(gl.blendColor[0], gl.blendColor[1], gl.blendColor[2], gl.blendColor[3]);
    setEnabled(GL_FOG, gl.fog);
    glFogi(GL_FOG_MODE, GLint(GL_LINEAR));
    glFogf(GL_FOG_START, gl.fogStart);
    glFogf(GL_FOG_END, gl.fogEnd);
    glFogfv(GL_FOG_COLOR, gl.fogColor);
    setEnabled(GL_SCISSOR_TEST, gl.scissorTest);
    // OpenGL counts window rows from the bottom.
    LONG width = std::max<LONG>(scissor.right - scissor.left, 0),
         height = std::max<LONG>(scissor.bottom - scissor.top, 0);
    // Example: a back buffer 480 high and a rectangle from top 10 to bottom 110 give height 100
    // and y = 480 − 10 − 100 = 370. If right < left, the width clamps to 0 and nothing passes.
    glScissor(scissor.left, LONG(presentation.BackBufferHeight) - scissor.top - height, width, height);
    setEnabled(GL_LIGHTING, gl.lighting);
    // Colour material follows lighting, so lit vertices take their material from the vertex
    // colour.
    setEnabled(GL_COLOR_MATERIAL, gl.lighting);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLint(GL_COMBINE));
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GLint(gl.combineRgb));
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GLint(gl.rgbSources[0]));
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GLint(gl.rgbSources[1]));
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GLint(gl.combineAlpha));
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GLint(gl.alphaSources[0]));
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GLint(gl.alphaSources[1]));
    pipelineDirty = false;
    textureBindingDirty = true;  // the filters belong to the stage and so to whatever texture is bound
}

// A stage without a texture passes the diffuse colour and alpha on.
void Device::applyTexture() {
    if (!textureBindingDirty) return;
    if (texture) {
        // The filters come from the sampler state, so they are translated again here for the
        // texture being bound.
        GLPipeline gl = translatePipeline(state);
        glEnable(GL_TEXTURE_2D);
        texture->bindWithFilters(gl.minFilter, gl.magFilter);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    textureBindingDirty = false;
}

// pretransformed: the positions are already clip positions (XYZRHW vertices).
void Device::loadTransform(bool pretransformed) {
    // Reloads also when the draw switches between pretransformed and transformed vertices:
    // DrawPrimitiveUP followed by DrawIndexedPrimitive reloads even when no transform changed.
    if (!transformDirty && pretransformed == pretransformedLoaded) return;
    // Applied to a point in the order world, view, projection, as Direct3D does.
    D3DMATRIX full = pretransformed ? identityMatrix() : multiply(multiply(world, view), projection);
    // The two S factors cancel in the clip position, which comes out as full × A. OpenGL's eye z,
    // which fog reads, is the clip w.
    D3DMATRIX modelview = withDepthAsEyeZ(full);
    D3DMATRIX pixelCentres =
        pixelCentreProjection(presentation.BackBufferWidth, presentation.BackBufferHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(&pixelCentres.m[0][0]);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(&modelview.m[0][0]);
    transformDirty = false;
    pretransformedLoaded = pretransformed;
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                UINT stride) {
    UINT count = elementsOf(type, primitiveCount);
    // Argument errors are reported before a missing scene.
    if (count == 0 || !vertices || fvf != kRectangleFVF || stride < kRectangleVertexBytes)
        return D3DERR_INVALIDCALL;
    if (HRESULT result = canDraw(); FAILED(result)) return result;
    // Stream 0 is cleared even when the device is lost.
    streams[0] = Stream{};
    if (isLost()) return D3D_OK;
    // Screen pixels with rhw to clip positions: x and y over the back buffer from −1 to 1, y up.
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    // Example for 640 × 480 and rhw 1: x 0 becomes −1, x 320 becomes 0, y 0 becomes 1 and y 480
    // becomes −1. Multiplying by w = 1 / rhw lets the divide by w give the same point back while
    // keeping perspective-correct interpolation. An rhw of 0 is treated as w = 1.
    float width = float(presentation.BackBufferWidth), height = float(presentation.BackBufferHeight);
    // The buffer is reused from draw to draw and grows to 4 floats per vertex.
    pretransformedPositions.resize(size_t(count) * 4);
    for (UINT i = 0; i < count; ++i) {
        float xyzrhw[4];
        // memcpy reads the first 16 bytes, whatever the alignment of the caller's memory.
        std::memcpy(xyzrhw, bytes + size_t(i) * stride, sizeof xyzrhw);
        float w = xyzrhw[3] != 0.0f ? 1.0f / xyzrhw[3] : 1.0f;
        float* out = &pretransformedPositions[size_t(i) * 4];
        out[0] = (2.0f * xyzrhw[0] / width - 1.0f) * w;
        out[1] = (1.0f - 2.0f * xyzrhw[1] / height) * w;
        out[2] = xyzrhw[2] * w;
        out[3] = w;
    }
    applyPipeline();
    applyTexture();
    loadTransform(true);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Positions come from the converted copy, packed tightly. Colour and u, v are read straight
    // from the caller's vertices at bytes 16 and 20, with the caller's stride.
    glVertexPointer(4, GL_FLOAT, 0, pretransformedPositions.data());
    // GL_BGRA_EXT matches a D3DCOLOR's byte order in memory: blue, green, red, alpha.
    glColorPointer(GLint(GL_BGRA_EXT), GL_UNSIGNED_BYTE, GLsizei(stride), bytes + 16);
    glTexCoordPointer(2, GL_FLOAT, GLsizei(stride), bytes + 20);
    glDrawArrays(glPrimitive(type), 0, GLsizei(count));
    return D3D_OK;
}

// Points the arrays at the declared elements of the streams, vertex baseVertex first; false when a
// stream is missing or locked or any vertex up to highestIndex lies outside its buffer.
bool Device::bindDeclaredStreams(int baseVertex, int highestIndex) {
    bool position = false, color = false, texcoord = false;
    for (const D3DVERTEXELEMENT9& element : declaration->elements) {
        const Stream& stream = streams[element.Stream];
        if (!stream.buffer || stream.buffer->isLocked() || stream.stride == 0) return false;
        // baseVertex is folded into the pointer, so index i reads byte first + i × stride.
        // Example: offset 0, base 10, stride 24 and a colour at element offset 12 give first =
        // 252. With highest index 5, end = 252 + 120 + 4 = 376, so the buffer must hold at least
        // 376 bytes.
        size_t first = size_t(stream.offset) + size_t(baseVertex) * stream.stride + element.Offset;
        size_t end = first + size_t(highestIndex) * stream.stride + size_t(elementSize(element.Type));
        if (end > stream.buffer->length()) return false;
        const uint8_t* pointer = stream.buffer->bytes() + first;
        auto stride = GLsizei(stream.stride);
        if (element.Usage == D3DDECLUSAGE_POSITION) {
            glVertexPointer(3, GL_FLOAT, stride, pointer);
            position = true;
        } else if (element.Usage == D3DDECLUSAGE_COLOR) {
            glColorPointer(GLint(GL_BGRA_EXT), GL_UNSIGNED_BYTE, stride, pointer);
            color = true;
        } else {
            glTexCoordPointer(2, GL_FLOAT, stride, pointer);
            texcoord = true;
        }
    }
    // Arrays the declaration does not name are switched off, so one left on by DrawPrimitiveUP
    // does not carry over.
    setClientState(GL_VERTEX_ARRAY, position);
    setClientState(GL_COLOR_ARRAY, color);
    setClientState(GL_TEXTURE_COORD_ARRAY, texcoord);
    // Without a colour in the vertices the diffuse colour is opaque white.
    if (!color) glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    return position;
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT, UINT, UINT startIndex,
                                     UINT primitiveCount) {
    // minIndex and vertexCount are not used: the bounds come from the indices actually read.
    UINT count = elementsOf(type, primitiveCount);
    if (count == 0 || baseVertex < 0 || !declaration || !indices || indices->isLocked())
        return D3DERR_INVALIDCALL;
    // An odd last byte of the buffer is not an index.
    size_t indexCount = indices->length() / 2;
    // Written as a subtraction so that startIndex + count cannot overflow. Example: 12 indices,
    // start 6 and 2 listed triangles need 6, which fits; 3 triangles need 9 and are refused.
    if (startIndex > indexCount || count > indexCount - startIndex) return D3DERR_INVALIDCALL;
    if (HRESULT result = canDraw(); FAILED(result)) return result;
    // A lost device answers success without drawing.
    if (isLost()) return D3D_OK;
    const auto* list = reinterpret_cast<const uint16_t*>(indices->bytes()) + startIndex;
    // count is at least 1 here, so the range is not empty. All count indices are scanned on every
    // draw.
    int highest = *std::max_element(list, list + count);
    if (!bindDeclaredStreams(baseVertex, highest)) return D3DERR_INVALIDCALL;
    applyPipeline();
    applyTexture();
    loadTransform(false);
    // The indices are read from the buffer's memory, relative to the pointers bindDeclaredStreams
    // set.
    glDrawElements(glPrimitive(type), GLsizei(count), GL_UNSIGNED_SHORT, list);
    return D3D_OK;
}

// ---- The Direct3D object and the test hooks -------------------------------------------------

namespace {

class Direct3D final : public IDirect3D9 {
  public:
    ULONG Release() override {
        delete this;
        return 0;
    }

    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviourFlags,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override {
        // Recorded before any check, so tests see every call.
        creationFlags.push_back(behaviourFlags);
        if (adapter != D3DADAPTER_DEFAULT || type != D3DDEVTYPE_HAL || !parameters || !device)
            return D3DERR_INVALIDCALL;
        // At least one vertex-processing flag is needed; both are accepted, and neither changes
        // anything else.
        if (!(behaviourFlags & (D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_SOFTWARE_VERTEXPROCESSING)))
            return D3DERR_INVALIDCALL;
        // Refusals are counted only after the arguments pass, so an invalid call does not use one
        // up.
        if (refusalsLeft > 0) {
            --refusalsLeft;
            return D3DERR_NOTAVAILABLE;
        }
        // Off screen the context is there already; a window needs its own.
        if (!OffscreenGL::current() && (!focusWindow || focusWindow != hostWindow() || !createGLContext()))
            return D3DERR_NOTAVAILABLE;
        auto blendColor = reinterpret_cast<PFNGLBLENDCOLOR>(glProcAddress("glBlendColor"));
        // Blend factors need glBlendColor; without it there is no device at all.
        if (!blendColor) return D3DERR_NOTAVAILABLE;
        // The device keeps whichever context is current now. The parameters are copied back so the
        // caller sees the filled-in back buffer size.
        auto* made = new Device(currentGLContext(), *parameters, blendColor);
        *parameters = made->parameters();
        *device = made;
        return D3D_OK;
    }
};

}  // namespace

void simulateDeviceLoss(int lostPresents) {
    // Without a device this does nothing.
    if (currentDevice) currentDevice->loseDevice(lostPresents);
}

bool deviceIsLost() {
    return currentDevice && currentDevice->isLost();
}

void refuseDeviceCreations(int count) {
    // Replaces the count of refusals; it does not add to it.
    refusalsLeft = count;
}

const std::vector<DWORD>& deviceCreationFlags() {
    return creationFlags;
}

void clearDeviceHistory() {
    // Clears only the recorded flags; refusals still to come stay.
    creationFlags.clear();
}

const D3DPRESENT_PARAMETERS* presentationParameters() {
    // Points into the device, so it is valid only while that device lives.
    return currentDevice ? &currentDevice->parameters() : nullptr;
}

int textureLevels(IDirect3DTexture9* texture) {
    // The pointer must be a texture from this subset; null gives 0.
    return texture ? static_cast<Texture*>(texture)->levels() : 0;
}

}  // namespace platform::d3d9

IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
    if (sdkVersion != D3D_SDK_VERSION) return nullptr;
    // Each call makes a new object; the object itself holds no state, and CreateDevice works
    // through the file's globals.
    return new platform::d3d9::Direct3D;
}
