#include "shell/tool_windows.h"

#include <imgui.h>

#include <cstring>

#include "images/bitmap.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/window.h"
#include "render/cursor.h"
#include "render/imgui_drawing.h"
#include "render/renderer.h"
#include "shell/settings.h"
#include "text/fatal.h"

namespace {

uint32_t previousFrameTicks = 0;
bool anyFrameYet = false;

constexpr int kMouseButtons = 2;
bool buttonDown[kMouseButtons];
bool pressedSinceLastFrame[kMouseButtons];

void mapKeys(ImGuiIO& io) {
    using namespace platform;
    io.KeyMap[ImGuiKey_Tab] = KeyTab;
    io.KeyMap[ImGuiKey_LeftArrow] = KeyLeft;
    io.KeyMap[ImGuiKey_RightArrow] = KeyRight;
    io.KeyMap[ImGuiKey_UpArrow] = KeyUp;
    io.KeyMap[ImGuiKey_DownArrow] = KeyDown;
    io.KeyMap[ImGuiKey_PageUp] = KeyPageUp;
    io.KeyMap[ImGuiKey_PageDown] = KeyPageDown;
    io.KeyMap[ImGuiKey_Home] = KeyHome;
    io.KeyMap[ImGuiKey_End] = KeyEnd;
    io.KeyMap[ImGuiKey_Delete] = KeyDelete;
    io.KeyMap[ImGuiKey_Backspace] = KeyBackspace;
    io.KeyMap[ImGuiKey_Enter] = KeyEnter;
    io.KeyMap[ImGuiKey_Escape] = KeyEscape;
    io.KeyMap[ImGuiKey_A] = KeyA;
    io.KeyMap[ImGuiKey_C] = KeyC;
    io.KeyMap[ImGuiKey_V] = KeyV;
    io.KeyMap[ImGuiKey_X] = KeyX;
    io.KeyMap[ImGuiKey_Y] = KeyY;
    io.KeyMap[ImGuiKey_Z] = KeyZ;
}

// Dear ImGui stops the program on a size that is not positive; above this one its font atlas
// outgrows 4096 x 4096 pixels, and sizes of about 10^10 crash the TrueType rasteriser.
constexpr float kMaxFontSize = 256.0f;

// A TrueType or OpenType file starts with one of these tags; anything else would be parsed blindly.
bool looksLikeFontFile(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned char tag[4] = {};
    size_t got = std::fread(tag, 1, 4, file);
    std::fclose(file);
    if (got != 4) return false;
    static const unsigned char kTags[][4] = {
        {0, 1, 0, 0}, {'t', 'r', 'u', 'e'}, {'O', 'T', 'T', 'O'}, {'t', 't', 'c', 'f'}};
    for (const auto& known : kTags)
        if (std::memcmp(tag, known, 4) == 0) return true;
    return false;
}

void loadFont(ImGuiIO& io) {
    const std::string& path = settings.imguiFont;
    if (path.empty()) return;
    float size = settings.imguiFontSize;
    if (!(size > 0.0f && size <= kMaxFontSize)) {
        printTrace("WARNING: IMGUI_FONT size %g is not above 0 and at most %g pixels; the tool windows use the "
                   "default font.\n",
                   double(size), double(kMaxFontSize));
        io.Fonts->AddFontDefault();
        return;
    }
    if (platform::isFile(path) && looksLikeFontFile(path) && io.Fonts->AddFontFromFileTTF(path.c_str(), size))
        return;
    printTrace(
        "WARNING: IMGUI_FONT \"%s\" is not a readable TrueType font; the tool windows use the default "
        "font.\n",
        path.c_str());
    io.Fonts->AddFontDefault();
}

// ImGui hands out red, green, blue, alpha bytes; textures are made from blue, green, red, alpha.
void makeFontTexture(ImGuiIO& io) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    BitmapPtr atlas(CreateBitmap(width, height, kBitmapB8G8R8A8));
    for (int i = 0; i < width * height; ++i) {
        const unsigned char* in = pixels + 4 * i;
        unsigned char* out = atlas->pixels + 4 * i;
        out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = in[3];
    }
    TextureHandle texture = renderer->CreateTexture(atlas.get(), 1);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(texture));
}

}  // namespace

void createToolWindowContext() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.BackendPlatformName = "orvale";
    io.BackendRendererName = "orvale renderer";
    mapKeys(io);
    loadFont(io);
    makeFontTexture(io);
    anyFrameYet = false;
    for (int button = 0; button < kMouseButtons; ++button)
        buttonDown[button] = pressedSinceLastFrame[button] = false;
}

bool toolWindowsActive() {
    return ImGui::GetCurrentContext() != nullptr;
}

bool toolWindowsWantKeyboard() {
    return toolWindowsActive() && ImGui::GetIO().WantCaptureKeyboard;
}

bool toolWindowsWantMouse() {
    return toolWindowsActive() && ImGui::GetIO().WantCaptureMouse;
}

void setToolWindowMouseButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtons) return;
    buttonDown[button] = down;
    if (down) pressedSinceLastFrame[button] = true;
}

void beginToolWindowFrame() {
    if (!toolWindowsActive()) return;
    ImGuiIO& io = ImGui::GetIO();
    // A click quicker than a frame would otherwise never be seen.
    for (int button = 0; button < kMouseButtons; ++button) {
        io.MouseDown[button] = buttonDown[button] || pressedSinceLastFrame[button];
        pressedSinceLastFrame[button] = false;
    }
    io.DisplaySize = ImVec2(float(settings.screenSize[0]), float(settings.screenSize[1]));
    uint32_t now = platform::ticks();
    // ImGui needs time to pass between frames: frames within one millisecond count a tenth of one.
    float seconds = anyFrameYet ? float(now - previousFrameTicks) / 1000.0f : 1.0f / 60.0f;
    io.DeltaTime = seconds > 0.0f ? seconds : 0.0001f;
    previousFrameTicks = now;
    anyFrameYet = true;
    io.KeyCtrl = platform::isKeyDown(platform::KeyControl);
    io.KeyShift = platform::isKeyDown(platform::KeyShift);
    io.KeyAlt = platform::isKeyDown(platform::KeyAlt);
    io.KeySuper = false;
    // With drawn cursors the window's own cursor is blank, and the game's cursors come only with a
    // level: until then (the start screen) the tool windows draw the mouse themselves.
    io.MouseDrawCursor = !settings.hardwareCursor && !currentGameCursor();
    ImGui::NewFrame();
}

void renderToolWindows() {
    if (!toolWindowsActive()) return;
    ImGui::Render();
    renderImGuiDrawData(ImGui::GetDrawData());
}

void destroyToolWindowContext() {
    if (toolWindowsActive()) ImGui::DestroyContext();
}
