// Bitmap fonts: cutting glyphs from their images into atlases, measuring, drawing and wrapping
// text, and the text conversions that feed the font.

#include "render/font.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/fatal_capture.h"
#include "tests/support/font_files.h"
#include "tests/support/game_folder.h"
#include "tests/support/recording_renderer.h"
#include "tests/support/trace_capture.h"

namespace {

using Lines = std::vector<std::string>;

// Each test writes its font files into a fresh game folder and reads them with the recorder as the
// renderer. TearDown also resets the global font, which LoadFont fills.
class FontTest : public GameFolderTest {
  protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        renderer = &recorder;
    }
    void TearDown() override {
        renderer = nullptr;
        font = Font{};
        GameFolderTest::TearDown();
    }
    // Writes a glyph image with one inked run per width under the folder's "saved/Fonts", where
    // "Fonts\\" names are looked up.
    void writeImage(const std::string& name, const std::vector<int>& widths, int rows = 20) {
        game.write("saved/Fonts/" + name, glyphImageTga(widths, rows));
    }
    // Writes the description as Test.font and reads it back through its game-folder name.
    Font read(const std::string& description) {
        game.write("saved/Fonts/Test.font", description);
        return readFont("Fonts\\Test.font");
    }
    std::string failureOf(const std::string& description) {
        return fatalMessageOf([&] { read(description); });
    }

    RecordingRenderer recorder;
};

// Both outputs start at −1, so an output the call leaves unwritten shows in the result.
std::pair<int, int> sizeOf(const Font& with, std::string_view text) {
    int width = -1, height = -1;
    measureText(with, text, &width, &height);
    return {width, height};
}

// Each wrapped line becomes its text, "@" and its y, so the cases compare as plain strings.
Lines wrapped(const Font& with, int maxWidth, std::string_view text) {
    Lines lines;
    for (const WrappedLine& line : wrapText(with, maxWidth, text))
        lines.push_back(std::string(line.text) + "@" + std::to_string(line.y));
    return lines;
}

// ---- Reading ----------------------------------------------------------------------------------

TEST_F(FontTest, CutsEachInkedRunOfColumnsIntoAGlyphWithTheNextCode) {
    // Keywords match in any letter case, and comment and unknown lines are skipped. The three runs
    // get codes 65, 66 and 67, counting up from first_glyph.
    writeImage("A.tga", {3, 5, 2});
    Font read = this->read(
        "// a comment\nHEIGHT 20\nSpace_Size 7\nunknown line here\nsource_file \"Fonts\\A.tga\"\nfirst_glyph "
        "65\n");
    EXPECT_EQ(read.height, 20);
    EXPECT_EQ(read.spaceSize, 7);
    ASSERT_EQ(read.glyphs.size(), 3u);
    const int widths[] = {3, 5, 2};
    int x = 0;
    for (int i = 0; i < 3; ++i) {
        const Glyph& glyph = read.glyphs[size_t(i)];
        EXPECT_EQ(glyph.code, 65 + i);
        EXPECT_EQ(glyph.width, widths[i]);
        EXPECT_EQ(glyph.advance, widths[i]) << "no glyph gap";
        EXPECT_EQ(glyph.x, x);
        EXPECT_EQ(glyph.y, 0);
        EXPECT_EQ(read.glyphOf(uint8_t(65 + i)), &glyph);
        x += widths[i];
    }
    EXPECT_EQ(read.glyphOf('D'), nullptr);
    // The atlas holds the glyphs' pixels side by side: glyph 1's column 4 of row 19 lands at x 7.
    ASSERT_EQ(read.atlases.size(), 1u);
    const Bitmap& atlas = *read.atlases[0];
    // The atlas is 256 pixels wide, with four bytes per pixel in blue, green, red, alpha order.
    // This lambda rebuilds one pixel's red-green-blue value.
    auto pixel = [&](int px, int py) {
        const uint8_t* p = atlas.pixels + (size_t(py) * 256 + size_t(px)) * 4;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    };
    EXPECT_EQ(pixel(7, 19), glyphPixel(1, 4, 19));
    // Glyph 2 starts at 3 + 5 = 8.
    EXPECT_EQ(pixel(8, 0), glyphPixel(2, 0, 0));
    EXPECT_EQ(atlas.pixels[(size_t(20) * 256 + 0) * 4 + 3], 0) << "nothing below the glyph row";
    // The widths 3 + 5 + 2 end the inked part at x 10; byte 3 of a pixel is its alpha.
    EXPECT_EQ(atlas.pixels[(size_t(0) * 256 + 10) * 4 + 3], 0) << "nothing right of the last glyph";
}

