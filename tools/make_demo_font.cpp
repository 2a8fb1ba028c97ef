// The demo game's on-screen font: DejaVu Sans (Debian's fonts-dejavu-core) rasterised by Dear
// ImGui's font atlas builder, laid out as glyph images the ".font" reader cuts, one image per run
// of character codes of the Windows Western code page, and the description that names them.
//
// Each glyph is a cell as wide as its advance (or its ink, when that reaches further), separated
// from the next by an empty column. The reader takes a column with any alpha for a glyph's, so a
// cell keeps alpha 1 where the glyph has no ink: its blank columns (and blank glyphs such as the
// no-break space) belong to it, and alpha 1 of 255 does not show when drawn.

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "images/bitmap.h"
#include "render/font.h"
#include "text/fatal.h"
#include "tools/make_demo.h"

namespace {

constexpr int kHeight = 20;
constexpr float kRasterSize = 18.0f;  // pixels; leaves room for the accents of capitals
constexpr const char* kFolder = "Fonts\\Proportional\\20\\";
constexpr const char* kFontName = "Proportional - 20";

struct Cell {
    int code;
    const ImFontGlyph* glyph;
    int advance;
    int width;  // advance or the ink's right edge, whichever is larger
};

// The atlas builder's single-channel picture and the font in it.
struct Raster {
    ImFontAtlas atlas;
    ImFont* font = nullptr;
    unsigned char* alpha = nullptr;
    int width = 0, height = 0;
    ImVector<ImWchar> ranges;
};

// The printable codes of the code page: from '!' on, without DEL and the five undefined codes.
std::vector<int> drawnCodes() {
    std::vector<int> codes;
    for (int code = 0x21; code < 256; ++code)
        if (code != 0x7F && isDefinedFontCode(uint8_t(code))) codes.push_back(code);
    return codes;
}

void rasterise(Raster& raster) {
    ImFontGlyphRangesBuilder builder;
    for (int code : drawnCodes()) builder.AddChar(ImWchar(characterOfFontCode(uint8_t(code))));
    builder.BuildRanges(&raster.ranges);
    ImFontConfig config;
    config.OversampleH = 1;  // whole pixels: the glyphs are cut as they are drawn
    config.OversampleV = 1;
    config.PixelSnapH = true;
    raster.font = raster.atlas.AddFontFromFileTTF(ORVALE_DEMO_TTF, kRasterSize, &config, raster.ranges.Data);
    if (!raster.font || !raster.atlas.Build())
        FatalError("make_demo: cannot rasterise \"%s\" (package fonts-dejavu-core).", ORVALE_DEMO_TTF);
    raster.atlas.GetTexDataAsAlpha8(&raster.alpha, &raster.width, &raster.height);
}

// The glyphs' cells in code order; codes the font lacks are left out.
std::vector<Cell> cellsOf(const Raster& raster) {
    std::vector<Cell> cells;
    for (int code : drawnCodes()) {
        const ImFontGlyph* glyph =
            raster.font->FindGlyphNoFallback(ImWchar(characterOfFontCode(uint8_t(code))));
        if (!glyph) continue;
        int advance = std::max(1, int(std::lround(glyph->AdvanceX)));
        int width = std::max(advance, int(std::ceil(glyph->X1)));
        cells.push_back({code, glyph, advance, width});
    }
    return cells;
}

// How far down the glyphs go so that accents and descenders both fit the cell height.
int verticalOffset(const std::vector<Cell>& cells) {
    float top = 0.0f, bottom = 0.0f;
    for (const Cell& cell : cells) {
        top = std::min(top, cell.glyph->Y0);
        bottom = std::max(bottom, cell.glyph->Y1);
    }
    int offset = int(std::ceil(-top));
    return std::min(offset, std::max(0, kHeight - int(std::ceil(bottom))));
}

// One run of consecutive codes as a white B8G8R8A8 picture kHeight rows high.
BitmapPtr drawRun(const Raster& raster, const std::vector<Cell>& run, int offsetY) {
    int width = 0;
    for (const Cell& cell : run) width += cell.width + 1;
    width += 1;  // the last glyph needs an empty column after it to be kept
    BitmapPtr picture(CreateBitmap(width, kHeight, kBitmapB8G8R8A8));
    int cellX = 0;
    for (const Cell& cell : run) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < cell.width; ++x) {
                uint8_t* pixel = picture->pixels + (size_t(y) * size_t(width) + size_t(cellX + x)) * 4;
                pixel[0] = pixel[1] = pixel[2] = 255;
                pixel[3] = 1;
            }
        const ImFontGlyph* glyph = cell.glyph;
        int sourceX = int(std::lround(glyph->U0 * float(raster.width)));
        int sourceY = int(std::lround(glyph->V0 * float(raster.height)));
        int inkWidth = int(std::lround((glyph->U1 - glyph->U0) * float(raster.width)));
        int inkHeight = int(std::lround((glyph->V1 - glyph->V0) * float(raster.height)));
        int left = int(std::lround(glyph->X0)), top = int(std::lround(glyph->Y0)) + offsetY;
        for (int y = 0; y < inkHeight; ++y)
            for (int x = 0; x < inkWidth; ++x) {
                int tx = left + x, ty = top + y;
                if (tx < 0 || tx >= cell.width || ty < 0 || ty >= kHeight) continue;
                uint8_t coverage =
                    raster.alpha[size_t(sourceY + y) * size_t(raster.width) + size_t(sourceX + x)];
                uint8_t* pixel = picture->pixels + (size_t(ty) * size_t(width) + size_t(cellX + tx)) * 4;
                pixel[3] = std::max(pixel[3], coverage);
            }
        cellX += cell.width + 1;
    }
    return picture;
}

}  // namespace

void makeDemoFont(const fs::path& saved) {
    Raster raster;
    rasterise(raster);
    std::vector<Cell> cells = cellsOf(raster);
    int offsetY = verticalOffset(cells);
    const ImFontGlyph* space = raster.font->FindGlyphNoFallback(ImWchar(' '));
    std::string description = "// Demo font: DejaVu Sans at " + std::to_string(int(kRasterSize)) +
                              " pixels, made by make_demo.\nheight " + std::to_string(kHeight) +
                              "\nglyph_gap 0\nspace_size " +
                              std::to_string(space ? int(std::lround(space->AdvanceX)) : kHeight / 4) + "\n";
    fs::path folder = saved / "Fonts" / "Proportional" / "20";
    for (size_t first = 0; first < cells.size();) {
        size_t end = first + 1;
        while (end < cells.size() && cells[end].code == cells[end - 1].code + 1) ++end;
        std::vector<Cell> run(cells.begin() + long(first), cells.begin() + long(end));
        std::string image = std::string(kFontName) + " - " + std::to_string(run.front().code) + ".tga";
        writeBytes(folder / image, encodeTGA(drawRun(raster, run, offsetY).get(), TgaLayout{true, true}));
        description += "source_file \"" + std::string(kFolder) + image + "\"\nfirst_glyph " +
                       std::to_string(run.front().code) + "\n";
        // A glyph whose ink reaches past its advance keeps the advance it has in the TrueType font.
        for (const Cell& cell : run)
            if (cell.width != cell.advance)
                description += "advance_x " + std::to_string(cell.code) + " " +
                               std::to_string(cell.advance - cell.width) + "\n";
        first = end;
    }
    std::string fontFile = std::string(kFontName) + ".font";
    writeBytes(folder / fontFile, std::vector<uint8_t>(description.begin(), description.end()));
}
