/*
 * Gives each renderer its own off-screen OpenGL context: the constructor sets global settings and
 * builds and initialises the chosen renderer, use() points the global renderer and screen size at
 * it, and picture() reads its pixels back.
 */
#include "tests/support/offscreen_renderer.h"

#include <gtest/gtest.h>

#include "render/renderer_d3d9.h"
#include "render/renderer_ogl1.h"
#include "shell/settings.h"

OffscreenRenderer::OffscreenRenderer(int rendererSetting, int width, int height)
    : kind(rendererSetting),
      width(width),
      height(height),
      context(platform::OffscreenGL::create(width, height)) {
    if (!context) {
        ADD_FAILURE() << "no off-screen OpenGL context";
        return;
    }
    settings.vsync = 0;
    settings.rOgl1UseBufferObjects = false;
    settings.renderer = rendererSetting;
    if (rendererSetting == kDirect3D9)
        drawing = std::make_unique<D3D9Renderer>();
    else
        drawing = std::make_unique<OGL1Renderer>();
    use();
    drawing->Init();
}

OffscreenRenderer::~OffscreenRenderer() {
    // The context is made current before the renderer is destroyed so its teardown runs in its own
    // context, and the global renderer is cleared only when it still points at this one.
    if (context) context->makeCurrent();
    if (renderer == drawing.get()) renderer = nullptr;
    drawing.reset();
}

void OffscreenRenderer::use() {
    if (!context) return;
    context->makeCurrent();
    settings.screenSize[0] = width;
    settings.screenSize[1] = height;
    renderer = drawing.get();
}

Screenshot OffscreenRenderer::picture() {
    return Screenshot::fromRGBA(width, height, context->readPixels());
}

const char* rendererName(int rendererSetting) {
    return rendererSetting == kDirect3D9 ? "Direct3D9" : "OpenGL1";
}