TEST_F(FontTest, GlyphGapAndAdvanceLinesApplyToWhatFollowsOrPrecedesThem) {
    writeImage("A.tga", {3, 4});
    writeImage("B.tga", {6});
    Font read = this->read(
        "height 20\nsource_file \"Fonts\\A.tga\"\nadvance_x 65 100\nfirst_glyph 65\nglyph_gap 1\n"
        "source_file \"Fonts\\B.tga\"\nfirst_glyph 65\nadvance_x 65 -2\nadvance_x 66 5\nadvance_x 90 5\n");
    // The first image gives 'A' and 'B', widths 3 and 4. The second gives another 'A' of width 6,
    // cut after glyph_gap 1.
    ASSERT_EQ(read.glyphs.size(), 3u);
    // The advance line before the glyph existed did nothing; the later one changed the first 'A',
    // not the second, which was cut with the gap.
    EXPECT_EQ(read.glyphs[0].advance, 3 - 2);
    EXPECT_EQ(read.glyphs[1].advance, 4 + 5);
    EXPECT_EQ(read.glyphs[2].code, 'A');
    EXPECT_EQ(read.glyphs[2].advance, 6 + 1);
    // glyphOf finds the first glyph with a given code, so the second 'A' is never looked up.
    // advance_x 90 names no glyph and is ignored.
    EXPECT_EQ(read.glyphOf('A'), &read.glyphs[0]);
    EXPECT_EQ(read.glyphs[2].x, 7) << "the running place continues across images";
}

// The 3-wide glyph, joined to the edge by the inked last column, is dropped, which leaves only the
// 2-wide one.
TEST_F(FontTest, AGlyphReachingTheImagesRightEdgeEndsTheCuttingUnkept) {
    BitmapPtr image = glyphImage({2, 3}, 20);
    // Ink in the image's last column joins the last glyph to the edge.
    for (int row = 0; row < 20; ++row)
        image->pixels[(size_t(row) * size_t(image->w) + size_t(image->w - 1)) * 4 + 3] = 255;
    std::vector<uint8_t> bytes = encodeTGA(image.get());
    game.write("saved/Fonts/A.tga", std::string(bytes.begin(), bytes.end()));
    Font read = this->read("height 20\nsource_file \"Fonts\\A.tga\"\nfirst_glyph 48\n");
    ASSERT_EQ(read.glyphs.size(), 1u);
    EXPECT_EQ(read.glyphs[0].width, 2);
}

// Only rows 0 to height − 1 are searched for inked columns, so ink in rows 20 to 29 alone yields
// no glyph.
TEST_F(FontTest, InkBelowTheGlyphRowsDoesNotMakeAGlyph) {
    // The image is 30 rows high; only its first 20 rows are the glyphs' rows.
    BitmapPtr image = glyphImage({4}, 30);
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < image->w; ++column)
            image->pixels[(size_t(row) * size_t(image->w) + size_t(column)) * 4 + 3] = 0;
    std::vector<uint8_t> bytes = encodeTGA(image.get());
    game.write("saved/Fonts/A.tga", std::string(bytes.begin(), bytes.end()));
    EXPECT_TRUE(read("height 20\nsource_file \"Fonts\\A.tga\"\nfirst_glyph 48\n").glyphs.empty());
}

TEST_F(FontTest, GlyphsFillAtlasRowsThenNewAtlases) {
    // 26 glyphs of 100 pixels: two a row (a third would reach 300), twelve rows from y 0 to 220; the
    // row that would start at 240 goes to a second atlas.
    writeImage("A.tga", std::vector<int>(26, 100));
    Font read = this->read("height 20\nsource_file \"Fonts\\A.tga\"\nfirst_glyph 100\n");
    ASSERT_EQ(read.glyphs.size(), 26u);
    ASSERT_EQ(read.atlases.size(), 2u);
    // Twelve rows of two glyphs fill the first atlas with 24 glyphs; the last two start the second
    // atlas at (0, 0).
    EXPECT_EQ(read.atlasGlyphCounts, (std::vector<int>{24, 2}));
    EXPECT_EQ(read.glyphs[1].x, 100);
    EXPECT_EQ(read.glyphs[2].x, 0);
    EXPECT_EQ(read.glyphs[2].y, 20);
    EXPECT_EQ(read.glyphs[23].y, 220);
    EXPECT_EQ(read.glyphs[23].atlas, 0);
    EXPECT_EQ(read.glyphs[24].atlas, 1);
    EXPECT_EQ(read.glyphs[24].y, 0);
    EXPECT_EQ(read.glyphs[24].x, 0);
}

