#pragma once
// A game folder of its own for one test: the settings start from their defaults with GAME_DIR
// there and no archive mounted, and are put back afterwards.

#include <gtest/gtest.h>

#include "files/filesystem.h"
#include "shell/settings.h"
#include "tests/support/temp_dir.h"

class GameFolderTest : public testing::Test {
protected:
    TempDir game;

    void SetUp() override {
        settings = Settings{};
        settings.gameDir = game.path();
        unmountArchives();
    }
    void TearDown() override {
        unmountArchives();
        settings = Settings{};
    }
};
