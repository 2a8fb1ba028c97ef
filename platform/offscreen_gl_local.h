#pragma once
// What the window's context code asks of the off-screen context (platform/offscreen_gl.h).

namespace platform {

bool offscreenContextIsCurrent();
const void* currentOffscreenContext();
// Finishes the drawing into the current off-screen context's memory.
void finishOffscreenFrame();
void* offscreenProcAddress(const char* name);
// The current off-screen context's size; 0 × 0 when none is current.
void offscreenSize(int& width, int& height);

}  // namespace platform