// A glyph fits in a row only if it ends before x 256.
TEST_F(FontTest, AGlyphEndingExactlyAtTheAtlasEdgeStartsTheNextRow) {
    writeImage("A.tga", {200, 56, 255});
    Font read = this->read("height 20\nsource_file \"Fonts\\A.tga\"\nfirst_glyph 1\n");
    ASSERT_EQ(read.glyphs.size(), 3u);
    EXPECT_EQ(read.glyphs[1].y, 20) << "200 + 56 reaches 256";
    EXPECT_EQ(read.glyphs[2].y, 40) << "a glyph 255 wide fits a row alone";
}

TEST_F(FontTest, AHeightRaisedBetweenImagesStillKeepsGlyphsInsideTheAtlas) {
    writeImage("A.tga", std::vector<int>(12, 200));
    writeImage("B.tga", {10}, 100);
    Font read = this->read(
        "height 20\nsource_file \"Fonts\\A.tga\"\nfirst_glyph 1\n"
        "height 100\nsource_file \"Fonts\\B.tga\"\nfirst_glyph 20\n");
    // Rows of 20 up to y 220; the narrow glyph still fits that row, but 100 rows high it would reach
    // row 320 of the first atlas.
    ASSERT_EQ(read.glyphs.size(), 13u);
    EXPECT_EQ(read.glyphs[11].y, 220);
    EXPECT_EQ(read.glyphs[12].atlas, 1);
    EXPECT_EQ(read.glyphs[12].y, 0);
}

// An image without alpha cannot mark ink, so reading warns through the trace and carries on with
// no glyphs instead of stopping.
TEST_F(FontTest, AnImageWithoutAlphaGivesNoGlyphsAndAWarning) {
    BitmapPtr colours(CreateBitmap(8, 20, kBitmapB8G8R8));
    for (int i = 0; i < 8 * 20 * 3; ++i) colours->pixels[i] = 255;
    std::vector<uint8_t> bytes = encodeTGA(colours.get());
    game.write("saved/Fonts/A.tga", std::string(bytes.begin(), bytes.end()));
    TraceCapture traces;
    Font read = this->read("height 20\nsource_file \"Fonts\\A.tga\"\nfirst_glyph 65\n");
    EXPECT_TRUE(read.glyphs.empty());
    EXPECT_NE(traces.text().find("\"Fonts\\A.tga\" has no alpha channel"), std::string::npos)
        << traces.text();
}

