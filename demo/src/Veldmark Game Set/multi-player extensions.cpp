// The demo game of orvale: Greenvale, a small valley shared by two peoples.
// This is the file levels name; it only links the others.

LINK_GAME_SET "Demo\declarations.cpp"
LINK_GAME_SET "Demo\Classes\*.cpp"
LINK_GAME_SET "Demo\reactions.cpp"
LINK_GAME_SET "Demo\equations.cpp"
LINK_GAME_SET "Demo\orders.cpp"
LINK_GAME_SET "Demo\commands.cpp"
LINK_GAME_SET "Demo\life.cpp"
LINK_GAME_SET "Demo\welcome.cpp"
