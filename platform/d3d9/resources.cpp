// Textures, vertex and index buffers and vertex declarations of the Direct3D 9 subset.

#include <algorithm>
#include <cstring>

#include "platform/d3d9/d3d9_local.h"

namespace platform::d3d9 {

namespace {

// Rows of a locked texture start 16 bytes apart at least, as display drivers lay them out; callers
// must step by the pitch the lock reports.
constexpr INT kPitchAlignment = 16;

// Rounds four bytes per pixel up to a multiple of kPitchAlignment: a width of 10 gives 40 bytes,
// and (40 + 15) / 16 * 16 = 48.
INT pitchOf(UINT width) {
    return INT((width * 4 + kPitchAlignment - 1) / kPitchAlignment * kPitchAlignment);
}

}  // namespace

// Each child registers with its device as soon as it is made.
DeviceChild::DeviceChild(Device* device, D3DPOOL pool) : device(device), poolKind(pool) {
    device->adopt(this);
}

DeviceChild::~DeviceChild() {
    // With no device, there is nothing to report.
    if (device) device->forget(this);
}

ULONG DeviceChild::releaseReference() {
    ULONG left = --references;
    // The object deletes itself when the last reference goes, so the returned count must not be
    // followed by any use of it.
    if (left == 0) delete this;
    return left;
}

// ---- Textures -------------------------------------------------------------------------------

Texture::Texture(Device* device, UINT width, UINT height, bool generateMipmaps)
    : DeviceChild(device, D3DPOOL_MANAGED),
      width(width),
      height(height),
      generateMipmaps(generateMipmaps),
      pitch(pitchOf(width)),
      level0(size_t(pitch) * height) {
    // Binding changes the current GL_TEXTURE_2D binding, which is why the device is told right
    // after.
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    device->textureBindingChanged();
    // A single level must be the only one OpenGL looks at, whatever the stage's mipmap filter.
    if (generateMipmaps)
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    else
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // A null pointer only allocates level 0. The BGRA byte order matches the rows that LockRect
    // hands out, which are uploaded unchanged later.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(width), GLsizei(height), 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                 nullptr);
}

Texture::~Texture() {
    // With no device, neither unbinding nor deleting the GL name is attempted.
    if (!device) return;
    device->unbind(this);
    if (device->ownsCurrentContext()) glDeleteTextures(1, &name);
}

ULONG Texture::Release() {
    return releaseReference();
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD) {
    // Only the whole of level 0 can be locked, and only once at a time; a second lock before
    // UnlockRect fails.
    if (level != 0 || !lockedRect || rect || locked) return D3DERR_INVALIDCALL;
    lockedRect->Pitch = pitch;
    lockedRect->pBits = level0.data();
    locked = true;
    return D3D_OK;
}

HRESULT Texture::UnlockRect(UINT level) {
    if (level != 0 || !locked) return D3DERR_INVALIDCALL;
    locked = false;
    // Without the device's context current, the upload is skipped, but the bytes stay in level0.
    if (!device || !device->ownsCurrentContext()) return D3D_OK;
    glBindTexture(GL_TEXTURE_2D, name);
    device->textureBindingChanged();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The row length is counted in pixels, so a 48-byte pitch tells OpenGL to skip to pixel 12 for
    // each row and step over the padding.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(width), GLsizei(height), GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                    level0.data());
    // Reset so that later uploads with tightly packed rows are not read with this pitch.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return D3D_OK;
}

// Filters are texture parameters in OpenGL, so each texture remembers what it last applied and
// skips calls that would change nothing.
void Texture::bindWithFilters(GLenum minFilter, GLenum magFilter) {
    glBindTexture(GL_TEXTURE_2D, name);
    if (minFilter != appliedMinFilter)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
    if (magFilter != appliedMagFilter)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(magFilter));
    appliedMinFilter = minFilter;
    appliedMagFilter = magFilter;
}

// Counts halvings of the longer side down to 1: 256 by 64 gives nine levels, and a width of 10
// gives four (10, 5, 2, 1).
int Texture::levels() const {
    if (!generateMipmaps) return 1;
    int count = 1;
    for (UINT side = std::max(width, height); side > 1; side /= 2) ++count;
    return count;
}

// ---- Buffers --------------------------------------------------------------------------------

BufferMemory::BufferMemory(Device* device, UINT length, D3DPOOL pool)
    : DeviceChild(device, pool), memory(length) {}

// A size of 0 means the rest of the buffer: in a 100-byte buffer, offset 40 with size 0 gives 60
// bytes. An offset equal to the length is allowed only with that empty remainder.
HRESULT BufferMemory::lock(UINT offset, UINT size, void** data) {
    if (!data || offset > memory.size()) return D3DERR_INVALIDCALL;
    if (size == 0) size = UINT(memory.size() - offset);
    if (size > memory.size() - offset) return D3DERR_INVALIDCALL;
    *data = memory.data() + offset;
    // Locks nest; each lock needs its own unlock.
    ++locks;
    return D3D_OK;
}

HRESULT BufferMemory::unlock() {
    if (locks == 0) return D3DERR_INVALIDCALL;
    --locks;
    return D3D_OK;
}

// What video memory holds after a loss is anybody's guess; make it visibly wrong.
void BufferMemory::forgetContents() {
    // Managed buffers keep their bytes; only default-pool memory is overwritten.
    if (pool() == D3DPOOL_DEFAULT) std::fill(memory.begin(), memory.end(), uint8_t(0xCD));
}

VertexBuffer::~VertexBuffer() {
    if (device) device->unbind(this);
}

ULONG VertexBuffer::Release() {
    return releaseReference();
}

HRESULT VertexBuffer::Lock(UINT offset, UINT size, void** data, DWORD) {
    return lock(offset, size, data);
}

HRESULT VertexBuffer::Unlock() {
    return unlock();
}

IndexBuffer::~IndexBuffer() {
    if (device) device->unbind(this);
}

ULONG IndexBuffer::Release() {
    return releaseReference();
}

HRESULT IndexBuffer::Lock(UINT offset, UINT size, void** data, DWORD) {
    return lock(offset, size, data);
}

HRESULT IndexBuffer::Unlock() {
    return unlock();
}

// ---- Vertex declarations --------------------------------------------------------------------

VertexDeclaration::VertexDeclaration(Device* device, std::vector<D3DVERTEXELEMENT9> elements)
    : DeviceChild(device, D3DPOOL_MANAGED), elements(std::move(elements)) {}

VertexDeclaration::~VertexDeclaration() {
    if (device) device->unbind(this);
}

ULONG VertexDeclaration::Release() {
    return releaseReference();
}

// Gives the byte size of each supported declaration type and 0 for any other type.
int elementSize(BYTE type) {
    switch (type) {
        case D3DDECLTYPE_FLOAT2:
            return 8;
        case D3DDECLTYPE_FLOAT3:
            return 12;
        case D3DDECLTYPE_D3DCOLOR:
            return 4;
        default:
            return 0;
    }
}

}  // namespace platform::d3d9
