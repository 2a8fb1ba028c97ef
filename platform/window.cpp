#include "platform/window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/host_allocations.h"
#include "platform/host_keys.h"
#include "platform/system.h"
#include "platform/window_owner.h"
#include "text/fatal.h"

namespace platform {

namespace {

SDL_Window* window = nullptr;
WindowProcedure windowProcedure = nullptr;
std::string title;
bool active = false;

// Messages the window system makes itself (Quit, Destroy, system commands); they come first.
std::deque<Message> posted;

struct Timer {
    uint32_t interval = 0;
    uint32_t due = 0;
    TimerCallback callback = nullptr;
} timer;

// Keys taken from the queue as down, by virtual key (both Shift keys are KeyShift, and so on).
uint8_t keysDown[kVirtualKeyCount];
// Alt or F10 while it is the only key pressed since it went down: releasing it opens the menu.
int menuKeyCandidate = KeyNone;

uint32_t closeAfterMs = 0;  // 0: no environment hook
uint32_t createdAt = 0;
bool closeSent = false;

MessageSource* installedSource = nullptr;
ExitHandler exitHandler = nullptr;

bool isDue(uint32_t now, uint32_t due) {
    return int32_t(now - due) >= 0;  // ticks wrap; compare by difference
}

}  // namespace

// ---- Keys ----------------------------------------------------------------------------------

namespace {

bool isMenuKey(int key) {
    return key == KeyAlt || key == KeyF10;
}

Message keyMessage(int key, bool down, bool repeat) {
    Message message;
    // As on the game's home system: Alt, F10 and everything pressed with Alt are system keys,
    // except the release of an Alt that was used together with another key.
    bool altHeld = keysDown[KeyAlt] != 0;
    bool system = isMenuKey(key) || (altHeld && key != KeyAlt);
    if (!down && key == KeyAlt) system = menuKeyCandidate == KeyAlt;
    if (system)
        message.kind = down ? MessageKind::SystemKeyDown : MessageKind::SystemKeyUp;
    else
        message.kind = down ? MessageKind::KeyDown : MessageKind::KeyUp;
    message.key = key;
    message.repeat = repeat;
    return message;
}

// Keeps the keyboard state, the active flag and the menu-key candidate in step with the messages
// the program takes, whichever source they come from.
void observe(const Message& message) {
    switch (message.kind) {
        case MessageKind::KeyDown:
        case MessageKind::SystemKeyDown:
            if (!message.repeat) menuKeyCandidate = isMenuKey(message.key) ? message.key : KeyNone;
            keysDown[message.key & 0xFF] = 1;
            return;
        case MessageKind::KeyUp:
        case MessageKind::SystemKeyUp:
            keysDown[message.key & 0xFF] = 0;
            return;
        case MessageKind::Activate:
            active = message.active;
            // A window that loses the keyboard never hears of the keys released meanwhile.
            if (!active) std::memset(keysDown, 0, sizeof keysDown);
            return;
        default:
            return;
    }
}

}  // namespace

// ---- The window's own queue over SDL --------------------------------------------------------

namespace {

Message mouseMessage(MessageKind kind, int x, int y) {
    Message message;
    message.kind = kind;
    message.x = x;
    message.y = y;
    return message;
}

Message sizeMessage(SizeKind kind) {
    Message message;
    message.kind = MessageKind::Size;
    message.sizeKind = kind;
    if (kind != SizeKind::Minimised) SDL_GetWindowSize(window, &message.x, &message.y);
    return message;
}

SizeKind currentSizeKind() {
    uint32_t flags = SDL_GetWindowFlags(window);
    if (flags & SDL_WINDOW_MINIMIZED) return SizeKind::Minimised;
    return (flags & SDL_WINDOW_MAXIMIZED) ? SizeKind::Maximised : SizeKind::Restored;
}

// Decodes UTF-8 text into one Character message per code point; broken sequences are skipped.
void queueCharacters(const char* text, std::deque<Message>& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        uint32_t code = *p;
        int extra = code < 0x80           ? 0
                    : (code >> 5) == 0x6  ? 1
                    : (code >> 4) == 0xE  ? 2
                    : (code >> 3) == 0x1E ? 3
                                          : -1;
        ++p;
        if (extra < 0) continue;
        code &= extra == 0 ? 0x7F : (0x3F >> extra);
        bool broken = false;
        for (int i = 0; i < extra; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) {
                broken = true;
                break;
            }
            code = (code << 6) | (*p & 0x3F);
        }
        if (broken) continue;
        Message message;
        message.kind = MessageKind::Character;
        message.character = code;
        out.push_back(message);
    }
}

