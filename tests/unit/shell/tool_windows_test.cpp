// The tool-window context: key map, font, font texture and what each frame is told.

#include "shell/tool_windows.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdio>
#include <string>

#include "images/bitmap.h"
#include "platform/files.h"
#include "shell/settings.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/shell/shell_fixture.h"
#include "text/fatal.h"

namespace {

using namespace platform;

// Remembers the bitmap the font atlas texture was made from.
class TextureRecorder : public CountingRenderer {
  public:
    // Counts CreateTexture calls, so a context that builds its font atlas more than once shows up
    // as a count above 1.
    int textures = 0;
    // The fields hold the bitmap and level count of the last call; mipmaps starts at -1 so that a
    // texture never made reads differently from any level count.
    int format = 0, width = 0, height = 0, mipmaps = -1;
    TextureHandle CreateTexture(Bitmap* bitmap, int levels) override;
};

// Records the atlas bitmap's format, size and the requested level count, then returns 42 as the
// handle; the atlas test expects that same 42 as the font atlas TexID, so the handle must be
// passed through unchanged.
TextureHandle TextureRecorder::CreateTexture(Bitmap* bitmap, int levels) {
    ++textures;
    format = bitmap->format;
    width = bitmap->w;
    height = bitmap->h;
    mipmaps = levels;
    return 42;
}

class ToolWindows : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Set after the base SetUp, so the recorder is the renderer in force when a test later
        // creates the tool-window context.
        renderer = &recorder;
    }
    // What the trace lines of running action printed.
    std::string tracesOf(void (*action)()) {
        // Sends traces to a temporary file while action runs, then reads back at most 511 bytes,
        // so longer output is cut off. The stream is set back to nullptr before the file is
        // closed, so no later trace goes to a closed file.
        FILE* capture = std::tmpfile();
        setTraceStream(capture);
        action();
        setTraceStream(nullptr);
        std::rewind(capture);
        char buffer[512] = {};
        size_t got = std::fread(buffer, 1, sizeof buffer - 1, capture);
        std::fclose(capture);
        return std::string(buffer, got);
    }
    TextureRecorder recorder;
};

// After withToolWindows, each mapped Dear ImGui key slot holds the platform key code, and Insert
// and Space hold -1, which is Dear ImGui's value for an unmapped slot.
TEST_F(ToolWindows, MapTheEditingKeysButNotInsertOrSpace) {
    withToolWindows();
    const ImGuiIO& io = ImGui::GetIO();
    EXPECT_EQ(io.KeyMap[ImGuiKey_Tab], KeyTab);
    EXPECT_EQ(io.KeyMap[ImGuiKey_LeftArrow], KeyLeft);
    EXPECT_EQ(io.KeyMap[ImGuiKey_PageDown], KeyPageDown);
    EXPECT_EQ(io.KeyMap[ImGuiKey_Delete], KeyDelete);
    EXPECT_EQ(io.KeyMap[ImGuiKey_Enter], KeyEnter);
    EXPECT_EQ(io.KeyMap[ImGuiKey_Escape], KeyEscape);
    EXPECT_EQ(io.KeyMap[ImGuiKey_A], KeyA);
    EXPECT_EQ(io.KeyMap[ImGuiKey_Z], KeyZ);
    EXPECT_EQ(io.KeyMap[ImGuiKey_Insert], -1);
    EXPECT_EQ(io.KeyMap[ImGuiKey_Space], -1);
}

TEST_F(ToolWindows, TheFontAtlasBecomesOneSingleLevelTexture) {
    withToolWindows();
    // Exactly one texture is made: 32-bit B8G8R8A8 pixels with a single level, which means no
    // mipmaps.
    EXPECT_EQ(recorder.textures, 1);
    EXPECT_EQ(recorder.format, kBitmapB8G8R8A8);
    EXPECT_EQ(recorder.mipmaps, 1);
    EXPECT_GT(recorder.width, 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ImGui::GetIO().Fonts->TexID), 42u);
}

TEST_F(ToolWindows, AFontFileThatIsNoFontLeavesTheDefaultFontWithAWarning) {
    TempDir folder;
    // The file exists but holds plain text, so loading fails after the file is found; the context
    // still ends up with one font, the default.
    settings.imguiFont = folder.write("broken.ttf", "this is not a font at all");
    std::string traces = tracesOf([] { createToolWindowContext(); });
    EXPECT_NE(traces.find("WARNING: IMGUI_FONT"), std::string::npos) << traces;
    EXPECT_EQ(ImGui::GetIO().Fonts->Fonts.Size, 1);
    // A second case uses a path that does not exist, and the warning must name that file. The
    // first context is destroyed before it is created again.
    settings.imguiFont = folder / "missing.ttf";
    destroyToolWindowContext();
    traces = tracesOf([] { createToolWindowContext(); });
    EXPECT_NE(traces.find("missing.ttf"), std::string::npos) << traces;
}

