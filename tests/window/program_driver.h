#pragma once
// Drives the real program on the display as a user does, for the window tests: xdotool for keys,
// clicks and window names, the start screen laid out on the null renderer to know where to click,
// and the demo game's settings.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/filesystem.h"
#include "gameset/gameset.h"
#include "models/model.h"
#include "platform/questions.h"
#include "render/camera.h"
#include "render/renderer_null.h"
#include "render/scene.h"
#include "savegame/savegame.h"
#include "shell/settings.h"
#include "shell/tool_windows.h"
#include "terrain/terrain.h"
#include "tests/support/scripted_input.h"
#include "tests/support/start_screen_driver.h"
#include "tests/support/temp_dir.h"
#include "tests/window/child_process.h"
#include "tests/window/gl_window.h"
#include "world/world.h"

using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// Window tests skip without a display or xdotool.
class Program : public testing::Test {
  protected:
    void SetUp() override {
        if (!haveDisplay()) GTEST_SKIP() << "no display (./test.sh starts Xvfb)";
        if (!haveTool("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    }
};

std::string xdotool(const std::vector<std::string>& arguments);

// Polls until probe gives a non-empty answer or the time is up.
std::string waitFor(int timeoutMs, const std::function<std::string()>& probe);

// Reads where things are on the start screen in a client area of the program's size: the same code
// lays it out here on the null renderer, listing the game in gameDir (none when empty).
template <typename Read>
auto onTheStartScreen(const std::string& gameDir, Read read) {
    Settings saved = settings;
    settings = Settings{};
    settings.screenSize[0] = kScreenWidth;
    settings.screenSize[1] = kScreenHeight;
    if (!gameDir.empty()) {
        settings.gameDir = gameDir;
        mountArchives("data.qxp");
    }
    NULLRenderer null;
    renderer = &null;
    ScriptedMessages quiet;
    createToolWindowContext();
    ImGui::GetIO().IniFilename = nullptr;
    StartScreenDriver driver;
    driver.settle();
    auto found = read(driver);
    destroyToolWindowContext();
    renderer = nullptr;
    unmountArchives();
    settings = saved;
    return found;
}

// Where the start screen's "Exit" button is.
ImVec2 exitButtonOfTheStartScreen();

struct Rectangle {
    int x = 0, y = 0, width = 0, height = 0;
};

// Where the display puts a window, from xdotool.
Rectangle windowGeometry(const std::string& window);

// Where a user clicks on the demo game's start screen to choose a level and load it.
struct LevelChoiceClicks {
    ImVec2 name, load;
};

LevelChoiceClicks clicksToLoad(const std::string& gameDir, const std::string& level);

void clickAt(const std::string& window, ImVec2 at);

// The program's window once its title shows the frame rate, or "" when none came up in time.
std::string programWindow(const ChildProcess& orvale);

// Waits for the start screen and chooses the level and Load there, as a user does.
void chooseOnTheStartScreen(const std::string& window, const Rectangle& placed, const LevelChoiceClicks& clicks);

// Chooses a level on the start screen and loads it as a user does; returns the window's title once
// it counts objects drawn, or "" when the level did not show in time.
std::string loadFromTheStartScreen(const std::string& window, const Rectangle& placed, const LevelChoiceClicks& clicks);

// Holds a key down long enough for a frame to see it: a key released within the same message pump
// counts as never pressed.
void pressKey(const std::string& key);

// A working folder whose settings point at a game folder (the demo game's by default), with more
// settings after them.
void writeDemoSettings(const TempDir& folder, const std::string& extraSettings,
                       const std::string& gameDir = ORVALE_DEMO_DIR);

// A game folder of its own, to write into: the demo's archive and an empty "saved/Save_Games".
struct GameFolderCopy {
    GameFolderCopy();
    // The host path of a file in "saved/Save_Games".
    std::string saved(const std::string& name) const { return dir / ("saved/Save_Games/" + name); }
    TempDir dir;
};

// Where a user clicks in the "List selection" chooser that asks the question: the middle of each
// entry's line and of the OK button, laid out by the program's own code at its client size.
struct ListChooserClicks {
    std::vector<ImVec2> entries;
    ImVec2 ok;
};
ListChooserClicks clicksOnTheListChooser(const platform::Question& question);

// Where a user clicks to open the editor's File menu and to choose its row-th item: the menu's
// title at the left end of the menu bar, and the item's line as the program's own menu code lays
// it out after that click.
struct MenuClicks {
    ImVec2 menu, item;
};
MenuClicks clicksOnTheFileMenu(int itemRow);

// Pixels of the colour of an active window's title bar in the client area: a chooser or the prompt
// window is up when there are thousands; -1 when the screen cannot be read.
int activeTitlePixels(const Rectangle& placed);

// What the status line along the bottom shows: "selection" (its dark blue band), "notice" (the
// red band), "none", or "unreadable" when the screen cannot be read.
std::string statusBand(const Rectangle& placed);
// Waits until the status line shows that band; returns what it showed last.
std::string waitForStatusBand(const Rectangle& placed, const std::string& band);

// The program's message box (its caption is the program's name alone), or "" when none came up.
std::string messageBoxWindow(int timeoutMs);
// Answers the message box by a key: "Return" is Yes (or OK), "Escape" is No.
void answerMessageBox(const std::string& box, const std::string& key);
// Waits until the program asks a question in a message box and answers it by a key. Where the
// display cannot show the box (Xvfb without the X core fonts) the program prints the question on
// standard error and takes it as No: that counts as asked too. False when it was not asked.
bool answerQuestionBox(const ChildProcess& orvale, const std::string& question, const std::string& key);

// Finds the program's window, waits for its start screen and chooses Greenvale and Load there;
// "" when the window never showed.
std::string loadGreenvale(ChildProcess& orvale, const LevelChoiceClicks& clicks, Rectangle* placed);

// The window's title once it counts objects drawn ("... - ODPF: N" with N > 0), or "" when that
// did not come in time.
std::string titleOnceObjectsAreDrawn(const std::string& window, int timeoutMs);

// Greenvale as the program shows it at the start, at its client size, loaded here with the
// program's own camera and picking: where things are on the screen and what the mouse finds there.
class GreenvaleStartView {
  public:
    GreenvaleStartView() {
        settings = Settings{};
        settings.gameDir = ORVALE_DEMO_DIR;
        mountArchives("data.qxp");
        renderer = &null;
        loadLevel("Save_Games\\Greenvale.lvl");
        camera = levelStartCamera();
        matrices = cameraMatrices(camera, kScreenWidth, kScreenHeight);
    }
    ~GreenvaleStartView() {
        clearWorld();
        clearGameSet();
        clearModelCache();
        FreeMap();
        renderer = nullptr;
        unmountArchives();
        settings = saved;
    }

    ImVec2 pixelOf(Vec3 point) const {
        Vec3 projected = transformProjective(matrices.viewProjection, point);
        return ImVec2((projected.x + 1.0f) * 0.5f * kScreenWidth, (1.0f - projected.y) * 0.5f * kScreenHeight);
    }
    ImVec2 originPixel(const GameObject& object) const {
        const float* p = object.placement.position;
        return pixelOf({p[0], p[1], p[2]});
    }
    // The middle of the object's picking sphere on the screen; nothing without a model.
    std::optional<ImVec2> spherePixel(const GameObject& object) const {
        Model* model = sceneModelOf(object);
        if (!model) return std::nullopt;
        return pixelOf(sphereOf(object, *model).centre);
    }
    // The object the scene finds under a pixel: the nearest whose sphere the mouse ray passes.
    uint32_t hoveredAt(ImVec2 pixel) const {
        Ray ray = mouseRay(camera, matrices, int(pixel.x), int(pixel.y), kScreenWidth, kScreenHeight);
        uint32_t found = 0;
        float nearest = 2.0f;
        forEachInTree(*world.level, [&](GameObject& object) {
            Model* model = sceneModelOf(object);
            if (!model) return;
            const float* p = object.placement.position;
            float depth = transformProjective(matrices.viewProjection, {p[0], p[1], p[2]}).z;
            Sphere sphere = sphereOf(object, *model);
            if (depth < nearest && rayPassesSphere(ray, sphere.centre, sphere.radius)) {
                nearest = depth;
                found = object.id;
            }
        });
        return found;
    }
    // The ground six metres from an object where nothing is under the mouse, as a pixel and a point.
    std::optional<std::pair<ImVec2, Vec3>> freeGroundBeside(const GameObject& object) const {
        const float* p = object.placement.position;
        for (auto [dx, dz] : {std::pair{-6.0f, 0.0f}, {0.0f, -6.0f}, {6.0f, 0.0f}, {0.0f, 6.0f}}) {
            Vec3 point{p[0] + dx, GetHeight(p[0] + dx, p[2] + dz), p[2] + dz};
            ImVec2 pixel = pixelOf(point);
            if (hoveredAt(pixel) == 0) return std::make_pair(pixel, point);
        }
        return std::nullopt;
    }

  private:
    struct Sphere {
        Vec3 centre;
        float radius;
    };
    static Sphere sphereOf(const GameObject& object, Model& model) {
        model.Load();
        const float* p = object.placement.position;
        return Sphere{{p[0], p[1] + model.mesh->sphere[1] * object.scale[1], p[2]},
                      model.mesh->sphere[3] * object.scale[1] * 0.5f};
    }

    Settings saved = settings;
    NULLRenderer null;
    CameraPose camera;
    CameraMatrices matrices;
};

// Where a click in Greenvale's start view (the program's client size) selects one of the objects:
// the middle of the picking sphere of the first of them that the scene's picking would find there
// (no nearer sphere in the way) and that lies outside the rectangles to avoid (tool windows, the
// menu bar). Worked out with the program's own camera and picking on the demo level loaded here;
// id 0 when none of them can be clicked.
struct ObjectClick {
    uint32_t id = 0;
    ImVec2 at;
};
ObjectClick clickToSelectInGreenvale(std::initializer_list<uint32_t> ids, const std::vector<Rectangle>& avoid);