// Turns one SDL event into the messages the window procedure expects, in their order.
void translate(const SDL_Event& event, std::deque<Message>& out) {
    switch (event.type) {
        case SDL_QUIT:
            out.push_back(Message{MessageKind::Close});
            return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    out.push_back(Message{MessageKind::Close});
                    return;
                case SDL_WINDOWEVENT_EXPOSED:
                    out.push_back(Message{MessageKind::EraseBackground});
                    out.push_back(Message{MessageKind::Paint});
                    return;
                case SDL_WINDOWEVENT_MINIMIZED:
                    out.push_back(sizeMessage(SizeKind::Minimised));
                    return;
                case SDL_WINDOWEVENT_MAXIMIZED:
                    out.push_back(sizeMessage(SizeKind::Maximised));
                    return;
                case SDL_WINDOWEVENT_RESTORED:
                    out.push_back(sizeMessage(SizeKind::Restored));
                    return;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    Message message = sizeMessage(currentSizeKind());
                    if (message.sizeKind == SizeKind::Minimised) return;  // the minimise itself says so
                    message.x = event.window.data1;
                    message.y = event.window.data2;
                    out.push_back(message);
                    return;
                }
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_FOCUS_LOST: {
                    Message message;
                    message.kind = MessageKind::Activate;
                    message.active = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                    out.push_back(message);
                    return;
                }
                default:
                    return;
            }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int key = virtualKeyOf(event.key.keysym, isLatinLayout(SDL_GetKeyFromScancode));
            if (key == KeyNone) return;
            out.push_back(keyMessage(key, event.type == SDL_KEYDOWN, event.key.repeat != 0));
            return;
        }
        case SDL_TEXTINPUT:
            queueCharacters(event.text.text, out);
            return;
        case SDL_MOUSEMOTION:
            out.push_back(mouseMessage(MessageKind::MouseMove, event.motion.x, event.motion.y));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            MessageKind kind;
            switch (event.button.button) {
                case SDL_BUTTON_LEFT:
                    kind = down ? MessageKind::LeftButtonDown : MessageKind::LeftButtonUp;
                    break;
                case SDL_BUTTON_RIGHT:
                    kind = down ? MessageKind::RightButtonDown : MessageKind::RightButtonUp;
                    break;
                case SDL_BUTTON_MIDDLE:
                    kind = down ? MessageKind::MiddleButtonDown : MessageKind::MiddleButtonUp;
                    break;
                default:
                    return;
            }
            out.push_back(mouseMessage(kind, event.button.x, event.button.y));
            return;
        }
        case SDL_MOUSEWHEEL: {
            float notches = event.wheel.preciseY;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            Message message;
            message.kind = MessageKind::MouseWheel;
            message.wheelDelta = int(notches * 120.0f + (notches < 0 ? -0.5f : 0.5f));
            SDL_GetMouseState(&message.x, &message.y);
            if (message.wheelDelta != 0) out.push_back(message);
            return;
        }
        default:
            return;
    }
}

class HostQueue : public MessageSource {
  public:
    bool next(Message& message) override {
        while (translated.empty()) {
            if (closeHookDue()) {
                closeSent = true;
                message = Message{MessageKind::Close};
                return true;
            }
            SDL_Event event;
            if (!SDL_PollEvent(&event)) return timerMessage(message);
            translate(event, translated);
        }
        message = translated.front();
        translated.pop_front();
        return true;
    }

