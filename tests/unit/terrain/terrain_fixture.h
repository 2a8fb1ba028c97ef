#pragma once
// A game folder of its own for each terrain test, with the sample texture database, the null
// renderer and a fresh texture cache; the map is freed afterwards.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "files/filesystem.h"
#include "platform/system.h"
#include "render/renderer_null.h"
#include "render/texture_cache.h"
#include "shell/settings.h"
#include "terrain/terrain.h"
#include "tests/support/map_files.h"
#include "tests/support/game_folder.h"
#include "tests/support/trace_capture.h"
#include "text/fatal.h"

class TerrainTest : public GameFolderTest {
  protected:
    WorkingDirectory inside{game.path()};
    NULLRenderer nullRenderer;

    void SetUp() override {
        GameFolderTest::SetUp();
        forgetTextures();
        renderer = &nullRenderer;
        writeSampleDatabase(game);
    }
    void TearDown() override {
        FreeMap();
        renderer = nullptr;
        forgetTextures();
        GameFolderTest::TearDown();
        platform::setMessageBoxHandler(nullptr);
    }
};

