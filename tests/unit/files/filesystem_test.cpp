/*
 * Tests the game's file lookup: paths are matched after folding slashes, dots and letter case;
 * archives are mounted from the game folder, and when two hold the same entry the newer stamp or
 * the later mount wins. After the archives come the loose folders saved, data (only with its
 * setting) and redata, and built-in files when nothing else has a name. Listings merge the
 * archives and the folders without duplicates, cut long names are found through their short form,
 * and each kind of damaged archive ends in a fatal message that names it. Each test gets its own
 * game folder, which is also the working directory.
 */
#include "files/filesystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/application.h"
#include "shell/settings.h"
#include "tests/support/fatal_capture.h"
#include "tests/support/qxp_builder.h"
#include "tests/support/game_folder.h"

namespace {

// A game folder of its own for every test, which is also the working directory (for "redata").
class FileSystemTest : public GameFolderTest {
protected:
    // Constructed with the fixture, so the working directory is the game folder for the whole
    // test.
    WorkingDirectory inside{game.path()};

    // The archive is written before it is mounted, because mounting reads it from the game folder.
    void mount(const std::string& name, const TestArchive& archive) {
        game.write(name, archive.bytes());
        mountArchive(name);
    }
    // Builds the string from the size, so zero bytes inside the data are kept.
    std::string load(std::string_view path) {
        FileData file = loadFile(path);
        return std::string(file.text(), file.size);
    }
    // Copies the list in the order listFiles produced it, since the tests check that order.
    std::vector<std::string> list(std::string_view folder) {
        GrowStringList names;
        listFiles(folder, names);
        std::vector<std::string> out;
        for (uint32_t i = 0; i < names.count; ++i) out.emplace_back(names.at(i));
        return out;
    }
};

using Names = std::vector<std::string>;

TEST_F(FileSystemTest, PathsMatchWithEitherSlashDotsAndAnyLetterCase) {
    mount("data.qxp", TestArchive().add("Maps\\X.snr", "map").add("top.txt", "top"));
    // Seven spellings of one entry: either slash, any case, "." steps, and ".." both inside the
    // path and at the root, where it stays at the root.
    for (const char* path : {"Maps\\X.snr", "maps/x.snr", "MAPS\\X.SNR", "Maps\\.\\X.snr", "Maps\\..\\Maps\\x.snr",
                             "..\\Maps\\x.snr", "Maps/./../Maps/X.snr"}) {
        EXPECT_TRUE(fileExists(path)) << path;
        EXPECT_EQ(load(path), "map") << path;
    }
    // None of these match: the file without its folder, another name, a trailing backslash, the
    // folder itself, another folder, and an empty step between two backslashes.
    for (const char* path : {"X.snr", "Maps\\Y.snr", "Maps\\X.snr\\", "Maps", "Other\\X.snr", "Maps\\\\X.snr"})
        EXPECT_FALSE(fileExists(path)) << path;
    EXPECT_EQ(load("./TOP.txt"), "top");
}

// One archive with version 0 and one with version 7, each naming its entry in its own character
// width; both must load.
TEST_F(FileSystemTest, NamesOfOneByteAndTwoByteWidthsRead) {
    TestArchive narrow;
    narrow.version = 0;
    narrow.add("Narrow\\One.txt", "1");
    TestArchive wide;
    wide.version = 7;
    wide.add("Wide\\Two.txt", "2");
    mount("a.qxp", narrow);
    mount("b.qxp", wide);
    EXPECT_EQ(load("narrow\\one.txt"), "1");
    EXPECT_EQ(load("wide\\two.txt"), "2");
}

// The stamps of one entry in the first and second mounted archive, and whose content should load.
struct StampCase {
    uint64_t first, second;
    const char* winner;
};

class ArchiveChoice : public FileSystemTest, public testing::WithParamInterface<StampCase> {};

TEST_P(ArchiveChoice, NewestStampWinsThenTheLaterMounted) {
    mount("first.qxp", TestArchive().add("Data\\f.txt", "first", GetParam().first));
    mount("second.qxp", TestArchive().add("Data\\f.txt", "second", GetParam().second));
    EXPECT_EQ(load("Data\\f.txt"), GetParam().winner);
}

// The larger stamp wins in either mount order; equal stamps, 0 or 7, go to the later mount. 1ull
// << 32 (4294967296) against 0xFFFFFFFF (4294967295) shows stamps are compared in all 64 bits: cut
// to 32, the first would be 0 and lose.
INSTANTIATE_TEST_SUITE_P(FileSystem, ArchiveChoice,
                         testing::Values(StampCase{5, 3, "first"}, StampCase{3, 5, "second"},
                                         StampCase{0, 0, "second"}, StampCase{7, 7, "second"},
                                         StampCase{1ull << 32, 0xFFFFFFFFull, "first"},
                                         StampCase{0xFFFFFFFFull, 1ull << 32, "second"}));

// b.QXP, A.qxp and c.qxp mount as A, b, c, sorted without letter case; notes.txt is not mounted.
// The f.txt stamps are equal, so c, mounted last, answers, while only-a.txt still comes from A.
TEST_F(FileSystemTest, MultiQxpMountsEveryArchiveInNameOrderWithoutLetterCase) {
    game.write("b.QXP", TestArchive().add("f.txt", "b").bytes());
    game.write("A.qxp", TestArchive().add("f.txt", "a").add("only-a.txt", "a").bytes());
    game.write("c.qxp", TestArchive().add("f.txt", "c").bytes());
    game.write("notes.txt", "not an archive");
    mountArchives("data.qxp");
    ASSERT_EQ(mountedArchives().size(), 3u);
    EXPECT_EQ(mountedArchives()[0]->name, "A.qxp");
    EXPECT_EQ(mountedArchives()[1]->name, "b.QXP");
    EXPECT_EQ(mountedArchives()[2]->name, "c.qxp");
    EXPECT_EQ(load("f.txt"), "c");
    EXPECT_EQ(load("only-a.txt"), "a");
}

// The base archive is matched as Data.QXP despite its case, and patch.qxp is left unmounted.
TEST_F(FileSystemTest, WithoutMultiQxpOnlyTheBaseArchiveIsMounted) {
    settings.multiQxp = false;
    game.write("Data.QXP", TestArchive().add("f.txt", "data").bytes());
    game.write("patch.qxp", TestArchive().add("f.txt", "patch").bytes());
    mountArchives("data.qxp");
    ASSERT_EQ(mountedArchives().size(), 1u);
    EXPECT_EQ(load("f.txt"), "data");
}

// With multiQxp an empty folder mounts nothing and carries on; without it, the missing base
// archive is fatal.
TEST_F(FileSystemTest, NoArchivesAtAllIsNoError) {
    mountArchives("data.qxp");
    EXPECT_TRUE(mountedArchives().empty());
    settings.multiQxp = false;
    EXPECT_EQ(fatalMessageOf([] { mountArchives("data.qxp"); }), "Cannot load QXP file.");
}

// Archives come before saved, saved before data, and data is searched only with dataDirectory on.
// The built-in grid.tga is chosen over redata's GRID.TGA (its header starts 0, 0, 2: a TGA with no
// ID and no colour map, uncompressed true colour), while extra.txt, found nowhere else, comes from
// redata by its bare name.
TEST_F(FileSystemTest, LoadSearchOrder) {
    mount("data.qxp", TestArchive().add("Save_Games\\both.sav", "archive"));
    game.write("saved/Save_Games/both.sav", "saved");
    game.write("saved/Save_Games/loose.sav", "saved");
    game.write("data/Save_Games/loose.sav", "data");
    game.write("saved/newlevel.lvl", "saved new level");
    game.write("redata/GRID.TGA", "redata grid");
    game.write("redata/extra.txt", "redata");

    EXPECT_EQ(load("Save_Games\\both.sav"), "archive");
    EXPECT_EQ(load("Save_Games\\loose.sav"), "saved");
    settings.dataDirectory = true;
    EXPECT_EQ(load("Save_Games\\loose.sav"), "data");
    EXPECT_EQ(load("NEWLEVEL.LVL"), "saved new level");
    EXPECT_EQ(load("grid.tga").substr(0, 3), std::string("\0\0\2", 3));  // the built-in picture
    EXPECT_EQ(load("extra.txt"), "redata");
}

// With no file anywhere the built-in new level loads, and it must open with its format line.
TEST_F(FileSystemTest, BuiltinNewLevelLoadsWhenNothingElseHasIt) {
    std::string level = load("newlevel.lvl");
    EXPECT_EQ(level.rfind("FORMAT SCENARIO\r\n", 0), 0u);
    EXPECT_NE(level.find("GAME_SET \"Veldmark Game Set\\multi-player extensions.cpp\""), std::string::npos);
    EXPECT_NE(level.find("NEXT_UNIQUE_ID 2000"), std::string::npos);
    EXPECT_TRUE(fileExists("NetExFb.tga"));
    EXPECT_FALSE(fileExists("Interface\\newlevel.lvl"));  // only paths without a folder match
}

// Folder and file names on disk differ in case from the requested paths; the listing keeps the
// case on disk.
TEST_F(FileSystemTest, LooseFoldersAreFoundWhateverTheirLetterCase) {
    game.write("SAVED/save_games/My Level.LVL", "mine");
    game.write("Redata/Sub/Thing.txt", "thing");
    EXPECT_EQ(load("Save_Games\\my level.lvl"), "mine");
    EXPECT_EQ(load("save_games/MY LEVEL.lvl"), "mine");
    EXPECT_EQ(load("sub\\THING.TXT"), "thing");
    EXPECT_TRUE(fileExists("SAVE_GAMES\\My Level.lvl"));
    EXPECT_EQ(list("save_games"), Names({"My Level.LVL"}));
}

// The game folder is the working directory, yet secret.txt in it stays out of reach: ".." stops at
// the loose folder's top, so "..\\inside.txt" finds saved/inside.txt, and a leading slash finds
// nothing either.
TEST_F(FileSystemTest, DotDotNeverClimbsAboveALooseFolder) {
    game.write("secret.txt", "outside");
    game.write("saved/inside.txt", "inside");
    EXPECT_FALSE(fileExists("..\\secret.txt"));
    EXPECT_FALSE(fileExists("..\\..\\..\\secret.txt"));
    EXPECT_FALSE(fileExists("/secret.txt"));
    EXPECT_EQ(load("..\\inside.txt"), "inside");
    EXPECT_EQ(load("a\\..\\..\\inside.txt"), "inside");
    EXPECT_TRUE(list("..").size() == 1);
}

// fileExists answers false, not fatal, for a missing or empty name, and searches data only with
// its setting on.
TEST_F(FileSystemTest, ExistsFollowsItsOwnOrderAndNeverFails) {
    EXPECT_FALSE(fileExists("nowhere.txt"));
    EXPECT_FALSE(fileExists(""));
    game.write("data/only-in-data.txt", "d");
    EXPECT_FALSE(fileExists("only-in-data.txt"));
    settings.dataDirectory = true;
    EXPECT_TRUE(fileExists("only-in-data.txt"));
}

TEST_F(FileSystemTest, ListingPutsArchivesFirstAndDropsDuplicates) {
    mount("a.qxp", TestArchive().add("Save_Games\\z.sav", "").add("Save_Games\\B.lvl", "").add("Save_Games\\Sub\\x", ""));
    mount("b.qxp", TestArchive().add("Save_Games\\b.LVL", "").add("Save_Games\\c.sav", ""));
    game.write("saved/Save_Games/mine.sav", "");
    game.write("saved/Save_Games/Z.SAV", "");
    game.write("saved/Save_Games/Alpha.sav", "");
    game.makeFolder("saved/Save_Games/folder");
    game.write("data/Save_Games/d.lvl", "");
    EXPECT_EQ(list("Save_Games"), Names({"z.sav", "B.lvl", "c.sav", "Alpha.sav", "mine.sav"}));
    settings.dataDirectory = true;
    EXPECT_EQ(list("save_games"), Names({"z.sav", "B.lvl", "c.sav", "d.lvl", "Alpha.sav", "mine.sav"}));
    EXPECT_EQ(list("Save_Games\\Sub"), Names({"x"}));
    EXPECT_EQ(list("Missing"), Names({}));
}

// The fixed entry comes first, then the saved games from the archives and then from saved.
TEST_F(FileSystemTest, StartScreenListBeginsWithTheNewLevelEntry) {
    mount("data.qxp", TestArchive().add("Save_Games\\Demo.lvl", ""));
    game.write("saved/Save_Games/mine.sav", "");
    GrowStringList names = buildStartScreenList();
    ASSERT_EQ(names.count, 3u);
    EXPECT_STREQ(names.at(0), "<New empty level>");
    EXPECT_STREQ(names.at(1), "Demo.lvl");
    EXPECT_STREQ(names.at(2), "mine.sav");
}

// An entry of the empty method loads as zero bytes whatever it stores, and still holds a
// terminating zero.
TEST_F(FileSystemTest, EmptyEntriesLoadAsZeroBytes) {
    TestArchive archive;
    archive.files.push_back({"empty.txt", "ignored", 0, kQxpEmpty});
    mount("data.qxp", archive);
    FileData file = loadTextFile("empty.txt");
    EXPECT_EQ(file.size, 0u);
    EXPECT_EQ(file.data[0], 0);
}

TEST_F(FileSystemTest, TextFilesEndInAZeroByte) {
    game.write("saved/t.txt", "abc");
    FileData file = loadTextFile("t.txt");
    EXPECT_EQ(file.size, 3u);
    EXPECT_STREQ(file.text(), "abc");
}

// A long path and its expected short name; an empty string means no short name is made.
struct ShortNameCase {
    const char* path;
    const char* shortName;
};

class ShortNames : public testing::TestWithParam<ShortNameCase> {};

TEST_P(ShortNames, KeepThirtyOneCharacters) {
    EXPECT_EQ(shortFileName(GetParam().path), GetParam().shortName);
}

// Names longer than 31 characters keep as much of the stem as fits beside "_" and the extension:
// 32 + ".tga" keeps 26, and 36 + ".x" keeps 28. Names of 31 characters, names without a folder,
// and names without an extension get none; forward slashes turn into backslashes, and an extension
// too long to fit drops the whole stem and is cut itself.
INSTANTIATE_TEST_SUITE_P(
    FileSystem, ShortNames,
    testing::Values(
        // 36 characters ending in .tga: 26 kept, then _ and .tga.
        ShortNameCase{"Models\\abcdefghijklmnopqrstuvwxyz012345.tga", "Models\\abcdefghijklmnopqrstuvwxyz_.tga"},
        ShortNameCase{"Models\\abcdefghijklmnopqrstuvwxyz0.tga", ""},
        ShortNameCase{"abcdefghijklmnopqrstuvwxyz012345.tga", ""},
        ShortNameCase{"Models\\abcdefghijklmnopqrstuvwxyz012345678", ""},
        ShortNameCase{"A/B\\abcdefghijklmnopqrstuvwxyz0123456789.x", "A\\B\\abcdefghijklmnopqrstuvwxyz01_.x"},
        ShortNameCase{"M\\a.bcdefghijklmnopqrstuvwxyz0123456789ABCDE", "M\\_.bcdefghijklmnopqrstuvwxyz0123"}));

// The loose file carries the short name, yet the long one finds it; with macFilenameFallback off
// it is not found.
TEST_F(FileSystemTest, ShortNameFallbackFindsFilesCopiedWithCutNames) {
    game.write("saved/Models/abcdefghijklmnopqrstuvwxyz_.tga", "short");
    EXPECT_EQ(load("Models\\abcdefghijklmnopqrstuvwxyz012345.tga"), "short");
    EXPECT_TRUE(fileExists("Models\\abcdefghijklmnopqrstuvwxyz012345.tga"));
    settings.macFilenameFallback = false;
    EXPECT_FALSE(fileExists("Models\\abcdefghijklmnopqrstuvwxyz012345.tga"));
}

TEST_F(FileSystemTest, AFileFoundNowhereIsFatalWithItsPath) {
    std::string message = fatalMessageOf([&] { loadFile("Maps\\Missing.snr"); });
    EXPECT_EQ(message,
              "The file \"Maps\\Missing.snr\" could not be found in the game directories/archives (data.qxp, saved, "
              "redata, data, ...).\n\nIf it is the first time you use this program, be sure that you have configured "
              "the GAME_DIR parameter in settings.txt . See help.htm for more details.");
}

// Method 9 is not one the loader knows, so loading the entry is fatal.
TEST_F(FileSystemTest, UnknownMethodsAreFatal) {
    TestArchive archive;
    archive.files.push_back({"odd.bin", "xyz", 0, 9});
    mount("data.qxp", archive);
    EXPECT_EQ(fatalMessageOf([&] { loadFile("odd.bin"); }), "Cannot load a file with an unknown format.");
}

// Damaged archives: each case spoils a good archive and expects a fatal error naming the archive.
struct Damage {
    // Also the test's name, after the spaces are replaced.
    const char* what;
    void (*spoil)(std::string& bytes);
};

class DamagedArchive : public FileSystemTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedArchive, IsFatalNotACrash) {
    std::string bytes = TestArchive().add("Dir\\file.txt", "content").add("other.txt", "x").bytes();
    GetParam().spoil(bytes);
    game.write("bad.qxp", bytes);
    std::string message = fatalMessageOf([&] {
        // Mounting and loading share one lambda, since some damage is found when mounting and some
        // only when loading.
        mountArchive("bad.qxp");
        loadFile("Dir\\file.txt");
    });
    EXPECT_NE(message.find("\"bad.qxp\" is damaged"), std::string::npos) << message;
}

