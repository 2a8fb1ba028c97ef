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
#include "tests/support/temp_dir.h"
#include "text/fatal.h"

class TerrainTest : public testing::Test {
  protected:
    TempDir game;
    WorkingDirectory inside{game.path()};
    NULLRenderer nullRenderer;

    void SetUp() override {
        settings = Settings{};
        settings.gameDir = game.path();
        unmountArchives();
        forgetTextures();
        renderer = &nullRenderer;
        writeSampleDatabase(game);
    }
    void TearDown() override {
        FreeMap();
        renderer = nullptr;
        forgetTextures();
        unmountArchives();
        settings = Settings{};
        platform::setMessageBoxHandler(nullptr);
    }
};

// Collects what printTrace prints while alive.
class TraceCapture {
  public:
    TraceCapture() : file(std::tmpfile()) { setTraceStream(file); }
    ~TraceCapture() {
        setTraceStream(nullptr);
        std::fclose(file);
    }
    std::string text() const {
        std::fflush(file);
        std::rewind(file);
        std::string out;
        for (int c; (c = std::fgetc(file)) != EOF;) out.push_back(char(c));
        return out;
    }

  private:
    FILE* file;
};