    void wait() override {
        if (!translated.empty()) return;
        // The timer and the close hook wake a sleeping program as a message would.
        for (;;) {
            uint32_t now = ticks();
            if (timer.callback && isDue(now, timer.due)) return;
            if (closeHookDue()) return;
            int timeout = 1000;
            if (timer.callback) timeout = int(timer.due - now);
            if (SDL_WaitEventTimeout(nullptr, timeout > 0 ? timeout : 1)) return;
        }
    }

  private:
    // Like the home system's timer message, a due timer is reported only when nothing else waits.
    bool timerMessage(Message& message) {
        uint32_t now = ticks();
        if (!timer.callback || !isDue(now, timer.due)) return false;
        timer.due = now + timer.interval;
        message = Message{MessageKind::Timer};
        return true;
    }

    bool closeHookDue() const {
        return closeAfterMs > 0 && !closeSent && isDue(ticks(), createdAt + closeAfterMs);
    }

    std::deque<Message> translated;
};

HostQueue hostQueue;

MessageSource& source() {
    return installedSource ? *installedSource : hostQueue;
}

uint32_t closeHookDelay() {
    const char* value = std::getenv(kCloseAfterEnvironmentVariable);
    if (!value || !*value) return 0;
    long ms = std::strtol(value, nullptr, 10);
    return ms > 0 ? uint32_t(ms) : 1;
}

}  // namespace

// ---- Window ---------------------------------------------------------------------------------

namespace {

// Whether the display has a mode of exactly that size.
bool hasDisplayMode(int display, int width, int height) {
    int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) == 0 && mode.w == width && mode.h == height) return true;
    }
    return false;
}

// Where and how large the window is made, and how it fills the screen.
struct WindowGeometry {
    int x = SDL_WINDOWPOS_UNDEFINED, y = SDL_WINDOWPOS_UNDEFINED;
    int width = 0, height = 0;
    uint32_t flags = 0;
};

// A full-screen window is made where the display is and as large as it will be, so that it covers
// the screen even where no window manager honours the request. SDL switches the display to the
// mode of the window's size (the desktop's refresh rate first) when the window is shown, and gives
// the display its previous mode back whenever the window goes: destroyed, minimised (which losing
// the focus does to it, so Alt+Tab leads back to the desktop as it was) or at SDL_Quit.
WindowGeometry fullScreenGeometry(int display, int width, int height) {
    WindowGeometry geometry;
    SDL_Rect bounds{0, 0, width, height};
    SDL_GetDisplayBounds(display, &bounds);
    geometry.x = bounds.x;
    geometry.y = bounds.y;
    geometry.flags = SDL_WINDOW_BORDERLESS;
    if (hasDisplayMode(display, width, height)) {
        geometry.width = width;
        geometry.height = height;
        geometry.flags |= SDL_WINDOW_FULLSCREEN;
        return geometry;
    }
    printTrace("The display has no mode of %i x %i pixels; full screen uses the desktop's mode instead.\n", width,
               height);
    geometry.width = bounds.w;
    geometry.height = bounds.h;
    geometry.flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    return geometry;
}

WindowGeometry windowGeometry(const WindowDescription& description) {
    constexpr int kDisplay = 0;
    if (description.fullscreen)
        return fullScreenGeometry(kDisplay, description.clientWidth, description.clientHeight);
    WindowGeometry geometry;
    geometry.width = description.clientWidth;
    geometry.height = description.clientHeight;
    geometry.flags = SDL_WINDOW_RESIZABLE;
    return geometry;
}

}  // namespace

