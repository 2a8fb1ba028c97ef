// The model cache: one model per file whatever the spelling of its name, and the names it refuses.

#include "tests/support/model_placeholders.h"
#include "tests/unit/models/model_test_support.h"

namespace {

// Fixture over ModelTest; each test starts and ends with an empty model cache.
class ModelCacheTest : public ModelTest {
protected:
    // Takes a '/' separated path below "saved", unlike GetModel, which takes '\' separated game
    // names.
    void placeholder(const std::string& relative) const { writePlaceholderModel(game / ("saved/" + relative)); }
};

TEST_F(ModelCacheTest, OneModelPerFileWhateverTheLetterCaseOrParentSteps) {
    placeholder("Units/Peasant/Walk1.ANIM3");
    placeholder("Units/Peasant/Walk2.ANIM3");
    placeholder("Box.MESH3");
    Model* model = GetModel("Units\\Peasant\\Walk1.ANIM3");
    // Each spelling differs only in letter case or in a folder cancelled by "..", so all must fold
    // to the one entry.
    for (const char* same : {"units\\peasant\\walk1.anim3", "Units\\Other\\..\\Peasant\\Walk1.ANIM3",
                             "Units\\Peasant\\Deep\\..\\..\\Peasant\\WALK1.anim3"})
        EXPECT_EQ(GetModel(same), model) << same;
    EXPECT_NE(GetModel("Units\\Peasant\\Walk2.ANIM3"), model);
    // Box.MESH3 has not been requested yet, so the three are Walk1, Walk2 and the Body mesh that
    // Walk1's model points to.
    EXPECT_EQ(modelCacheSize(), 3) << "two animations and the body they share";
    EXPECT_EQ(model->name, "Units\\Peasant\\Walk1.ANIM3");
    EXPECT_EQ(model->kind, ModelKind::Anim);
    // Getting a model makes its cache entry but does not load it.
    EXPECT_FALSE(model->loaded);
    EXPECT_EQ(model->mesh, GetModel("Units\\Peasant\\Body.MESH3"));
    EXPECT_EQ(GetModel("Box.MESH3")->kind, ModelKind::Mesh);
    // The stored name keeps the spelling of the first request, not the later lower-case one.
    EXPECT_EQ(GetModel("box.mesh3")->name, "Box.MESH3") << "the first request names the model";
}

TEST_F(ModelCacheTest, ParentStepsFoldWithTheFolderBeforeThem) {
    struct Case {
        const char* name;
        const char* normal;
    } cases[] = {
        {"a\\b\\..\\c.mesh3", "a\\c.mesh3"}, {"b\\..\\c.mesh3", "c.mesh3"},
        {"\\..\\c.mesh3", "c.mesh3"},        {"a\\b\\c\\..\\..\\d.mesh3", "a\\d.mesh3"},
        {"..\\c.mesh3", "..\\c.mesh3"},      {"a\\..b\\c.mesh3", "a\\..b\\c.mesh3"},
    };
    // A ".." removes only a real folder before it. An empty leading folder also goes, as in
    // "\..\c.mesh3". A leading "..\" with nothing to fold stays, and "..b" is a folder name.
    for (const Case& c : cases) EXPECT_EQ(normaliseModelName(c.name), c.normal) << c.name;
}

TEST_F(ModelCacheTest, NamesWithoutAModelExtensionAreFatal) {
    EXPECT_EQ(fatalMessageOf([] { GetModel("Units\\Peasant"); }), "Invalid model file name.");
    EXPECT_EQ(fatalMessageOf([] { GetModel("Units.v2\\Peasant.tga"); }),
              "Invalid model file name extension.");
    EXPECT_EQ(fatalMessageOf([] { GetModel("Peasant.mesh"); }), "Invalid model file name extension.");
    // No refused name leaves a cache entry behind.
    EXPECT_EQ(modelCacheSize(), 0);
}

TEST_F(ModelCacheTest, ModelsThatNameEachOtherAreMadeOnceWithoutRecursing) {
    // A chain of meshes, each carrying the next and the first, longer than a stack of nested
    // openings would like.
    constexpr int kChain = 3000;
    // Mesh i's "Next" names mesh (i + 1) % 3000, so the last one wraps round to 0. "First" names 0
    // with its extension in capitals.
    for (int i = 0; i < kChain; ++i) {
        Mesh3File link;
        link.points = {{"Next", {}, {}, 1, "C\\" + std::to_string((i + 1) % kChain) + ".mesh3"},
                       {"First", {}, {}, 1, "C\\0.MESH3"}};
        writeMesh("Veldmark Game Set\\C\\" + std::to_string(i) + ".mesh3", link);
    }
    Mesh* first = mesh("Veldmark Game Set\\C\\0.mesh3");
    // The points' names resolve to the same entries as the files, so the cycle adds nothing beyond
    // 3000.
    EXPECT_EQ(modelCacheSize(), kChain);
    Mesh* last = mesh("Veldmark Game Set\\C\\" + std::to_string(kChain - 1) + ".mesh3");
    ASSERT_EQ(last->attachmentPoints.size(), 2u);
    EXPECT_EQ(last->attachmentPoints[0].attached, first);
    EXPECT_EQ(last->attachmentPoints[1].attached, first);
    // Each of the 6000 points is named "Next" or "First", so only two names are recorded.
    EXPECT_EQ(attachmentPointNames().size(), 2u);
}

}  // namespace
