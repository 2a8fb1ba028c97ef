// Mesa's off-screen renderer. Its OpenGL entry points and those of the window system's library are
// one set in this process: the build links the off-screen library first, so every call reaches
// whichever context, window or memory, is current.

#include "platform/offscreen_gl.h"

#include <GL/osmesa.h>

#include <cstdio>
#include <cstring>

#include "platform/host_allocations.h"
#include "platform/offscreen_gl_local.h"

namespace platform {

namespace {

constexpr int kMaxSide = 16384;
// This is the one off-screen context current in the process. makeCurrent sets it, and only the
// destructor of that same context clears it. The window context code checks it first.
OffscreenGL* currentContext = nullptr;

}  // namespace

std::unique_ptr<OffscreenGL> OffscreenGL::create(int width, int height) {
    // The size is checked before Mesa is touched. At the largest size the buffer is 16384 × 16384
    // × 4 bytes, or 1 GiB.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        std::fprintf(stderr, "OSMesa: an off-screen picture of %i x %i pixels is not possible\n", width,
                     height);
        return nullptr;
    }
    HostLibraryAllocations driver;
    // RGBA with a 24-bit depth buffer, no stencil or accumulation buffer, and no shared context.
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    if (!context) {
        std::fprintf(stderr, "OSMesa: the off-screen context could not be created\n");
        return nullptr;
    }
    return std::unique_ptr<OffscreenGL>(new OffscreenGL(context, width, height));
}

OffscreenGL::OffscreenGL(void* context, int width, int height)
    : context(context), pixelWidth(width), pixelHeight(height), buffer(size_t(width) * size_t(height) * 4) {}

OffscreenGL::~OffscreenGL() {
    // The context is detached before it is destroyed, so offscreenContextIsCurrent turns false.
    if (currentContext == this) {
        OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
        currentContext = nullptr;
    }
    OSMesaDestroyContext(static_cast<OSMesaContext>(context));
}

bool OffscreenGL::makeCurrent() {
    HostLibraryAllocations driver;
    if (!OSMesaMakeCurrent(static_cast<OSMesaContext>(context), buffer.data(), GL_UNSIGNED_BYTE, pixelWidth,
                           pixelHeight)) {
        std::fprintf(stderr, "OSMesa: the off-screen context could not be made current\n");
        return false;
    }
    currentContext = this;
    return true;
}

OffscreenGL* OffscreenGL::current() {
    return currentContext;
}

std::vector<uint8_t> OffscreenGL::readPixels() {
    if (currentContext != this) makeCurrent();
    // glFinish makes all queued drawing land in buffer before it is copied.
    glFinish();
    std::vector<uint8_t> pixels(buffer.size());
    size_t row = size_t(pixelWidth) * 4;
    for (int y = 0; y < pixelHeight; ++y)
        std::memcpy(&pixels[size_t(y) * row], &buffer[size_t(pixelHeight - 1 - y) * row], row);
    return pixels;
}

bool offscreenContextIsCurrent() {
    return currentContext != nullptr;
}

const void* currentOffscreenContext() {
    return currentContext;
}

void finishOffscreenFrame() {
    glFinish();
}

void* offscreenProcAddress(const char* name) {
    return reinterpret_cast<void*>(OSMesaGetProcAddress(name));
}

void offscreenSize(int& width, int& height) {
    width = currentContext ? currentContext->width() : 0;
    height = currentContext ? currentContext->height() : 0;
}

}  // namespace platform
