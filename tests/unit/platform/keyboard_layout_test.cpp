// Keys on different keyboard layouts: synthetic SDL key events (a key position and the key code
// a layout gives it) against the virtual keys the program sees.

#include <gtest/gtest.h>

#include "platform/host_keys.h"
#include "platform/window.h"

namespace {

using namespace platform;

SDL_Keycode letterOf(SDL_Scancode code) {
    return SDLK_a + (code - SDL_SCANCODE_A);
}

bool isLetterPosition(SDL_Scancode code) {
    return code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z;
}

// The keys outside the letters keep what the US layout gives them in every layout below, except
// where a layout says otherwise.
SDL_Keycode usKey(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_1: return SDLK_1;
        case SDL_SCANCODE_SEMICOLON: return SDLK_SEMICOLON;
        case SDL_SCANCODE_COMMA: return SDLK_COMMA;
        case SDL_SCANCODE_APOSTROPHE: return SDLK_QUOTE;
        case SDL_SCANCODE_F3: return SDLK_F3;
        default: return isLetterPosition(code) ? letterOf(code) : SDLK_UNKNOWN;
    }
}

SDL_Keycode qwerty(SDL_Scancode code) {
    return usKey(code);
}

// French: A and Q, Z and W change places, M moves to QWERTY's semicolon and a comma takes its
// place; the digit row gives symbols.
SDL_Keycode azerty(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_A: return SDLK_q;
        case SDL_SCANCODE_Q: return SDLK_a;
        case SDL_SCANCODE_W: return SDLK_z;
        case SDL_SCANCODE_Z: return SDLK_w;
        case SDL_SCANCODE_M: return SDLK_COMMA;
        case SDL_SCANCODE_SEMICOLON: return SDLK_m;
        case SDL_SCANCODE_1: return SDLK_AMPERSAND;
        default: return usKey(code);
    }
}

// German: Y and Z change places.
SDL_Keycode qwertz(SDL_Scancode code) {
    if (code == SDL_SCANCODE_Y) return SDLK_z;
    if (code == SDL_SCANCODE_Z) return SDLK_y;
    return usKey(code);
}

// Dvorak: punctuation where QWERTY has Q, W, E and Z; Q itself sits where QWERTY has X.
SDL_Keycode dvorak(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_Q: return SDLK_QUOTE;
        case SDL_SCANCODE_W: return SDLK_COMMA;
        case SDL_SCANCODE_E: return SDLK_PERIOD;
        case SDL_SCANCODE_Z: return SDLK_SEMICOLON;
        case SDL_SCANCODE_X: return SDLK_q;
        case SDL_SCANCODE_D: return SDLK_e;
        default: return usKey(code);
    }
}

// Russian: a Cyrillic letter on every letter key (SDL gives the code point) and on some others.
SDL_Keycode russian(SDL_Scancode code) {
    static const char32_t kLetters[] = U"фисвуапршолдьтщзйкыегмцчня";
    if (isLetterPosition(code)) return SDL_Keycode(kLetters[code - SDL_SCANCODE_A]);
    if (code == SDL_SCANCODE_SEMICOLON) return SDL_Keycode(U'ж');
    if (code == SDL_SCANCODE_COMMA) return SDL_Keycode(U'б');
    return usKey(code);
}

// Greek: Greek letters, but a semicolon on QWERTY's Q.
SDL_Keycode greek(SDL_Scancode code) {
    static const char32_t kLetters[] = U"αβψδεφγηιξκλμνοπ;ρστθωςχυζ";
    if (isLetterPosition(code)) return SDL_Keycode(kLetters[code - SDL_SCANCODE_A]);
    return usKey(code);
}

struct Layout {
    const char* name;
    KeyLayout keycodeOf;
    bool latin;
};

const Layout kQwerty{"QWERTY", qwerty, true};
const Layout kAzerty{"AZERTY", azerty, true};
const Layout kQwertz{"QWERTZ", qwertz, true};
const Layout kDvorak{"Dvorak", dvorak, true};
const Layout kRussian{"Russian", russian, false};
const Layout kGreek{"Greek", greek, false};

TEST(KeyboardLayout, LayoutsWithoutLatinLettersAreRecognised) {
    for (const Layout* layout : {&kQwerty, &kAzerty, &kQwertz, &kDvorak, &kRussian, &kGreek})
        EXPECT_EQ(isLatinLayout(layout->keycodeOf), layout->latin) << layout->name;
}

