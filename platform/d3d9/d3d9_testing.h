#pragma once
// What tests may do to the Direct3D 9 subset that a program cannot: lose the device, refuse device
// creation, and look at what the device was asked for.

#include <vector>

#include "platform/d3d9/d3d9.h"

namespace platform::d3d9 {

// The next Present reports D3DERR_DEVICELOST and the device is lost, as when another program takes
// the screen: that Present and the next lostPresents − 1 ones report D3DERR_DEVICELOST and show
// nothing, later ones D3DERR_DEVICENOTRESET until Reset succeeds. While lost, the device draws
// nothing and DEFAULT-pool buffers forget their contents.
void simulateDeviceLoss(int lostPresents);
bool deviceIsLost();

// The next count calls of CreateDevice fail with D3DERR_NOTAVAILABLE.
void refuseDeviceCreations(int count);
// The behaviour flags of every CreateDevice call so far, in order (cleared by clearDeviceHistory).
const std::vector<DWORD>& deviceCreationFlags();
void clearDeviceHistory();

// The presentation parameters of the current device as it was created or last reset; null when
// there is none.
const D3DPRESENT_PARAMETERS* presentationParameters();

// How many mipmap levels a texture has, generated ones included.
int textureLevels(IDirect3DTexture9* texture);

}  // namespace platform::d3d9
