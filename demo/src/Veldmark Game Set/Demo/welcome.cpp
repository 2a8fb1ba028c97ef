// The welcome to Greenvale. When a game of it starts, the camera of the valley folk (player 1001)
// flies from where it stands over the village, out to the watchtower and back; then a text window
// of two pages greets the local player (the object with id 1027). "Next" turns to the second page;
// "Fly again" closes the window and plays the flight once more; "Begin" closes it, gives the valley
// folk ten gold and plays the opening clip, which shows nothing and only runs its sequence. (Three
// buttons: the window is 520 pixels wide and buttons stand 150 pixels apart.)

CAMERA_PATH "Valley Flight"
	START_AT_CURRENT_CAMERA_POSITION
	INTERPOLATE_TO ABSOLUTE_POSITION 55 22 30 -0.55 0.6 CONSTANT 3
	INTERPOLATE_TO ABSOLUTE_POSITION 125 38 95 -0.5 2.4 CONSTANT 4
	INTERPOLATE_TO ABSOLUTE_POSITION 72 26 12 -0.45 0.35 CONSTANT 4
	POST_PLAY_SEQUENCE
		ACTION DISPLAY_GAME_TEXT_WINDOW "Welcome To Greenvale" FINDER_SPECIFIC_ID 1027
	END_SEQUENCE
END_CAMERA_PATH

GAME_TEXT_WINDOW "Welcome To Greenvale"
	PUT_AT_BOTTOM_OF_SCREEN
	PAGE
		TEXT_BODY "Welcome Page 1"
	PAGE_END
	PAGE
		TEXT_BODY "Welcome Page 2"
	PAGE_END
	BUTTON
		BUTTON_TEXT "Button Next"
		ON_CLICK_WINDOW_ACTION MOVE_NEXT_PAGE
	BUTTON_END
	BUTTON
		BUTTON_TEXT "Button Fly Again"
		ON_CLICK_WINDOW_ACTION CLOSE_WINDOW
		ON_CLICK_SEQUENCE
			ACTION PLAY_CAMERA_PATH "Valley Flight" FINDER_SPECIFIC_ID 1001
		END_SEQUENCE
	BUTTON_END
	BUTTON
		BUTTON_TEXT "Button Begin"
		ON_CLICK_WINDOW_ACTION CLOSE_WINDOW
		ON_CLICK_SEQUENCE
			ACTION INCREASE_ITEM "Gold" FINDER_SPECIFIC_ID 1001 CONSTANT 10
			ACTION PLAY_CLIP "Opening" FINDER_SELF
		END_SEQUENCE
	BUTTON_END
GAME_TEXT_WINDOW_END

3D_CLIP "Opening"
	POST_CLIP_SEQUENCE
		ACTION TRACE "The valley's day begins."
	END_SEQUENCE
END_3D_CLIP

REACTION "Opening Flight"
	TRIGGERED_BY ON_LEVEL_START
	ACTION PLAY_CAMERA_PATH "Valley Flight" FINDER_SPECIFIC_ID 1001
END_REACTION

LEVEL_EXTENSION "Valley"
	INTRINSIC_REACTION "Opening Flight"
END_LEVEL_EXTENSION
