/*
 * Implements the OpenGL 1.1 renderer over the fixed-function pipeline: device setup, textures,
 * render states, immediate-mode 2D rectangles, terrain strips, meshes and batched triangles. Init
 * must run first, because it creates the context that every other call needs. When
 * settings.rOgl1UseBufferObjects is set, Init also fetches the ARB buffer functions that
 * RBatchOGL1_BO calls. Each Begin…Drawing method sets the culling, blending, depth and
 * client-array states for its kind of draw. Colours arrive as 0xAARRGGBB and reach glColor4ub byte
 * by byte, while vertex-array colours pass through exchangeRedAndBlue.
 */
#include "render/renderer_ogl1.h"

#include <cstddef>
#include <cstdlib>

#include "images/bitmap.h"
#include "platform/gl.h"
#include "shell/settings.h"
#include "terrain/terrain.h"
#include "text/fatal.h"

namespace {

// Fetched in Init when R_OGL1_USE_BUFFER_OBJECTS is set.
PFNGLBINDBUFFERARB glBindBufferARB = nullptr;
PFNGLDELETEBUFFERSARB glDeleteBuffersARB = nullptr;
PFNGLGENBUFFERSARB glGenBuffersARB = nullptr;
PFNGLBUFFERDATAARB glBufferDataARB = nullptr;
PFNGLMAPBUFFERARB glMapBufferARB = nullptr;
PFNGLUNMAPBUFFERARB glUnmapBufferARB = nullptr;

// Casts the untyped address from platform::glProcAddress to the pointer type of the variable it
// fills, storing whatever comes back, null included.
template <typename Function>
void fetch(Function& function, const char* name) {
    function = reinterpret_cast<Function>(platform::glProcAddress(name));
}

// Fetches all six functions and calls FatalError if any one of them is null.
void fetchBufferObjectFunctions() {
    fetch(glBindBufferARB, "glBindBufferARB");
    fetch(glDeleteBuffersARB, "glDeleteBuffersARB");
    fetch(glGenBuffersARB, "glGenBuffersARB");
    fetch(glBufferDataARB, "glBufferDataARB");
    fetch(glMapBufferARB, "glMapBufferARB");
    fetch(glUnmapBufferARB, "glUnmapBufferARB");
    if (!glBindBufferARB || !glDeleteBuffersARB || !glGenBuffersARB || !glBufferDataARB || !glMapBufferARB ||
        !glUnmapBufferARB)
        FatalError("GL_ARB_vertex_buffer_object functions not found.");
}

// Asks for a swap interval of one; an unsupported or refused request only prints a trace, and
// rendering goes on without vertical sync.
void askForVerticalRetrace() {
    switch (platform::setSwapInterval(1)) {
        case platform::SwapIntervalResult::Set:
            return;
        case platform::SwapIntervalResult::Unsupported:
            printTrace("wglSwapIntervalEXT unsupported.\n");
            return;
        case platform::SwapIntervalResult::Failed:
            printTrace("wglSwapIntervalEXT returned FALSE.\n");
            return;
    }
}

int screenWidth() {
    return settings.screenSize[0];
}

int screenHeight() {
    return settings.screenSize[1];
}

// Splits 0xAARRGGBB into bytes, each cast keeping the low eight bits: 0x80FF0000 gives red 255,
// green 0, blue 0 and alpha 128.
void setColor(uint32_t color) {
    glColor4ub(GLubyte(color >> 16), GLubyte(color >> 8), GLubyte(color), GLubyte(color >> 24));
}

// Pixel coordinates with the origin top-left to clip space (row vectors).
void loadPixelMatrix() {
    // Scales x by 2/width and y by -2/height, then shifts by (-1, 1): at 640×480, pixel (0,0) maps
    // to (-1,1) and (640,480) maps to (1,-1). The result goes into the modelview matrix, which
    // Init left selected, while the projection stays identity.
    float m[16] = {};
    m[0] = 2.0f / float(screenWidth());
    m[5] = -2.0f / float(screenHeight());
    m[12] = -1.0f;
    m[13] = 1.0f;
    m[15] = 1.0f;
    glLoadMatrixf(m);
}

// OpenGL takes an offset into the bound buffer object where it would take a pointer.
const void* bufferOffset(uintptr_t offset) {
    return reinterpret_cast<const void*>(offset);
}

// The three pointers of the batch vertex layout at base: an address in client memory, or 0 for
// the start of the bound vertex buffer object.
void setBatchVertexPointers(uintptr_t base) {
    // Position is read from the start of BatchVertex as three floats, colour as four unsigned
    // bytes and texture coordinates as two floats, all with the vertex size as stride.
    constexpr GLsizei stride = sizeof(BatchVertex);
    glVertexPointer(3, GL_FLOAT, stride, bufferOffset(base));
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, bufferOffset(base + offsetof(BatchVertex, color)));
    glTexCoordPointer(2, GL_FLOAT, stride, bufferOffset(base + offsetof(BatchVertex, u)));
}

}  // namespace

