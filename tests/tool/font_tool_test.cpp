// orvale-tool font: a font's make-up, and text measured and wrapped with it, on a generated font
// and on the demo game's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/font_files.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kFont = "Fonts\\Proportional\\20\\Proportional - 20.font";

class FontTool : public testing::Test {
  protected:
    void SetUp() override { writeStartupFont(game, "saved/"); }
    ProcessResult tool(std::vector<std::string> args) {
        args.insert(args.begin(), {"--game-dir", game.path()});
        return runTool(args, game.path());
    }
    TempDir game;
};

TEST_F(FontTool, InfoPrintsTheFontsMakeUp) {
    ProcessResult info = tool({"font", "info", kFont});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    // 94 glyphs of 3 to 7 pixels fill one row of 256 and part of the next.
    EXPECT_EQ(
        info.out,
        "height 20\nspace_size 6\nglyph_gap 1\nglyphs 94\ncodes 33-126\natlases 1\natlas 0 256 256 94\n");
}

TEST_F(FontTool, MeasurePrintsTheSizeAndWrappedTheLines) {
    // '!' is 6 wide and advances 7, 'A' (65) 3 + 0 + 1 = 4, a space 6.
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"!"}, "20 20\n"},
        {{"!!!!!"}, "35 20\n"},
        {{"!!!\\n!"}, "21 40\n"},  // escapes as in the language file
        {{"A\xC3\xA9\xE6\x97\xA5"
          "A"},
         "20 20\n"},                                       // characters without a glyph add nothing
        {{"!!! !!! !!!", "60"}, "54 40\n!!! !!!\n!!!\n"},  // "!!! !!! " measures 54
        {{"!!!!!!!! !", "30"}, "62 40\n!!!!!!!!\n!\n"},    // a word wider than the width stands alone
        {{"", "30"}, "0 0\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"font", "measure", kFont};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProcessResult measured = tool(args);
        EXPECT_EQ(measured.exitCode, 0) << measured.err;
        EXPECT_EQ(measured.out, c.out) << c.args[0];
    }
}

TEST_F(FontTool, UsageErrorsAndBrokenFontsSaySo) {
    for (std::vector<std::string> args : {std::vector<std::string>{"font"},
                                          {"font", "info"},
                                          {"font", "size", kFont},
                                          {"font", "measure", kFont},
                                          {"font", "measure", kFont, "a", "wide"},
                                          {"font", "measure", kFont, "a", "-3"}}) {
        ProcessResult result = tool(args);
        EXPECT_EQ(result.exitCode, 2) << args.size();
        EXPECT_EQ(result.err.rfind("usage: orvale-tool font", 0), 0u) << result.err;
    }
    game.write("saved/Fonts/Broken.font", "height 20\nfirst_glyph 65\n");
    ProcessResult broken = tool({"font", "info", "Fonts\\Broken.font"});
    EXPECT_EQ(broken.exitCode, 254);
    EXPECT_EQ(broken.out, "");
    EXPECT_EQ(broken.err,
              "Fatal Error: Font \"Fonts\\Broken.font\", line 2: glyphs are cut before a source_file line "
              "names their "
              "image.\n");
}

// The demo game ships the font and the two cursor pictures the program needs at start-up.
TEST(DemoFont, CoversTheWesternCodePageAndTheCursorsAreThere) {
    const std::string demo = ORVALE_DEMO_DIR;
    ProcessResult info = runTool({"--game-dir", demo, "font", "info", kFont});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_EQ(info.out.rfind("height 20\n", 0), 0u) << info.out;
    EXPECT_NE(info.out.find("codes 33-126 128 130-140 142 145-156 158-255\n"), std::string::npos) << info.out;
    ProcessResult measured = runTool({"--game-dir", demo, "font", "measure", kFont,
                                      "Gr\xC3\xBC\xC3\x9F"
                                      "e aus Greenvale"});
    ASSERT_EQ(measured.exitCode, 0) << measured.err;
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(measured.out.c_str(), "%d %d", &width, &height), 2) << measured.out;
    EXPECT_GT(width, 100);
    EXPECT_EQ(height, 20);
    for (const char* cursor : {"Interface\\C_DEFAULT.TGA", "Interface\\C_Repair.tga"}) {
        ProcessResult picture = runTool({"--game-dir", demo, "image", "info", cursor});
        EXPECT_EQ(picture.out, "32 32 B8G8R8A8\n") << cursor << picture.err;
    }
}

}  // namespace
