// orvale-tool model: what model files hold, attachment points at a time, Wavefront OBJ files; and
// the demo game's models: wound to face outwards, and named by every object its levels draw.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "models/model_files.h"
#include "tests/support/model_placeholders.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kDemo = ORVALE_DEMO_DIR;
// SetUp writes this file under saved/ in the fixture's game folder, and the tool finds it from
// this game path with backslashes.
const std::string kBody = "Veldmark Game Set\\Units\\Body.MESH3";
const std::string kWalk = "Veldmark Game Set\\Units\\Walk.ANIM3";

// Prepends --game-dir to the arguments. Unless a cwd is given, runs in a new empty folder that
// lives until the process has ended.
ProcessResult tool(std::vector<std::string> args, const std::string& gameDir, const std::string& cwd = "") {
    args.insert(args.begin(), {"--game-dir", gameDir});
    TempDir here;  // no settings.txt: the defaults apply
    return runTool(args, cwd.empty() ? here.path() : cwd);
}

// Copies the bytes into a std::string, because TempDir::write takes text.
void writeFile(const TempDir& dir, const std::string& relative, const std::vector<uint8_t>& bytes) {
    dir.write(relative, std::string(bytes.begin(), bytes.end()));
}

// A version 3 body of two groups with a hoe at its hand, and a walk that moves it.
class ModelTool : public testing::Test {
protected:
    // A new game folder for each test, filled by SetUp.
    TempDir game;

    void SetUp() override {
        Mesh3File body;
        body.version = 3;
        // Point 0 carries flag 1 and the path of the model attached to it, relative to the game
        // set; info prints both after the position.
        body.points = {{"Hand", {0.25f, 1, -0.1f}, {}, 1, "Tools\\Hoe.MESH3"}, {"Dust", {}, {}, 0, ""}};
        // Four positions as x, y, z triples: (0,0,0), (0,2,0), (1,2,0) and (1,0,0).
        body.positions = {0, 0, 0, 0, 2, 0, 1, 2, 0, 1, 0, 0};
        body.sphere = {0.5f, 1, 0, 2.25f};
        // Reversed, so animation vertex k moves position 3 - k, as the walk's axis keys rely on.
        body.remap = {3, 2, 1, 0};
        body.materials = {{0, "Skin.tga"}, {1, "Leaf.tga"}};
        // Table 1 is table 0 scaled by a half; the obj test chooses it with --uv 1.
        body.uvTables = {{0, 1, 0, 0, 1, 0, 1, 1}, {0, 0.5f, 0, 0, 0.5f, 0, 0.5f, 0.5f}};
        // Group 0 uses all four positions, and group 1 uses positions 0, 2 and 3, which gives
        // info's "vertices 4" and "vertices 3".
        body.groups = {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {{0, 0}, {2, 2}, {3, 3}}};
        // One list holding each group's triangles, as indices into that group's vertices: two
        // triangles for group 0 and one for group 1.
        body.polygonLists = {{{0, 1, 2, 0, 2, 3}, {0, 1, 2}}};
        writeFile(game, "saved/Veldmark Game Set/Units/Body.MESH3", encodeMesh3(body));
        // Point 0 names Tools\Hoe.MESH3, so a readable model is written there.
        writePlaceholderModel(game / "saved/Veldmark Game Set/Tools/Hoe.MESH3");

        Anim3File walk;
        walk.meshName = "Body.MESH3";
        walk.duration = 1000;
        // Must match the four positions of the mesh named above.
        walk.vertexCount = 4;
        // x of animation vertex k (position 3 - k) is k at 0 ms and 10 k at 1000 ms.
        walk.axes[0] = {{0, 0, 1023, {0, 1, 2, 3}}, {500, 0, 1023, {0, 5, 10, 15}}, {1000, 0, 1023, {0, 10, 20, 30}}};
        // One key, so y stays fixed. Positions 0 to 3 get y 0, 2, 2, 0, the same as the mesh's own
        // positions.
        walk.axes[1] = {{0, 0, 1023, {0, 2, 2, 0}}};
        // The track for point 0 has keys every 100 ms, and the flag alternates 0, 1, 0, 1. At 150
        // ms the position lies halfway between (1,0,0) and (1,1,0), which gives (1, 0.5, 0) with
        // the flag of the key at 100 ms. At 400 ms the step from 200 to 300 ms is repeated once
        // more, so z is 2.
        walk.pointTracks = {{{0, {0, 0, 0}, {}, 0}, {100, {1, 0, 0}, {}, 1}, {200, {1, 1, 0}, {}, 0}, {300, {1, 1, 1}, {}, 1}}};
        writeFile(game, "saved/Veldmark Game Set/Units/Walk.ANIM3", encodeAnim3(walk));
    }
    // Runs the tool on this fixture's game folder.
    ProcessResult run(std::vector<std::string> args, const std::string& cwd = "") const {
        return tool(std::move(args), game.path(), cwd);
    }
};