// The directory's offset sits at byte 48 of the header; the damages below count from it.
uint32_t directoryOf(const std::string& bytes) {
    return getU32(bytes, 48);
}

// Header damages cut it before byte 48 or aim the directory past the end or into the header; the
// rest change values counted from the directory: the entry count, the first entry's fields, and
// after 40 more bytes the root's file count, an entry index and a name.
INSTANTIATE_TEST_SUITE_P(
    FileSystem, DamagedArchive,
    testing::Values(
        Damage{"header cut short", [](std::string& b) { b.resize(40); }},
        Damage{"directory past the end", [](std::string& b) { putU32(b, 48, uint32_t(b.size() + 10)); }},
        Damage{"directory in the header", [](std::string& b) { putU32(b, 48, 12); }},
        Damage{"entry count too large", [](std::string& b) { putU32(b, directoryOf(b), 0x10000000); }},
        Damage{"directory cut off", [](std::string& b) { b.resize(b.size() - 3); }},
        Damage{"file count too large", [](std::string& b) { putU32(b, directoryOf(b) + 4 + 40, 0xFFFFFFFF); }},
        Damage{"entry index out of range", [](std::string& b) { putU32(b, directoryOf(b) + 4 + 40 + 4, 2); }},
        Damage{"name runs past the end",
               [](std::string& b) {
                   // Cuts the archive inside the root's listing and appends a byte of 200, so the
                   // name read there runs past the end.
                   b.resize(directoryOf(b) + 4 + 40 + 4 + 12);
                   b.push_back(char(200));
               }},
        Damage{"entry past the end of the file", [](std::string& b) { putU32(b, directoryOf(b) + 4 + 4, 999999); }},
        Damage{"entry ending before it starts", [](std::string& b) { putU32(b, directoryOf(b) + 4, 300); }}),
    [](const testing::TestParamInfo<Damage>& info) {
        // gtest names take no spaces, so they become underscores.
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

// A hand-made archive: a 56-byte header pointing at its directory, no entries, and a root folder
// with no files.
TEST_F(FileSystemTest, AbsurdlyDeepFolderTreesAreRefused) {
    std::string bytes(56, ' ');
    bytes[9] = '0';
    putU32(bytes, 48, 56);
    std::string directory(4, '\0');   // no entries
    directory += std::string(4, '\0');  // root: no files
    // 100000 levels, each a folder holding one subfolder "d" and no files; the final zero count
    // gives the deepest folder no subfolders, and mounting must refuse the tree.
    for (int i = 0; i < 100000; ++i) {
        directory += std::string("\x01\x00\x00\x00", 4);  // one subfolder
        directory += "\x01" "d";                          // its name
        directory += std::string(4, '\0');                // no files
    }
    directory += std::string(4, '\0');
    bytes += directory;
    game.write("deep.qxp", bytes);
    std::string message = fatalMessageOf([] { mountArchive("deep.qxp"); });
    EXPECT_NE(message.find("nested too deeply"), std::string::npos) << message;
}

}  // namespace
