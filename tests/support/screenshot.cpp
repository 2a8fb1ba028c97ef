/*
 * Holds pictures as packed RGB rows, built from RGBA read-backs, PCX or TGA files, or an Xvfb
 * screen dump, and measures them by mean colour, per-pixel differences and colour counts; pictures
 * can be saved as PPM files in the artefact folder. expectRegionAgrees and expectTilesAgree turn
 * differences between a Direct3D 9 and an OpenGL 1 picture into test failures.
 */
#include "tests/support/screenshot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "images/bitmap.h"

#include "tests/support/temp_dir.h"

namespace {

uint32_t bigEndian32(const std::string& bytes, size_t offset) {
    return uint32_t(uint8_t(bytes[offset])) << 24 | uint32_t(uint8_t(bytes[offset + 1])) << 16 |
           uint32_t(uint8_t(bytes[offset + 2])) << 8 | uint8_t(bytes[offset + 3]);
}

}  // namespace

Screenshot Screenshot::fromRGBA(int width, int height, const std::vector<uint8_t>& rgba) {
    Screenshot shot;
    shot.width = width;
    shot.height = height;
    shot.rgb.resize(size_t(width) * size_t(height) * 3);
    // Alpha is dropped; if rgba holds fewer than width × height pixels the rest stay black from
    // the resize.
    for (size_t i = 0; i < size_t(width) * size_t(height) && i * 4 + 3 < rgba.size(); ++i)
        for (size_t c = 0; c < 3; ++c) shot.rgb[i * 3 + c] = rgba[i * 4 + c];
    return shot;
}

Screenshot Screenshot::fromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        ADD_FAILURE() << "no picture in " << path;
        return {};
    }
    // Only ".pcx" or ".PCX" picks the PCX decoder; any other ending, ".Pcx" included, goes to TGA.
    bool pcx = path.size() >= 4 && (path.substr(path.size() - 4) == ".pcx" || path.substr(path.size() - 4) == ".PCX");
    BitmapPtr decoded(pcx ? decodePCX(bytes.data(), bytes.size(), path.c_str())
                          : decodeTGA(bytes.data(), bytes.size(), path.c_str()));
    // Converting to B8G8R8A8 gives one layout for every source format; the loop swaps blue and red
    // into RGBA and makes alpha opaque.
    BitmapPtr bgra(ConvertBitmapToB8G8R8A8(decoded.get()));
    std::vector<uint8_t> rgba(size_t(bgra->w) * size_t(bgra->h) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i + 0] = bgra->pixels[i + 2];
        rgba[i + 1] = bgra->pixels[i + 1];
        rgba[i + 2] = bgra->pixels[i + 0];
        rgba[i + 3] = 255;
    }
    return fromRGBA(bgra->w, bgra->h, rgba);
}

uint32_t Screenshot::mean(PixelRect region) const {
    uint64_t sums[3] = {};
    for (int y = region.y; y < region.y + region.h; ++y)
        for (int x = region.x; x < region.x + region.w; ++x)
            for (int c = 0; c < 3; ++c) sums[c] += rgb[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)];
    // An empty region divides by 1, not 0, giving black; channels are packed as 0xRRGGBB.
    uint64_t pixels = uint64_t(std::max(region.w * region.h, 1));
    return uint32_t(sums[0] / pixels) << 16 | uint32_t(sums[1] / pixels) << 8 | uint32_t(sums[2] / pixels);
}

PictureDifference compareRegion(const Screenshot& a, const Screenshot& b, PixelRect region) {
    PictureDifference difference;
    uint64_t sum = 0, samples = 0;
    for (int y = region.y; y < region.y + region.h; ++y)
        for (int x = region.x; x < region.x + region.w; ++x)
            for (int c = 0; c < 3; ++c) {
                size_t i = (size_t(y) * size_t(a.width) + size_t(x)) * 3 + size_t(c);
                int d = std::abs(int(a.rgb[i]) - int(b.rgb[i]));
                sum += uint64_t(d);
                ++samples;
                difference.largest = std::max(difference.largest, d);
            }
    // mean averages the absolute channel differences over three samples a pixel and largest is the
    // worst one: one pixel off by 90 in red alone in a 2×2 region gives 90 / 12 = 7.5 and 90.
    difference.mean = samples ? double(sum) / double(samples) : 0.0;
    return difference;
}

int channelOf(uint32_t rgb, int shift) {
    return int((rgb >> shift) & 0xFF);
}

