// render: draws one frame of a level off screen, with no window and no display, writes it as a
// 24-bit PCX picture and prints what picking found there. Map makers get previews and screenshots
// of their levels; tests get the scene as the program draws it.

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "images/bitmap.h"
#include "orders/game_time.h"
#include "platform/offscreen_gl.h"
#include "gameset/gameset.h"
#include "render/font.h"
#include "render/game_text_windows.h"
#include "render/gui.h"
#include "render/renderer_d3d9.h"
#include "render/renderer_ogl1.h"
#include "render/scene.h"
#include "savegame/savegame.h"
#include "shell/settings.h"
#include "terrain/terrain.h"
#include "text/fatal.h"
#include "tools/commands.h"

namespace {

constexpr const char* kRenderUsage =
    "render LEVEL OUT.pcx [--size W H] [--camera X Y Z YAW PITCH] [--mouse MX MY] [--time SECONDS] "
    "[--renderer 1|2] [--window NAME]";
constexpr int kLargestSide = 16384;
constexpr int kDirect3D9 = 1;
constexpr int kOpenGL1 = 2;

struct RenderOptions {
    const char* level = nullptr;
    const char* out = nullptr;
    int width = 800, height = 600;
    bool ownCamera = false;
    CameraPose camera;
    bool ownMouse = false;
    int mouseX = 0, mouseY = 0;
    double time = 0.0;
    int rendererSetting = kOpenGL1;  // whatever RENDERER says: the picture needs a drawing renderer
    const char* window = nullptr;    // a game text window to show over the scene
};

// The words after LEVEL and OUT.pcx; false for anything it does not understand.
bool parseOptions(ToolArgs args, RenderOptions& options) {
    if (args.count < 2) return false;
    options.level = args[0];
    options.out = args[1];
    for (int i = 2; i < args.count;) {
        const char* option = args[i];
        auto reals = [&](int n, double* out) {
            for (int k = 0; k < n; ++k)
                if (!parseReal(args[i + 1 + k], &out[k])) return false;
            i += n + 1;
            return true;
        };
        auto wholes = [&](int n, int* out) {
            for (int k = 0; k < n; ++k)
                if (!parseInt(args[i + 1 + k], &out[k])) return false;
            i += n + 1;
            return true;
        };
        if (std::strcmp(option, "--size") == 0) {
            int size[2];
            if (!wholes(2, size) || size[0] < 1 || size[1] < 1 || size[0] > kLargestSide || size[1] > kLargestSide)
                return false;
            options.width = size[0];
            options.height = size[1];
        } else if (std::strcmp(option, "--camera") == 0) {
            double values[5];
            if (!reals(5, values)) return false;
            options.ownCamera = true;
            options.camera = CameraPose{float(values[0]), float(values[1]), float(values[2]), float(values[4]),
                                        float(values[3]), 0.0f};
        } else if (std::strcmp(option, "--mouse") == 0) {
            int mouse[2];
            if (!wholes(2, mouse)) return false;
            options.ownMouse = true;
            options.mouseX = mouse[0];
            options.mouseY = mouse[1];
        } else if (std::strcmp(option, "--time") == 0) {
            if (!reals(1, &options.time)) return false;
        } else if (std::strcmp(option, "--window") == 0) {
            if (i + 1 >= args.count) return false;
            options.window = args[i + 1];
            i += 2;
        } else if (std::strcmp(option, "--renderer") == 0) {
            if (!wholes(1, &options.rendererSetting) || (options.rendererSetting != kDirect3D9 && options.rendererSetting != kOpenGL1))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

std::unique_ptr<IRenderer> makeRenderer(int setting) {
    if (setting == kDirect3D9) return std::make_unique<D3D9Renderer>();
    return std::make_unique<OGL1Renderer>();
}

// Pixels of 4 bytes (red, green, blue, alpha), rows top first, as a 24-bit PCX file.
void writePicture(const char* path, int width, int height, const std::vector<uint8_t>& rgba) {
    BitmapPtr picture(CreateBitmap(width, height, kBitmapR8G8B8));
    for (size_t i = 0; i < size_t(width) * size_t(height) && i * 4 + 3 < rgba.size(); ++i)
        for (size_t channel = 0; channel < 3; ++channel) picture->pixels[i * 3 + channel] = rgba[i * 4 + channel];
    SaveBitmapPCX(picture.get(), path);
}

void printPicking() {
    std::printf("drawn %d\n", scenePicking.objectsDrawn);
    const GameObject* hovered = resolve(scenePicking.hovered);
    if (hovered)
        std::printf("hovered %u\n", hovered->id);
    else
        std::printf("hovered -\n");
    const TerrainPoint& under = scenePicking.terrainPoint;
    if (!under.rayMeetsMap) {
        std::printf("terrain -\n");
        return;
    }
    std::printf("terrain %.3f %.3f %.3f %d %d\n", under.point.x, under.point.y, under.point.z, under.rayMeetsMap ? 1 : 0,
                under.inPlayableArea ? 1 : 0);
}

// The named game text window over the scene, as the frame draws the game's GUI: with the font
// SETTINGS names, the window shown as a script shows it.
void drawGameTextWindow(const char* name) {
    int index = findName(gameSet.textWindows, name);
    if (index < 0) FatalError("There is no game text window \"%s\".", name);
    LoadFont(settings.font.c_str());
    if (!guiRoot()) createGuiRoot(nullptr, nullptr, nullptr, nullptr);
    CreateGameTextWindows();
    ShowGameTextWindow(gameSet.textWindowDefinitions[size_t(index)]);
    renderer->InitRectDrawing();
    drawGui();
}

}  // namespace

int cmdRender(ToolArgs args) {
    RenderOptions options;
    if (!parseOptions(args, options)) return usageError(kRenderUsage);

    settings.screenSize[0] = options.width;
    settings.screenSize[1] = options.height;
    settings.vsync = 0;
    std::unique_ptr<platform::OffscreenGL> context = platform::OffscreenGL::create(options.width, options.height);
    if (!context || !context->makeCurrent()) FatalError("The off-screen OpenGL context could not be made.");
    std::unique_ptr<IRenderer> drawing = makeRenderer(options.rendererSetting);
    renderer = drawing.get();
    renderer->Init();
    prepareSceneDrawing();

    loadLevelAsTheProgramDoes(options.level);

    timeManager.currentTime = float(options.time);
    SceneFrame frame;
    frame.camera = options.ownCamera ? options.camera : levelStartCamera();
    frame.mouseX = options.ownMouse ? options.mouseX : options.width / 2;
    frame.mouseY = options.ownMouse ? options.mouseY : options.height / 2;
    frame.width = options.width;
    frame.height = options.height;
    renderer->BeginDrawing();
    DrawScene(frame);
    if (options.window) drawGameTextWindow(options.window);
    std::vector<uint8_t> pixels = context->readPixels();
    renderer->EndDrawing();

    writePicture(options.out, options.width, options.height, pixels);
    printPicking();
    // What the renderer made for the map and the scene goes with it.
    FreeMap();
    releaseSceneDrawing();
    renderer = nullptr;
    return 0;
}