struct KeyCase {
    const Layout* layout;
    SDL_Scancode position;
    int key;
};

TEST(KeyboardLayout, LetterKeysGiveTheirLabelInLatinLayoutsAndTheirPositionOtherwise) {
    const KeyCase cases[] = {
        {&kQwerty, SDL_SCANCODE_E, KeyE},
        {&kQwerty, SDL_SCANCODE_SEMICOLON, KeyNone},
        // The letters that move follow their labels; a position left without a letter is no
        // letter key, so two keys never give one letter.
        {&kAzerty, SDL_SCANCODE_Q, KeyA},
        {&kAzerty, SDL_SCANCODE_A, KeyQ},
        {&kAzerty, SDL_SCANCODE_W, KeyZ},
        {&kAzerty, SDL_SCANCODE_Z, KeyW},
        {&kAzerty, SDL_SCANCODE_SEMICOLON, KeyM},
        {&kAzerty, SDL_SCANCODE_M, KeyNone},
        {&kAzerty, SDL_SCANCODE_1, Key1},  // digits stay by position
        {&kQwertz, SDL_SCANCODE_Y, KeyZ},
        {&kQwertz, SDL_SCANCODE_Z, KeyY},
        {&kDvorak, SDL_SCANCODE_X, KeyQ},
        {&kDvorak, SDL_SCANCODE_Q, KeyNone},
        {&kDvorak, SDL_SCANCODE_D, KeyE},
        {&kDvorak, SDL_SCANCODE_E, KeyNone},
        // Without Latin letters every letter key is the letter of its position: the camera keys,
        // the editor's letter commands and the tool windows' Ctrl shortcuts all work.
        {&kRussian, SDL_SCANCODE_E, KeyE},
        {&kRussian, SDL_SCANCODE_D, KeyD},
        {&kRussian, SDL_SCANCODE_T, KeyT},
        {&kRussian, SDL_SCANCODE_G, KeyG},
        {&kRussian, SDL_SCANCODE_U, KeyU},
        {&kRussian, SDL_SCANCODE_I, KeyI},
        {&kRussian, SDL_SCANCODE_A, KeyA},
        {&kRussian, SDL_SCANCODE_C, KeyC},
        {&kRussian, SDL_SCANCODE_V, KeyV},
        {&kRussian, SDL_SCANCODE_X, KeyX},
        {&kRussian, SDL_SCANCODE_Y, KeyY},
        {&kRussian, SDL_SCANCODE_Z, KeyZ},
        {&kRussian, SDL_SCANCODE_SEMICOLON, KeyNone},  // a Cyrillic letter, but no letter position
        {&kRussian, SDL_SCANCODE_COMMA, KeyNone},
        {&kRussian, SDL_SCANCODE_1, Key1},
        {&kRussian, SDL_SCANCODE_F3, KeyF3},
        {&kGreek, SDL_SCANCODE_Q, KeyQ},  // a semicolon there, still the Q key
        {&kGreek, SDL_SCANCODE_W, KeyW},
        {&kGreek, SDL_SCANCODE_S, KeyS},
    };
    for (const KeyCase& c : cases) {
        SDL_Keysym keysym{};
        keysym.scancode = c.position;
        keysym.sym = c.layout->keycodeOf(c.position);
        EXPECT_EQ(virtualKeyOf(keysym, isLatinLayout(c.layout->keycodeOf)), c.key)
            << c.layout->name << " " << SDL_GetScancodeName(c.position);
    }
}

TEST(KeyboardLayout, EveryLetterKeyOfEveryLayoutGivesADifferentLetter) {
    for (const Layout* layout : {&kQwerty, &kAzerty, &kQwertz, &kDvorak, &kRussian, &kGreek}) {
        bool seen[kVirtualKeyCount] = {};
        for (int code = SDL_SCANCODE_UNKNOWN; code < SDL_NUM_SCANCODES; ++code) {
            SDL_Keysym keysym{};
            keysym.scancode = SDL_Scancode(code);
            keysym.sym = layout->keycodeOf(keysym.scancode);
            int key = virtualKeyOf(keysym, layout->latin);
            if (key < KeyA || key > KeyZ) continue;
            EXPECT_FALSE(seen[key]) << layout->name << ": two keys give " << char(key);
            seen[key] = true;
        }
    }
}

}  // namespace
