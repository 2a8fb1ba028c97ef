// Writes the fuzzers' seed corpora: small valid inputs made by our own builders and writers, one
// folder per fuzz target below the folder given on the command line.

#include <bzlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/compression.h"
#include "images/bitmap.h"
#include "tests/support/qxp_builder.h"

namespace {

std::filesystem::path corpusRoot;

void seed(const std::string& target, const std::string& name, const std::string& bytes) {
    std::filesystem::path folder = corpusRoot / target;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

void seed(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
    seed(target, name, std::string(bytes.begin(), bytes.end()));
}

std::string lzrw3(const std::string& content) {
    std::vector<uint8_t> block = compressLzrw3(content.data(), uint32_t(content.size()));
    return std::string(block.begin(), block.end());
}

std::string levelText() {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "OBJECT \"Unit " + std::to_string(i % 7) + "\" 10 20 30\r\n";
    return text;
}

void qxpSeeds() {
    seed("qxp_mount_fuzz", "empty", TestArchive().bytes());
    seed("qxp_mount_fuzz", "flat", TestArchive().add("a", "alpha").add("b", "").bytes());
    TestArchive narrow;
    narrow.version = 0;
    narrow.add("A\\b", "one").add("A\\c\\d", "two").add("Save_Games\\a.sav", "three");
    seed("qxp_mount_fuzz", "narrow", narrow.bytes());
    TestArchive mixed;
    mixed.add("x\\y\\z", "deep", 5).add("x\\w", "w", 1ull << 40);
    mixed.files.push_back({"empty", "", 0, 2});
    seed("qxp_mount_fuzz", "mixed", mixed.bytes());
    TestArchive compressed;
    std::string text = levelText();
    compressed.files.push_back({"a", lzrw3(text), 0, 4, int64_t(text.size())});
    std::vector<char> stream(text.size() + 1000);
    unsigned streamLength = unsigned(stream.size());
    BZ2_bzBuffToBuffCompress(stream.data(), &streamLength, text.data(), unsigned(text.size()), 9, 0, 0);
    compressed.files.push_back(
        {"A\\b", std::string(stream.data(), streamLength), 0, 3, int64_t(text.size())});
    seed("qxp_mount_fuzz", "compressed", compressed.bytes());
}

void lzrw3Seeds() {
    seed("lzrw3_fuzz", "empty", lzrw3(""));
    seed("lzrw3_fuzz", "equal", lzrw3(std::string(100, 'a')));
    seed("lzrw3_fuzz", "text", lzrw3(levelText()));
    std::string mixed;
    for (int i = 0; i < 700; ++i) mixed.push_back(char(i % 13 < 4 ? 'x' : i * 31 % 251));
    seed("lzrw3_fuzz", "mixed", lzrw3(mixed));
}

// A small picture with runs and noise, so run-length files hold both kinds of packet.
BitmapPtr samplePicture(int w, int h, int32_t format) {
    BitmapPtr bitmap(CreateBitmap(w, h, format));
    size_t bytes = size_t(w) * size_t(h) * size_t(bytesPerPixel(format));
    for (size_t i = 0; i < bytes; ++i) bitmap->pixels[i] = uint8_t(i % 11 < 6 ? 200 : i * 37);
    if (bitmap->palette)
        for (int i = 0; i < 768; ++i) bitmap->palette[i] = uint8_t(i);
    return bitmap;
}

void imageSeeds() {
    for (int32_t format : {kBitmapP8, kBitmapB8G8R8, kBitmapB8G8R8A8}) {
        BitmapPtr picture = samplePicture(7, 5, format);
        std::string name = bitmapFormatName(format);
        seed("tga_fuzz", name + "_top", encodeTGA(picture.get()));
        seed("tga_fuzz", name + "_bottom_rle", encodeTGA(picture.get(), {true, false}));
    }
    for (int32_t format : {kBitmapP8, kBitmapR8G8B8}) {
        std::string name = bitmapFormatName(format);
        seed("pcx_fuzz", name + "_odd", encodePCX(samplePicture(5, 3, format).get()));
        seed("pcx_fuzz", name + "_even", encodePCX(samplePicture(8, 2, format).get()));
    }
}

void gameSetSeeds() {
    seed("gameset_fuzz", "declarations",
         "DECLARE_ITEM \"Ale\"\nDEFINE_VALUE \"Tax\" 0.5\nANIMATION_TAG \"Walk\"\nAPPEARANCE_TAG \"Winter\"\n"
         "TYPE_TAG \"Up\"\nVALUE_TAG \"Worth\"\nFOOTPRINT \"Small\"\n ORIGIN 1 2\nEND_FOOTPRINT\n"
         "DIPLOMATIC_LADDER\n STATUS \"War\"\n STATUS \"Peace\"\nEND_DIPLOMATIC_LADDER\n"
         "DEFAULT_DIPLOMATIC_STATUS \"Peace\"\nDEFAULT_VALUE_TAG_INTERPRETATION \"Worth\" CONSTANT 1\n"
         "COMMAND \"Spawn Hero\"\n START_SEQUENCE\n  ACTION DO_NOTHING\n END_START_SEQUENCE\nEND_COMMAND\n"
         "EQUATION \"E\"\n ENODE CONSTANT 1\nEND_EQUATION\nREACTION \"R\"\nEND_REACTION\n"
         "GAME_TEXT_WINDOW \"W\"\nGAME_TEXT_WINDOW_END\n");
    seed(
        "gameset_fuzz", "definitions",
        "ANIMATION_TAG \"Walk\"\nAPPEARANCE_TAG \"Winter\"\nTYPE_TAG \"Up\"\nVALUE_TAG \"Worth\"\n"
        "COMMAND \"Spawn Hero\"\nEND_COMMAND\nREACTION \"R\"\nEND_REACTION\n"
        "CHARACTER \"Hero\" \"Models\\\"\n ITEM \"Food\" 3\n BLUEPRINT_TOOLTIP \"Tip\"\n HAS_DYNAMIC_SHADOW\n"
        " OFFERS_COMMAND \"Spawn Hero\"\n CAN_SPAWN \"Hero\"\n INTRINSIC_REACTION \"R\"\n SCALE_APPEARANCE 1 "
        "2 3\n"
        " MAP_TYPE_TAG \"Up\" CHARACTER \"Hero\"\n INTERPRET_VALUE_TAG_AS \"Worth\" CONSTANT 2\n"
        " REPRESENT_AS \"Models\\Idle.ANIM3\"\n BUILDING_TYPE WALL\n MISSILE_SPEED CONSTANT 3\n"
        " MOVEMENT_BAND\n  NATURAL_MOVEMENT_SPEED 2\n  PLAY_ANIMATION\n   DEFAULT_ANIMATION \"Walk\"\n"
        "  END_PLAY_ANIMATION\n END_MOVEMENT_BAND\n PHYSICAL_SUBTYPE \"Red\" \"Sub\\\"\n  APPEARANCE "
        "\"Winter\"\n"
        "   LOAD_ANIMATIONS_FROM \"..\\\"\n  END_APPEARANCE\n END_PHYSICAL_SUBTYPE\nEND_CHARACTER\n"
        "CHARACTER_EXTENSION \"Hero\"\n INHERITS_FROM \"Hero\"\nEND_CHARACTER_EXTENSION\n");
    seed(
        "gameset_fuzz", "links",
        "LINK_GAME_SET \"Sub1.gs\"\nLINK_GAME_SET \"*.gs\"\nLINK_GAME_SET \"Missing.gs\"\nPROP "
        "\"Crate\"\nEND_PROP\n"
        "\n#FILE\nLINK_GAME_SET \"Main.gs\"\nPROP_EXTENSION \"Crate\"\n ITEM \"Wood\" 1\nEND_PROP_EXTENSION\n"
        "\n#FILE\nTip \"A\\nB\"\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds CORPUS_FOLDER\n");
        return 2;
    }
    corpusRoot = argv[1];
    qxpSeeds();
    lzrw3Seeds();
    imageSeeds();
    gameSetSeeds();
    return 0;
}
