// Writes the fuzzers' seed corpora: small valid inputs made by our own builders and writers, one
// folder per fuzz target below the folder given on the command line.

#include <bzlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/compression.h"
#include "files/filesystem.h"
#include "fuzz/map_fuzz_data.h"
#include "fuzz/model_fuzz_data.h"
#include "images/bitmap.h"
#include "terrain/terrain.h"
#include "tests/support/qxp_builder.h"

namespace {

// Set by main from the one command-line argument before any seeds are written; every seed file
// lands in a folder below it named after its fuzz target.
std::filesystem::path corpusRoot;

// Creates the target's folder as needed and writes the bytes in binary mode, so '\0' separators
// and image bytes reach the file unchanged. A file of the same name is overwritten, so running
// again replaces these seeds but leaves other files in the corpus alone. The seed's name is used
// as the file name as it stands, spaces included.
void seed(const std::string& target, const std::string& name, const std::string& bytes) {
    std::filesystem::path folder = corpusRoot / target;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Byte vectors from the encoders go through the string overload byte for byte.
void seed(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
    seed(target, name, std::string(bytes.begin(), bytes.end()));
}

// Uses the compressor overload that returns its block as a vector; the length is cut to 32 bits.
std::string lzrw3(const std::string& content) {
    std::vector<uint8_t> block = compressLzrw3(content.data(), uint32_t(content.size()));
    return std::string(block.begin(), block.end());
}

// Forty CRLF lines that cycle through only seven names ("Unit 0" to "Unit 6"), so the text repeats
// often and gives the compressors long matches to find.
std::string levelText() {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "OBJECT \"Unit " + std::to_string(i % 7) + "\" 10 20 30\r\n";
    return text;
}

// Archive seeds for qxp_mount_fuzz: an empty archive, a flat one with an empty file, a version 0
// archive with nested and Save_Games paths, mixed entries, and entries holding compressed content.
void qxpSeeds() {
    seed("qxp_mount_fuzz", "empty", TestArchive().bytes());
    seed("qxp_mount_fuzz", "flat", TestArchive().add("a", "alpha").add("b", "").bytes());
    TestArchive narrow;
    narrow.version = 0;
    narrow.add("A\\b", "one").add("A\\c\\d", "two").add("Save_Games\\a.sav", "three");
    seed("qxp_mount_fuzz", "narrow", narrow.bytes());
    TestArchive mixed;
    // One entry gets a value above 32 bits (1 << 40), so 64-bit fields carry more than their low
    // half.
    mixed.add("x\\y\\z", "deep", 5).add("x\\w", "w", 1ull << 40);
    mixed.files.push_back({"empty", "", 0, 2});
    seed("qxp_mount_fuzz", "mixed", mixed.bytes());
    TestArchive compressed;
    std::string text = levelText();
    // The same level text stored twice, once as an LZRW3 block and once as a bzip2 stream. Each
    // entry ends with the text's uncompressed length.
    compressed.files.push_back({"a", lzrw3(text), 0, 4, int64_t(text.size())});
    // The 1000 spare bytes leave room for a stream larger than its input. The call replaces
    // streamLength with the stream's real size, which the next entry uses. The arguments ask for
    // the largest block size (9), no verbose output and the default work factor (0).
    std::vector<char> stream(text.size() + 1000);
    unsigned streamLength = unsigned(stream.size());
    BZ2_bzBuffToBuffCompress(stream.data(), &streamLength, text.data(), unsigned(text.size()), 9, 0, 0);
    compressed.files.push_back(
        {"A\\b", std::string(stream.data(), streamLength), 0, 3, int64_t(text.size())});
    seed("qxp_mount_fuzz", "compressed", compressed.bytes());
}

// Compressed blocks for lzrw3_fuzz: empty input, one long run of equal bytes, repetitive text, and
// a mix of runs and noise.
void lzrw3Seeds() {
    seed("lzrw3_fuzz", "empty", lzrw3(""));
    seed("lzrw3_fuzz", "equal", lzrw3(std::string(100, 'a')));
    seed("lzrw3_fuzz", "text", lzrw3(levelText()));
    std::string mixed;
    // Four of every 13 bytes are 'x'; the others are i * 31 mod 251, for example i = 4 gives 124.
    // Short runs therefore break up noise that rarely matches.
    for (int i = 0; i < 700; ++i) mixed.push_back(char(i % 13 < 4 ? 'x' : i * 31 % 251));
    seed("lzrw3_fuzz", "mixed", lzrw3(mixed));
}

// A small picture with runs and noise, so run-length files hold both kinds of packet.
BitmapPtr samplePicture(int w, int h, int32_t format) {
    BitmapPtr bitmap(CreateBitmap(w, h, format));
    size_t bytes = size_t(w) * size_t(h) * size_t(bytesPerPixel(format));
    // Six of every eleven bytes are 200 and the rest are i * 37 cut to a byte, for example i = 6
    // gives 222.
    for (size_t i = 0; i < bytes; ++i) bitmap->pixels[i] = uint8_t(i % 11 < 6 ? 200 : i * 37);
    // Only palette formats get one. Its 768 entries (256 colours of three bytes) are filled with a
    // ramp 0, 1, 2 and so on, wrapping at 256.
    if (bitmap->palette)
        for (int i = 0; i < 768; ++i) bitmap->palette[i] = uint8_t(i);
    return bitmap;
}

// Each format is written twice: with the default options, and with options {true, false} under a
// name ending "_bottom_rle".
void imageSeeds() {
    for (int32_t format : {kBitmapP8, kBitmapB8G8R8, kBitmapB8G8R8A8}) {
        BitmapPtr picture = samplePicture(7, 5, format);
        std::string name = bitmapFormatName(format);
        seed("tga_fuzz", name + "_top", encodeTGA(picture.get()));
        seed("tga_fuzz", name + "_bottom_rle", encodeTGA(picture.get(), {true, false}));
    }
    for (int32_t format : {kBitmapP8, kBitmapR8G8B8}) {
        std::string name = bitmapFormatName(format);
        // Widths 5 and 8 give the PCX encoder an odd and an even line width.
        seed("pcx_fuzz", name + "_odd", encodePCX(samplePicture(5, 3, format).get()));
        seed("pcx_fuzz", name + "_even", encodePCX(samplePicture(8, 2, format).get()));
    }
}

// Game set texts for gameset_fuzz. The names they use match what that target's model folder and
// splitting provide, and the same text is also read there as a language file.
void gameSetSeeds() {
    seed("gameset_fuzz", "declarations",
         "DECLARE_ITEM \"Ale\"\nDEFINE_VALUE \"Tax\" 0.5\nANIMATION_TAG \"Walk\"\nAPPEARANCE_TAG \"Winter\"\n"
         "TYPE_TAG \"Up\"\nVALUE_TAG \"Worth\"\nFOOTPRINT \"Small\"\n ORIGIN 1 2\nEND_FOOTPRINT\n"
         "DIPLOMATIC_LADDER\n STATUS \"War\"\n STATUS \"Peace\"\nEND_DIPLOMATIC_LADDER\n"
         "DEFAULT_DIPLOMATIC_STATUS \"Peace\"\nDEFAULT_VALUE_TAG_INTERPRETATION \"Worth\" CONSTANT 1\n"
         "COMMAND \"Spawn Hero\"\n START_SEQUENCE\n  ACTION DO_NOTHING\n END_START_SEQUENCE\nEND_COMMAND\n"
         "EQUATION \"E\"\n ENODE CONSTANT 1\nEND_EQUATION\nREACTION \"R\"\nEND_REACTION\n"
         "GAME_TEXT_WINDOW \"W\"\nGAME_TEXT_WINDOW_END\n");
    seed("gameset_fuzz", "presentation",
         "GAME_EVENT \"Done\"\nCAMERA_PATH \"Fly\"\n START_AT_CURRENT_CAMERA_POSITION\n LOOP_CAMERA_PATH\n"
         " INTERPOLATE_TO ABSOLUTE_POSITION 1 2 3 0 1 CONSTANT 2\n INTERPOLATE_TO CENTRE_OF_MAP CONSTANT 3\n"
         " POST_PLAY_SEQUENCE\n  ACTION SEND_EVENT \"Done\" FINDER_SELF\n END_SEQUENCE\nEND_CAMERA_PATH\n"
         "3D_CLIP \"Intro\"\n POST_CLIP_SEQUENCE\n  ACTION PLAY_CAMERA_PATH \"Fly\" FINDER_SELF\n END_SEQUENCE\n"
         "END_3D_CLIP\nGAME_TEXT_WINDOW \"W\"\n BOTTOMLEFT_X 1.5\n PIXEL_WIDTH 300\n FORCE_READ_ALL_PAGES 1\n"
         " PUT_AT_BOTTOM_OF_SCREEN\n PAGE\n  TEXT_BODY \"Hello\"\n PAGE_END\n BUTTON\n  PIXEL_HEIGHT 20\n"
         "  BUTTON_TEXT \"Next\"\n  ON_CLICK_WINDOW_ACTION MOVE_NEXT_PAGE\n  ON_CLICK_SEQUENCE\n"
         "   ACTION DISPLAY_GAME_TEXT_WINDOW \"W\" FINDER_SELF\n  END_SEQUENCE\n BUTTON_END\n"
         "GAME_TEXT_WINDOW_END\nFOOTPRINT \"F\"\n ORIGIN 2 3\nEND_FOOTPRINT\n");
    // "Models\\" and "Sub\\" are folder prefixes, and "Models\\Idle.ANIM3" names one of the
    // placeholder models gameset_fuzz writes into its game set's Models folder.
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
    // The "\n#FILE\n" lines split this input into Main.gs, Sub1.gs and Sub2.gs. The links include
    // a wildcard, a missing file and a link from Sub1.gs back to Main.gs, so the loader meets a
    // cycle.
    seed(
        "gameset_fuzz", "links",
        "LINK_GAME_SET \"Sub1.gs\"\nLINK_GAME_SET \"*.gs\"\nLINK_GAME_SET \"Missing.gs\"\nPROP "
        "\"Crate\"\nEND_PROP\n"
        "\n#FILE\nLINK_GAME_SET \"Main.gs\"\nPROP_EXTENSION \"Crate\"\n ITEM \"Wood\" 1\nEND_PROP_EXTENSION\n"
        "\n#FILE\nTip \"A\\nB\"\n");
    seed("gameset_fuzz", "scripts",
         "DECLARE_ITEM \"Ale\"\nDECLARE_ALIAS \"Crew\"\nORDER_CATEGORY \"Work\"\nTASK_CATEGORY \"Dig\"\n"
         "ANIMATION_TAG \"Walk\"\nDECLARE_ATTACHMENT_POINT_TYPE \"Hand\"\nCHARACTER \"Hero\"\nEND_CHARACTER\n"
         "EQUATION \"E\"\n ENODE IF_THEN_ELSE\n ENODE ITEM_VALUE \"Ale\" FINDER_SELF\n ENODE CONSTANT 1\n"
         " ENODE EQUATION_RESULT \"Later\" FINDER_ALIAS \"Crew\"\nEND_EQUATION\n"
         "INDEV_EQUATION \"Later\"\n ENODE FRONT_BACK_LEFT_RIGHT FINDER_SELF FINDER_LEVEL\n ENODE CONSTANT 1\n"
         " ENODE CONSTANT 2\n ENODE CONSTANT 3\nEND_EQUATION\n"
         "OBJECT_FINDER_DEFINITION \"F\"\n FINDER_UNION 2\n  FINDER_FILTER \"E\"\n   FINDER_ALIAS \"Crew\"\n"
         "  FINDER_GRADE_SELECT BY_HIGHEST \"E\" CONSTANT 1\n   FINDER_SUBORDINATES OF_CLASS CHARACTER\n"
         "    FINDER_LEVEL\nEND_OBJECT_FINDER_DEFINITION\n"
         "ACTION_SEQUENCE \"S\"\n ACTION UPON_CONDITION EQUATION_RESULT \"E\" FINDER_SELF\n  ACTION TRACE a\n ELSE\n"
         "  ACTION SWITCH_HIGHEST\n   CASE CONSTANT 1\n   END_CASE\n  END_SWITCH\n END_CONDITION\nEND_ACTION_SEQUENCE\n"
         "ORDER \"Spawn Hero\"\n CLASS_TYPE SPAWN\n IN_ORDER_CATEGORY \"Work\"\n USE_TASK \"T\"\n FLAG CYCLE_ORDER\n"
         " START_SEQUENCE\n  ACTION EXECUTE_SEQUENCE \"S\" FINDER_SELF\n END_START_SEQUENCE\nEND_ORDER\n"
         "TASK \"T\"\n IN_TASK_CATEGORY \"Dig\"\n TASK_TARGET FINDER_RESULTS \"F\"\n PROXIMITY_REQUIREMENT CONSTANT 2\n"
         " TRIGGER ATTACHMENT_POINT \"Hand\"\n  ACTION TRACE b\n END_TRIGGER\n PLAY_ANIMATION\n"
         "  ON_EQUATION_SUCCESS \"E\" \"Walk\"\n END_PLAY_ANIMATION\nEND_TASK\n"
         "ORDER_ASSIGNMENT \"A\"\n ORDER_TO_ASSIGN \"Spawn Hero\"\n ORDER_ASSIGNMENT_MODE DO_FIRST\n"
         " ORDER_TARGET FINDER_SELF\nEND_ORDER_ASSIGNMENT\n");
    seed("gameset_fuzz", "commands",
         "ORDER \"Go\"\n USE_TASK \"T\"\nEND_ORDER\nTASK \"T\"\n CLASS_TYPE MOVE\nEND_TASK\n"
         "EQUATION \"E\"\n ENODE CONSTANT 1\nEND_EQUATION\n"
         "CONDITION \"C\"\n TEST OBJECT_CLASS BUILDING FINDER_TARGET\n hint \"Tip\" CONSTANT 2 ITEM_VALUE \"Food\" "
         "FINDER_SELF\nEND_CONDITION\n"
         "COMMAND \"Walk\"\n BUTTON_ENABLED \"Walk.tga\"\n BUTTON_DEPRESSED \"Down.tga\"\n BUTTON_HIGHLIGHTED "
         "\"Lit.tga\"\n CURSOR \"Cursor.tga\"\n CURSOR_CONDITION \"E\"\n CURSOR_AVAILABLE \"C\" \"No.tga\"\n"
         " ICON_CONDITION \"E\"\n USE_ORDER \"Go\"\n START_SEQUENCE\n  ACTION TRACE a\n END_START_SEQUENCE\n"
         "END_COMMAND\nCHARACTER \"Hero\"\n OFFERS_COMMAND \"Walk\"\nEND_CHARACTER\n");
}

// makeFuzzMap replaces the current map and encodeQxm encodes whatever map is current, so each
// shape must be encoded straight after it is made. The shapes run from 1x1 with no edge or lakes
// up to 16x9 with an edge of 2 and 63 lakes.
void qxmSeeds() {
    struct Shape {
        uint32_t width, height, edge;
        int lakes;
    };
    for (Shape shape : {Shape{1, 1, 0, 0}, Shape{3, 2, 0, 1}, Shape{7, 5, 1, 3}, Shape{16, 9, 2, 63}}) {
        makeFuzzMap(shape.width, shape.height, shape.edge, shape.lakes);
        seed("qxm_fuzz", std::to_string(shape.width) + "x" + std::to_string(shape.height), encodeQxm());
    }
}

// One tab-separated tile line with fixed flips. For example trnLine(1, 1, "Sand dunes", 1, 2)
// gives "X\t1\tZ\t1\tGROUP\t\"Sand dunes\"\tID\t1\tROTATION\t2\tXFLIP\t1\tZFLIP\t0\n".
std::string trnLine(int x, int z, const char* group, int id, int rotation) {
    return "X\t" + std::to_string(x) + "\tZ\t" + std::to_string(z) + "\tGROUP\t\"" + group + "\"\tID\t" +
           std::to_string(id) + "\tROTATION\t" + std::to_string(rotation) + "\tXFLIP\t1\tZFLIP\t0\n";
}

// Heightmaps as the terrain editor puts them on the clipboard: 8-bit grey, and a 24-bit copy.
void dibSeeds() {
    // Fills the height values with i * 17 cut to a byte, so neighbouring values differ and the
    // grey seed has no flat runs.
    allocateMap(4, 2);
    for (size_t i = 0; i < terrain.heightValues.size(); ++i) setHeightValue(i, uint8_t(i * 17));
    std::vector<uint8_t> grey = encodeHeightmapDib();
    seed("dib_fuzz", "grey8", grey);
    // The 24-bit seed reuses the grey seed's 40-byte header, which starts at offset 0 as dib_fuzz
    // expects when it reads the width at bytes 4 to 7. In the standard 40-byte bitmap info header,
    // byte 14 is the bit count and bytes 32 and 33 are the low half of the colour count. Clearing
    // them leaves no palette in front of the pixels.
    std::vector<uint8_t> rgb(grey.begin(), grey.begin() + 40);
    rgb[14] = 24;
    rgb[32] = rgb[33] = 0;
    // Three rows of five pixels of three channels each are 15 bytes per row; the extra zero pads
    // each row to 16, a multiple of four. For example row 1, pixel 2, channel 0 is 40 + 6 + 0 =
    // 46.
    for (uint32_t k = 0; k < 3; ++k) {
        for (uint32_t m = 0; m < 5; ++m)
            for (int channel = 0; channel < 3; ++channel) rgb.push_back(uint8_t(k * 40 + m * 3 + channel));
        rgb.insert(rgb.end(), 1, 0);
    }
    seed("dib_fuzz", "rgb24", rgb);
    // Resets the terrain and height grid this function filled, so no map is left behind for the
    // seeds that follow.
    terrain = Terrain{};
    terrainHeightGrid = {};
}

// Each scenario seed is the .snr text, a '\0', the .trn tile text and a '\0', with the "heightmap"
// seed adding PCX bytes after that.
void scenarioSeeds() {
    const std::string snr =
        "SCENARIO_VERSION 4.00\n"
        "SCENARIO_DIMENSIONS 3 2\n"
        "SCENARIO_EDGE_WIDTH 1\n"
        "SCENARIO_HEIGHT_SCALE_FACTOR 0.500000\n"
        "SCENARIO_SUN_COLOUR 255 128 0\n"
        "SCENARIO_SUN_VECTOR 1.000000 -1.000000 0.500000\n"
        "SCENARIO_FOG_COLOUR 10 20 30\n"
        "SCENARIO_SKY_TEXTURES_DIRECTORY \"Maps\\Sky Textures\\Night\\\"\n"
        "SCENARIO_LAKE 7.500000 20.000000 2.500000 0.0000\n";
    std::string trn;
    const char* groups[] = {"Grass", "Rock", "Sand dunes"};
    const int ids[] = {2, 7, 1};
    // Six tile lines, one per tile of the 3 by 2 scenario. Group, id and rotation follow (x + z):
    // for example x = 2, z = 1 gives "Grass", id 2 and rotation 3.
    for (int z = 1; z <= 2; ++z)
        for (int x = 1; x <= 3; ++x) trn += trnLine(x, z, groups[(x + z) % 3], ids[(x + z) % 3], x + z);
    // The 4 by 3 heightmap has one more point than the scenario's 3 by 2 dimensions each way. Its
    // values run from 0 to 220 in steps of 20.
    BitmapPtr heightmap(CreateBitmap(4, 3, kBitmapP8));
    for (int i = 0; i < 12; ++i) heightmap->pixels[i] = uint8_t(i * 20);
    std::vector<uint8_t> pcx = encodePCX(heightmap.get());
    seed("scenario_fuzz", "flat", snr + '\0' + trn + '\0');
    seed("scenario_fuzz", "heightmap", snr + '\0' + trn + '\0' + std::string(pcx.begin(), pcx.end()));
    // Keeps only the first tile line, newline included, and adds a line "X 9 Z 9" that lies beyond
    // the 3 by 2 dimensions and has no other fields.
    seed("scenario_fuzz", "sparse", snr + '\0' + trn.substr(0, trn.find('\n') + 1) + "X 9 Z 9\n" + '\0');
}

// Levels over the fuzz target's game set "Veldmark Game Set\G.gs": the built-in new level with the
// game set path replaced, a second-edition level with most object lines, a first-edition
// savegame with running-state blocks, and a PREDEC level. The save target reads the same levels,
// and one with every block of running state.
void levelSeeds(const std::string& target) {
    const std::string header =
        "FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\nGAME_SET \"Veldmark Game Set\\G.gs\"\n";
    FileData newLevel = loadTextFile("newlevel.lvl");
    std::string text = newLevel.text();
    // Replaces the GAME_SET line up to its newline and keeps the newline itself, so the rest of
    // the built-in level stays unchanged.
    size_t start = text.find("GAME_SET"), end = text.find('\n', start);
    text.replace(start, end - start, "GAME_SET \"Veldmark Game Set\\G.gs\"");
    seed(target, "newlevel", text);
    // All names used here (Side, Walker, Iron, Home, Cheer, Heroes, Field, Enemy, Allied, subtype
    // "B", tag "Winter") and the map "Maps\\M\\M.snr" are declared or written by
    // level_fuzz_game.h.
    seed(target, "objects",
         header +
             "NEXT_UNIQUE_ID 50\nNUM_HUMAN_PLAYERS 2 2 3\nPART_OF_CAMPAIGN 2 65 66\nLEVEL 1 \"Standard\"\n"
             " NAME \"L\"\n LANDSCAPE 1032\n  MAP \"Maps\\M\\M.snr\"\n END_LANDSCAPE\n"
             " PLAYER 2 \"Side\"\n  NAME 2 72 105\n  COLOUR_INDEX 3\n  START_CAMERA_POS 1 2 3\n"
             "  START_CAMERA_ORIENTATION 1 2\n  RECONNAISSANCE 1\n  FOG_OF_WAR 0\n"
             "  CHARACTER 4 \"Walker\"\n   POSITION 12.5 0 7.25\n   ORIENTATION 0 1\n   SCALE 1 2 1\n"
             "   APPEARANCE \"B\" \"Winter\"\n   ITEM \"Iron\" 3\n   ASSOCIATE \"Home\" 2 5 2\n"
             "   INDIVIDUAL_REACTION \"Cheer\"\n   RECTANGLE 1 2 3 4\n   DISABLE_COUNT 1\n"
             "   SELECTABLE 0\n  END_CHARACTER\n END_PLAYER\n PLAYER 3 \"Side\"\n"
             "  TERRAIN_ZONE 5 \"Field\"\n   POSITION 20 0 20\n   TILES 3 1 1 2 2 40 40\n  END_TERRAIN_ZONE\n"
             " END_PLAYER\n DIPLOMATIC_STATUS_BETWEEN 2 3 \"Enemy\"\n DIPLOMATIC_OFFER 3 2 \"Allied\"\n"
             " ALIAS \"Heroes\" 2 4 5\nEND_LEVEL\n");
    // The order block follows that game set's order "O": two triggers for task "T", then tasks "M"
    // and "S". The delayed and period sequences name its action sequence "Ring".
    seed(target, "savegame",
         header +
             "TIME_MANAGER_STATE\n CURRENT_TIME 5.5\n PAUSED 0\n LOCK_COUNT 2\nEND_TIME_MANAGER_STATE\n"
             "LEVEL 1 \"Standard\"\n NEXT_UNIQUE_ID 90\n PLAYER 2 \"Side\"\n  NAME \"Me\"\n"
             "  CHARACTER 3 \"Walker\"\n   ORDER_CONFIGURATION\n    UNIQUE_ORDER_ID 3\n    ORDER \"O\"\n"
             "     PROCESS_STATE 1\n     ORDER_ID 2\n     TASK \"T\"\n      TARGET 2\n      PROXIMITY 1.5\n"
             "      TRIGGERS_STARTED 1\n      TRIGGER 0\n       PERIOD 1\n       REFERENCE_TIME 4.5\n"
             "      END_TRIGGER\n      TRIGGER 1\n       REFERENCE_TIME 4500\n      END_TRIGGER\n"
             "      PROCESS_STATE 1\n     END_TASK\n     TASK \"M\"\n      DESTINATION 1 2\n"
             "      FACE_TOWARDS 3 4\n     END_TASK\n     TASK \"S\"\n      SPAWN_BLUEPRINT CHARACTER Walker\n"
             "      START_TIME 1\n      INITIAL_POSITION 1 2 3\n      INITIAL_VELOCITY 4 5 6\n     END_TASK\n"
             "     CURRENT_TASK 0\n    END_ORDER\n"
             "   END_ORDER_CONFIGURATION\n   PARAM_BLOCK\n   END_OF_PARAM_BLOCK\n   TERMINATED\n"
             "  END_CHARACTER\n  AI_CONTROLLER\n  END_AI_CONTROLLER\n END_PLAYER\nEND_LEVEL\n"
             "DELAYED_SEQUENCE_EXECUTION 9.5 \"Ring\" 2 1 3 0\n"
             "EXECUTE_SEQUENCE_OVER_PERIOD \"Ring\" 2 1 2 2 0 2 3 2\n"
             "CLIENT_STATE 2\nUPDATE_ID 1\nEND_CLIENT_STATE\n");
    // Id 4 is written twice, the second time nested inside object 6. level_save_fuzz's
    // fitsTheFormat refuses worlds with an id that names two objects, so this seed is only read
    // there and never saved back.
    seed(target, "predec",
         header +
             "PREDEC\n CHARACTER \"Walker\" 3 4 5\n 6\nEND_PREDEC\nLEVEL 1\n PLAYER 2\n  CHARACTER 4\n"
             "  END_CHARACTER\n  CHARACTER 6\n   CHARACTER 4\n   END_CHARACTER\n  END_CHARACTER\n"
             " END_PLAYER\nEND_LEVEL\n");
}

// Script lines of every family and blocks of each kind, naming what script_fuzz's game set declares.
void scriptSeeds() {
    seed("script_fuzz", "values",
         "ITEM_VALUE Iron FINDER_SELF\nEQUATION_RESULT \"Twice Iron\" FINDER_ALIAS Heroes\n"
         "DISTANCE_BETWEEN HORIZONTAL FINDER_SELF FINDER_SPECIFIC_ID 7\n"
         "VALUE_TAG_INTERPRETATION Strength FINDER_CANDIDATE\nFINDER_RESULTS_COUNT Best FINDER_LEVEL\n"
         "WITHIN_FORWARD_ARC FINDER_SELF FINDER_SPECIFIC_ID 7 CONSTANT 90 CONSTANT 50\n"
         "CURRENTLY_DOING_TASK Labour FINDER_SPECIFIC_ID 7\nOBJECT_ID FINDER_SELF FINDER_SELF\n");
    seed("script_fuzz", "finders",
         "FINDER_METRE_RADIUS CONSTANT 20 ENEMY_UNITS CHARACTERS_ONLY\nFINDER_TILE_RADIUS CONSTANT 1\n"
         "FINDER_NEAREST_TO_SATISFY OBJECT_CLASS CHARACTER FINDER_CANDIDATE CONSTANT 4\n"
         "FINDER_PLAYERS \"Is Character\"\nFINDER_REFERENCERS Labour\nFINDER_TARGET\nFINDER_AG_SELECTION\n"
         "FINDER_RESULTS Loop\nFINDER_ASSOCIATES Home\n");
    seed("script_fuzz", "positions",
         "LOCATION_OF FINDER_ALIAS Heroes\nTOWARDS FINDER_SELF FINDER_SPECIFIC_ID 7 CONSTANT 5\n"
         "MATCHING_OFFSET ABSOLUTE_POSITION 1 2 3 0 0 ABSOLUTE_POSITION 4 5 6 0 1 CENTRE_OF_MAP\n"
         "DESTINATION_OF FINDER_SPECIFIC_ID 7\nNEAREST_ATTACHMENT_POINT Hand FINDER_SELF CENTRE_OF_MAP\n"
         "NEAREST_VALID_STAMPDOWN_POS BUILDING Hut OUT_AT_ANGLE FINDER_SELF CONSTANT 90 CONSTANT 3\n");
    // The equation, finder definition and action seeds each end in their block's closing keyword.
    // The values, finders and positions seeds are loose lines, one entry per line.
    seed("script_fuzz", "equation",
         "ENODE FRONT_BACK_LEFT_RIGHT FINDER_SELF FINDER_SPECIFIC_ID 7\nENODE ADDITION\nENODE RANDOM_INTEGER\n"
         "ENODE CONSTANT 1\nENODE CONSTANT 6\nENODE NUM_OBJECTS FINDER_LEVEL\nENODE ROUND\nENODE CONSTANT 2.5\n"
         "ENODE IF_THEN_ELSE\nENODE IS_BETWEEN\nENODE CONSTANT 1\nENODE CONSTANT 0\nENODE CONSTANT 2\n"
         "ENODE CONSTANT 3\nENODE CONSTANT 4\nEND_EQUATION\n");
    seed("script_fuzz", "finder definition",
         "FINDER_UNION 2\nFINDER_CHAIN 2\nFINDER_PLAYER\nFINDER_METRE_RADIUS CONSTANT 30 ORIGINAL_ENEMY_UNITS\n"
         "FINDER_FILTER_FIRST \"Is Character\" CONSTANT 1\nFINDER_SUBORDINATES IMMEDIATE_LEVEL BY_BLUEPRINT Hut "
         "OF_CLASS BUILDING\nFINDER_LEVEL\nEND_OBJECT_FINDER_DEFINITION\n");
    seed("script_fuzz", "actions",
         "ACTION UPON_CONDITION CONSTANT 1\nACTION TRACE yes\nELSE\nACTION SWITCH_CONDITION CONSTANT 2\n"
         "CASE CONSTANT 2\nACTION EXECUTE_ONE_AT_RANDOM\nACTION PLAY_SOUND x\nEND_RANDOM\nEND_CASE\n"
         "END_SWITCH\nEND_CONDITION\nACTION SPARKLE\nEND_SEQUENCE\n");
    seed("script_fuzz", "world actions",
         "ACTION SET_ITEM Iron FINDER_ALIAS Heroes CONSTANT 4\nACTION SEND_EVENT \"On Bell\" FINDER_SELF\n"
         "ACTION SEND_PACKAGE Gift FINDER_SPECIFIC_ID 7\nACTION ADD_REACTION Echo FINDER_SELF\n"
         "ACTION REGISTER_ASSOCIATES FINDER_SELF Home FINDER_ALIAS Heroes\nACTION REPEAT_SEQUENCE Grow FINDER_SELF CONSTANT 3\n"
         "ACTION EXECUTE_SEQUENCE_AFTER_DELAY Grow FINDER_SELF CONSTANT 2\nACTION SET_INDEXED_ITEM Iron CONSTANT 2 FINDER_SELF "
         "CONSTANT 1\nACTION CHANGE_DIPLOMATIC_STATUS FINDER_PLAYER FINDER_SPECIFIC_ID 3 Allied\nEND_SEQUENCE\n");
    seed("script_fuzz", "object actions",
         "ACTION CREATE_OBJECT_VIA Copy FINDER_ALIAS Heroes\nACTION CONVERT_ACCORDING_TO_TAG Upgrade FINDER_SELF\n"
         "ACTION CREATE_FORMATION Line FINDER_ALIAS Heroes\nACTION DISBAND_FORMATION FINDER_SPECIFIC_ID 100\n"
         "ACTION TRANSFER_CONTROL FINDER_SPECIFIC_ID 7 FINDER_PLAYER\nACTION TELEPORT FINDER_SELF CENTRE_OF_MAP\n"
         "ACTION IDENTIFY_AND_MARK_CLUSTERS Flag FINDER_RESULTS Best CONSTANT 10 CONSTANT 1 CONSTANT 1\n"
         "ACTION FACE_TOWARDS FINDER_SELF FINDER_SPECIFIC_ID 7\nACTION REMOVE FINDER_SPECIFIC_ID 5\n"
         "ACTION TERMINATE FINDER_ALIAS Heroes\nACTION CREATE_OBJECT BUILDING Hut CENTRE_OF_MAP\nEND_SEQUENCE\n");
}

// Mesh seeds: the fuzz body, an empty default file, and a version 4 body cut down to one point and
// one UV table.
void modelSeeds() {
    seed("mesh3_fuzz", "body", encodeMesh3(fuzzBody()));
    seed("mesh3_fuzz", "empty", encodeMesh3(Mesh3File{}));
    Mesh3File version4 = fuzzBody();
    version4.version = 4;
    version4.points.resize(1);
    version4.uvTables.resize(1);
    seed("mesh3_fuzz", "version4", encodeMesh3(version4));
    seed("anim3_fuzz", "walk", encodeAnim3(fuzzWalk()));
    Anim3File still;
    still.meshName = "Body.MESH3";
    still.vertexCount = 4;  // fewer than the body needs, but nothing moves
    // Two point tracks: the first has no keys and the second has one.
    still.pointTracks = {{}, {{7, {1, 2, 3}, {}, 1}}};
    seed("anim3_fuzz", "still", encodeAnim3(still));
    Anim3File sparse = fuzzWalk();
    // The walk with its second axis cut to one entry and its third emptied, and a duration of 400,
    // so the key arrays differ in length from each other.
    sparse.axes[1].resize(1);
    sparse.axes[2].clear();
    sparse.duration = 400;
    seed("anim3_fuzz", "sparse", encodeAnim3(sparse));
}

// level_save_fuzz gets every level_fuzz seed plus "blocks", which has no header lines and starts
// straight at GAME_SET. It carries parameter blocks, AI controller blocks, period repeats and
// client states.
void levelSaveSeeds() {
    levelSeeds("level_save_fuzz");
    seed("level_save_fuzz", "blocks",
         "GAME_SET \"Veldmark Game Set\\G.gs\"\nNEXT_UNIQUE_ID 50\nLEVEL 1\n PLAYER 2 \"Side\"\n"
         "  CHARACTER 3 \"Walker\"\n   PARAM_BLOCK\n    PARAM_ORDER_BLUEPRINT_NAME \"O\"\n    PARAM_OBJECT_ID 2\n"
         "    PARAM_DESTINATION 1 2\n   END_OF_PARAM_BLOCK\n  END_CHARACTER\n  AI_CONTROLLER\n"
         "   MASTER_PLAN \"P\"\n   END_MASTER_PLAN\n   COMMISSION \"C\" 3\n    COMPLETE\n"
         "    REQUIREMENT BUILDING_REQUIREMENT \"Walker\"\n     STATE ACTIVE\n     FOUNDATION 3\n"
         "    END_REQUIREMENT\n    REQUIREMENT CHARACTER_REQUIREMENT \"L\"\n     CHARACTER_RUNG \"Walker\"\n"
         "      BLOCKED\n     END_CHARACTER_RUNG\n     ORDER_ASSIGNED 3 0\n    END_REQUIREMENT\n"
         "   END_COMMISSION\n   WORK_ORDER 3 \"F\" \"W\"\n   END_WORK_ORDER\n  END_AI_CONTROLLER\n"
         " END_PLAYER\nEND_LEVEL\nREPEAT_SEQUENCE_OVER_PERIOD \"Ring\" 2 1 3 3 1 2 3 2\n"
         "CLIENT_STATE 2\nSTORED_CAMERA_POSITION 1 2 3 4 5\nCAMERA_PATH_IN_PROGRESS \"Fly\" 300 GAME_TIME\n"
         "TRIBUTES_WINDOW_ENABLED\nEND_CLIENT_STATE\n"
         "CLIENT_STATE 2\nCAMERA_INTERPOLATION_IN_PROGRESS 1 2 3 4 5 6 7 GAME_TIME\nEND_CLIENT_STATE\n");
}

// Fonts over the fuzz target's glyph image "Fonts\G.tga" (12 glyphs, 24 rows) and an image of their
// own after "#IMAGE".
void fontSeeds() {
    // first_glyph 65 maps the twelve glyphs of G.tga to 'A' to 'L'. advance_x sets advances for
    // code 66 and for code 300, a code far beyond those glyphs. The last line is plain text, which
    // font_fuzz then measures and draws with this font.
    seed("font_fuzz", "plain",
         "// comment\nheight 20\nspace_size 5\nsource_file \"Fonts\\G.tga\"\nfirst_glyph 65\nadvance_x 66 3\n"
         "advance_x 300 1\nA line with words: ABCDEFGHIJKL ABC\n");
    // A 9 by 6 image whose alpha byte (offset 3 of each 4-byte pixel) is 200 in columns 1 and 2
    // and in columns 4 to 6. This gives two glyphs, of widths 2 and 3, with empty columns around
    // them. For example row 1, column 4 is byte (9 + 4) * 4 + 3 = 55.
    BitmapPtr glyphs(CreateBitmap(9, 6, kBitmapB8G8R8A8));
    for (int row = 0; row < 6; ++row)
        for (int column : {1, 2, 4, 5, 6})
            glyphs->pixels[(size_t(row) * 9 + size_t(column)) * 4 + 3] = 200;
    std::vector<uint8_t> image = encodeTGA(glyphs.get(), {true, false});
    // The description switches source files: G.tga from code 240, then F.tga from code 32, with
    // keywords in both cases. font_fuzz cuts at "\n#IMAGE\n", which here starts at the second
    // newline, so the description keeps its final "first_glyph 32\n" and the TGA bytes after the
    // cut become Fonts\F.tga.
    seed("font_fuzz", "two_images",
         "HEIGHT 24\nglyph_gap 1\nsource_file \"Fonts\\G.tga\"\nfirst_glyph 240\nheight 6\n"
         "SOURCE_FILE \"Fonts\\F.tga\"\nfirst_glyph 32\n\n#IMAGE\n" +
             std::string(image.begin(), image.end()));
}

}  // namespace

// Takes exactly one argument, the corpus folder; any other count prints the usage line and returns
// 2.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds CORPUS_FOLDER\n");
        return 2;
    }
    corpusRoot = argv[1];
    // dibSeeds resets the terrain after qxmSeeds and scenarioSeeds have run. levelSeeds runs once
    // for level_fuzz here and once more for level_save_fuzz inside levelSaveSeeds.
    qxpSeeds();
    lzrw3Seeds();
    imageSeeds();
    gameSetSeeds();
    qxmSeeds();
    scenarioSeeds();
    dibSeeds();
    levelSeeds("level_fuzz");
    levelSaveSeeds();
    fontSeeds();
    modelSeeds();
    scriptSeeds();
    return 0;
}
