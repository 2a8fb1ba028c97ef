#pragma once
// The command tests' game set on the script tests' small world: commands that the Walkers (11, 12,
// 14, 21, 22, 31) and the Hut (13) offer, conditions on the hovered object, pictures of distinct
// sizes for every button and cursor file that exists, and a renderer that keeps every picture it
// made a texture of, so that a texture tells which file it came from.
//
//   "Fight"   cursor 20 × 20 while the target is a character and self is rich (Iron > 4: only 11)
//   "Gather"  no cursor of its own; 21 × 21 while the target is a building; order "Wait"
//   "Ghost"   no cursor; an entry for targets that are props whose file does not exist
//   "Go"      buttons 10, 11, 12 wide; cursor 22 × 22 always; icon only for rich objects; order
//             "Walk" (a MOVE task); its start sequence sends "Started" to TARGET and "Ran" to self
//   "Train"   offered by the Hut only; button picture missing
//   "Unoffered"  offered by nobody

#include <string>

#include "gameset/commands.h"
#include "render/cursor.h"
#include "render/texture_cache.h"
#include "tests/support/font_files.h"
#include "tests/support/recording_renderer.h"
#include "tests/unit/orders/orders_test_support.h"

inline const char* const kCommandGameSet = R"(
GAME_EVENT "Started"
GAME_EVENT "Ran"
ORDER "Wait"
	USE_TASK "Wait"
END_ORDER
TASK "Wait"
END_TASK

EQUATION "Target Is Character"
	ENODE OBJECT_CLASS CHARACTER FINDER_TARGET
END_EQUATION
EQUATION "Rich"
	ENODE GREATER_THAN
		ENODE ITEM_VALUE "Iron" FINDER_SELF
		ENODE CONSTANT 4
END_EQUATION

CONDITION "On Building"
	TEST OBJECT_CLASS BUILDING FINDER_TARGET
	HINT "Gather Hint" CONSTANT 2 ITEM_VALUE "Iron" FINDER_SELF
END_CONDITION
CONDITION "On Rock"
	test OBJECT_CLASS PROP FINDER_TARGET
END_CONDITION

COMMAND "Fight"
	CURSOR "Interface\Fight.tga"
	CURSOR_CONDITION "Target Is Character"
	CURSOR_CONDITION "Rich"
	USE_ORDER "Wait"
END_COMMAND
COMMAND "Gather"
	CURSOR_AVAILABLE "On Building" "Interface\Gather.tga"
	USE_ORDER "Wait"
END_COMMAND
COMMAND "Ghost"
	CURSOR_AVAILABLE "On Rock" "Interface\Nowhere.tga"
END_COMMAND
COMMAND "Go"
	BUTTON_ENABLED "Interface\Go.tga"
	BUTTON_DEPRESSED "Interface\Go Down.tga"
	BUTTON_HIGHLIGHTED "Interface\Go Lit.tga"
	CURSOR "Interface\Go Cursor.tga"
	ICON_CONDITION "Rich"
	USE_ORDER "Walk"
	START_SEQUENCE
		ACTION SEND_EVENT "Started" FINDER_TARGET
		ACTION SEND_EVENT "Ran" FINDER_SELF
	END_START_SEQUENCE
END_COMMAND
COMMAND "Train"
	BUTTON_ENABLED "Interface\Missing.tga"
END_COMMAND
COMMAND "Unoffered"
	CURSOR "Interface\Go Cursor.tga"
	USE_ORDER "Walk"
END_COMMAND

CHARACTER_EXTENSION "Walker"
	OFFERS_COMMAND "Fight"
	OFFERS_COMMAND "Gather"
	OFFERS_COMMAND "Ghost"
	OFFERS_COMMAND "Go"
END_CHARACTER_EXTENSION
BUILDING_EXTENSION "Hut"
	OFFERS_COMMAND "Train"
END_BUILDING_EXTENSION
)";

// The commands' game set with the shared "Walk" order.
inline std::string commandGameSet() {
    return std::string(kCommandGameSet) + kWalkOrder;
}

class CommandTest : public OrdersTest {
  protected:
    RecordingRenderer recorder;

    void SetUp() override {
        game.write("saved/Interface/Fight.tga", solidTga(20, 20, 0xFFFF0000));
        game.write("saved/Interface/Gather.tga", solidTga(21, 21, 0xFF00FF00));
        game.write("saved/Interface/Go.tga", solidTga(10, 10, 0xFF0000FF));
        game.write("saved/Interface/Go Down.tga", solidTga(11, 11, 0xFF0000FF));
        game.write("saved/Interface/Go Lit.tga", solidTga(12, 12, 0xFF0000FF));
        game.write("saved/Interface/Go Cursor.tga", solidTga(22, 22, 0xFFFFFF00));
        forgetTextures();
        forgetGameCursors();
        renderer = &recorder;
        OrdersTest::SetUp();
    }
    void TearDown() override {
        OrdersTest::TearDown();
        forgetTextures();
        forgetGameCursors();
        renderer = nullptr;
    }
    std::string extraGameSet() const override { return commandGameSet(); }

    static int command(const char* name) { return gameSet.commands.find(name); }
    static const CCommand& commandNamed(const char* name) {
        return gameSet.commandDefinitions.at(size_t(command(name)));
    }
    // The width of the picture a texture was made from; 0 for no texture.
    int widthOf(TextureHandle texture) const {
        return texture ? recorder.textures.at(texture - 1)->w : 0;
    }
    static int widthOf(const GameCursor* cursor) { return cursor ? cursor->width : 0; }
};
