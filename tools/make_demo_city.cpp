// make_demo's walled city: the pieces the editor's city creator puts round a manor. Stockade
// pieces are 5 m long along x (the wall runs along the piece's x axis), the gatehouse spans the
// 20 m gap the layout leaves in the front wall, and the banner flies its owner's colour.

#include "tools/make_demo.h"

void makeDemoCity(const fs::path& gameSet) {
    fs::path models = gameSet / "Demo" / "Models";
    writeBoxModel(models / "Stockade" / "Default.MESH3",
                  {{"Timber.tga", false, {-2.5f, 0.0f, -0.4f}, {2.5f, 3.0f, 0.4f}},
                   {"Timber.tga", false, {-2.5f, 3.0f, -0.2f}, {2.5f, 3.4f, 0.2f}}});
    writeBoxModel(models / "Stockade Corner Out" / "Default.MESH3",
                  {{"Timber.tga", false, {-2.5f, 0.0f, -0.4f}, {0.4f, 3.0f, 0.4f}},
                   {"Timber.tga", false, {-0.4f, 0.0f, -0.4f}, {0.4f, 3.0f, 2.5f}},
                   {"Timber.tga", false, {-0.7f, 0.0f, -0.7f}, {0.7f, 4.2f, 0.7f}}});
    writeBoxModel(models / "Stockade Gatehouse" / "Default.MESH3",
                  {{"Stone Wall.tga", false, {-10.0f, 0.0f, -1.5f}, {-6.0f, 6.0f, 1.5f}},
                   {"Stone Wall.tga", false, {6.0f, 0.0f, -1.5f}, {10.0f, 6.0f, 1.5f}},
                   {"Stone Wall.tga", false, {-6.0f, 4.0f, -1.0f}, {6.0f, 5.5f, 1.0f}},
                   {"Shingles.tga", false, {-10.3f, 6.0f, -1.8f}, {-5.7f, 6.6f, 1.8f}},
                   {"Shingles.tga", false, {5.7f, 6.0f, -1.8f}, {10.3f, 6.6f, 1.8f}}});
    writeBoxModel(models / "Banner1" / "Default.MESH3",
                  {{"Timber.tga", false, {-0.06f, 0.0f, -0.06f}, {0.06f, 4.0f, 0.06f}},
                   {"Team Cloth.tga", true, {0.06f, 2.8f, -0.03f}, {1.5f, 3.9f, 0.03f}}});
}
