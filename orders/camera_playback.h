#pragma once
// Camera paths and camera interpolations of the clients' cameras: started by scripts, advanced by
// the game update in real time scaled by the game speed (a locked game clock does not stop them),
// kept in each client state (world/world.h) so that savegames carry them.

class CPosition;
struct ClientState;
struct GameObject;
struct ScriptContext;
struct CameraPose;

// The place and facing a position determiner computes in the context, as a camera pose (pitch,
// yaw and third angle from the orientation's three angles).
CameraPose computeCameraPose(CPosition& position, const ScriptContext& context);

// Plays the declared camera path on the object's client state (nothing when the object has none).
// A path already playing there is stopped first, its post-play sequence running. A path of one step
// that does not start at the current camera puts the camera there at once and runs its post-play
// sequence; a path with fewer than two keyframes otherwise ends at once in the same way.
void startCameraPath(int path, GameObject& object);
// Ends the camera path playing on the client (nothing when none plays); unless skipped, the path's
// post-play sequence runs with `self` = the client's player.
void stopCameraPath(ClientState& client, bool skipPostPlaySequence);
// One game update of the path playing on the client.
void updateCameraPath(ClientState& client);
// One game update of the interpolation in progress on the client. Returns false when it ended in
// this update (the camera step of the update then ends).
bool updateCameraInterpolation(ClientState& client);
// Starts an interpolation from where the client's camera is to the pose over so many seconds,
// after stopping a camera path (its post-play sequence running).
void startCameraInterpolation(ClientState& client, const CameraPose& target, float seconds);
// The camera step of the game update: each client state in order, its path or interpolation.
void updateCameras();
// Runs the declared clip's post-clip sequence at once with `self` = the object with id 1027.
void playClip(int clip);