// Expected output of `info` for the body. An animation's info prints its own lines and then these.
const std::string kBodyLines =
    "version 3\n"
    "sphere 0.5000 1.0000 0.0000 2.2500\n"
    "positions 4\n"
    "uvlists 2\n"
    "point 0 \"Hand\" 0.2500 1.0000 -0.1000 1 \"Tools\\Hoe.MESH3\"\n"
    "point 1 \"Dust\" 0.0000 0.0000 0.0000 0 \"\"\n"
    "group 0 \"Skin.tga\" alpha 0 vertices 4 triangles 2\n"
    "group 1 \"Leaf.tga\" alpha 1 vertices 3 triangles 1\n";

TEST_F(ModelTool, InfoPrintsAMeshAndAnAnimationWithItsMesh) {
    ProcessResult mesh = run({"model", "info", kBody});
    EXPECT_EQ(mesh.exitCode, 0) << mesh.err;
    EXPECT_EQ(mesh.out, kBodyLines);
    // The path goes through Other\.. and must still resolve. The mesh name "Body.MESH3" is printed
    // resolved against the animation's folder.
    ProcessResult anim = run({"model", "info", "Veldmark Game Set\\Units\\Other\\..\\Walk.ANIM3"});
    EXPECT_EQ(anim.exitCode, 0) << anim.err;
    EXPECT_EQ(anim.out, "mesh \"Veldmark Game Set\\Units\\Body.MESH3\"\nduration 1000\nkeys 3 1 0\n" + kBodyLines);
}

TEST_F(ModelTool, PointPrintsAnAttachmentPointAtATimeAndCountsSwitches) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{kWalk, "0", "150"}, "1.0000 0.5000 0.0000 1\n"},
        {{kWalk, "0", "400"}, "1.0000 1.0000 2.0000 1\n"},  // past the last key the motion carries on
        {{kWalk, "0", "50", "350"}, "0.5000 0.0000 0.0000 0\nswitches 2\n"},
        {{kWalk, "1", "50"}, "0.0000 0.0000 0.0000 0\n"},  // no track: the mesh's point
        {{kBody, "0", "50", "350"}, "0.2500 1.0000 -0.1000 1\nswitches 0\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"model", "point"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProcessResult result = run(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // args[1] and args[2] are the index and the first time, which identify the failing case.
        EXPECT_EQ(result.out, c.out) << c.args[1] << " " << c.args[2];
    }
    // The body has points 0 and 1 only, so index 2 is a runtime error with exit code 1, not a
    // usage error.
    ProcessResult missing = run({"model", "point", kWalk, "2", "0"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "orvale-tool: \"" + kWalk + "\" has no attachment point 2\n");
}

