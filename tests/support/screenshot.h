#pragma once
// Pictures of what a test drew, compared region by region and kept as artefacts under the build
// folder.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A rectangle of pixels: left, top, width, height.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // rows top first

    // From 4-byte red, green, blue, alpha pixels, rows top first.
    static Screenshot fromRGBA(int width, int height, const std::vector<uint8_t>& rgba);
    // From a PCX or TGA file on disk (the test fails, and the picture is empty, when it cannot be
    // read).
    static Screenshot fromFile(const std::string& path);

    // The colour 0xRRGGBB of one pixel.
    uint32_t at(int x, int y) const;
    // How many pixels are within tolerance of a colour in every channel.
    int count(uint32_t rgb, int tolerance) const;
    // Writes a binary PPM picture into the artefact folder; returns its path.
    std::string save(const std::string& name) const;
    // The mean colour of a region, as 0xRRGGBB.
    uint32_t mean(PixelRect region) const;
};

// How two pictures of one size differ within a region: the mean of the absolute differences of
// every channel of every pixel, and the largest one.
struct PictureDifference {
    double mean = 0.0;
    int largest = 0;
};
PictureDifference compareRegion(const Screenshot& a, const Screenshot& b, PixelRect region);

// One channel of a colour 0xRRGGBB: shift 16 red, 8 green, 0 blue.
int channelOf(uint32_t rgb, int shift);

// Two renderers' pictures of one scene agree in a region when their mean colours differ by no more
// than one row and one column of edges in full contrast would make them (the renderers may put
// edges half a pixel apart) and at most a small share of their pixels differ by more than a
// quarter of the range. Fails the test where they do not.
void expectRegionAgrees(const Screenshot& d3d9, const Screenshot& ogl1, PixelRect region, const std::string& what);
// The same for every tile of 100 × 100 pixels of the pictures, each compared on its own.
void expectTilesAgree(const Screenshot& a, const Screenshot& b, const char* what);

// Folder for pictures the tests leave behind (created on first use).
std::string artefactFolder();

// A rectangle of the Xvfb screen, read from the frame buffer file that Xvfb keeps when started with
// -fbdir (./test.sh names the folder in ORVALE_XVFB_FBDIR); nothing when there is none.
std::optional<Screenshot> captureXvfbScreen(int x, int y, int width, int height);
