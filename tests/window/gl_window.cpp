/*
 * Opens the program's main window once per test process, at 800 × 600 with the renderer setting 2
 * and no vsync. Before each test it resets the render state and begins a frame, so every test
 * draws onto a fresh frame. The frame is read back as top-down RGB before it is presented.
 */
#include "tests/window/gl_window.h"

#include <cstdlib>

#include "platform/gl.h"
#include "render/renderer.h"
#include "shell/settings.h"
#include "shell/window.h"
#include "terrain/terrain.h"

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as no display.
    return display && *display;
}

void GLWindowTest::SetUpTestSuite() {
    // An existing renderer means an earlier suite already made the window, so it is made only
    // once. Settings start from defaults.
    if (!haveDisplay() || renderer) return;
    settings = Settings{};
    settings.screenSize[0] = kWidth;
    settings.screenSize[1] = kHeight;
    settings.renderer = 2;
    settings.vsync = 0;
    settings.rOgl1UseBufferObjects = true;  // fetches the buffer-object functions; batches choose per test
    createMainWindow();
}

void GLWindowTest::SetUp() {
    if (!haveDisplay()) GTEST_SKIP() << "no display (./test.sh starts Xvfb)";
    // Buffer objects are off at the start of each test, and tests that want them switch them on.
    settings.rOgl1UseBufferObjects = false;
    terrain.fogColour = 0;
    renderer->DisableScissor();
    renderer->DisableAlphaTest();
    renderer->DisableFog();
    renderer->DisableColorBlend();
    renderer->BeginDrawing();
    renderer->InitRectDrawing();
    renderer->NoTexture(0);
}

Screenshot GLWindowTest::readBackBuffer() const {
    // glFinish waits until all drawing is done before the pixels are read.
    glFinish();
    Screenshot shot;
    shot.width = kWidth;
    shot.height = kHeight;
    std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    shot.rgb.resize(size_t(kWidth) * kHeight * 3);
    // OpenGL's rows start at the bottom.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < 3; ++c)
                shot.rgb[(size_t(y) * kWidth + size_t(x)) * 3 + size_t(c)] =
                    rgba[(size_t(kHeight - 1 - y) * kWidth + size_t(x)) * 4 + size_t(c)];
    return shot;
}
