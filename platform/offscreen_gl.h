#pragma once
// An OpenGL context that draws into memory, with no window and no display (Mesa's off-screen
// renderer). Pictures without a window come from it: tests and orvale-tool draw through the same
// renderers as the program's window.
//
// While one is current, it is the context the renderers draw into: createGLContext (platform/gl.h)
// succeeds without a window and leaves it current, swapBuffers finishes the frame into memory,
// glProcAddress and drawableSize answer for it. The program itself keeps its window's context.

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class OffscreenGL {
  public:
    // A width × height context with 8-bit red, green, blue and alpha and a 24-bit depth buffer,
    // not yet current. Null when the off-screen renderer refuses (the reason is printed on standard
    // error) or the size is not 1 to 16384 pixels a side.
    static std::unique_ptr<OffscreenGL> create(int width, int height);
    // Destroys the context; when it was current, no context is current afterwards.
    ~OffscreenGL();
    OffscreenGL(const OffscreenGL&) = delete;
    OffscreenGL& operator=(const OffscreenGL&) = delete;

    // Makes this the calling thread's OpenGL context. False when Mesa refuses.
    bool makeCurrent();
    // The current off-screen context, or null (a window's context or none is current).
    static OffscreenGL* current();

    int width() const { return pixelWidth; }
    int height() const { return pixelHeight; }
    // What was drawn so far, once all drawing has finished: width × height pixels of 4 bytes (red,
    // green, blue, alpha), rows top first. Makes the context current first.
    std::vector<uint8_t> readPixels();

  private:
    OffscreenGL(void* context, int width, int height);

    void* context;
    int pixelWidth;
    int pixelHeight;
    std::vector<uint8_t> buffer;  // Mesa draws here, rows bottom first
};

}  // namespace platform
