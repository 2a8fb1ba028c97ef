// The window's own message queue: SDL events, pushed as the window system would deliver them,
// come out as our messages in the order and with the meaning the window procedure expects. Runs on
// SDL's dummy video driver, so it needs no display.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/window.h"

namespace {

// A file-scope counter, because the timer callback is a capture-less lambda. The timer test resets
// it before use.
int timerCalls = 0;

using platform::Message;
using platform::MessageKind;

// The fixture shares one window across the whole suite, and each test starts with an empty queue.
class HostQueue : public testing::Test {
  protected:
    // Creates the window only if none exists yet, so this suite can run in the same process as
    // others that already made one.
    static void SetUpTestSuite() {
        if (!platform::windowExists()) {
            platform::WindowDescription description;
            description.title = "orvale";
            platform::createWindow(description, nullptr);
        }
    }
    // Clears any message source and restarts the timer with a very long interval and no callback,
    // so no Timer message should turn up mid-test. The drain then throws away whatever earlier
    // tests left queued.
    void SetUp() override {
        platform::setMessageSource(nullptr);
        platform::startTimer(1000000, nullptr);
        drain();
    }

    // Every message waiting. SDL ends a poll cycle at the events that were there when it began,
    // so events pushed later may need a second cycle.
    std::vector<Message> drain() {
        std::vector<Message> out;
        Message message;
        for (int cycle = 0; cycle < 2; ++cycle)
            while (platform::peekMessage(message)) {
                out.push_back(message);
                // What the window system does with the keys (the key-menu command); Close would
                // destroy the window.
                if (message.kind == MessageKind::SystemKeyUp) platform::defaultWindowProcedure(message);
            }
        return out;
    }

    // Builds a key event whose type and state agree. The scancode is the key's position and the
    // sym is what the layout gives it; setting them separately lets rows check which of the two
    // the platform follows. SDL_PushEvent copies the event, so a local is enough.
    static void pushKey(SDL_Scancode scancode, SDL_Keycode sym, bool down, bool repeat = false) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = sym;
        SDL_PushEvent(&event);
    }
    // data1 and data2 carry width and height for size changes and are zero for every other window
    // event.
    static void pushWindowEvent(SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = uint8_t(id);
        event.window.data1 = data1;
        event.window.data2 = data2;
        SDL_PushEvent(&event);
    }
};

// A key position, the key code a layout gives it, and the virtual key the program must see.
struct KeyCase {
    SDL_Scancode scancode;
    SDL_Keycode sym;
    int key;
};

// Letters follow the key code, so scancode Q with SDLK_a gives KeyA, while digits follow the
// position, so scancode 1 with SDLK_AMPERSAND gives Key1. Left and right Shift or Control collapse
// to one key, and both Enter keys give KeyEnter.
TEST_F(HostQueue, EveryKeyTheProgramNamesHasItsVirtualKey) {
    std::vector<KeyCase> cases = {
        {SDL_SCANCODE_A, SDLK_a, platform::KeyA},
        {SDL_SCANCODE_Q, SDLK_a, platform::KeyA},  // letters follow the layout
        {SDL_SCANCODE_Z, SDLK_z, platform::KeyZ},
        {SDL_SCANCODE_0, SDLK_0, platform::Key0},
        {SDL_SCANCODE_1, SDLK_AMPERSAND, platform::Key1},  // digits follow the position
        {SDL_SCANCODE_9, SDLK_9, platform::Key9},
        {SDL_SCANCODE_F1, SDLK_F1, platform::KeyF1},
        {SDL_SCANCODE_F9, SDLK_F9, platform::KeyF9},
        {SDL_SCANCODE_F12, SDLK_F12, platform::KeyF12},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, platform::KeyLeft},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, platform::KeyRight},
        {SDL_SCANCODE_UP, SDLK_UP, platform::KeyUp},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, platform::KeyDown},
        {SDL_SCANCODE_HOME, SDLK_HOME, platform::KeyHome},
        {SDL_SCANCODE_END, SDLK_END, platform::KeyEnd},
        {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, platform::KeyPageUp},
        {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, platform::KeyPageDown},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, platform::KeyDelete},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, platform::KeyBackspace},
        {SDL_SCANCODE_TAB, SDLK_TAB, platform::KeyTab},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, platform::KeyEnter},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, platform::KeyEnter},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, platform::KeyEscape},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, platform::KeyShift},
        {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, platform::KeyShift},
        {SDL_SCANCODE_LCTRL, SDLK_LCTRL, platform::KeyControl},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, platform::KeyControl},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, platform::KeyNumpad0},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, platform::KeyNumpad7},
        {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, platform::KeyNumpadMultiply},
        {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, platform::KeyNumpadDivide},
        {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, platform::KeyNumpadAdd},
        {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, platform::KeyNumpadSubtract},
    };
    // Draining after each key keeps one key's messages from shifting the next key's indexes. The
    // size assertion stops the test before got[1] is read if fewer than two messages arrive.
    for (const KeyCase& c : cases) {
        pushKey(c.scancode, c.sym, true);
        pushKey(c.scancode, c.sym, false);
        std::vector<Message> got = drain();
        ASSERT_EQ(got.size(), 2u) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(got[0].kind, MessageKind::KeyDown) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(got[0].key, c.key) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(got[1].kind, MessageKind::KeyUp) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(got[1].key, c.key) << SDL_GetScancodeName(c.scancode);
    }
}

