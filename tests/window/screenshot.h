#pragma once
// Pictures of what a test drew, kept as artefacts under the build folder.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // rows top first

    // The colour 0xRRGGBB of one pixel.
    uint32_t at(int x, int y) const;
    // How many pixels are within tolerance of a colour in every channel.
    int count(uint32_t rgb, int tolerance) const;
    // Writes a binary PPM picture into the artefact folder; returns its path.
    std::string save(const std::string& name) const;
};

// Folder for pictures the tests leave behind (created on first use).
std::string artefactFolder();

// A rectangle of the Xvfb screen, read from the frame buffer file that Xvfb keeps when started with
// -fbdir (./test.sh names the folder in ORVALE_XVFB_FBDIR); nothing when there is none.
std::optional<Screenshot> captureXvfbScreen(int x, int y, int width, int height);
