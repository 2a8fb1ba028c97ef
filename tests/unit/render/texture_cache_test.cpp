// The texture cache: one texture per file name whatever its letter case, the built-in picture for
// missing files, and nothing without a renderer.

#include "render/texture_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/filesystem.h"
#include "images/bitmap.h"
#include "render/renderer_null.h"
#include "shell/settings.h"
#include "tests/support/fatal_capture.h"
#include "tests/support/game_folder.h"

namespace {

// Remembers the size of every picture it is asked to make a texture of.
class RecordingRenderer : public NULLRenderer {
  public:
    struct Made {
        int w, h, mipmaps;
    };
    std::vector<Made> made;
    // Handles are numbered from 101 by call count, so each call gives a new nonzero handle; a
    // cached lookup therefore shows as an equal handle with no new entry in made.
    TextureHandle CreateTexture(Bitmap* bitmap, int mipmaps) override {
        made.push_back({bitmap->w, bitmap->h, mipmaps});
        return TextureHandle(made.size() + 100);
    }
};

class TextureCacheTest : public GameFolderTest {
  protected:
    WorkingDirectory inside{game.path()};
    RecordingRenderer recorder;

    void SetUp() override {
        GameFolderTest::SetUp();
        // The cache is emptied before the renderer is set, so no texture made by an earlier test
        // counts as cached here and the cached count starts at zero.
        forgetTextures();
        renderer = &recorder;
        BitmapPtr picture(CreateBitmap(4, 2, kBitmapB8G8R8A8));
        std::vector<uint8_t> bytes = encodeTGA(picture.get());
        // The 4×2 picture is stored under saved/, while the tests ask for it as
        // Textures\\Wall.tga.
        game.write("saved/Textures/Wall.tga", std::string(bytes.begin(), bytes.end()));
    }
    void TearDown() override {
        forgetTextures();
        renderer = nullptr;
        GameFolderTest::TearDown();
    }
};

TEST_F(TextureCacheTest, OneTexturePerNameWhateverItsLetterCase) {
    TextureHandle first = GetTexture("Textures\\Wall.tga", 0);
    // This hit passes mipmaps 1, yet the single texture keeps the 0 of the first call: later
    // arguments are ignored once a name is cached.
    EXPECT_EQ(GetTexture("TEXTURES\\wall.TGA", 1), first);
    EXPECT_EQ(GetTexture("textures\\wall.tga", 0), first);
    ASSERT_EQ(recorder.made.size(), 1u);
    EXPECT_EQ(recorder.made[0].w, 4);
    EXPECT_EQ(recorder.made[0].h, 2);
    EXPECT_EQ(recorder.made[0].mipmaps, 0);
    EXPECT_EQ(cachedTextureCount(), 1);
}

TEST_F(TextureCacheTest, MissingFilesGetTheBuiltInPictureUnderTheirOwnName) {
    // The built-in picture is loaded on its own only to know the size every fallback texture must
    // have.
    BitmapPtr fallback(LoadBitmap("netexfb.tga"));
    TextureHandle missing = GetTexture("Textures\\Gone.tga", 1);
    TextureHandle other = GetTexture("Textures\\Lost.pcx", 0);
    // Each missing name gets its own texture of the same picture, so the two handles differ (101
    // and 102).
    EXPECT_NE(missing, other);
    EXPECT_EQ(GetTexture("TEXTURES\\GONE.TGA", 0), missing);
    ASSERT_EQ(recorder.made.size(), 2u);
    for (const auto& made : recorder.made) {
        EXPECT_EQ(made.w, fallback->w);
        EXPECT_EQ(made.h, fallback->h);
    }
    EXPECT_EQ(recorder.made[0].mipmaps, 1);
    // The fallback's own name was never cached: asking for it makes a texture of its own.
    GetTexture("netexfb.tga", 0);
    EXPECT_EQ(recorder.made.size(), 3u);
}

TEST_F(TextureCacheTest, WithoutARendererNothingIsLoadedOrCached) {
    renderer = nullptr;
    // Without a renderer the lookup returns 0 and stores nothing, so setting the renderer
    // afterwards still loads the file.
    EXPECT_EQ(GetTexture("Textures\\Wall.tga", 0), 0u);
    EXPECT_EQ(cachedTextureCount(), 0);
    renderer = &recorder;
    EXPECT_NE(GetTexture("Textures\\Wall.tga", 0), 0u);
}

TEST_F(TextureCacheTest, ADamagedPictureIsFatal) {
    game.write("saved/Textures/Broken.tga", "not a picture");
    EXPECT_NE(fatalMessageOf([] { GetTexture("Textures\\Broken.tga", 0); }), "<no fatal error>");
    // A file that fails to decode leaves no cache entry behind.
    EXPECT_EQ(cachedTextureCount(), 0);
}

}  // namespace