TEST_F(ModelTool, ObjWritesTheGeometryPosedAtATimeWithAMaterialLibrary) {
    TempDir out;
    // Each group's vertices are written in turn: four and then three, 7 "v" lines. Group 1 uses
    // positions 0, 2 and 3, so x is 15, 5 and 0. The uv table 1 pair (0, 0.5) becomes "vt 0 0.5",
    // and (0, 0) becomes "vt 0 1", so v is written as 1 - v. The triangle 0 1 2 becomes "f 1 3 2":
    // the indices are 1-based and the order is reversed. Group 1's indices are offset by group 0's
    // four vertices.
    ProcessResult result = run({"model", "obj", kWalk, out / "walk.obj", "--time", "500", "--uv", "1"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Positions 0 to 3 are animation vertices 3 to 0: x is 15, 10, 5 and 0 at 500 ms. z changes sign
    // and every triangle turns, for tools that count right-handed.
    EXPECT_EQ(readHostFile(out / "walk.obj"),
              "# Veldmark Game Set\\Units\\Walk.ANIM3\nmtllib walk.mtl\n"
              "v 15.000000 0.000000 0.000000\nv 10.000000 2.000000 0.000000\n"
              "v 5.000000 2.000000 0.000000\nv 0.000000 0.000000 0.000000\n"
              "v 15.000000 0.000000 0.000000\nv 5.000000 2.000000 0.000000\nv 0.000000 0.000000 0.000000\n"
              "vt 0.000000 0.500000\nvt 0.000000 1.000000\nvt 0.500000 1.000000\nvt 0.500000 0.500000\n"
              "vt 0.000000 0.500000\nvt 0.500000 1.000000\nvt 0.500000 0.500000\n"
              "usemtl Skin.tga\nf 1/1 3/3 2/2\nf 1/1 4/4 3/3\n"
              "usemtl Leaf.tga\nf 5/5 7/7 6/6\n");
    // The library is named after the OBJ file. Only Leaf.tga, whose group has alpha 1, gets a
    // map_d line.
    EXPECT_EQ(readHostFile(out / "walk.mtl"),
              "# Veldmark Game Set\\Units\\Walk.ANIM3\n"
              "newmtl Skin.tga\nKd 1 1 1\nmap_Kd Skin.tga\n"
              "newmtl Leaf.tga\nKd 1 1 1\nmap_Kd Leaf.tga\nmap_d Leaf.tga\n");

    // Without --time the animation's mesh is written unposed, which gives positions (0,0,0) and
    // (0,2,0) first.
    ProcessResult still = run({"model", "obj", kWalk, out / "still.obj"});
    ASSERT_EQ(still.exitCode, 0) << still.err;
    EXPECT_NE(readHostFile(out / "still.obj").find("mtllib still.mtl\nv 0.000000 0.000000 0.000000\nv 0.000000 2.000000 "),
              std::string::npos)
        << "without a time, the mesh as it stands";
}

TEST_F(ModelTool, BrokenFilesAndWrongWordsEndAsTheToolPromises) {
    std::vector<uint8_t> body = encodeMesh3(Mesh3File{});
    // Drops the last three bytes, so the reader runs out of data.
    body.resize(body.size() - 3);
    writeFile(game, "saved/Veldmark Game Set/Cut.MESH3", body);
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        // Only the start of the message is compared, so the wording after it can change.
        std::string err;  // its start
    } cases[] = {
        {{"model", "info", "Veldmark Game Set\\Cut.MESH3"},
         254,
         "Fatal Error: The MESH3 file \"Veldmark Game Set\\Cut.MESH3\" is damaged: it is cut short.\n"},
        {{"model", "info", "Units\\Body.mesh"}, 254, "Fatal Error: Invalid model file name extension.\n"},
        {{"model", "info", "Units\\Body"}, 254, "Fatal Error: Invalid model file name.\n"},
        {{"model", "info"}, 2, "usage: orvale-tool model info PATH\n"},
        {{"model", "point", kWalk, "x", "0"}, 2, "usage: orvale-tool model point PATH INDEX MS [MS2]\n"},
        {{"model", "obj", kWalk, "out.obj", "--time"}, 2, "usage: orvale-tool model obj PATH OUT.obj"},
        {{"model", "obj", kWalk, "out.obj", "--scale", "2"}, 2, "usage: orvale-tool model obj PATH OUT.obj"},
        {{"model", "spin"}, 2, "usage: orvale-tool model info PATH | model point"},
    };
    for (const Case& c : cases) {
        ProcessResult result = run(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args.back();
        EXPECT_EQ(result.err.substr(0, c.err.size()), c.err) << c.args.back();
        // A failing command prints nothing to standard output.
        EXPECT_EQ(result.out, "") << c.args.back();
    }
}

// ---- The demo game ----

// The signed volume a model's OBJ file encloses: positive when its triangles face outwards.
double enclosedVolume(const std::string& obj) {
    std::vector<std::array<double, 3>> v;
    double volume = 0;
    std::istringstream lines(obj);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "v") {
            std::array<double, 3>& p = v.emplace_back();
            words >> p[0] >> p[1] >> p[2];
        } else if (kind == "f") {
            std::array<std::array<double, 3>, 3> t;
            for (auto& corner : t) {
                std::string word;
                words >> word;
                // std::stoi reads "5/5" as 5, ignoring the texture index. at() throws on an index
                // past the vertices read so far.
                corner = v.at(size_t(std::stoi(word)) - 1);
            }
            const auto &a = t[0], &b = t[1], &c = t[2];
            // The determinant of the rows a, b and c, which equals a · (b × c).
            volume += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                      a[2] * (b[0] * c[1] - b[1] * c[0]);
        }
    }
    // Each determinant is six times its tetrahedron's volume.
    return volume / 6;
}

