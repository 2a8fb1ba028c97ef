// Terrain drawn by the OpenGL 1 renderer off screen and looked at from straight above: which way a
// tile's texture lies under each rotation and flip.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "images/bitmap.h"
#include "render/camera.h"
#include "tests/support/offscreen_renderer.h"
#include "tests/unit/terrain/terrain_fixture.h"

namespace {

constexpr int kWidth = 400, kHeight = 300;

// The sample database's "Grass" 3 is the square at (128, 0), 64 texels wide, of grass.tga. Its
// quarters are red (top left), green (top right), blue (bottom left) and white (bottom right); the
// rest of the picture is black, so that a wrong square shows too.
void writeQuarteredGrass(const TempDir& game) {
    BitmapPtr bitmap(CreateBitmap(256, 256, kBitmapB8G8R8A8));
    auto* pixels = reinterpret_cast<uint32_t*>(bitmap->pixels);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint32_t colour = 0xFF000000;
            if (x >= 128 && x < 192 && y < 64) {
                bool right = x >= 160, bottom = y >= 32;
                colour = bottom ? (right ? 0xFFFFFFFF : 0xFF0000FF) : (right ? 0xFF00FF00 : 0xFFFF0000);
            }
            pixels[y * 256 + x] = colour;
        }
    std::vector<uint8_t> bytes = encodeTGA(bitmap.get());
    writeGameFile(game, "Maps\\Map_Textures\\grass.tga", std::string(bytes.begin(), bytes.end()));
}

// What a pixel shows, lit or not: the quarter's colour by the channels that stand out.
char quarterAt(const Screenshot& shot, int x, int y) {
    uint32_t rgb = shot.at(x, y);
    bool r = channelOf(rgb, 16) > 90, g = channelOf(rgb, 8) > 90, b = channelOf(rgb, 0) > 90;
    if (r && g && b) return 'W';
    if (r && !g && !b) return 'R';
    if (g && !r && !b) return 'G';
    if (b && !r && !g) return 'B';
    return '?';
}

class TerrainPictures : public TerrainTest {
  protected:
    void SetUp() override {
        TerrainTest::SetUp();
        settings.fog = 0;
        writeQuarteredGrass(game);
        offscreen = std::make_unique<OffscreenRenderer>(kOpenGL1, kWidth, kHeight);
        ASSERT_TRUE(offscreen->ready());
    }
    void TearDown() override {
        FreeMap();
        releaseTerrainDrawing();
        forgetTextures();
        offscreen.reset();
        TerrainTest::TearDown();
    }

    // Draws the map from straight above its middle, north up.
    Screenshot drawFromAbove() {
        camera = CameraPose{float(terrain.width) * 2.5f, 15.0f, float(terrain.height) * 2.5f, -1.5707f, 0.0f, 0.0f};
        matrices = cameraMatrices(camera, kWidth, kHeight);
        renderer->BeginDrawing();
        TerrainView view{terrainToWorldMatrix() * matrices.viewProjection, camera.x, camera.z};
        renderer->BeginMeshDrawing();
        renderer->SetTransformMatrix(view.transform.data());
        DrawTerrain(view);
        Screenshot shot = offscreen->picture();
        renderer->EndDrawing();
        return shot;
    }
    // The four quarters of a tile as the screen shows them: top left, top right, bottom left,
    // bottom right (north up).
    std::string quartersOf(const Screenshot& shot, int column, int row) {
        std::string seen;
        float north = float(terrain.height - uint32_t(row)) * 5.0f;
        for (float dz : {-1.25f, -3.75f})
            for (float dx : {1.25f, 3.75f}) {
                Vec3 at = transformProjective(matrices.viewProjection, {float(column) * 5.0f + dx, 0.0f, north + dz});
                int x = int((at.x + 1.0f) * 0.5f * kWidth), y = int((1.0f - at.y) * 0.5f * kHeight);
                seen += quarterAt(shot, x, y);
            }
        return seen;
    }

    std::unique_ptr<OffscreenRenderer> offscreen;
    CameraPose camera;
    CameraMatrices matrices;
};

TEST_F(TerrainPictures, ATilesTextureTurnsWithItsRotationAndMirrorsWithItsFlips) {
    struct Case {
        int rotation, xflip, zflip;
        const char* quarters;  // top left, top right, bottom left, bottom right
    } cases[] = {
        {0, 0, 0, "RGBW"},
        {1, 0, 0, "BRWG"},  // a quarter turn clockwise
        {2, 0, 0, "WBGR"},
        {3, 0, 0, "GWRB"},
        {0, 0, 1, "GRWB"},  // the z-flip mirrors left and right
        {0, 1, 0, "BWRG"},  // the x-flip mirrors top and bottom
        {0, 1, 1, "WBGR"},
        {1, 1, 1, "GWRB"},  // mirrored first, then turned
    };
    NewMap(4, 2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        Tile& tile = terrain.tile(uint32_t(i % 4), uint32_t(i / 4));
        setTileTexture(tile, textureDatabase.findGroup("Grass")->find(3));
        tile.rotation = uint8_t(cases[i].rotation);
        tile.xflip = uint8_t(cases[i].xflip);
        tile.zflip = uint8_t(cases[i].zflip);
    }
    Screenshot shot = drawFromAbove();
    shot.save("terrain_rotations_and_flips");
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(quartersOf(shot, int(i % 4), int(i / 4)), c.quarters)
            << "rotation " << c.rotation << " xflip " << c.xflip << " zflip " << c.zflip;
    }
}

}  // namespace
