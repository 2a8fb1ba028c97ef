/*
 * Keeps the clipboard's bitmap. setClipboardBitmap always stores a copy in the process and, while
 * SDL's video subsystem is running, also writes it to the system clipboard as text: a fixed prefix
 * line, then base64. clipboardBitmap reads the system clipboard whenever video is running,
 * ignoring the stored copy, and reads the stored copy otherwise. clearClipboard empties both.
 */
#include "platform/clipboard.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace platform {

namespace {

// The system clipboard carries text: the bitmap's bytes as base64 after this line.
constexpr const char* kBitmapPrefix = "orvale device-independent bitmap\n";
constexpr const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::vector<uint8_t> heldBitmap;
bool holdsBitmap = false;

bool systemClipboard() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// The last group is padded with '=': one leftover byte gives two characters and "==", two give
// three characters and "=", since k ≤ held keeps held + 1 characters.
std::string toBase64(const std::vector<uint8_t>& bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= bytes[i + 2];
        size_t held = std::min<size_t>(3, bytes.size() - i);
        for (size_t k = 0; k < 4; ++k) text.push_back(k <= held ? kBase64[group >> (18 - 6 * k) & 63] : '=');
    }
    return text;
}

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// False for anything but base64 (padding ends it).
bool fromBase64(const char* text, std::vector<uint8_t>& bytes) {
    // Stops at the terminator or the first '=' without looking past it. Each full 8 bits becomes a
    // byte and leftover bits short of a byte are dropped; empty text gives no bytes and true.
    bytes.clear();
    uint32_t group = 0;
    int bits = 0;
    for (; *text && *text != '='; ++text) {
        int value = base64Value(*text);
        if (value < 0) return false;
        // Masking to 24 bits bounds group; only its lowest bits + 8 are ever read.
        group = (group << 6 | uint32_t(value)) & 0xFFFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(uint8_t(group >> bits));
        }
    }
    return true;
}

}  // namespace

void setClipboardBitmap(const std::vector<uint8_t>& bitmap) {
    heldBitmap = bitmap;
    holdsBitmap = true;
    if (systemClipboard()) SDL_SetClipboardText((kBitmapPrefix + toBase64(bitmap)).c_str());
}

bool clipboardBitmap(std::vector<uint8_t>& bitmap) {
    if (!systemClipboard()) {
        bitmap = heldBitmap;
        return holdsBitmap;
    }
    char* text = SDL_GetClipboardText();
    if (!text) return false;
    std::string prefix = kBitmapPrefix;
    // The prefix test comes first, so a text without it leaves bitmap as it was; a failed decode
    // can leave it partly filled.
    bool found = std::string(text).compare(0, prefix.size(), prefix) == 0 && fromBase64(text + prefix.size(), bitmap);
    SDL_free(text);
    return found;
}

void clearClipboard() {
    heldBitmap.clear();
    holdsBitmap = false;
    // The empty text then fails clipboardBitmap's prefix test, so it reports no bitmap.
    if (systemClipboard()) SDL_SetClipboardText("");
}

}  // namespace platform