void expectRegionAgrees(const Screenshot& d3d9, const Screenshot& ogl1, PixelRect region, const std::string& what) {
    uint32_t a = d3d9.mean(region), b = ogl1.mean(region);
    // The tolerance grows with the perimeter-to-area ratio, in integer arithmetic: a 100×100 tile
    // gets 1 + 51000 / 10000 = 6, a 10×10 one 1 + 5100 / 100 = 52.
    int tolerance = 1 + 255 * (region.w + region.h) / (region.w * region.h);
    for (int shift : {16, 8, 0})
        EXPECT_LE(std::abs(channelOf(a, shift) - channelOf(b, shift)), tolerance)
            << what << ": mean colours " << std::hex << a << " and " << b;
    int differing = 0;
    for (int y = region.y; y < region.y + region.h; ++y)
        for (int x = region.x; x < region.x + region.w; ++x)
            differing += compareRegion(d3d9, ogl1, PixelRect{x, y, 1, 1}).largest > 64;
    EXPECT_LE(differing, region.w * region.h * 6 / 100) << what << ": pixels that differ";
}

void expectTilesAgree(const Screenshot& a, const Screenshot& b, const char* what) {
    // The 100×100 tiles are laid out over a's size row by row, each named by its top-left corner
    // in failure messages.
    for (int y = 0; y < a.height; y += 100)
        for (int x = 0; x < a.width; x += 100)
            expectRegionAgrees(a, b, PixelRect{x, y, 100, 100},
                               std::string(what) + " tile " + std::to_string(x) + ", " + std::to_string(y));
}

uint32_t Screenshot::at(int x, int y) const {
    const uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

int Screenshot::count(uint32_t color, int tolerance) const {
    int n = 0;
    // A pixel matches when each channel is within tolerance of color's, read as 0xRRGGBB by
    // shifting 16, 8 then 0; tolerance 0 counts exact matches only.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        bool close = true;
        for (int c = 0; c < 3; ++c)
            close =
                close && std::abs(int(rgb[i + size_t(c)]) - int((color >> (16 - 8 * c)) & 0xFF)) <= tolerance;
        n += close;
    }
    return n;
}

std::string Screenshot::save(const std::string& name) const {
    std::string path = artefactFolder() + "/" + name + ".ppm";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return "";
    // A binary P6 header is all PPM needs before raw RGB rows, which rgb already holds.
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    std::fwrite(rgb.data(), 1, rgb.size(), file);
    std::fclose(file);
    return path;
}

std::string artefactFolder() {
    std::filesystem::create_directories(ORVALE_ARTEFACT_DIR);
    return ORVALE_ARTEFACT_DIR;
}

// The file is an XWD dump: a header of 25 big-endian words, the window name, the colour map
// (12 bytes an entry), then the pixels; a 24-bit screen has 32-bit little-endian pixels.
std::optional<Screenshot> captureXvfbScreen(int x, int y, int width, int height) {
    const char* folder = std::getenv("ORVALE_XVFB_FBDIR");
    if (!folder || !*folder) return std::nullopt;
    std::string bytes = readHostFile(std::string(folder) + "/Xvfb_screen0");
    // Fewer than 100 bytes cannot hold the header words read below, so no picture.
    if (bytes.size() < 100) return std::nullopt;
    uint32_t headerSize = bigEndian32(bytes, 0), screenWidth = bigEndian32(bytes, 16),
             screenHeight = bigEndian32(bytes, 20), bitsPerPixel = bigEndian32(bytes, 44),
             bytesPerLine = bigEndian32(bytes, 48), colours = bigEndian32(bytes, 76);
    size_t pixels = size_t(headerSize) + size_t(colours) * 12;
    // Only 32-bit pixels are read, and the requested rectangle and all screen rows must fit in the
    // file; otherwise no picture is returned rather than a partial one.
    if (bitsPerPixel != 32 || x < 0 || y < 0 || width <= 0 || height <= 0 ||
        uint32_t(x + width) > screenWidth || uint32_t(y + height) > screenHeight ||
        pixels + size_t(bytesPerLine) * screenHeight > bytes.size())
        return std::nullopt;
    Screenshot shot;
    shot.width = width;
    shot.height = height;
    shot.rgb.resize(size_t(width) * size_t(height) * 3);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            size_t in = pixels + size_t(y + row) * bytesPerLine + size_t(x + column) * 4;
            uint8_t* out = &shot.rgb[(size_t(row) * size_t(width) + size_t(column)) * 3];
            // Source bytes 2, 1 and 0 become red, green and blue; the fourth byte is ignored.
            out[0] = uint8_t(bytes[in + 2]), out[1] = uint8_t(bytes[in + 1]), out[2] = uint8_t(bytes[in]);
        }
    return shot;
}
