/*
 * Supplies the program's millisecond counter, a sleep and modal message boxes. The counter reads
 * the monotonic clock unless driveTicksByHand has switched it to a value that only advanceTicks
 * moves; useSystemTicks switches back. messageBox passes each request to the installed handler
 * when there is one. Otherwise it builds an SDL box owned by the window that messageBoxOwner
 * returns, and if SDL cannot show it, it writes the text to standard error.
 */
#include "platform/system.h"

#include <SDL.h>
#include <time.h>

#include <cstdio>

#include "platform/window_owner.h"
#include "text/growbuffer.h"

namespace platform {

namespace {
MessageBoxHandler messageBoxHandler = nullptr;
bool handDriven = false;
uint32_t handTicks = 0;
}  // namespace

void driveTicksByHand(uint32_t start) {
    handDriven = true;
    handTicks = start;
}

void advanceTicks(uint32_t milliseconds) {
    handTicks += milliseconds;  // wraps like the system's counter
}

void useSystemTicks() {
    handDriven = false;
}

bool ticksDrivenByHand() {
    return handDriven;
}

uint32_t ticks() {
    if (handDriven) return handTicks;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The sum is formed in 64 bits and then cut to 32, so the count wraps about every 49.7 days,
    // just as the hand-driven counter does.
    return uint32_t(uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u);
}

void sleepMilliseconds(uint32_t ms) {
    // Splits the wait into whole seconds and nanoseconds: 2500 ms becomes 2 s and 500,000,000 ns.
    // The remaining time is not asked for, so a sleep cut short by a signal is not resumed.
    timespec wait{time_t(ms / 1000), long(ms % 1000) * 1000000L};
    nanosleep(&wait, nullptr);
}

void setMessageBoxHandler(MessageBoxHandler handler) {
    messageBoxHandler = handler;
}

MessageAnswer messageBox(const char* text, const char* caption, MessageButtons buttons, MessageIcon icon) {
    if (messageBoxHandler) return messageBoxHandler(text, caption, buttons, icon);

    SDL_MessageBoxButtonData okButton[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"}};
    // Escape picks No and Return picks Yes; the ids 1 and 2 are what the answer is read from.
    SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    SDL_MessageBoxData box{};
    box.flags = icon == MessageIcon::Error     ? SDL_MESSAGEBOX_ERROR
                : icon == MessageIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                               : SDL_MESSAGEBOX_INFORMATION;
    box.window = static_cast<SDL_Window*>(messageBoxOwner());
    box.title = caption;
    box.message = text;
    if (buttons == MessageButtons::YesNo) {
        box.numbuttons = 2;
        box.buttons = yesNoButtons;
    } else {
        box.numbuttons = 1;
        box.buttons = okButton;
    }
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        std::fprintf(stderr, "%s: %s\n", caption, text);
        return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }
    // Any id but 1 answers No, including the -1 left in pressed when the box closes without a
    // button.
    if (buttons == MessageButtons::YesNo) return pressed == 1 ? MessageAnswer::Yes : MessageAnswer::No;
    return MessageAnswer::Ok;
}

}  // namespace platform
