#pragma once
// The clipboard's bitmap: a device-independent bitmap (a 40-byte info header, the palette, the rows)
// held as bytes. With the window system running it travels through the system clipboard, so that
// another orvale can paste it; without one (tests, the console) the process keeps it.

#include <cstdint>
#include <vector>

namespace platform {

// Puts the bitmap on the clipboard, replacing what was there.
void setClipboardBitmap(const std::vector<uint8_t>& bitmap);
// The bitmap on the clipboard; false when it holds none.
bool clipboardBitmap(std::vector<uint8_t>& bitmap);
// Empties the clipboard (tests).
void clearClipboard();

}  // namespace platform