TEST(DemoModels, SolidModelsAreWoundToFaceOutwards) {
    TempDir out;
    // The last entry is an animation, written unposed, as with no --time.
    for (const char* model : {"Manor\\Default.MESH3", "Farmhouse\\Default.MESH3", "Farmhouse\\Thatched\\Default.MESH3",
                              "Watchtower\\Default.MESH3", "Boulder\\Default.MESH3", "Sling Stone\\Default.MESH3",
                              "Peasant\\Default.MESH3", "Soldier\\Woman\\Default.MESH3", "Tools\\Sword.MESH3",
                              "Peasant\\Man\\Walk1.ANIM3"}) {
        ProcessResult result =
            tool({"model", "obj", std::string("Veldmark Game Set\\Demo\\Models\\") + model, out / "m.obj"}, kDemo);
        ASSERT_EQ(result.exitCode, 0) << model << ": " << result.err;
        // A small positive floor, so a flat model or faces whose volumes cancel do not pass.
        EXPECT_GT(enclosedVolume(readHostFile(out / "m.obj")), 0.001) << model;
    }
}

// (subtype, appearance) -> the appearance's default model, from `gameset --definition`.
std::map<std::pair<std::string, std::string>, std::string> appearanceModels(const std::string& objectClass,
                                                                            const std::string& name) {
    // The exit code is not checked. A failing command prints nothing here, and the map stays
    // empty.
    ProcessResult result = tool({"gameset", "Veldmark Game Set\\multi-player extensions.cpp", "--definition",
                                 objectClass, name},
                                kDemo);
    std::map<std::pair<std::string, std::string>, std::string> models;
    std::istringstream lines(result.out);
    std::string subtype;
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        // A subtype line sets the subtype for the appearance lines that follow it. Appearances
        // before any subtype go under "".
        if (fields.size() == 2 && fields[0] == "subtype") subtype = fields[1];
        // A repeated (subtype, appearance) pair keeps its last model.
        if (fields.size() == 3 && fields[0] == "appearance") models[{subtype, fields[1]}] = fields[2];
    }
    return models;
}

// The quoted word after `key` in a level line.
std::string quotedAfter(const std::string& line, const std::string& key) {
    // For line `x subtype "Man" y` and key "subtype", start points past `subtype "` (key size +
    // 2), and "Man" is returned. If there is no closing quote, the rest of the line is returned.
    size_t at = line.find(key + " \"");
    if (at == std::string::npos) return "";
    size_t start = at + key.size() + 2;
    return line.substr(start, line.find('"', start) - start);
}

TEST(DemoModels, EveryObjectTheLevelsDrawHasAModel) {
    const std::set<std::string> drawn = {"BUILDING", "CHARACTER", "CONTAINER", "MISSILE", "PROP"};
    // Caches each (class, definition) pair's appearance models, so gameset runs once per
    // definition and not once per object.
    std::map<std::pair<std::string, std::string>, std::map<std::pair<std::string, std::string>, std::string>> definitions;
    for (const char* level : {"Save_Games\\Greenvale.lvl", "Save_Games\\Old Mill.sav", "Save_Games\\Hilltop.lvl"}) {
        ProcessResult result = tool({"level", level}, kDemo);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        int withModels = 0;
        std::istringstream lines(result.out);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string objectClass;
            words >> objectClass;
            // Only lines whose first word is a drawn class are checked.
            if (!drawn.count(objectClass)) continue;
            size_t quote = line.find('"');
            // The first quoted word on the line is the object's definition.
            std::string definition = line.substr(quote + 1, line.find('"', quote + 1) - quote - 1);
            if (definition == "Standard") continue;  // the built-in definitions have no appearances
            std::string subtype = quotedAfter(line, "subtype"), appearance = quotedAfter(line, "appearance");
            auto known = definitions.find({objectClass, definition});
            if (known == definitions.end())
                known = definitions.emplace(std::make_pair(objectClass, definition), appearanceModels(objectClass, definition)).first;
            // operator[] inserts "" for an unknown pair, so an appearance without a model fails
            // the first check, and "-" fails the second.
            std::string model = known->second[{subtype, appearance}];
            EXPECT_NE(model, "") << level << ": " << line;
            EXPECT_NE(model, "-") << level << ": " << line;
            ++withModels;
        }
        // Guards against a level whose listing yields no checked objects, which would pass
        // trivially.
        EXPECT_GT(withModels, 0) << level;
    }
}

}  // namespace
