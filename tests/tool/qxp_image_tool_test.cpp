// orvale-tool's archive and picture commands, run as a process on a generated game folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "images/bitmap.h"
#include "tests/support/process.h"
#include "tests/support/qxp_builder.h"
#include "tests/support/temp_dir.h"

namespace {

std::string asString(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Every file below a folder as "relative/path=content", sorted.
std::vector<std::string> tree(const std::string& root) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), root).string() + "=" +
                            readHostFile(entry.path().string()));
    std::sort(files.begin(), files.end());
    return files;
}

class ArchiveTool : public testing::Test {
  protected:
    TempDir game;
    ProcessResult tool(std::vector<std::string> args) {
        args.insert(args.begin(), {"--game-dir", game.path()});
        // Runs inside the game folder, so relative outputs land there.
        return runTool(args, game.path());
    }
};

TEST_F(ArchiveTool, PackedFilesExtractByteForByte) {
    // The length is given because the literal holds a NUL byte. The bytes \r\n must also survive
    // unchanged.
    std::string binary("\0\x01\xff\r\n binary", 12);
    game.write("data.qxp", TestArchive().add("Maps\\M\\M.snr", binary).bytes());
    game.write("saved/Save_Games/a.sav", std::string(5000, 's'));
    ProcessResult packed =
        tool({"qxp", "pack", game / "out.qxp", "Save_Games\\a.sav", "maps/m/M.SNR", "newlevel.lvl"});
    EXPECT_EQ(packed.exitCode, 0) << packed.err;
    EXPECT_EQ(packed.out, "");

    ProcessResult listed = tool({"qxp", "list", game / "out.qxp"});
    // rfind(x, 0) == 0 tests that the output starts with x: newlevel.lvl is listed first.
    EXPECT_EQ(listed.out.rfind("newlevel.lvl\t", 0), 0u) << listed.out;
    EXPECT_NE(listed.out.find("Save_Games\\a.sav\t5000\t4\n"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("maps\\m\\M.SNR\t12\t1\n"), std::string::npos) << listed.out;

    ProcessResult extracted = tool({"qxp", "extract", game / "out.qxp", game / "unpacked"});
    EXPECT_EQ(extracted.exitCode, 0) << extracted.err;
    std::vector<std::string> files = tree(game / "unpacked");
    // The name in the archive becomes nested folders on extraction.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0], "Save_Games/a.sav=" + std::string(5000, 's'));
    EXPECT_EQ(files[1], "maps/m/M.SNR=" + binary);
    EXPECT_EQ(files[2].rfind("newlevel.lvl=", 0), 0u);
}

TEST_F(ArchiveTool, ExtractNeverWritesOutsideItsFolder) {
    TestArchive hostile;
    // Of the seven entries, only Maps\kept.txt is a name that stays inside the folder.
    hostile.add("..\\escaped.txt", "up")
        .add("Maps\\..", "dots")
        .add("Maps\\.", "dot")
        .add("a/../../escaped2.txt", "slash")
        .add("/etc/absolute.txt", "absolute")
        .add("Empty\\", "empty")
        .add("Maps\\kept.txt", "kept");
    game.write("hostile.qxp", hostile.bytes());
    ProcessResult result = tool({"qxp", "extract", game / "hostile.qxp", game / "inside/out"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    // One error line for each of the six skipped entries, and exit code 1.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 6) << result.err;
    EXPECT_NE(result.err.find("skipped \"..\\escaped.txt\""), std::string::npos) << result.err;
    // Only the kept file was written, under inside/out.
    EXPECT_EQ(tree(game / "inside"), std::vector<std::string>{"out/Maps/kept.txt=kept"});
    EXPECT_FALSE(std::filesystem::exists(game / "escaped.txt"));
    EXPECT_FALSE(std::filesystem::exists(game / "inside/escaped2.txt"));
}

TEST_F(ArchiveTool, AFailedPackLeavesTheOldArchiveAndNoTemporaryFile) {
    std::string old = TestArchive().add("x.txt", "old").bytes();
    game.write("out/new.qxp", old);
    game.write("saved/x.txt", "new");
    // missing.txt is in neither saved/ nor data.qxp, so packing stops after x.txt was read.
    ProcessResult result = tool({"qxp", "pack", game / "out/new.qxp", "x.txt", "missing.txt"});
    EXPECT_EQ(result.exitCode, 254);
    EXPECT_EQ(result.err.rfind("Fatal Error: The file \"missing.txt\" could not be found", 0), 0u)
        << result.err;
    // The old archive is unchanged, and no other file is left in out/.
    EXPECT_EQ(tree(game / "out"), std::vector<std::string>{"new.qxp=" + old});

    // A 256-character name is over the 255-character limit.
    ProcessResult tooLong = tool({"qxp", "pack", game / "out/new.qxp", std::string(256, 'n')});
    EXPECT_EQ(tooLong.exitCode, 254);
    EXPECT_NE(tooLong.err.find("longer than 255 characters"), std::string::npos) << tooLong.err;
    EXPECT_EQ(tree(game / "out"), std::vector<std::string>{"new.qxp=" + old});
}

TEST_F(ArchiveTool, WrongArgumentsAreUsageErrors) {
    for (std::vector<std::string> args : {std::vector<std::string>{"qxp", "pack", "out.qxp"},
                                          {"qxp", "extract", "a.qxp"},
                                          {"qxp", "unpack"},
                                          {"image", "info"},
                                          {"image", "topcx", "a.tga"},
                                          {"image", "resize", "a.tga"}}) {
        ProcessResult result = tool(args);
        EXPECT_EQ(result.exitCode, 2) << args[1];
        // The usage line names the first command word and is the only line written.
        EXPECT_EQ(result.err.rfind("usage: orvale-tool " + args[0], 0), 0u) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
    }
}

class ImageTool : public ArchiveTool {
  protected:
    void SetUp() override {
        // Pictures written by topcx go in saved/, where `image info` finds them by name alone.
        game.makeFolder("saved");
        BitmapPtr p8(CreateBitmap(5, 3, kBitmapP8));
        p8->pixels[0] = 1;
        p8->palette[3] = 0xEE;
        BitmapPtr bgr(CreateBitmap(4, 2, kBitmapB8G8R8));
        // 4 × 2 pixels of 3 bytes hold bytes 0 to 23.
        for (int i = 0; i < 24; ++i) bgr->pixels[i] = uint8_t(i);
        BitmapPtr bgra(CreateBitmap(2, 2, kBitmapB8G8R8A8));
        game.write("data.qxp", TestArchive()
                                   .add("Art\\Palette.tga", asString(encodeTGA(p8.get(), {true, false})))
                                   .add("Art\\Colour.tga", asString(encodeTGA(bgr.get())))
                                   .add("Art\\Alpha.tga", asString(encodeTGA(bgra.get())))
                                   .bytes());
    }
};

TEST_F(ImageTool, InfoPrintsSizeAndFormat) {
    // The archive lookup ignores case.
    ProcessResult result = tool({"image", "info", "art\\palette.TGA"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "5 3 P8\n");
    EXPECT_EQ(tool({"image", "info", "Art\\Colour.tga"}).out, "4 2 B8G8R8\n");
    EXPECT_EQ(tool({"image", "info", "Art\\Alpha.tga"}).out, "2 2 B8G8R8A8\n");
}

TEST_F(ImageTool, TopcxWritesPaletteAndColourPicturesAsPcx) {
    ASSERT_EQ(tool({"image", "topcx", "Art\\Palette.tga", game / "saved/p.pcx"}).exitCode, 0);
    ProcessResult colour = tool({"image", "topcx", "Art\\Colour.tga", game / "saved/c.pcx"});
    ASSERT_EQ(colour.exitCode, 0) << colour.err;
    EXPECT_EQ(tool({"image", "info", "p.pcx"}).out, "5 3 P8\n");
    EXPECT_EQ(tool({"image", "info", "c.pcx"}).out, "4 2 R8G8B8\n");

    std::string pcx = readHostFile(game / "saved/c.pcx");
    BitmapPtr read(decodePCX(reinterpret_cast<const uint8_t*>(pcx.data()), pcx.size(), "c.pcx"));
    // The first BGR pixel, stored 0, 1, 2, reads back as 2, 1, 0 in R8G8B8.
    EXPECT_EQ(std::vector<uint8_t>(read->pixels, read->pixels + 3), (std::vector<uint8_t>{2, 1, 0}));
    std::string palette = readHostFile(game / "saved/p.pcx");
    // A 256-colour PCX ends with its 768-byte palette. 765 bytes from the end is byte 3 of that
    // palette.
    EXPECT_EQ(uint8_t(palette[palette.size() - 765]), 0xEE);

    ProcessResult alpha = tool({"image", "topcx", "Art\\Alpha.tga", game / "saved/a.pcx"});
    EXPECT_EQ(alpha.exitCode, 254);
    EXPECT_EQ(alpha.err, "Fatal Error: SaveBitmapPCX doesn't support format 5.\n");
    std::vector<std::string> saved = tree(game / "saved");
    // The failed conversion left only the two earlier pictures, with no temporary file.
    ASSERT_EQ(saved.size(), 2u) << "a temporary file stayed behind";
    EXPECT_EQ(saved[0].rfind("c.pcx=", 0), 0u);
    EXPECT_EQ(saved[1].rfind("p.pcx=", 0), 0u);
}

}  // namespace