void createWindow(const WindowDescription& description, WindowProcedure procedure) {
    // The program decides itself what closing means: no quit event after the last window closes,
    // and an interrupt from a terminal ends the process as it would any other program.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    HostLibraryAllocations hostLibraries;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        FatalError("Class registration failed.");
    }
    // Hands the display back in order however the process ends normally (a fatal error skips it).
    std::atexit(SDL_Quit);
    WindowGeometry geometry = windowGeometry(description);
    uint32_t flags = SDL_WINDOW_HIDDEN | geometry.flags;
    if (description.openGL) {
        flags |= SDL_WINDOW_OPENGL;
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    }
    window = SDL_CreateWindow(description.title, geometry.x, geometry.y, geometry.width, geometry.height, flags);
    if (!window) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        FatalError("Window creation failed.");
    }
    windowProcedure = procedure;
    title = description.title;
    setMessageBoxOwner(window);
    SDL_ShowWindow(window);
    active = (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    createdAt = ticks();
    closeAfterMs = closeHookDelay();
}

bool windowExists() {
    return window != nullptr;
}

void setWindowProcedure(WindowProcedure procedure) {
    windowProcedure = procedure;
}

void destroyWindow() {
    if (!window) return;
    setMessageBoxOwner(nullptr);
    SDL_DestroyWindow(window);
    window = nullptr;
    posted.push_back(Message{MessageKind::Destroy});
}

void windowClientSize(int& width, int& height) {
    if (window) SDL_GetWindowSize(window, &width, &height);
}

void leaveFullScreen() {
    if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) SDL_SetWindowFullscreen(window, 0);
}

void setWindowTitle(const char* text) {
    title = text;
    if (window) SDL_SetWindowTitle(window, text);
}

const char* windowTitle() {
    return title.c_str();
}

bool isWindowActive() {
    return active;
}

void* hostWindow() {
    return window;
}

// ---- Queue ----------------------------------------------------------------------------------

bool peekMessage(Message& message) {
    if (!posted.empty()) {
        message = posted.front();
        posted.pop_front();
    } else if (!source().next(message)) {
        return false;
    }
    observe(message);
    return true;
}

void waitMessage() {
    if (posted.empty()) source().wait();
}

void dispatchMessage(const Message& message) {
    if (message.kind == MessageKind::Timer) {
        if (timer.callback) timer.callback();
        return;
    }
    if (windowProcedure) windowProcedure(message);
}

void defaultWindowProcedure(const Message& message) {
    switch (message.kind) {
        case MessageKind::Close:
            destroyWindow();
            return;
        case MessageKind::SystemKeyUp:
            if (isMenuKey(message.key) && menuKeyCandidate == message.key) {
                menuKeyCandidate = KeyNone;
                Message command;
                command.kind = MessageKind::SystemCommand;
                command.command = SystemCommandKind::KeyMenu;
                posted.push_back(command);
            }
            return;
        default:
            return;  // nothing else needs the window system: there is no window menu
    }
}

void postQuitMessage(int exitCode) {
    Message message;
    message.kind = MessageKind::Quit;
    message.exitCode = exitCode;
    posted.push_back(message);
}

void setExitHandler(ExitHandler handler) {
    exitHandler = handler;
}

void exitProcess(int exitCode) {
    if (exitHandler) exitHandler(exitCode);
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(exitCode);
}

void startTimer(uint32_t intervalMs, TimerCallback callback) {
    timer.interval = intervalMs;
    timer.due = ticks() + intervalMs;
    timer.callback = callback;
}

void keyboardState(uint8_t state[kVirtualKeyCount]) {
    for (int key = 0; key < kVirtualKeyCount; ++key) state[key] = keysDown[key] ? 0x80 : 0;
}

bool isKeyDown(int key) {
    return key >= 0 && key < kVirtualKeyCount && keysDown[key] != 0;
}

void setMessageSource(MessageSource* messageSource) {
    installedSource = messageSource;
    posted.clear();
    std::memset(keysDown, 0, sizeof keysDown);
    menuKeyCandidate = KeyNone;
    active = false;
}

}  // namespace platform