// ---- Device ---------------------------------------------------------------------------------

void OGL1Renderer::Init() {
    // The context must exist before any other GL call, including the buffer-function lookup below.
    if (!platform::createGLContext()) FatalError("OpenGL context creation failed.");
    if (settings.vsync)
        askForVerticalRetrace();
    else
        platform::setSwapInterval(0);
    // CreateBatch reads the same setting to choose RBatchOGL1_BO, whose calls go through these
    // pointers.
    if (settings.rOgl1UseBufferObjects) fetchBufferObjectFunctions();
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_TEXTURE_2D);
    // The alpha test discards below 240/255 whenever it is on, not only after BeginMeshDrawing.
    glAlphaFunc(GL_GEQUAL, 240.0f / 255.0f);
    // Projection stays identity, so SetTransformMatrix and loadPixelMatrix must each supply the
    // whole transform in modelview.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    // Pixel rows are taken as tightly packed, whatever their byte width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reset sets the viewport to the full screen size from settings.
    Reset();
}

void OGL1Renderer::Reset() {
    glViewport(0, 0, screenWidth(), screenHeight());
}

void OGL1Renderer::BeginDrawing() {
    // Clears to the fog colour, so the background matches fogged distant terrain; each byte of
    // 0xAARRGGBB becomes a float in [0,1], so a red byte of 0x80 gives about 0.502.
    uint32_t fog = terrainFogColour();
    glClearColor(float((fog >> 16) & 0xFF) / 255.0f, float((fog >> 8) & 0xFF) / 255.0f, float(fog & 0xFF) / 255.0f,
                 float(fog >> 24) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void OGL1Renderer::EndDrawing() {
    platform::swapBuffers();
    // framesPresented counts buffer swaps.
    ++framesPresented;
}

// ---- Textures -------------------------------------------------------------------------------

TextureHandle OGL1Renderer::CreateTexture(Bitmap* bitmap, int mipmaps) {
    // A bitmap in any other format than B8G8R8A8 is converted to a temporary copy; GL copies the
    // pixels at upload, so that copy is freed right after.
    Bitmap* converted = bitmap->format == kBitmapB8G8R8A8 ? nullptr : ConvertBitmapToB8G8R8A8(bitmap);
    const Bitmap* source = converted ? converted : bitmap;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // A value of exactly 1 uploads only the base level with linear filtering. Any other value, 0
    // included, builds the full chain with gluBuild2DMipmaps and filters linearly within the
    // nearest level.
    if (mipmaps == 1) {
        // Internal format 4 is the four-component form from OpenGL 1.0; GL_BGRA_EXT matches the
        // B8G8R8A8 byte order.
        glTexImage2D(GL_TEXTURE_2D, 0, 4, source->w, source->h, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                     source->pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        gluBuild2DMipmaps(GL_TEXTURE_2D, 4, source->w, source->h, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                          source->pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    FreeBitmap(converted);
    // The GL texture name serves as the handle, and FreeTexture, UpdateTexture and SetTexture cast
    // it back.
    return TextureHandle(name);
}

void OGL1Renderer::FreeTexture(TextureHandle texture) {
    GLuint name = GLuint(texture);
    glDeleteTextures(1, &name);
}

// Replaces texels from the origin, at level 0 only, with no format conversion, so the bitmap must
// already be B8G8R8A8 and must fit inside the texture; mipmap levels are left as they were.
void OGL1Renderer::UpdateTexture(TextureHandle texture, Bitmap* bitmap) {
    glBindTexture(GL_TEXTURE_2D, GLuint(texture));
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, bitmap->w, bitmap->h, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                    bitmap->pixels);
}

void OGL1Renderer::SetTransformMatrix(const float m[16]) {
    // Row vectors in row order are column vectors in OpenGL's column order: no transposition.
    glLoadMatrixf(m);
}

// The stage is ignored because only one texture unit is used; binding also turns texturing back on
// after NoTexture.
void OGL1Renderer::SetTexture(int, TextureHandle texture) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, GLuint(texture));
}

void OGL1Renderer::NoTexture(int) {
    glDisable(GL_TEXTURE_2D);
}

// ---- States ---------------------------------------------------------------------------------

void OGL1Renderer::EnableFog() {
    // Linear fog from half the far distance to 8 units short of it: a farZValue of 1000 gives a
    // start of 500 and an end of 992. The colour is the same one BeginDrawing clears to.
    uint32_t fog = terrainFogColour();
    float color[4] = {float((fog >> 16) & 0xFF) / 255.0f, float((fog >> 8) & 0xFF) / 255.0f, float(fog & 0xFF) / 255.0f,
                      float(fog >> 24) / 255.0f};
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GLint(GL_LINEAR));
    glFogf(GL_FOG_START, settings.farZValue * 0.5f);
    glFogf(GL_FOG_END, settings.farZValue - 8.0f);
    glFogfv(GL_FOG_COLOR, color);
}

void OGL1Renderer::DisableFog() {
    glDisable(GL_FOG);
}

void OGL1Renderer::EnableAlphaTest() {
    glEnable(GL_ALPHA_TEST);
}

void OGL1Renderer::DisableAlphaTest() {
    glDisable(GL_ALPHA_TEST);
}

void OGL1Renderer::EnableColorBlend() {
    // Tinting works through the current colour, which SetBlendColor sets.
}

void OGL1Renderer::DisableColorBlend() {
    // Opaque white as the current colour makes textures under the default modulate mode draw
    // unchanged, which undoes a SetBlendColor tint.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void OGL1Renderer::SetBlendColor(uint32_t color) {
    setColor(color);
}

void OGL1Renderer::EnableScissor() {
    glEnable(GL_SCISSOR_TEST);
}

void OGL1Renderer::DisableScissor() {
    glDisable(GL_SCISSOR_TEST);
}

// Turns a top-left rectangle into a bottom-up one: with a screen height of 480, y 10 and h 100
// give a bottom row of 480 - 10 - 100 - 1 = 369.
void OGL1Renderer::SetScissorRect(int x, int y, int w, int h) {
    // OpenGL counts window rows from the bottom.
    glScissor(x, screenHeight() - y - h - 1, w, h);
}

// ---- 2D -------------------------------------------------------------------------------------

void OGL1Renderer::InitRectDrawing() {
    // Prepares for 2D drawn over the scene. The depth test is off, so later rectangles cover
    // earlier ones and the 3D image. Culling is off because the pixel matrix flips y and so
    // reverses winding.
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    loadPixelMatrix();
}

void OGL1Renderer::DrawRect(int x, int y, int w, int h, uint32_t color, float u, float v, float du,
                            float dv) {
    // One colour covers all four corners; the strip order top-left, top-right, bottom-left,
    // bottom-right makes two triangles, with texture coordinates spanning u to u+du and v to v+dv.
    setColor(color);
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(u, v);
    glVertex3f(float(x), float(y), 0.5f);
    glTexCoord2f(u + du, v);
    glVertex3f(float(x + w), float(y), 0.5f);
    glTexCoord2f(u, v + dv);
    glVertex3f(float(x), float(y + h), 0.5f);
    glTexCoord2f(u + du, v + dv);
    glVertex3f(float(x + w), float(y + h), 0.5f);
    glEnd();
}

// Smooth shading blends the corner colours: c0 top-left, c1 top-right, c2 bottom-left and c3
// bottom-right. Each setColor has to come before its vertex, because glVertex3f takes the current
// colour.
void OGL1Renderer::DrawGradientRect(int x, int y, int w, int h, uint32_t c0, uint32_t c1, uint32_t c2,
                                    uint32_t c3) {
    glBegin(GL_TRIANGLE_STRIP);
    setColor(c0);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(float(x), float(y), 0.5f);
    setColor(c1);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(float(x + w), float(y), 0.5f);
    setColor(c2);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(float(x), float(y + h), 0.5f);
    setColor(c3);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(float(x + w), float(y + h), 0.5f);
    glEnd();
}

// Five points, with the last equal to the first, close the outline as a line strip.
void OGL1Renderer::DrawFrame(int x, int y, int w, int h, uint32_t color) {
    setColor(color);
    glBegin(GL_LINE_STRIP);
    glVertex3f(float(x), float(y), 0.5f);
    glVertex3f(float(x + w), float(y), 0.5f);
    glVertex3f(float(x + w), float(y + h), 0.5f);
    glVertex3f(float(x), float(y + h), 0.5f);
    glVertex3f(float(x), float(y), 0.5f);
    glEnd();
}

// ---- Terrain --------------------------------------------------------------------------------

void OGL1Renderer::CreateMapPart(MapPart* part, int x, int z, int w, int h) {
    // Each vertex holds five floats, the position and then the texture coordinates, in the order
    // DrawPart reads them. Both arrays are released with std::free in FreeMapPart, so
    // allocateRenderElements and that call must stay matched.
    part->x = x;
    part->z = z;
    part->w = w;
    part->h = h;
    auto* vertices = allocateRenderElements<float>(5 * mapPartVertexCount(w, h));
    auto* indices = allocateRenderElements<uint16_t>(mapPartIndexCount(w, h));
    buildMapPartStrip(x, z, w, h, vertices, indices);
    part->vertices = vertices;
    part->indices = indices;
}

// Nulling the pointers makes DrawPart skip the part, and a second FreeMapPart then passes null to
// std::free, which does nothing.
void OGL1Renderer::FreeMapPart(MapPart* part) {
    std::free(part->vertices);
    std::free(part->indices);
    part->vertices = nullptr;
    part->indices = nullptr;
}

void OGL1Renderer::BeginMapDrawing() {
    // Terrain is opaque and depth-tested with back faces culled; the colour array is off, so the
    // current colour applies to every vertex.
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
}

void OGL1Renderer::DrawPart(MapPart* part) {
    // Parts never built, or already freed, are skipped.
    if (!part->vertices || !part->indices) return;
    const auto* vertices = static_cast<const float*>(part->vertices);
    glVertexPointer(3, GL_FLOAT, 5 * sizeof(float), vertices);
    glTexCoordPointer(2, GL_FLOAT, 5 * sizeof(float), vertices + 3);
    // The index count is recomputed from w and h with the same function CreateMapPart used to size
    // the array.
    glDrawElements(GL_TRIANGLE_STRIP, mapPartIndexCount(part->w, part->h), GL_UNSIGNED_SHORT, part->indices);
}

// Uses the same blend as 2D drawing; BeginMapDrawing and BeginMeshDrawing switch blending off
// again.
void OGL1Renderer::EnableAlphaBlend() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// ---- Meshes ---------------------------------------------------------------------------------

void OGL1Renderer::CreateMesh(MeshDrawData*) {
    // Meshes are drawn straight from their own arrays.
}

void OGL1Renderer::BeginMeshDrawing() {
    glEnable(GL_TEXTURE_2D);
    // Sets the threshold again, but DrawMesh switches the alpha test itself on or off for each
    // material.
    glAlphaFunc(GL_GEQUAL, 240.0f / 255.0f);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);  // the meshes' winding is the reverse of the terrain's
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
}

