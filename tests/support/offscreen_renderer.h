#pragma once
// A renderer drawing into an off-screen OpenGL context of its own, so that pictures need no
// display. Several may exist at once (one Direct3D 9 renderer at most, its device being the
// process's one); use() makes one the renderer that drawing code reaches.

#include <memory>

#include "platform/offscreen_gl.h"
#include "render/renderer.h"
#include "tests/support/screenshot.h"

// The renderers by their RENDERER setting.
constexpr int kDirect3D9 = 1;
constexpr int kOpenGL1 = 2;

class OffscreenRenderer {
  public:
    // Sets the screen size in the settings, makes the context and the renderer and initialises it;
    // the test fails (and the renderer is null) when the context cannot be made.
    OffscreenRenderer(int rendererSetting, int width, int height);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Makes this the current context, the global renderer and the screen size.
    void use();
    // What was drawn so far.
    Screenshot picture();
    bool ready() const { return drawing != nullptr; }
    IRenderer& operator*() { return *drawing; }
    IRenderer* operator->() { return drawing.get(); }

    const int kind;

  private:
    int width, height;
    std::unique_ptr<platform::OffscreenGL> context;
    std::unique_ptr<IRenderer> drawing;
};

// The name of a RENDERER setting for test names: "Direct3D9" or "OpenGL1".
const char* rendererName(int rendererSetting);
