#pragma once
// SDL's keys in our virtual-key codes. Internal to the platform layer (and its tests): everything
// above it sees only the codes of platform/window.h.

#include <SDL.h>

namespace platform {

// A keyboard layout as SDL reports it: the key code it gives each key position.
using KeyLayout = SDL_Keycode (*)(SDL_Scancode);

// Whether the layout puts a Latin letter on any letter key: QWERTY, AZERTY or Dvorak do, Cyrillic
// or Greek layouts do not.
bool isLatinLayout(KeyLayout layout);

// The virtual key of a key event, or KeyNone for keys the program has no code for. As on the
// game's home system, a Latin layout's letters keep their labels (AZERTY's A is A wherever it
// sits), while a layout without Latin letters gives each letter key the letter of its position,
// so that letter shortcuts work whatever the layout. Every other key is taken by position.
int virtualKeyOf(const SDL_Keysym& keysym, bool latinLayout);

}  // namespace platform