void OGL1Renderer::DrawMesh(MeshDrawData* mesh, int uvList) {
    if (mesh->uvLists.empty()) return;  // nothing to texture it with
    // An out-of-range UV list falls back to the first one: asking for list 3 of a mesh with two
    // lists draws with list 0.
    if (uvList < 0 || uvList >= int(mesh->uvLists.size())) uvList = 0;
    glVertexPointer(3, GL_FLOAT, 3 * sizeof(float), mesh->positions.data());
    glTexCoordPointer(2, GL_FLOAT, 2 * sizeof(float), mesh->uvLists[size_t(uvList)].data());
    // Group g draws the indices from indexStarts[g] up to indexStarts[g+1], so indexStarts needs
    // groupCount()+1 entries; starts of {0, 30, 42} draw 30 indices and then 12. Each group
    // rebinds its texture and sets the alpha test, and the last group's state stays in place
    // afterwards.
    for (int group = 0; group < mesh->groupCount(); ++group) {
        const MeshMaterial& material = mesh->materials[size_t(group)];
        if (material.alphaTest)
            glEnable(GL_ALPHA_TEST);
        else
            glDisable(GL_ALPHA_TEST);
        glBindTexture(GL_TEXTURE_2D, GLuint(material.texture));
        int first = mesh->indexStarts[size_t(group)];
        int count = mesh->indexStarts[size_t(group) + 1] - first;
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, mesh->indices.data() + first);
    }
}

