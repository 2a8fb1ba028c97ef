#pragma once
// Clock, message boxes and the files compiled into the program.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the game's home system's counter.
// While the counter is driven by hand it returns the hand-set value instead.
uint32_t ticks();
// Tests and headless runs drive the counter: from now on ticks() returns start, and moves only
// when advanceTicks is called. Deterministic runs depend on it.
void driveTicksByHand(uint32_t start);
void advanceTicks(uint32_t milliseconds);
// Back to the system's clock.
void useSystemTicks();
bool ticksDrivenByHand();
void sleepMilliseconds(uint32_t ms);

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Warning, Error };
enum class MessageAnswer { Ok, Yes, No };

// A modal message box owned by the main window (no owner before it exists). Without a display the
// text goes to standard error and the answer is Ok, or No for a question.
MessageAnswer messageBox(const char* text, const char* caption, MessageButtons buttons, MessageIcon icon);

// Tests answer message boxes themselves: while a handler is set, it is called instead.
using MessageBoxHandler = MessageAnswer (*)(const char* text, const char* caption, MessageButtons buttons,
                                            MessageIcon icon);
void setMessageBoxHandler(MessageBoxHandler handler);

// A file compiled into the program.
struct BuiltinFile {
    const char* name;
    const unsigned char* data;
    size_t size;
};
// The built-in file whose name equals name with letter case ignored, or null.
const BuiltinFile* findBuiltinFile(std::string_view name);

}  // namespace platform
