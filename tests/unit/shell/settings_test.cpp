/*
 * Checks how readSettings fills the global settings from a settings.txt in the working directory,
 * and how applySettingsText reads a text the same way. Keys are uppercase and take numbers, flags
 * or quoted strings; // and block comments are allowed, later lines override earlier ones, and
 * malformed lines are ignored. Every test resets the global settings to defaults before and after
 * it runs. detectEdition takes the edition from the game directory's saved folder unless the
 * settings fix it.
 */
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <numbers>

#include "files/filesystem.h"
#include "shell/application.h"
#include "tests/support/temp_dir.h"

namespace {

class SettingsTest : public testing::Test {
protected:
    void SetUp() override { settings = Settings{}; }
    void TearDown() override { settings = Settings{}; }
};

TEST_F(SettingsTest, DefaultsHoldWithoutAFile) {
    // An empty temporary folder becomes the working directory, so there is no settings.txt and
    // every default shows.
    TempDir dir;
    WorkingDirectory inside(dir.path());
    readSettings();
    EXPECT_EQ(settings.gameDir, ".");
    EXPECT_FLOAT_EQ(settings.farZValue, 250.0f);
    EXPECT_FLOAT_EQ(settings.verticalFov, 0.9f);
    EXPECT_EQ(settings.screenSize[0], 800);
    EXPECT_EQ(settings.screenSize[1], 600);
    EXPECT_EQ(settings.mapMaxPartSize[0], 32);
    EXPECT_TRUE(settings.multiQxp);
    EXPECT_EQ(settings.renderer, 1);
    EXPECT_EQ(settings.font, "Fonts\\Proportional\\20\\Proportional - 20.font");
    EXPECT_TRUE(settings.imguiFont.empty());
    EXPECT_FLOAT_EQ(settings.imguiFontSize, 12.0f);
}

// The text mixes CRLF and LF endings, a trailing // comment after a quoted path containing a
// space, and a block comment across two lines before FULLSCREEN.
TEST_F(SettingsTest, ReadsEveryKindOfValueAndLaterLinesWin) {
    TempDir dir;
    dir.write("settings.txt",
              "GAME_DIR \"/games/with space\" // comment\r\n"
              "FAR_Z_VALUE 300.5\n"
              "SCREEN_SIZE 1024 768\n"
              "MAP_MAX_PART_SIZE 16 8\n"
              "VERTICAL_FOV 90\n"
              "MULTI_QXP 0\n"
              "DATA_DIRECTORY 7\n"
              "RENDERER 0\n"
              "RENDERER 2\n"
              "/* a block\n comment */ FULLSCREEN 1\n"
              "USE_MAP_TEXTURE_DATABASE\n"
              "IMGUI_FONT fonts/ui.ttf 16\n"
              "FONT \"Fonts\\Other.font\"\n"
              "GAME_SET_VERSION 1\n");
    WorkingDirectory inside(dir.path());
    readSettings();
    EXPECT_EQ(settings.gameDir, "/games/with space");
    EXPECT_FLOAT_EQ(settings.farZValue, 300.5f);
    EXPECT_EQ(settings.screenSize[0], 1024);
    EXPECT_EQ(settings.screenSize[1], 768);
    EXPECT_EQ(settings.mapMaxPartSize[0], 16);
    EXPECT_EQ(settings.mapMaxPartSize[1], 8);
    // VERTICAL_FOV is written in degrees and stored in radians, so 90 becomes pi / 2.
    EXPECT_FLOAT_EQ(settings.verticalFov, float(std::numbers::pi / 2));
    EXPECT_FALSE(settings.multiQxp);
    // Any nonzero number, here 7, sets the flag.
    EXPECT_TRUE(settings.dataDirectory);
    // Of the two RENDERER lines, the later one, 2, wins.
    EXPECT_EQ(settings.renderer, 2);
    EXPECT_EQ(settings.fullscreen, 1);
    EXPECT_EQ(settings.imguiFont, "fonts/ui.ttf");
    EXPECT_FLOAT_EQ(settings.imguiFontSize, 16.0f);
    EXPECT_EQ(settings.font, "Fonts\\Other.font");
    EXPECT_EQ(settings.gameSetVersion, 1);
}

struct IgnoredLine {
    const char* text;
};

class IgnoredSettingsLine : public SettingsTest, public testing::WithParamInterface<IgnoredLine> {};

// Each line on its own must leave every field checked below at its default.
TEST_P(IgnoredSettingsLine, ChangesNothing) {
    applySettingsText(GetParam().text);
    Settings defaults;
    EXPECT_EQ(settings.gameDir, defaults.gameDir);
    EXPECT_EQ(settings.screenSize[0], defaults.screenSize[0]);
    EXPECT_EQ(settings.screenSize[1], defaults.screenSize[1]);
    EXPECT_EQ(settings.fullscreen, defaults.fullscreen);
    EXPECT_EQ(settings.renderer, defaults.renderer);
    EXPECT_EQ(settings.imguiFont, defaults.imguiFont);
    EXPECT_FLOAT_EQ(settings.farZValue, defaults.farZValue);
}

// The ignored lines are an unknown key, a lowercase key, SCREEN_SIZE with one number, FULLSCREEN
// and IMGUI_FONT with no value, a commented-out line and an empty text.
INSTANTIATE_TEST_SUITE_P(Settings, IgnoredSettingsLine,
                         testing::Values(IgnoredLine{"UNKNOWN_KEY 5"}, IgnoredLine{"renderer 0"},
                                         IgnoredLine{"SCREEN_SIZE 1024"}, IgnoredLine{"FULLSCREEN"},
                                         IgnoredLine{"IMGUI_FONT"}, IgnoredLine{"// FAR_Z_VALUE 1"},
                                         IgnoredLine{""}));

TEST_F(SettingsTest, ImguiFontWithoutSizeKeepsTwelve) {
    // The size after the font is optional; without it the default of 12 stays.
    applySettingsText("IMGUI_FONT ui.ttf");
    EXPECT_EQ(settings.imguiFont, "ui.ttf");
    EXPECT_FLOAT_EQ(settings.imguiFontSize, 12.0f);
}

TEST_F(SettingsTest, OverlongGameDirIsRefusedAndTheDefaultKept) {
    // A 384-character path is refused and a 383-character one accepted, so the directory holds at
    // most 383 characters.
    std::string line = "GAME_DIR " + std::string(384, 'g');
    applySettingsText(line.c_str());
    EXPECT_EQ(settings.gameDir, ".");
    std::string fits = "GAME_DIR " + std::string(383, 'g');
    applySettingsText(fits.c_str());
    EXPECT_EQ(settings.gameDir.size(), 383u);
}

TEST_F(SettingsTest, NumbersThatAreNotNumbersReadAsZero) {
    // Values are read as plain decimals: words, INF and hex all read as 0, and 768.9 is cut to 768
    // for an integer. RENDERER 5 is kept as written, with no range check.
    applySettingsText("MULTI_QXP yes\nFAR_Z_VALUE far\nRENDERER 5\nOCCLUSION_RATE 0x1\nVERTICAL_FOV INF\n"
                      "SCREEN_SIZE 0x400 768.9");
    EXPECT_FALSE(settings.multiQxp);
    EXPECT_FLOAT_EQ(settings.farZValue, 0.0f);
    EXPECT_EQ(settings.renderer, 5);
    EXPECT_EQ(settings.occlusionRate, 0.0f);
    EXPECT_EQ(settings.verticalFov, 0.0f);
    EXPECT_EQ(settings.screenSize[0], 0);
    EXPECT_EQ(settings.screenSize[1], 768);
}

// Points gameDir at a temporary folder with an empty saved subfolder, so each test decides whether
// saved/version.txt exists.
class EditionTest : public SettingsTest {
protected:
    TempDir dir;
    void SetUp() override {
        SettingsTest::SetUp();
        settings.gameDir = dir.path();
        dir.makeFolder("saved");
    }
};

TEST_F(EditionTest, VersionFileMeansFirstEdition) {
    dir.write("saved/version.txt", "1");
    detectEdition();
    EXPECT_EQ(gameEdition(), 1);
}

TEST_F(EditionTest, NoVersionFileMeansSecondEdition) {
    detectEdition();
    EXPECT_EQ(gameEdition(), 2);
    // editionLine maps 2 and 1 to their detection lines and any other value, here 0, to "?".
    EXPECT_STREQ(editionLine(2), "Veldmark Ascent detected");
    EXPECT_STREQ(editionLine(1), "Veldmark One/Original detected");
    EXPECT_STREQ(editionLine(0), "?");
}

TEST_F(EditionTest, AnExplicitEditionSkipsTheTestButThreeDetects) {
    // GAME_SET_VERSION 1 or 2 is taken as the edition without looking for the file. The value 3
    // runs the file test, which here finds version.txt and gives 1.
    settings.gameSetVersion = 1;
    detectEdition();
    EXPECT_EQ(gameEdition(), 1);
    settings.gameSetVersion = 3;
    dir.write("saved/version.txt", "1");
    detectEdition();
    EXPECT_EQ(gameEdition(), 1);
    settings.gameSetVersion = 2;
    detectEdition();
    EXPECT_EQ(gameEdition(), 2);
}

}  // namespace