// ---- Batches and buffers --------------------------------------------------------------------

RBatch* OGL1Renderer::CreateBatch(int maxVertices, int maxIndices) {
    // The choice is made per batch at creation; the buffer-object path needs the functions Init
    // fetched under the same setting.
    if (settings.rOgl1UseBufferObjects) return new RBatchOGL1_BO(maxVertices, maxIndices);
    return new RBatchOGL1(maxVertices, maxIndices);
}

void OGL1Renderer::BeginBatchDrawing() {
    // Batches carry colour in each vertex, so the colour array is on and the current colour is
    // ignored, unlike in map and mesh drawing.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
}

// Applies the same conversion that RVertexBufferOGL1::Unlock applies to vertex colours.
uint32_t OGL1Renderer::ConvertColor(uint32_t color) {
    return exchangeRedAndBlue(color);
}

RVertexBuffer* OGL1Renderer::CreateVertexBuffer(int count) {
    return new RVertexBufferOGL1(count);
}

RIndexBuffer* OGL1Renderer::CreateIndexBuffer(int count) {
    return new RIndexBufferOGL1(count);
}

// Keeps the pointer that Lock returns; DrawBuffer later draws from it as client memory, so the
// buffer must stay alive until then.
void OGL1Renderer::SetVertexBuffer(RVertexBuffer* buffer) {
    currentVertices = buffer->Lock();
}

