// Meshes through the model cache: lazy loading, the flat per-vertex arrays, materials and the
// shared texture numbers, attachment points and the shared name list, drawing and batching.

#include "tests/unit/models/model_test_support.h"

namespace {

// Game path of the mesh most tests write; its textures are looked up below "veldmark game
// set\textures", and the path is also the name the model cache files it under.
const std::string kHouse = "Veldmark Game Set\\Models\\House.MESH3";

// Uses ModelTest unchanged, so each test here works with its recorder, its written game files and
// its model and texture caches.
class MeshTest : public ModelTest {};

// Asking for the mesh only reads enough to make the model: it is its own mesh, holds no positions
// and has made no draw data. The first Draw loads it, and the second Draw finds it loaded, so one
// draw-data creation is recorded against two draws.
TEST_F(MeshTest, GeometryWaitsForFirstUseAndIsMadeOnce) {
    writeMesh(kHouse, twoGroupMesh());
    Mesh* house = mesh(kHouse);
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->mesh, house);
    EXPECT_FALSE(house->loaded);
    EXPECT_TRUE(house->positions.empty());
    EXPECT_TRUE(recorder.created.empty());
    house->Draw(0);
    house->Draw(1);
    EXPECT_TRUE(house->loaded);
    EXPECT_EQ(recorder.created, std::vector<MeshDrawData*>{house});
    EXPECT_EQ(recorder.drawn.size(), 2u);
}

// With preloadAllModels set, GetModel loads the geometry itself, so one draw-data creation is
// recorded before anything is drawn.
TEST_F(MeshTest, PreloadingReadsTheGeometryWhenTheModelIsMade) {
    writeMesh(kHouse, twoGroupMesh());
    settings.preloadAllModels = true;
    EXPECT_TRUE(GetModel(kHouse)->loaded);
    EXPECT_EQ(recorder.created.size(), 1u);
}

