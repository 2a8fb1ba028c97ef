#pragma once
// Game sets for tests: a game folder of its own whose "saved" folder holds the game set files, and
// the names of declaration lists and definitions as plain vectors for comparisons.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files/filesystem.h"
#include "gameset/gameset.h"
#include "models/model.h"
#include "shell/settings.h"
#include "tests/support/fatal_capture.h"
#include "tests/support/game_folder.h"
#include "tests/support/trace_capture.h"
#include "text/fatal.h"

using Names = std::vector<std::string>;

inline Names namesOf(const GrowStringList& list) {
    Names names;
    for (uint32_t i = 0; i < list.count; ++i) names.emplace_back(list.at(i));
    return names;
}

// Every test starts with empty settings, archives, game set and model cache, in a game folder of
// its own.
class GameSetTest : public GameFolderTest {
protected:
    TraceCapture trace;

    void SetUp() override {
        GameFolderTest::SetUp();
        settings.gameSetVersion = 2;
        clearGameSet();
        clearModelCache();
    }
    void TearDown() override {
        clearGameSet();
        clearModelCache();
        GameFolderTest::TearDown();
    }

    // Writes a file below the game set folder ('/'-separated path).
    void write(const std::string& file, const std::string& text) const {
        game.write("saved/Veldmark Game Set/" + file, text);
    }
    void load(const std::string& file = "Main.gs") const { loadGameSet("Veldmark Game Set\\" + file); }
    // Writes Main.gs and loads it; returns the fatal error's message or "<no fatal error>".
    std::string loadFailure(const std::string& text) const {
        write("Main.gs", text);
        return fatalMessageOf([&] { load(); });
    }

    static const CObjectDefinition& definition(int objectClass, const std::string& name) {
        int index = findDefinition(objectClass, name);
        if (index < 0) throw std::runtime_error("no definition " + name);
        return gameSet.definitions[size_t(index)];
    }
    static float item(const CObjectDefinition& definition, const char* name) {
        return definition.startingItems.at(size_t(gameSet.items.find(name)));
    }
};
