#pragma once
// What the drawing benchmarks share: Greenvale of the demo game loaded with the OpenGL 1 renderer in
// Mesa's off-screen context, so that models make their textures and meshes with that renderer.

#include <memory>

#include "files/filesystem.h"
#include "platform/offscreen_gl.h"
#include "render/renderer_ogl1.h"
#include "render/scene.h"
#include "savegame/savegame.h"
#include "shell/settings.h"
#include "text/language.h"

struct OffscreenGreenvale {
    std::unique_ptr<platform::OffscreenGL> context;
    std::unique_ptr<OGL1Renderer> opengl;

    // Leaves context empty (and nothing loaded) when no off-screen context can be made.
    OffscreenGreenvale(int width, int height) {
        settings = Settings{};
        settings.gameDir = ORVALE_DEMO_DIR;
        settings.screenSize[0] = width;
        settings.screenSize[1] = height;
        settings.vsync = 0;
        context = platform::OffscreenGL::create(width, height);
        if (!context) return;
        context->makeCurrent();
        opengl = std::make_unique<OGL1Renderer>();
        renderer = opengl.get();
        renderer->Init();
        prepareSceneDrawing();
        mountArchives("data.qxp");
        loadLanguageFile();
        loadLevel("Save_Games\\Greenvale.lvl");
    }
};