// Messages are taken one at a time so the keyboard state can be read between them. Delete counts
// as down once its first key-down is taken, and the pressed entry in keyboardState's array is
// exactly 0x80. It is no longer down once the key-up has been drained.
TEST_F(HostQueue, AutoRepeatIsAKeyDownMarkedAsRepeatAndTheKeyboardStateFollowsTheMessages) {
    pushKey(SDL_SCANCODE_DELETE, SDLK_DELETE, true);
    pushKey(SDL_SCANCODE_DELETE, SDLK_DELETE, true, true);
    Message first, second;
    ASSERT_TRUE(platform::peekMessage(first));
    EXPECT_FALSE(first.repeat);
    EXPECT_TRUE(platform::isKeyDown(platform::KeyDelete)) << "down once the program took the key-down";
    ASSERT_TRUE(platform::peekMessage(second));
    EXPECT_EQ(second.kind, MessageKind::KeyDown);
    EXPECT_TRUE(second.repeat);
    uint8_t state[platform::kVirtualKeyCount];
    platform::keyboardState(state);
    EXPECT_EQ(state[platform::KeyDelete], 0x80);
    pushKey(SDL_SCANCODE_DELETE, SDLK_DELETE, false);
    drain();
    EXPECT_FALSE(platform::isKeyDown(platform::KeyDelete));
}

// Alt or F10 pressed and released on its own gives SystemKeyDown and SystemKeyUp. The third
// message, the KeyMenu command, appears only because drain hands SystemKeyUp to
// defaultWindowProcedure, and drain's second poll cycle collects it.
TEST_F(HostQueue, AltOrF10AloneBecomesTheKeyMenuCommand) {
    pushKey(SDL_SCANCODE_LALT, SDLK_LALT, true);
    pushKey(SDL_SCANCODE_LALT, SDLK_LALT, false);
    std::vector<Message> got = drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].kind, MessageKind::SystemKeyDown);
    EXPECT_EQ(got[1].kind, MessageKind::SystemKeyUp);
    EXPECT_EQ(got[2].kind, MessageKind::SystemCommand);
    EXPECT_EQ(got[2].command, platform::SystemCommandKind::KeyMenu);

    pushKey(SDL_SCANCODE_F10, SDLK_F10, true);
    pushKey(SDL_SCANCODE_F10, SDLK_F10, false);
    got = drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].command, platform::SystemCommandKind::KeyMenu);
}

// X pressed while Alt is held arrives as a SystemKeyDown. Alt's release after another key is a
// plain KeyUp, and no SystemCommand follows, so the count stays at four.
TEST_F(HostQueue, KeysPressedWithAltAreSystemKeysAndOpenNoMenu) {
    pushKey(SDL_SCANCODE_LALT, SDLK_LALT, true);
    pushKey(SDL_SCANCODE_X, SDLK_x, true);
    pushKey(SDL_SCANCODE_X, SDLK_x, false);
    pushKey(SDL_SCANCODE_LALT, SDLK_LALT, false);
    std::vector<Message> got = drain();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[1].kind, MessageKind::SystemKeyDown);
    EXPECT_EQ(got[1].key, platform::KeyX);
    EXPECT_EQ(got[3].kind, MessageKind::KeyUp) << "Alt used with another key is released as a plain key";
}