// Worked numbers: group 0 has 4 vertices and two triangles, group 1 has 3 vertices and one
// triangle, giving vertexStarts {0, 4, 7} and indexStarts {0, 6, 9}. Group 1's local triangle 0,
// 1, 2 becomes 4, 5, 6 once offset by its start. Each list of texture coordinates holds 7 vertices
// × 2 = 14 floats.
TEST_F(MeshTest, GroupVerticesExpandIntoFlatArraysWithAbsoluteIndicesFromTheFirstPolygonList) {
    writeMesh(kHouse, twoGroupMesh());
    Mesh* house = mesh(kHouse);
    house->Load();
    Mesh3File file = twoGroupMesh();
    EXPECT_EQ(house->positions, file.positions);  // every position used once, in group order
    EXPECT_EQ(house->positionNumbers, (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(house->uvLists.size(), 2u);
    EXPECT_EQ(house->uvLists[0], (std::vector<float>{0, 1, 0, 0, 1, 0, 1, 1, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(house->uvLists[1], (std::vector<float>{0.25f, 0.75f, 0.25f, 0.25f, 0.75f, 0.25f, 0.75f, 0.75f, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(house->indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6}));
    EXPECT_EQ(house->vertexStarts, (std::vector<int>{0, 4, 7}));
    EXPECT_EQ(house->indexStarts, (std::vector<int>{0, 6, 9}));
    EXPECT_EQ(house->sphere, file.sphere);
    EXPECT_EQ(house->positionCount, 7);
    EXPECT_EQ(house->version, 4u);
}

// Remap entry i names the position that takes animation vertex i. With {2, 0}, position 2 gets 0
// and position 0 gets 1, while position 1 and the rest keep their own numbers, giving {1, 1, 0, 3,
// 4, 5, 6}.
TEST_F(MeshTest, AnimationVertexNumbersFollowTheRemapTableOfVersion3) {
    struct Case {
        uint32_t version;
        std::vector<uint16_t> remap;
        std::vector<uint16_t> animationVertex;  // per position number
    } cases[] = {
        {4, {}, {0, 1, 2, 3, 4, 5, 6}},
        {3, {6, 5, 4, 3, 2, 1, 0}, {6, 5, 4, 3, 2, 1, 0}},
        {3, {2, 0}, {1, 1, 0, 3, 4, 5, 6}},  // positions the table leaves out keep their own number
    };
    int n = 0;
    for (const Case& c : cases) {
        Mesh3File file = twoGroupMesh();
        file.version = c.version;
        file.remap = c.remap;
        // A new file name per case keeps the model cache from returning the mesh loaded for an
        // earlier case.
        std::string name = "Veldmark Game Set\\M" + std::to_string(n++) + ".mesh3";
        writeMesh(name, file);
        Mesh* made = mesh(name);
        made->Load();
        EXPECT_EQ(made->animationRemap, c.animationVertex) << name;
    }
}

// Texture numbers are shared across meshes: Wall and Leaf take 0 and 1, and the shed's "LEAF.TGA"
// reuses 1 while "ROOF.tga" becomes 2. The name list keeps the first spelling it saw. An unknown
// name gives -1, and three distinct names make three textures.
TEST_F(MeshTest, MaterialsGetTexturesFromTheTexturesFolderAndSharedNumbers) {
    writeMesh(kHouse, twoGroupMesh());
    Mesh3File other = twoGroupMesh();
    other.materials = {{0, "ROOF.tga"}, {1, "LEAF.TGA"}};
    writeMesh("Veldmark Game Set\\Shed.MESH3", other);
    Mesh* house = mesh(kHouse);
    Mesh* shed = mesh("Veldmark Game Set\\Shed.MESH3");
    house->Load();
    shed->Load();
    EXPECT_FALSE(house->materials[0].alphaTest);
    EXPECT_TRUE(house->materials[1].alphaTest);
    EXPECT_EQ(house->textureNumbers, (std::vector<int>{0, 1}));
    EXPECT_EQ(shed->textureNumbers, (std::vector<int>{2, 1})) << "texture names are matched without letter case";
    EXPECT_EQ(textureNames(), (std::vector<std::string>{"Wall.tga", "Leaf.tga", "ROOF.tga"}));
    EXPECT_EQ(textureNumber("leaf.TGA"), 1);
    EXPECT_EQ(textureNumber("Stone.tga"), -1);
    // Missing texture files still make a texture each (the built-in picture), cached under the
    // path below the textures folder.
    EXPECT_EQ(recorder.texturesMade, 3);
    // The texture cache is asked with a different letter case from the material's name and still
    // returns the same texture.
    EXPECT_EQ(GetTexture("veldmark game set\\textures\\LEAF.tga", 0), house->materials[1].texture);
    EXPECT_EQ(shed->materials[1].texture, house->materials[1].texture);
}

// Only as many groups are built as the smaller of the two counts. Both records here give one group
// of 4 vertices: 12 position floats and two index starts.
TEST_F(MeshTest, GroupsAndMaterialsPairByIndexWhicheverOutnumbersTheOther) {
    Mesh3File fewerMaterials = twoGroupMesh();
    fewerMaterials.materials.resize(1);
    fewerMaterials.polygonLists = {{{0, 1, 2}}};
    Mesh3File fewerGroups = twoGroupMesh();
    fewerGroups.groups.resize(1);
    for (const Mesh3File* file : {&fewerMaterials, &fewerGroups}) {
        clearModelCache();
        writeMesh(kHouse, *file);
        Mesh* house = mesh(kHouse);
        house->Load();
        EXPECT_EQ(house->groupCount(), 1);
        EXPECT_EQ(house->vertexStarts, (std::vector<int>{0, 4}));
        EXPECT_EQ(house->positions.size(), 12u);
        EXPECT_EQ(house->indexStarts.size(), 2u);
    }
}

// Lists 2 and 7 are at or past the mesh's two lists, and -1 is below zero, so each of them draws
// with list 0.
TEST_F(MeshTest, DrawingFallsBackToList0ForAListTheMeshDoesNotHave) {
    writeMesh(kHouse, twoGroupMesh());
    Mesh* house = mesh(kHouse);
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 0}, {7, 0}, {-1, 0}};
    for (auto [asked, drawn] : cases) {
        recorder.drawn.clear();
        house->Draw(asked);
        ASSERT_EQ(recorder.drawn.size(), 1u);
        EXPECT_EQ(recorder.drawn[0].mesh, house);
        EXPECT_EQ(recorder.drawn[0].uvList, drawn) << asked;
    }
}

// Row vectors: each position is doubled, then moved by (10, 20, 30), so (5, 0, 5) becomes (20, 20,
// 40). Group 1 goes in first and takes batch vertices 0 to 2. Group 0 follows at 3 to 6, so its
// triangles 0, 1, 2 and 0, 2, 3 are written as 3, 4, 5 and 3, 5, 6.
TEST_F(MeshTest, BatchedGroupsAreMovedByTheWorldMatrixAndIndexedFromTheirFirstBatchVertex) {
    writeMesh(kHouse, twoGroupMesh());
    Mesh* house = mesh(kHouse);
    const float scaleAndMove[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 10, 20, 30, 1};
    std::copy(scaleAndMove, scaleAndMove + 16, modelWorldMatrix);
    InspectableBatch batch(64, 64);
    house->DrawGroupInBatch(&batch, 1, 1, 0xFF112233, 0);
    house->DrawGroupInBatch(&batch, 0, 5, 0x80AABBCC, 0);  // no list 5: list 0
    ASSERT_EQ(batch.usedVertices, 7);
    ASSERT_EQ(batch.usedIndices, 9);
    const BatchVertex* v = batch.vertices();
    EXPECT_EQ(v[0].x, 20.0f);  // position 4 (5, 0, 5)
    EXPECT_EQ(v[0].y, 20.0f);
    EXPECT_EQ(v[0].z, 40.0f);
    EXPECT_EQ(v[1].y, 22.0f);  // position 5 (5, 1, 5)
    // Converting swaps the first and third bytes below alpha: 0xFF112233 becomes 0xFF332211.
    EXPECT_EQ(v[0].color, 0xFF332211u) << "colours go through ConvertColor";
    EXPECT_EQ(v[0].u, 0.0f);
    EXPECT_EQ(v[4].x, 10.0f);  // group 0's position 1 (0, 2, 0)
    EXPECT_EQ(v[4].y, 24.0f);
    // Group 0 asked for list 5 and got list 0, whose vertices 1 and 2 hold (0, 0) and (1, 0).
    EXPECT_EQ(v[4].u, 0.0f);
    EXPECT_EQ(v[4].v, 0.0f);
    EXPECT_EQ(v[5].u, 1.0f);
    EXPECT_EQ(v[3].color, 0x80CCBBAAu);
    std::vector<uint16_t> indices(batch.indices(), batch.indices() + 9);
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 3, 5, 6}));

    for (int missing : {2, -1}) house->DrawGroupInBatch(&batch, missing, 0, 0, 0);
    EXPECT_EQ(batch.usedVertices, 7) << "groups the mesh does not have add nothing";
}

// Model paths on points are relative to the game set folder. The anim3's mesh name is found next
// to the anim3. The extension is matched without letter case.
TEST_F(MeshTest, AttachmentPointsShareOneNameListAndCarryTheModelsTheyName) {
    Mesh3File house = twoGroupMesh();
    house.points = {
        {"Chimney", {1, 9, 2}, {}, 1, "Models\\Smoke.MESH3"},
        {"Door", {0, 0, -1}, {}, 0, ""},
        {"Torch", {}, {}, 1, "Effects\\Fire.psys"},
        {"chimney", {}, {}, 1, "Models\\Flag.anim3"},
        {"Self", {}, {}, 1, "Models\\House.MESH3"},
    };
    writeMesh(kHouse, house);
    writeMesh("Veldmark Game Set\\Models\\Smoke.MESH3", Mesh3File{});
    Anim3File flag;
    flag.meshName = "Pole.MESH3";
    writeAnim("Veldmark Game Set\\Models\\Flag.anim3", flag);
    Mesh3File pole;
    pole.points = {{"Door", {}, {}, 1, ""}, {"Top", {}, {}, 1, ""}};
    writeMesh("Veldmark Game Set\\Models\\Pole.MESH3", pole);

    Mesh* made = mesh(kHouse);
    ASSERT_EQ(made->attachmentPoints.size(), 5u);
    const std::vector<AttachmentPoint>& points = made->attachmentPoints;
    EXPECT_EQ(points[0].attached, GetModel("Veldmark Game Set\\Models\\Smoke.MESH3"));
    EXPECT_EQ(points[1].attached, nullptr);
    EXPECT_EQ(points[2].attached, nullptr) << "only mesh3 and anim3 files are models";
    EXPECT_EQ(points[3].attached, GetModel("Veldmark Game Set\\Models\\Flag.ANIM3"));
    EXPECT_EQ(points[3].attached->mesh, GetModel("Veldmark Game Set\\Models\\Pole.MESH3"));
    EXPECT_EQ(points[4].attached, made) << "a mesh carrying itself is the same model";
    // The pole's "Door" reuses number 1 and only "Top" is added, as number 5.
    EXPECT_EQ(attachmentPointNames(), (std::vector<std::string>{"Chimney", "Door", "Torch", "chimney", "Self", "Top"}));
    EXPECT_EQ(points[3].nameNumber, 3);
    EXPECT_EQ(attachmentPointNumber("Door"), 1);
    EXPECT_EQ(attachmentPointNumber("DOOR"), -1) << "point names keep their letter case";
    EXPECT_EQ(static_cast<Mesh*>(points[3].attached->mesh)->attachmentPoints[0].nameNumber, 1);
    EXPECT_FALSE(made->loaded) << "attachment points are read without the geometry";
    // House, Smoke, Flag and Pole: the fire effect and the repeated house add no entries.
    EXPECT_EQ(modelCacheSize(), 4);

    float at[3];
    // A mesh's point ignores the time it is asked at. Index 5 is past the five points, so it gives
    // the origin.
    made->GetAttachmentPoint(at, 0, 12345);
    EXPECT_EQ(std::vector<float>(at, at + 3), (std::vector<float>{1, 9, 2}));
    made->GetAttachmentPoint(at, 5, 0);
    EXPECT_EQ(std::vector<float>(at, at + 3), (std::vector<float>{0, 0, 0}));
    // Point 0 was written with 1 in the field before its model name and point 1 with 0. A negative
    // index is reported off.
    EXPECT_TRUE(made->IsAttachmentPointOn(0, 0));
    EXPECT_FALSE(made->IsAttachmentPointOn(1, 0));
    EXPECT_FALSE(made->IsAttachmentPointOn(-1, 0));
    // A mesh's points never switch, whatever span of time is asked.
    EXPECT_EQ(made->CountAttachmentPointSwitches(1, 0, 100000), 0);
}

// A file missing from the game files stops the game at GetModel, with the file's name in the
// message.
TEST_F(MeshTest, MissingAndDamagedFilesAreFatalAndNameTheFile) {
    EXPECT_NE(fatalMessageOf([] { GetModel("Veldmark Game Set\\Gone.MESH3"); }).find("Gone.MESH3"), std::string::npos);

    std::vector<uint8_t> bytes = encodeMesh3(twoGroupMesh());
    // Making the model reads only the point table, so the fault in the cut-short file surfaces
    // only when Draw loads the geometry.
    writeGameFile("Veldmark Game Set\\Short.MESH3", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40));
    Model* shortened = GetModel("Veldmark Game Set\\Short.MESH3");  // the point table is whole
    EXPECT_EQ(fatalMessageOf([&] { shortened->Draw(0); }),
              "The MESH3 file \"Veldmark Game Set\\Short.MESH3\" is damaged: it is cut short.");
    // Three bytes cannot hold even the header, so the fault shows at GetModel, before any drawing.
    writeGameFile("Veldmark Game Set\\Tiny.MESH3", {1, 2, 3});
    EXPECT_EQ(fatalMessageOf([] { GetModel("Veldmark Game Set\\Tiny.MESH3"); }),
              "The MESH3 file \"Veldmark Game Set\\Tiny.MESH3\" is damaged: it is cut short.");
}

}  // namespace