// Messages begin with the font's name and give the description line, counted from 1. The last case
// shows that "\r\n" and a lone "\r" each end one line. The height defaults to 0, which fails the
// atlas check. first_glyph 255 with two glyphs would give the second glyph code 256.
TEST_F(FontTest, BrokenFontsAreFatalErrorsThatNameTheFile) {
    writeImage("A.tga", {3, 4});
    writeImage("Wide.tga", {256});
    writeImage("Short.tga", {3}, 10);
    FatalCapture fatal;
    struct Case {
        const char* description;
        const char* message;
    } cases[] = {
        {"height 20\nfirst_glyph 65\n",
         "line 2: glyphs are cut before a source_file line names their image."},
        {"height 20\nsource_file \"Fonts\\Short.tga\"\nfirst_glyph 65\n",
         "line 3: the glyph rows 0 to 19 reach below the last row of \"Fonts\\Short.tga\" (10 rows)."},
        {"source_file \"Fonts\\A.tga\"\nfirst_glyph 65\n",
         "line 2: the glyph height 0 does not fit a 256-pixel atlas."},
        {"height 256\nsource_file \"Fonts\\A.tga\"\nfirst_glyph 65\n",
         "line 3: the glyph height 256 does not fit a 256-pixel atlas."},
        {"height 20\nsource_file \"Fonts\\A.tga\"\nfirst_glyph 255\n",
         "line 3: \"Fonts\\A.tga\" holds glyphs beyond character code 255."},
        {"height 20\nsource_file \"Fonts\\A.tga\"\nfirst_glyph -1\n",
         "line 3: first_glyph -1 is not a character code from 0 to 255."},
        {"height 20\r\nsource_file \"Fonts\\Wide.tga\"\rfirst_glyph 1\n",
         "line 3: a glyph of \"Fonts\\Wide.tga\" is 256 pixels wide; an atlas holds 255."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failureOf(c.description), std::string("Font \"Fonts\\Test.font\", ") + c.message)
            << c.description;
    // A missing image, a missing font file and an empty image are fatal too; the message is only
    // checked for the file's name.
    EXPECT_NE(failureOf("height 20\nsource_file \"Fonts\\Missing.tga\"\n").find("Missing.tga"),
              std::string::npos);
    EXPECT_NE(fatalMessageOf([] { readFont("Fonts\\Nowhere.font"); }).find("Nowhere.font"),
              std::string::npos);
    game.write("saved/Fonts/Empty.tga", "");
    EXPECT_NE(failureOf("height 20\nsource_file \"Fonts\\Empty.tga\"\n").find("Empty.tga"),
              std::string::npos);
}

// Each atlas of the 26-glyph font becomes one single-level texture, 256 wide in the
// blue-green-red-alpha format. The handles are 1 and 2, in the order the recorder gave them.
TEST_F(FontTest, LoadFontMakesOneSingleLevelTexturePerAtlas) {
    writeImage("A.tga", std::vector<int>(26, 100));
    game.write("saved/Fonts/Test.font", "height 20\nsource_file \"Fonts\\A.tga\"\nfirst_glyph 100\n");
    LoadFont("Fonts\\Test.font");
    EXPECT_EQ(font.textures, (std::vector<TextureHandle>{1, 2}));
    EXPECT_EQ(recorder.mipmaps, (std::vector<int>{1, 1}));
    ASSERT_EQ(recorder.textures.size(), 2u);
    EXPECT_EQ(recorder.textures[0]->w, 256);
    EXPECT_EQ(recorder.textures[0]->format, kBitmapB8G8R8A8);
}

// ---- Measuring --------------------------------------------------------------------------------

TEST(FontMeasure, WidestLineButNeverLessThanTheHeightAndOneHeightPerLine) {
    // memoryFont takes the height, the space size and each glyph's code and width, as the sizes
    // below bear out. Wide "abc" is 10 + 11 + 12 = 33, and "a  a" is 10 + 4 + 4 + 10 = 28.
    Font narrow = memoryFont(20, 4, {{'a', 5}, {'b', 6}, {'c', 7}});
    Font wide = memoryFont(20, 4, {{'a', 10}, {'b', 11}, {'c', 12}});
    struct Case {
        const Font* font;
        const char* text;
        int width, height;
    } cases[] = {
        {&narrow, "abc", 20, 20},  // 18 is less than the height
        {&wide, "abc", 33, 20},          {&wide, "abc\nabc", 33, 40}, {&wide, "", 20, 20},
        {&wide, "a\n", 20, 40},        // a line feed at the end still counts a line
        {&wide, "abcabc\na", 66, 40},  // the widest line, not the last
        {&wide, "a\nabcabc", 66, 40},    {&wide, "a  a", 28, 20},  // spaces add the space size
        {&wide, "axxa\tz", 20, 20},                                // characters without a glyph add nothing
        {&wide, "\xE9\xE9\xE9", 20, 20},                           // nor do codes beyond ASCII it lacks
    };
    for (const Case& c : cases)
        EXPECT_EQ(sizeOf(*c.font, c.text), std::make_pair(c.width, c.height)) << c.text;
}

// MeasureText measures with the global font, so "a a" is 30 + 3 + 30 = 63. A null text measures
// like an empty one: one height square.
TEST(FontMeasure, ThePublicCallsUseTheOnScreenFont) {
    font = memoryFont(16, 3, {{'a', 30}});
    int width = 0, height = 0;
    MeasureText("a a", &width, &height);
    EXPECT_EQ(width, 63);
    EXPECT_EQ(height, 16);
    MeasureText(nullptr, &width, &height);
    EXPECT_EQ(width, 16);
    font = Font{};
}

// "a a a" adds three advances of 2 000 000 000 and two spaces of the same size, which goes past
// INT32_MAX, so the width stops there.
TEST(FontMeasure, HugeAdvancesAreHeldAtTheLargestInt) {
    Font huge = memoryFont(20, 2000000000, {{'a', 2000000000}});
    EXPECT_EQ(sizeOf(huge, "a a a").first, INT32_MAX);
}

// ---- Drawing ----------------------------------------------------------------------------------

class FontDrawing : public testing::Test {
  protected:
    void SetUp() override { renderer = &recorder; }
    void TearDown() override { renderer = nullptr; }
    RecordingRenderer recorder;
};

// On line one, 'a' is at 100 and 'b' at 105; then 'b''s advance of 8 and a space of 4 put the last
// 'a' at 117. Line two starts 20 lower at 100. The missing '?' adds nothing, so 'a' follows 'b' at
// 108.
TEST_F(FontDrawing, EachGlyphIsARectOfItsWidthAndTheHeightFromItsAtlas) {
    Font drawn = memoryFont(20, 4, {{'a', 5}, {'b', 6}});
    drawn.glyphs[1].x = 30;
    drawn.glyphs[1].y = 40;
    drawn.glyphs[1].advance = 8;
    drawText(drawn, 100, 50, "ab a\nb?a", 0x80FFEEDD);
    std::vector<RecordedRect> rects = recorder.texturedRects();
    ASSERT_EQ(rects.size(), 5u);
    struct Expected {
        int x, y, w;
    } expected[] = {{100, 50, 5}, {105, 50, 6}, {117, 50, 5}, {100, 70, 6}, {108, 70, 5}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(rects[i].x, expected[i].x) << i;
        EXPECT_EQ(rects[i].y, expected[i].y) << i;
        EXPECT_EQ(rects[i].w, expected[i].w) << i;
        EXPECT_EQ(rects[i].h, 20) << i;
        EXPECT_EQ(rects[i].colour, 0x80FFEEDDu) << i;
        EXPECT_EQ(rects[i].texture, 7u) << i;
    }
    // 'b' sits at (30, 40) of its atlas: texture coordinates are atlas pixels / 256.
    EXPECT_FLOAT_EQ(rects[1].u, 30.0f / 256);
    EXPECT_FLOAT_EQ(rects[1].v, 40.0f / 256);
    EXPECT_FLOAT_EQ(rects[1].du, 6.0f / 256);
    EXPECT_FLOAT_EQ(rects[1].dv, 20.0f / 256);
    EXPECT_EQ(recorder.calls.size(), 10u) << "one SetTexture and one DrawRect per glyph, nothing for '?'";
}

TEST_F(FontDrawing, CodesBeyondAsciiAreDrawnWithTheFontsGlyphsAndMissingOnesNever) {
    // In the font text é becomes code 0xE9 and € becomes 0x80, while 日 is dropped. So the rects
    // are é at 0, € at 9 and é at 9 + 11 = 20.
    Font drawn = memoryFont(20, 4, {{'\xE9', 9}, {'\x80', 11}});
    drawText(drawn, 0, 0, fontTextFromUtf8("é€日é"), 0xFFFFFFFF);
    std::vector<RecordedRect> rects = recorder.texturedRects();
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[1].w, 11);
    EXPECT_EQ(rects[2].x, 20);
}

