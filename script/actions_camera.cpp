// The actions of the clients' cameras (snapping, storing, camera paths, interpolations) and those
// that act for the local player only: game text windows and clips.

#include <cstring>

#include "gameset/gameset.h"
#include "orders/camera_playback.h"
#include "render/game_text_windows.h"
#include "script/actions.h"
#include "script/script_local.h"

namespace {

// ---- For the local player ----

// Whether the finder's first result, started in the context, is the local player; further results
// are not looked at.
bool firstResultIsLocalPlayer(CFinder& finder, const ScriptContext& context) {
    finder.start(context);
    GameObject* first = finder.next();
    return first && first->id == kLocalPlayerId;
}

// DISPLAY_GAME_TEXT_WINDOW, HIDE_GAME_TEXT_WINDOW, HIDE_CURRENT_GAME_TEXT_WINDOW, PLAY_CLIP.
class ActionForLocalPlayer : public CAction {
  public:
    ActionForLocalPlayer(int keyword, int name, FinderPtr finder)
        : keyword(keyword), name(name), finder(std::move(finder)) {}
    void run(const ScriptContext& context) override {
        if (!firstResultIsLocalPlayer(*finder, context)) return;
        switch (keyword) {
            case kActDisplayGameTextWindow:
                if (CGameTextWindow* window = textWindow()) ShowGameTextWindow(*window);
                break;
            case kActHideGameTextWindow:
                if (CGameTextWindow* window = textWindow()) HideGameTextWindow(*window);
                break;
            case kActHideCurrentGameTextWindow:
                HideAllGameTextWindows();
                break;
            case kActPlayClip:
                playClip(name);
                break;
        }
    }

  private:
    int keyword;
    int name;  // the game text window or clip
    FinderPtr finder;

    CGameTextWindow* textWindow() const {
        if (name < 0 || size_t(name) >= gameSet.textWindowDefinitions.size()) return nullptr;
        return &gameSet.textWindowDefinitions[size_t(name)];
    }
};

// ---- Cameras ----

// The effect on each result that has a client state; the others are passed over.
template <class Effect>
std::unique_ptr<CAction> eachClient(FinderPtr finder, Effect effect) {
    return eachCollected(std::move(finder), [effect](GameObject* result, const ScriptContext& context) {
        if (ClientState* client = result->clientState) effect(*result, *client, context);
    });
}

// INTERPOLATE_CAMERA_TO_POSITION and INTERPOLATE_CAMERA_TO_STORED_POSITION: the target and the
// duration are evaluated once, before the results are visited.
class ActionInterpolateCamera : public CAction {
  public:
    ActionInterpolateCamera(std::unique_ptr<CPosition> position, ValuePtr duration, FinderPtr finder)
        : position(std::move(position)), duration(std::move(duration)), finder(std::move(finder)) {}
    void run(const ScriptContext& context) override {
        CameraPose target;
        if (position) target = computeCameraPose(*position, context);
        float seconds = duration->evaluate(context);
        forEachCollected(*finder, context, [&](GameObject* result) {
            ClientState* client = result->clientState;
            if (!client) return;
            startCameraInterpolation(*client, position ? target : client->storedCamera, seconds);
        });
    }

  private:
    std::unique_ptr<CPosition> position;  // null: to the stored camera
    ValuePtr duration;
    FinderPtr finder;
};

std::unique_ptr<CAction> readLocalPlayerAction(ActionLine& line) {
    int name = -1;
    switch (line.keyword) {
        case kActDisplayGameTextWindow:
            // An unknown window is no error here: the action does nothing.
            name = line.optional(gameSet.textWindows, "game text window");
            if (name < 0) {
                line.finder();
                return std::make_unique<ActionDoNothing>();
            }
            break;
        case kActHideGameTextWindow:
            name = line.required(gameSet.textWindows);
            break;
        case kActPlayClip:
            name = line.required(gameSet.clips);
            break;
    }
    return std::make_unique<ActionForLocalPlayer>(line.keyword, name, line.finder());
}

}  // namespace

std::unique_ptr<CAction> readCameraAction(ActionLine& line) {
    switch (line.keyword) {
        case kActSnapCameraToPosition: {
            std::shared_ptr<CPosition> position = line.position();
            return eachClient(line.finder(), [position](GameObject&, ClientState& client, const ScriptContext& context) {
                stopCameraPath(client, false);
                client.camera = computeCameraPose(*position, context);
            });
        }
        case kActStoreCameraPosition:
            return eachClient(line.finder(), [](GameObject&, ClientState& client, const ScriptContext&) {
                client.storedCamera = client.camera;
            });
        case kActSnapCameraToStoredPosition:
            return eachClient(line.finder(), [](GameObject&, ClientState& client, const ScriptContext&) {
                stopCameraPath(client, false);
                client.camera = client.storedCamera;
            });
        case kActPlayCameraPath: {
            int path = line.required(gameSet.cameraPaths);
            return eachClient(line.finder(), [path](GameObject& result, ClientState&, const ScriptContext&) {
                startCameraPath(path, result);
            });
        }
        case kActStopCameraPathPlayback:
            return eachClient(line.finder(), [](GameObject&, ClientState& client, const ScriptContext&) {
                stopCameraPath(client, false);
            });
        case kActSkipCameraPathPlayback: {
            FinderPtr finder = line.finder();
            // The word is optional: peeked, so that a line without it draws no warning.
            bool skip = std::strcmp(line.words.peek(), "SKIP_ACTIONS") == 0;
            return eachClient(std::move(finder), [skip](GameObject&, ClientState& client, const ScriptContext&) {
                stopCameraPath(client, skip);
            });
        }
        case kActInterpolateCameraToPosition: {
            std::unique_ptr<CPosition> position = line.position();
            ValuePtr duration = line.value();
            return std::make_unique<ActionInterpolateCamera>(std::move(position), std::move(duration), line.finder());
        }
        case kActInterpolateCameraToStoredPosition: {
            ValuePtr duration = line.value();
            return std::make_unique<ActionInterpolateCamera>(nullptr, std::move(duration), line.finder());
        }
    }
    return readLocalPlayerAction(line);
}