// One text event holding several characters must become one Character message per code point. The
// last expected value, 0x1F600, does not fit in 16 bits, so the character field must hold full
// code points.
TEST_F(HostQueue, TextBecomesOneCharacterPerCodePoint) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", sizeof event.text.text);
    SDL_PushEvent(&event);
    std::vector<Message> got = drain();
    ASSERT_EQ(got.size(), 4u);
    std::vector<uint32_t> codes;
    for (const Message& m : got) codes.push_back(m.character);
    EXPECT_EQ(codes, (std::vector<uint32_t>{'a', 0xE9, 0x20AC, 0x1F600}));
}

// One motion event, three button presses with releases, and two wheel events must come out as nine
// messages in push order. A wheel y of -2 is two notches, which gives -2 × 120 = -240, and the
// flipped direction negates it to 240.
TEST_F(HostQueue, MouseButtonsAndTheWheelInNotchesOf120) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = 5;
    event.motion.y = 6;
    SDL_PushEvent(&event);
    struct {
        uint8_t button;
        MessageKind down, up;
    } buttons[] = {{SDL_BUTTON_LEFT, MessageKind::LeftButtonDown, MessageKind::LeftButtonUp},
                   {SDL_BUTTON_RIGHT, MessageKind::RightButtonDown, MessageKind::RightButtonUp},
                   {SDL_BUTTON_MIDDLE, MessageKind::MiddleButtonDown, MessageKind::MiddleButtonUp}};
    // The event is cleared before each reuse so that fields from the previous event type do not
    // linger in the union.
    for (auto& b : buttons)
        for (bool down : {true, false}) {
            event = {};
            event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.button = b.button;
            event.button.x = 7;
            event.button.y = 8;
            SDL_PushEvent(&event);
        }
    // The second wheel event reuses this one with only the direction changed, so its y is still
    // -2.
    event = {};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = -2;
    event.wheel.preciseY = -2.0f;
    SDL_PushEvent(&event);
    event.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_PushEvent(&event);

    std::vector<Message> got = drain();
    ASSERT_EQ(got.size(), 9u);
    EXPECT_EQ(got[0].kind, MessageKind::MouseMove);
    EXPECT_EQ(got[0].x, 5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(got[size_t(1 + 2 * i)].kind, buttons[i].down);
        EXPECT_EQ(got[size_t(2 + 2 * i)].kind, buttons[i].up);
        EXPECT_EQ(got[size_t(1 + 2 * i)].y, 8);
    }
    EXPECT_EQ(got[7].kind, MessageKind::MouseWheel);
    EXPECT_EQ(got[7].wheelDelta, -240);
    EXPECT_EQ(got[8].wheelDelta, 240) << "a flipped wheel turns the other way";
}

// Five window events give six messages because EXPOSED becomes EraseBackground followed by Paint.
// Minimising is a Size message marked Minimised, focus gain is Activate and makes isWindowActive
// true, and Close is not passed to defaultWindowProcedure, so the shared window survives.
TEST_F(HostQueue, WindowEventsBecomeSizePaintCloseAndActivation) {
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    std::vector<Message> got = drain();
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0].kind, MessageKind::Size);
    EXPECT_EQ(got[0].x, 640);
    EXPECT_EQ(got[0].y, 480);
    EXPECT_EQ(got[1].kind, MessageKind::Size);
    EXPECT_EQ(got[1].sizeKind, platform::SizeKind::Minimised);
    EXPECT_EQ(got[2].kind, MessageKind::EraseBackground);
    EXPECT_EQ(got[3].kind, MessageKind::Paint);
    EXPECT_EQ(got[4].kind, MessageKind::Activate);
    EXPECT_TRUE(platform::isWindowActive());
    EXPECT_EQ(got[5].kind, MessageKind::Close);
}

// This 30-tick timer replaces the one from SetUp. The 25-tick lower bound leaves room for timer
// slack. Taking the Timer message out of the queue does not run the callback; only dispatchMessage
// does, and the last drain shows nothing is due again straight away.
TEST_F(HostQueue, ADueTimerWakesTheWaitAndIsDispatchedToItsCallbackOncePerInterval) {
    timerCalls = 0;
    platform::startTimer(30, [] { ++timerCalls; });
    uint32_t start = platform::ticks();
    platform::waitMessage();
    EXPECT_GE(platform::ticks() - start, 25u) << "nothing else woke the wait";
    std::vector<Message> got = drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, MessageKind::Timer);
    EXPECT_EQ(timerCalls, 0) << "the callback runs when the message is dispatched";
    platform::dispatchMessage(got[0]);
    EXPECT_EQ(timerCalls, 1);
    EXPECT_TRUE(drain().empty()) << "not due again before its interval";
}

}  // namespace
