#pragma once
// Draws the tool windows (Dear ImGui's draw lists) through the renderer's vertex and index buffers,
// so every back end shows them without code of its own.

struct ImDrawData;

// InitImGuiDrawing, then every draw list of data in order, each command with its texture and clip
// rectangle. Nothing is drawn for null data.
void renderImGuiDrawData(const ImDrawData* data);