// A TrueType font of the system's (install-deps.sh installs it): only a real font reaches the size.
constexpr const char* kTrueTypeFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST_F(ToolWindows, ABadFontSizeInTheSettingsLeavesTheDefaultFontWithAWarning) {
    ASSERT_TRUE(platform::isFile(kTrueTypeFont)) << "fonts-dejavu-core is not installed";
    // Not positive, not a number (reads as 0), or so large that the atlas or the rasteriser fails.
    for (const char* size : {"0", "-12", "big", "0x10", "inf", "nan", "257", "1e10", "1e39"}) {
        // Reset on every pass so the previous size's font setting cannot carry over.
        settings = Settings{};
        // Builds a settings line such as IMGUI_FONT "<font path>" 257, which gives the font path
        // in quotes and then the size.
        applySettingsText(("IMGUI_FONT \"" + std::string(kTrueTypeFont) + "\" " + size).c_str());
        std::string traces = tracesOf([] { createToolWindowContext(); });
        EXPECT_NE(traces.find("WARNING: IMGUI_FONT size"), std::string::npos) << size << ": " << traces;
        ASSERT_EQ(ImGui::GetIO().Fonts->Fonts.Size, 1) << size;
        EXPECT_EQ(ImGui::GetIO().Fonts->Fonts[0]->FontSize, 13.0f) << size << ": Dear ImGui's own font";
        // Destroyed on every pass so the next createToolWindowContext starts without fonts.
        destroyToolWindowContext();
    }
}

TEST_F(ToolWindows, AGoodFontSizeGivesTheTrueTypeFontAtThatSize) {
    ASSERT_TRUE(platform::isFile(kTrueTypeFont)) << "fonts-dejavu-core is not installed";
    applySettingsText(("IMGUI_FONT \"" + std::string(kTrueTypeFont) + "\" 16.5").c_str());
    std::string traces = tracesOf([] { createToolWindowContext(); });
    // A readable font at a valid size produces no trace at all, not even an empty warning.
    EXPECT_EQ(traces, "");
    ASSERT_EQ(ImGui::GetIO().Fonts->Fonts.Size, 1);
    EXPECT_EQ(ImGui::GetIO().Fonts->Fonts[0]->FontSize, 16.5f);
}

TEST_F(ToolWindows, EachFrameGetsTheClientSizeATimeStepAndTheModifiers) {
    withToolWindows();
    // Set after the context exists; beginToolWindowFrame reads the size at the time it is called
    // and copies it to DisplaySize.
    settings.screenSize[0] = 640;
    settings.screenSize[1] = 400;
    // The window is activated first, and then Control and Alt are held; the expected flags show
    // only those two modifiers set for the frame.
    messages.activate(true).keyDown(KeyControl).keyDown(KeyAlt);
    pumpMessages();
    beginToolWindowFrame();
    const ImGuiIO& io = ImGui::GetIO();
    EXPECT_EQ(io.DisplaySize.x, 640.0f);
    EXPECT_EQ(io.DisplaySize.y, 400.0f);
    EXPECT_TRUE(io.KeyCtrl);
    EXPECT_TRUE(io.KeyAlt);
    EXPECT_FALSE(io.KeyShift);
    EXPECT_FALSE(io.KeySuper);
    renderToolWindows();
    // Two frames within the same millisecond still move time forward.
    beginToolWindowFrame();
    // Dear ImGui needs a positive DeltaTime, and here the two frames may be begun with no
    // measurable time between them.
    EXPECT_GT(io.DeltaTime, 0.0f);
    renderToolWindows();
}

TEST_F(ToolWindows, WithDrawnCursorsTheyDrawTheMouseUntilTheGameHasACursor) {
    withToolWindows();
    const ImGuiIO& io = ImGui::GetIO();
    struct Case {
        int hardwareCursor;
        bool gameCursor;
        bool drawn;
    } cases[] = {{0, false, true}, {0, true, false}, {1, false, false}, {1, true, false}};
    GameCursor cursor;
    for (const Case& c : cases) {
        settings.hardwareCursor = c.hardwareCursor;
        // Clears the previous case's cursor so that each case starts without a game cursor.
        forgetGameCursors();
        if (c.gameCursor) SetGameCursor(&cursor);
        beginToolWindowFrame();
        EXPECT_EQ(io.MouseDrawCursor, c.drawn) << c.hardwareCursor << " " << c.gameCursor;
        renderToolWindows();
    }
}

}  // namespace
