/*
 * Turns SDL key events into the program's virtual-key codes. A letter key gets its code from the
 * symbol the layout gives it, or from its position when the layout has no Latin letters. Every
 * other key gets its code from its position, through ranges or the kKeysByPosition table.
 * isLatinLayout decides which letter rule virtualKeyOf applies.
 */
#include "platform/host_keys.h"

#include "platform/window.h"

namespace platform {

namespace {

struct KeyOfScancode {
    SDL_Scancode code;
    int key;
};

// Every key but the letters, by position.
const KeyOfScancode kKeysByPosition[] = {
    {SDL_SCANCODE_BACKSPACE, KeyBackspace},
    {SDL_SCANCODE_TAB, KeyTab},
    {SDL_SCANCODE_RETURN, KeyEnter},
    {SDL_SCANCODE_KP_ENTER, KeyEnter},
    {SDL_SCANCODE_LSHIFT, KeyShift},
    {SDL_SCANCODE_RSHIFT, KeyShift},
    {SDL_SCANCODE_LCTRL, KeyControl},
    {SDL_SCANCODE_RCTRL, KeyControl},
    {SDL_SCANCODE_LALT, KeyAlt},
    {SDL_SCANCODE_RALT, KeyAlt},
    {SDL_SCANCODE_PAUSE, KeyPause},
    {SDL_SCANCODE_ESCAPE, KeyEscape},
    {SDL_SCANCODE_SPACE, KeySpace},
    {SDL_SCANCODE_PAGEUP, KeyPageUp},
    {SDL_SCANCODE_PAGEDOWN, KeyPageDown},
    {SDL_SCANCODE_END, KeyEnd},
    {SDL_SCANCODE_HOME, KeyHome},
    {SDL_SCANCODE_LEFT, KeyLeft},
    {SDL_SCANCODE_UP, KeyUp},
    {SDL_SCANCODE_RIGHT, KeyRight},
    {SDL_SCANCODE_DOWN, KeyDown},
    {SDL_SCANCODE_INSERT, KeyInsert},
    {SDL_SCANCODE_DELETE, KeyDelete},
    {SDL_SCANCODE_0, Key0},
    {SDL_SCANCODE_KP_0, KeyNumpad0},
    {SDL_SCANCODE_KP_MULTIPLY, KeyNumpadMultiply},
    {SDL_SCANCODE_KP_PLUS, KeyNumpadAdd},
    {SDL_SCANCODE_KP_MINUS, KeyNumpadSubtract},
    {SDL_SCANCODE_KP_PERIOD, KeyNumpadDecimal},
    {SDL_SCANCODE_KP_DIVIDE, KeyNumpadDivide},
};

// SDL numbers F1 to F12, 1 to 9 and keypad 1 to 9 in runs, so F5 gives KeyF1 + 4. This needs the
// matching codes to run in the same order. Both zeros come after their nines in SDL and so are in
// the table.
int virtualKeyOfScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return KeyF1 + (code - SDL_SCANCODE_F1);
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return Key1 + (code - SDL_SCANCODE_1);
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return KeyNumpad1 + (code - SDL_SCANCODE_KP_1);
    for (const KeyOfScancode& entry : kKeysByPosition)
        if (entry.code == code) return entry.key;
    return KeyNone;
}

bool isLatinLetter(SDL_Keycode code) {
    return code >= SDLK_a && code <= SDLK_z;
}

bool isLetterPosition(SDL_Scancode code) {
    return code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z;
}

}  // namespace

// One Latin letter on any of the 26 letter positions is enough.
bool isLatinLayout(KeyLayout layout) {
    for (int code = SDL_SCANCODE_A; code <= SDL_SCANCODE_Z; ++code)
        if (isLatinLetter(layout(SDL_Scancode(code)))) return true;
    return false;
}

int virtualKeyOf(const SDL_Keysym& keysym, bool latinLayout) {
    // A Latin symbol wins even off a letter position: AZERTY's M, where QWERTY has ';', gives
    // KeyM.
    if (isLatinLetter(keysym.sym)) return KeyA + (keysym.sym - SDLK_a);
    // In a Latin layout a letter position without a letter is some other key, such as AZERTY's
    // comma where QWERTY has M.
    if (isLetterPosition(keysym.scancode)) return latinLayout ? KeyNone : KeyA + (keysym.scancode - SDL_SCANCODE_A);
    return virtualKeyOfScancode(keysym.scancode);
}

}  // namespace platform
