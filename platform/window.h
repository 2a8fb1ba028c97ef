#pragma once
// The program's one window and its message queue: window messages in our own words, our own
// virtual-key codes, the keyboard state, the thread-less one-second timer and the wait of a
// minimised program. Tests replace the message source, so input handling runs without a display.

#include <cstdint>

namespace platform {

// Virtual-key codes: every code is below 256 so that key tables are 256 bytes. Letters and digits
// are their upper-case characters.
// clang-format off
enum VirtualKey : int {
    KeyNone = 0,
    KeyBackspace = 0x08,
    KeyTab = 0x09,
    KeyEnter = 0x0D,
    KeyShift = 0x10,
    KeyControl = 0x11,
    KeyAlt = 0x12,
    KeyPause = 0x13,
    KeyEscape = 0x1B,
    KeySpace = 0x20,
    KeyPageUp = 0x21,
    KeyPageDown = 0x22,
    KeyEnd = 0x23,
    KeyHome = 0x24,
    KeyLeft = 0x25,
    KeyUp = 0x26,
    KeyRight = 0x27,
    KeyDown = 0x28,
    KeyInsert = 0x2D,
    KeyDelete = 0x2E,
    Key0 = '0', Key1, Key2, Key3, Key4, Key5, Key6, Key7, Key8, Key9,
    KeyA = 'A', KeyB, KeyC, KeyD, KeyE, KeyF, KeyG, KeyH, KeyI, KeyJ, KeyK, KeyL, KeyM,
    KeyN, KeyO, KeyP, KeyQ, KeyR, KeyS, KeyT, KeyU, KeyV, KeyW, KeyX, KeyY, KeyZ,
    KeyNumpad0 = 0x60, KeyNumpad1, KeyNumpad2, KeyNumpad3, KeyNumpad4,
    KeyNumpad5, KeyNumpad6, KeyNumpad7, KeyNumpad8, KeyNumpad9,
    KeyNumpadMultiply = 0x6A,
    KeyNumpadAdd = 0x6B,
    KeyNumpadSubtract = 0x6D,
    KeyNumpadDecimal = 0x6E,
    KeyNumpadDivide = 0x6F,
    KeyF1 = 0x70, KeyF2, KeyF3, KeyF4, KeyF5, KeyF6, KeyF7, KeyF8, KeyF9, KeyF10, KeyF11, KeyF12,
};
// clang-format on
constexpr int kVirtualKeyCount = 256;

enum class MessageKind {
    Destroy,          // the window is gone
    Size,             // size, sizeKind
    Paint,            // part of the window needs drawing
    Close,            // the user asked to close the window
    EraseBackground,  // sent before Paint
    Activate,         // active: the window became (or stopped being) the active window
    KeyDown,          // key, repeat
    KeyUp,            // key
    SystemKeyDown,    // key: Alt, F10, or any key while Alt is held
    SystemKeyUp,      // key
    Character,        // character: a typed Unicode code point
    SystemCommand,    // command
    MouseMove,        // x, y
    LeftButtonDown,   // x, y (likewise for every button message)
    LeftButtonUp,
    RightButtonDown,
    RightButtonUp,
    MiddleButtonDown,
    MiddleButtonUp,
    MouseWheel,  // x, y, wheelDelta
    Timer,       // the one-second timer is due; dispatching it calls the timer callback
    Quit,        // exitCode; ends the message loop
};

enum class SizeKind { Restored, Minimised, Maximised };
// KeyMenu: the keyboard's way into the window menu (Alt or F10 pressed and released alone).
enum class SystemCommandKind { KeyMenu, Other };

struct Message {
    MessageKind kind = MessageKind::Paint;
    int key = KeyNone;
    bool repeat = false;
    uint32_t character = 0;
    int x = 0, y = 0;    // mouse messages: client position; Size: the new client width and height
    int wheelDelta = 0;  // 120 per notch, positive away from the user
    SizeKind sizeKind = SizeKind::Restored;
    bool active = false;
    SystemCommandKind command = SystemCommandKind::Other;
    int exitCode = 0;
};

struct WindowDescription {
    const char* title = "";
    int clientWidth = 800;
    int clientHeight = 600;
    // The window fills the screen in the display mode of the client size; a display without that
    // mode keeps its own mode, and the client area is then the whole screen.
    bool fullscreen = false;
    bool openGL = false;      // the window gets a pixel format for an OpenGL context
};

// The function every dispatched message except Timer goes to.
using WindowProcedure = void (*)(const Message& message);

// Opens the host's window system (fatal "Class registration failed." when it cannot), creates the
// window (fatal "Window creation failed."), shows it and makes it the owner of message boxes.
void createWindow(const WindowDescription& description, WindowProcedure procedure);
bool windowExists();
// Replaces the procedure that dispatched messages go to (createWindow sets it; tests without a
// window set it themselves).
void setWindowProcedure(WindowProcedure procedure);
// Hides and forgets the window and queues Destroy.
void destroyWindow();
// The client area's size (unchanged without a window). A full-screen window's may differ from the
// size it was created for.
void windowClientSize(int& width, int& height);
// A full-screen window becomes an ordinary one and the display gets its own mode back. Fatal errors
// call it: their message box must be seen, and the process ends without putting the mode back.
void leaveFullScreen();
void setWindowTitle(const char* title);
// The title as last set.
const char* windowTitle();
bool isWindowActive();
// The host window (an SDL_Window*) for the other platform modules; null before createWindow.
void* hostWindow();

// Removes the next message of the queue into message; false when the queue is empty.
bool peekMessage(Message& message);
// Blocks until a message is waiting (a due timer counts).
void waitMessage();
// Timer messages call the timer callback, every other message goes to the window procedure.
void dispatchMessage(const Message& message);
// What the window system does with a message the window procedure leaves to it.
void defaultWindowProcedure(const Message& message);
// Queues Quit with that exit code.
void postQuitMessage(int exitCode);
// Ends the process with that exit code, flushing the standard streams.
[[noreturn]] void exitProcess(int exitCode);
// Tests see the exit instead: while a handler is set, exitProcess calls it first. A handler that
// throws keeps the process alive.
using ExitHandler = void (*)(int exitCode);
void setExitHandler(ExitHandler handler);

// Starts the thread-less timer: once every intervalMs the queue yields a Timer message, and
// dispatching it calls callback. One timer exists; starting it again replaces it.
using TimerCallback = void (*)();
void startTimer(uint32_t intervalMs, TimerCallback callback);

// The keyboard's state as the messages taken from the queue so far left it: bit 7 set for each
// virtual key that is down.
void keyboardState(uint8_t state[kVirtualKeyCount]);
bool isKeyDown(int key);

// Where messages come from: the window's own queue unless a test installs another source.
class MessageSource {
  public:
    virtual ~MessageSource() = default;
    // The next message, removed; false when none is waiting.
    virtual bool next(Message& message) = 0;
    // Blocks until next would return a message.
    virtual void wait() = 0;
};
// Installs a source (null: the window's own queue). The keyboard state and the active flag are
// cleared, so each source starts from released keys and an inactive window.
void setMessageSource(MessageSource* source);

// Environment hook for runs without a user: with ORVALE_CLOSE_AFTER_MS set to a number, the
// window's queue yields Close once that many milliseconds have passed since the window was
// created, as if the user had pressed the window's close button.
constexpr const char* kCloseAfterEnvironmentVariable = "ORVALE_CLOSE_AFTER_MS";

}  // namespace platform
