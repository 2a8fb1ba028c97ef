#include <gtest/gtest.h>

#include "models/model.h"
#include "tests/support/fatal_capture.h"

namespace {

class ModelCacheTest : public testing::Test {
  protected:
    void SetUp() override { clearModelCache(); }
    void TearDown() override { clearModelCache(); }
};

TEST_F(ModelCacheTest, OneModelPerFileWhateverTheLetterCaseOrParentSteps) {
    Model* model = GetModel("Units\\Peasant\\Walk1.ANIM3");
    for (const char* same : {"units\\peasant\\walk1.anim3", "Units\\Other\\..\\Peasant\\Walk1.ANIM3",
                             "Units\\Peasant\\Deep\\..\\..\\Peasant\\WALK1.anim3"})
        EXPECT_EQ(GetModel(same), model) << same;
    EXPECT_NE(GetModel("Units\\Peasant\\Walk2.ANIM3"), model);
    EXPECT_EQ(modelCacheSize(), 2);
    EXPECT_EQ(model->name, "Units\\Peasant\\Walk1.ANIM3");
    EXPECT_EQ(model->kind, ModelKind::Anim);
    EXPECT_FALSE(model->loaded);
    EXPECT_EQ(model->mesh, nullptr);
    EXPECT_EQ(GetModel("Box.MESH3")->kind, ModelKind::Mesh);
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
    for (const Case& c : cases) EXPECT_EQ(normaliseModelName(c.name), c.normal) << c.name;
}

TEST_F(ModelCacheTest, NamesWithoutAModelExtensionAreFatal) {
    EXPECT_EQ(fatalMessageOf([] { GetModel("Units\\Peasant"); }), "Invalid model file name.");
    EXPECT_EQ(fatalMessageOf([] { GetModel("Units.v2\\Peasant.tga"); }),
              "Invalid model file name extension.");
    EXPECT_EQ(fatalMessageOf([] { GetModel("Peasant.mesh"); }), "Invalid model file name extension.");
    EXPECT_EQ(modelCacheSize(), 0);
}

}  // namespace