void OGL1Renderer::SetIndexBuffer(RIndexBuffer* buffer) {
    currentIndices = buffer->Lock();
}

void OGL1Renderer::DrawBuffer(int firstIndex, int indexCount) {
    // Indices count from the start of the vertex buffer, and firstIndex offsets into the index
    // memory, so a value of 6 skips the first two triangles.
    setBatchVertexPointers(reinterpret_cast<uintptr_t>(currentVertices));
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, currentIndices + firstIndex);
}

void OGL1Renderer::InitImGuiDrawing() {
    // ImGui draws with the same state as the 2D rectangles.
    InitRectDrawing();
}

void RBatchOGL1::Flush() {
    // An empty batch issues no draw, but its counts still reset.
    if (usedVertices > 0) {
        setBatchVertexPointers(reinterpret_cast<uintptr_t>(vertexMemory));
        glDrawElements(GL_TRIANGLES, usedIndices, GL_UNSIGNED_SHORT, indexMemory);
    }
    usedVertices = usedIndices = 0;
}

// Only names are generated here; the storage comes from glBufferDataARB in Next, and both steps
// call functions that Init fetched.
RBatchOGL1_BO::RBatchOGL1_BO(int maxVertices, int maxIndices) : RBatch(maxVertices, maxIndices) {
    glGenBuffersARB(1, &vertexBuffer);
    glGenBuffersARB(1, &indexBuffer);
}