// A null text draws nothing. With the texture list empty, the glyph is still drawn, with texture 0
// bound.
TEST_F(FontDrawing, AFontWithoutTexturesStillDrawsWithoutReadingPastItsList) {
    Font drawn = memoryFont(20, 4, {{'a', 5}});
    drawn.textures.clear();
    DrawText(0, 0, nullptr, 0xFFFFFFFF);
    drawText(drawn, 0, 0, "a", 0xFFFFFFFF);
    EXPECT_EQ(recorder.calls, (Lines{"SetTexture 0 0", "DrawRect 0 0 5 20 FFFFFFFF"}));
}

// ---- Wrapping ---------------------------------------------------------------------------------

TEST(FontWrapping, WordsGoOnALineWhileItFitsWithItsTrailingSpaces) {
    // Each letter 10 wide, a space 5: "aa bb " measures 50.
    Font wrapping = memoryFont(20, 5, {{'a', 10}, {'b', 10}, {'c', 10}, {'w', 10}});
    // At width 50, "aa bb " fits exactly; at 49 it does not, so "bb" moves down with "cc" after
    // it.
    struct Case {
        int width;
        const char* text;
        Lines lines;
    } cases[] = {
        {50, "aa bb cc", {"aa bb @0", "cc@20"}},
        {49, "aa bb cc", {"aa @0", "bb cc@20"}},
        {100, "aa bb cc", {"aa bb cc@0"}},
        // A word wider than the width forms a line of its own, wherever it stands.
        {30, "wwwwww aa", {"wwwwww @0", "aa@20"}},
        {30, "aa wwwwww bb", {"aa @0", "wwwwww @20", "bb@40"}},
        // A line feed ends a word; the line measures two lines high and the next goes below both.
        {100, "aa\nbb cc", {"aa\nbb cc@0"}},
        {35, "aa\nbb cc", {"aa\nbb @0", "cc@40"}},
        // Runs of spaces are words of their own.
        {45, "aa   bb", {"aa   @0", "bb@20"}},
        {45, "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrapped(wrapping, c.width, c.text), c.lines) << c.width << " " << c.text;
}

// The lines are "aa " (25), "wwwwww " (65) and "aa" (20). The widest is 65, and three lines of 20
// make 60.
TEST(FontWrapping, TheWrappedSizeIsTheWidestLineAndAllLinesHeight) {
    Font wrapping = memoryFont(20, 5, {{'a', 10}, {'w', 10}});
    int width = 0, height = 0;
    measureWrappedText(wrapping, 30, "aa wwwwww aa", &width, &height);
    EXPECT_EQ(width, 65);
    EXPECT_EQ(height, 60);
}

TEST(FontWrapping, DrawingPutsEachLineBelowTheOneBefore) {
    RecordingRenderer recorder;
    renderer = &recorder;
    font = memoryFont(20, 5, {{'a', 10}, {'b', 10}, {'c', 10}});
    // Wraps at 50 from (7, 9). Line one holds a, a, b and b at x 7, 17, 32 and 42, and 'c' starts
    // line two at x 7, y 29.
    DrawWrappedText(50, 7, 9, "aa bb cc", 0xFFFFFFFF);
    renderer = nullptr;
    font = Font{};
    std::vector<RecordedRect> rects = recorder.texturedRects();
    ASSERT_EQ(rects.size(), 6u);
    EXPECT_EQ(rects[3].x, 42);
    EXPECT_EQ(rects[3].y, 9);
    EXPECT_EQ(rects[4].x, 7);
    EXPECT_EQ(rects[4].y, 29);
}

// ---- Text for the font ------------------------------------------------------------------------

TEST(FontText, OtherEncodingsBecomeTheWesternCodePageWithoutWhatItLacks) {
    // Text becomes the Windows-1252 code page: é is 0xE9 and € is 0x80, and characters the page
    // lacks, such as 日, are dropped.
    EXPECT_EQ(fontTextFromUtf8("Caf\xC3\xA9 \xE2\x82\xAC"
                               "5 \xE6\x97\xA5!"),
              "Caf\xE9 \x80"
              "5 !");
    // The curly quotes and Œ map into that code page's 0x80 to 0x9F range.
    EXPECT_EQ(fontTextFromUtf8("\xE2\x80\x9Cq\xE2\x80\x9D \xC5\x92"), "\x93q\x94 \x8C");
    // Bytes that are not UTF-8 (a Western code page text already) stay as they are.
    EXPECT_EQ(fontTextFromUtf8("caf\xE9 \xC3"), "caf\xE9 \xC3");
    EXPECT_EQ(fontTextFromUtf8("\xC0\x80"), "\xC0\x80") << "an overlong zero is not a character";
    // From UTF-16, the lone high surrogate is dropped, like 日.
    EXPECT_EQ(fontTextFromUtf16(u"J\u00F6rg \u20AC \u65E5\xD800"), "J\xF6rg \x80 ");
    EXPECT_EQ(utf8FromFontText("\xE9\x80\x81"), "\xC3\xA9\xE2\x82\xAC\xC2\x81");
    // Every nonzero code survives a trip to UTF-8 and back.
    for (int code = 1; code < 256; ++code) {
        std::string one(1, char(code));
        EXPECT_EQ(fontTextFromUtf8(utf8FromFontText(one)), one) << code;
    }
}

}  // namespace