RBatchOGL1_BO::~RBatchOGL1_BO() {
    // Begin binds these buffers so that the unmap calls reach them rather than whatever else is
    // bound; End then unbinds them before the names are deleted.
    if (mapped) {
        Begin();
        glUnmapBufferARB(GL_ARRAY_BUFFER_ARB);
        glUnmapBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB);
    }
    End();
    glDeleteBuffersARB(1, &vertexBuffer);
    glDeleteBuffersARB(1, &indexBuffer);
}

void RBatchOGL1_BO::Begin() {
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, vertexBuffer);
    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, indexBuffer);
}

void RBatchOGL1_BO::End() {
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
}

void RBatchOGL1_BO::Flush() {
    // A mapped buffer cannot be drawn from, so the fill is unmapped first, and the next call to
    // Next maps fresh storage.
    if (mapped) {
        glUnmapBufferARB(GL_ARRAY_BUFFER_ARB);
        glUnmapBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB);
        mapped = false;
    }
    if (usedVertices > 0) {
        // With the buffers bound by Begin, 0 is an offset into them and not a null pointer.
        setBatchVertexPointers(0);
        glDrawElements(GL_TRIANGLES, usedIndices, GL_UNSIGNED_SHORT, bufferOffset(0));
    }
    usedVertices = usedIndices = 0;
}

void RBatchOGL1_BO::Next(int vertexCount, int indexCount, BatchVertex** vertices, uint16_t** indices,
                         int* firstVertex) {
    makeRoom(vertexCount, indexCount);
    // Mapping happens once per fill: the first Next after creation or after a Flush reallocates
    // both buffers at full capacity and maps them.
    if (!mapped) {
        // Orphaning the storage lets the driver keep drawing from the old contents while we fill.
        glBufferDataARB(GL_ARRAY_BUFFER_ARB, GLsizeiptrARB(maxVertices) * GLsizeiptrARB(sizeof(BatchVertex)),
                        nullptr, GL_STREAM_DRAW_ARB);
        glBufferDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB,
                        GLsizeiptrARB(maxIndices) * GLsizeiptrARB(sizeof(uint16_t)), nullptr,
                        GL_STREAM_DRAW_ARB);
        mappedVertices = static_cast<BatchVertex*>(glMapBufferARB(GL_ARRAY_BUFFER_ARB, GL_WRITE_ONLY_ARB));
        if (!mappedVertices) FatalError("glbo vlock is 0");
        mappedIndices =
            static_cast<uint16_t*>(glMapBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, GL_WRITE_ONLY_ARB));
        if (!mappedIndices) FatalError("glbo ilock is 0");
        mapped = true;
        ++mapCount;
    }
    *vertices = mappedVertices + usedVertices;
    *indices = mappedIndices + usedIndices;
    *firstVertex = usedVertices;
    // For example, after one quad of 4 vertices and 6 indices, the next Next returns pointers 4
    // and 6 elements in and a firstVertex of 4, which the caller adds to its own indices.
    usedVertices += vertexCount;
    usedIndices += indexCount;
}

// Swaps the colours in place on every call, so a second Unlock without rewriting the colours swaps
// them back.
void RVertexBufferOGL1::Unlock() {
    for (int i = 0; i < count; ++i) memory[i].color = exchangeRedAndBlue(memory[i].color);
}
