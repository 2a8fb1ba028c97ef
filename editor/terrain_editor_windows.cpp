// The "Terrain editor" and "Minimap" tool windows. Every control calls the operations of
// terrain_editor.cpp, so the window, the mouse and the console change the map the same way.

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "editor/editor.h"
#include "editor/terrain_editor.h"
#include "images/bitmap.h"
#include "render/renderer.h"
#include "shell/frame_loop.h"
#include "shell/window.h"

namespace {

// Both are byte capacities handed to textField and ImGui, terminating zero included; a longer
// stored value is shown cut to capacity − 1 bytes, and editing the field then keeps only the cut
// text.
constexpr size_t kNameField = 127;  // 126 characters
constexpr size_t kPathField = 255;  // 254 characters

// The renderer's handle is passed to ImGui as its texture id, so ImGui::Image and ImageButton draw
// the renderer's textures directly.
ImTextureID imguiTexture(TextureHandle handle) {
    return reinterpret_cast<ImTextureID>(handle);
}

// A text field over a std::string; true when it changed.
bool textField(const char* label, std::string& text, size_t capacity) {
    // ImGui edits a fixed char array, so the string is copied into a zero-filled buffer each
    // frame. strncpy takes at most capacity − 1 bytes, so the last byte stays zero even for an
    // over-long text. The text is written back only when the field reports an edit, so an unedited
    // long value stays whole.
    std::vector<char> buffer(capacity, '\0');
    std::strncpy(buffer.data(), text.c_str(), capacity - 1);
    if (!ImGui::InputText(label, buffer.data(), capacity)) return false;
    text = buffer.data();
    return true;
}

// Applies to the item drawn just before, so it must follow that widget's call.
void tooltip(const char* text) {
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", text);
}

// ---- Terrain editor ----

struct WindowState {
    // Filled when the New or Open button is pressed, so each popup opens on the current map's size
    // or the default path. They persist across frames while the popup is being edited.
    int newWidth = 0, newHeight = 0;
    char openPath[kPathField] = {};
};
WindowState window;

void drawFileButtons() {
    std::string name = terrain.mapName;
    // Joinable, so a name typed letter by letter is one step. The comparison skips the step when
    // the field's text equals the current name.
    if (textField("Name", name, kNameField) && name != terrain.mapName)
        editTerrain("Map name", [&name] { terrain.mapName = name; }, true);
    if (ImGui::Button("Save SNR")) saveTerrainMap(false);
    ImGui::SameLine();
    if (ImGui::Button("Save QXM")) saveTerrainMap(true);
    ImGui::SameLine();
    if (ImGui::Button("New")) {
        // The popup starts from the current map's size; newTerrainMap decides whether a size is
        // allowed.
        window.newWidth = int(terrain.width);
        window.newHeight = int(terrain.height);
        ImGui::OpenPopup("CreateMapPopup");
    }
    ImGui::SameLine();
    if (ImGui::Button("Open")) {
        std::snprintf(window.openPath, sizeof window.openPath, "%s", defaultOpenPath().c_str());
        ImGui::OpenPopup("OpenMapPopup");
    }
    if (ImGui::BeginPopup("CreateMapPopup")) {
        ImGui::InputInt("Width", &window.newWidth);
        ImGui::InputInt("Height", &window.newHeight);
        // The popup closes after OK whether or not newTerrainMap accepted the size; a refused size
        // only leaves its notice.
        if (ImGui::Button("OK")) {
            newTerrainMap(window.newWidth, window.newHeight);
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
    if (ImGui::BeginPopup("OpenMapPopup")) {
        ImGui::InputText("##OpenMapFilePath", window.openPath, sizeof window.openPath);
        // && short-circuits, so openTerrainMap runs only on a click. A false result keeps the
        // popup open so the path can be corrected.
        if (ImGui::Button("OK") && openTerrainMap(window.openPath)) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    ImGui::Text("Heightmap:");
    ImGui::SameLine();
    if (ImGui::Button("Copy")) copyHeightmap();
    ImGui::SameLine();
    if (ImGui::Button("Paste")) pasteHeightmap();
}

struct ModeButton {
    const char* group;  // the label before the first button of a group
    const char* label;
    int tool;
    const char* tip;
};

// A non-null group prints its label and starts a new row of buttons; a null group continues the
// current row.
const ModeButton kModes[] = {
    {nullptr, "Default##Mode", kToolDefault, "For object selection and placement."},
    {"Texture:", "Texture##Mode", kToolTexture,
     "Left-click to draw the texture on the tiles.\nRight-click to pick the tile's texture."},
    {nullptr, "Autotile##Mode", kToolAutotile,
     "Left-click to draw the texture on the tile and transition textures around the tile.\nRight-click to pick "
     "the tile's texture."},
    {"Vertex:", "Elevate##Mode", kToolElevate, "Left-click to raise the terrain.\nRight-click to lower the terrain."},
    {nullptr, "Flatten##Mode", kToolFlatten, "Left-click to flatten the terrain."},
    {nullptr, "Equalize##Mode", kToolEqualize, "Left-click to smooth the terrain."},
    {"Lake:", "Add##Mode", kToolLakeAdd, "Left-click to add a lake."},
    {nullptr, "Move##Mode", kToolLakeMove, "Left-click + move the mouse up/down to raise/lower the lake."},
    {nullptr, "Remove##Mode", kToolLakeRemove, "Left-click a lake to remove it."},
};

void drawTools() {
    if (!ImGui::CollapsingHeader("Tools", ImGuiTreeNodeFlags_DefaultOpen)) return;
    for (const ModeButton& mode : kModes) {
        // Example: "Texture:" is printed and SameLine puts the Texture button beside it; Autotile
        // has no group, so SameLine puts it after Texture. Default, the first entry, has no
        // predecessor and starts the row alone.
        if (mode.group)
            ImGui::Text("%s", mode.group);
        else if (&mode != kModes)
            ImGui::SameLine();
        if (mode.group) ImGui::SameLine();
        // Clicking writes the entry's tool into editor.tool; a button shows as selected while the
        // two are equal.
        ImGui::RadioButton(mode.label, &editor.tool, mode.tool);
        tooltip(mode.tip);
    }
    // Only a lower bound is applied, after an edit: pressing minus at 1 gives 0, which becomes 1
    // again. The steps are 1 and, with the fast modifier, 100.
    if (ImGui::InputInt("Brush size", &terrainTools.brushSize, 1, 100)) terrainTools.brushSize = std::max(terrainTools.brushSize, 1);
    ImGui::Text("Brush shape:");
    ImGui::SameLine();
    ImGui::RadioButton("Square", &terrainTools.brushShape, kBrushSquare);
    ImGui::SameLine();
    ImGui::RadioButton("Circle", &terrainTools.brushShape, kBrushCircle);
}

// A colour editor on a 0x00RRGGBB value; each channel truncate(value × 255).
void colourEditor(const char* label, uint32_t value, void (*set)(uint32_t)) {
    // Example: 0x00FF0000 unpacks to {1, 0, 0}.
    float colour[3] = {float(value >> 16 & 0xFF) / 255.0f, float(value >> 8 & 0xFF) / 255.0f,
                       float(value & 0xFF) / 255.0f};
    if (!ImGui::ColorEdit3(label, colour)) return;
    uint32_t packed = 0;
    // Channels are packed red first, each shifted up by 8. {1, 0, 0} gives 255, then 0xFF00, then
    // 0xFF0000. The clamp keeps a channel within one byte.
    for (float channel : colour) packed = packed << 8 | uint32_t(std::clamp(channel, 0.0f, 1.0f) * 255.0f);
    // No step is made when the edit packs back to the stored value.
    if (packed != value) set(packed);
}

void drawProperties() {
    if (!ImGui::CollapsingHeader("Properties")) return;
    ImGui::Text("Map size");
    ImGui::SameLine();
    ImGui::Text("w=%u\th=%u", terrain.width, terrain.height);
    ImGui::Text("Level size");
    ImGui::SameLine();
    // Example: width 256 with edge 8 gives a level width of 256 − 16 = 240.
    ImGui::Text("w=%u\th=%u", terrain.width - 2 * terrain.edge, terrain.height - 2 * terrain.edge);
    int edge = int(terrain.edge);
    // A refused edge leaves terrain.edge unchanged, and the field shows it again on the next frame
    // because it is re-read each time.
    if (ImGui::InputInt("Edge", &edge)) setMapEdge(edge);
    float scale = terrain.heightScale;
    // Equal minimum and maximum leave the drag unbounded in ImGui; setHeightScale alone decides
    // which values are refused.
    if (ImGui::DragFloat("Height scale", &scale, 0.01f, 0.0f, 0.0f, "%.3f")) setHeightScale(scale);
    // The lambdas capture nothing, so they convert to colourEditor's function pointer. Each passes
    // the packed colour by value into a joinable step, so a colour drag is one step.
    colourEditor("Sun color", terrain.sunColour,
                 [](uint32_t c) { editTerrain("Sun color", [c] { terrain.sunColour = c; }, true); });
    colourEditor("Fog color", terrain.fogColour,
                 [](uint32_t c) { editTerrain("Fog color", [c] { terrain.fogColour = c; }, true); });
    float sun[3] = {terrain.sunVector[0], terrain.sunVector[1], terrain.sunVector[2]};
    // The three components are copied into a local array and written back as one joinable step, so
    // a drag across frames is one step.
    if (ImGui::DragFloat3("Sun vector", sun, 0.01f, 0.0f, 0.0f, "%.3f"))
        editTerrain("Sun vector", [&sun] { std::copy(sun, sun + 3, terrain.sunVector); }, true);
    std::string sky = terrain.skyDirectory;
    if (textField("Skybox", sky, kPathField)) editTerrain("Skybox", [&sky] { terrain.skyDirectory = sky; }, true);
}

void drawTextureChoice() {
    if (!ImGui::CollapsingHeader("Texture")) return;
    ImGui::Text("Group:");
    ImGui::SameLine();
    // With no group chosen, the combo shows an empty label.
    const char* shown = terrainTools.group ? terrainTools.group->name.c_str() : "";
    if (ImGui::BeginCombo("##Group", shown)) {
        for (const auto& group : textureDatabase.groups)
            if (ImGui::Selectable(group->name.c_str(), group.get() == terrainTools.group)) {
                // Choosing a group also selects its first texture, or none when the group is
                // empty.
                terrainTools.group = group.get();
                terrainTools.texture = group->entries.empty() ? nullptr : group->entries.front().get();
            }
        ImGui::EndCombo();
    }
    ImGui::BeginChild("Texture", ImVec2(0, 150), true);
    if (terrainTools.group) {
        float available = ImGui::GetContentRegionAvail().x;
        float used = 0.0f;
        for (const auto& entry : terrainTools.group->entries) {
            // kSide is the button's side in pixels. Entries give pixel rectangles in an image
            // taken as 256 × 256.
            constexpr float kSide = 64.0f, kImage = 256.0f;
            // Rows are wrapped by hand. Example: with 300 pixels available and 8 of spacing, used
            // grows to 72, 144, 216 and 288. The fifth button would reach 288 + 64 = 352 > 300, so
            // it starts a new row. used > 0 keeps the first button of a row from joining the
            // previous one.
            if (used > 0.0f && used + kSide <= available)
                ImGui::SameLine();
            else
                used = 0.0f;
            used += kSide + ImGui::GetStyle().ItemSpacing.x;
            // The entry's address gives each button its own ID, so entries that share a texture
            // handle stay distinct.
            ImGui::PushID(entry.get());
            bool selected = entry.get() == terrainTools.texture;
            // Example: x = 64, w = 64 maps to u from 0.25 to 0.5.
            ImVec2 uv0(float(entry->x) / kImage, float(entry->y) / kImage);
            ImVec2 uv1(float(entry->x + entry->w) / kImage, float(entry->y + entry->h) / kImage);
            // The selected texture is marked by a frame padding of 3 instead of 1.
            if (ImGui::ImageButton(imguiTexture(entry->handle), ImVec2(kSide, kSide), uv0, uv1, selected ? 3 : 1))
                terrainTools.texture = entry.get();
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("ID: %i", entry->id);
            ImGui::PopID();
        }
    }
    ImGui::EndChild();
    ImGui::Text("Rotation:");
    for (int rotation = 0; rotation < 4; ++rotation) {
        ImGui::SameLine();
        char label[16];
        // The part after ## keeps these buttons' IDs apart from other widgets labelled with a bare
        // digit.
        std::snprintf(label, sizeof label, "%d##Rotation", rotation);
        ImGui::RadioButton(label, &terrainTools.rotation, rotation);
    }
    ImGui::Text("Flip:");
    ImGui::SameLine();
    // The flips are stored as ints. They are written back, as 0 or 1, only when a box is clicked.
    bool xflip = terrainTools.xflip != 0, zflip = terrainTools.zflip != 0;
    if (ImGui::Checkbox("X", &xflip)) terrainTools.xflip = xflip;
    ImGui::SameLine();
    if (ImGui::Checkbox("Z", &zflip)) terrainTools.zflip = zflip;
    ImGui::Checkbox("Randomize textures", &terrainTools.randomizeTextures);
    ImGui::Checkbox("Randomize transformation", &terrainTools.randomizeTransformation);
}

void drawLakes() {
    if (!ImGui::CollapsingHeader("Lakes")) return;
    // FloodLakes runs after the list is emptied, so the flooded water matches no lakes.
    if (ImGui::Button("Clear##Lakes")) editTerrain("Clear lakes", [] {
            terrain.lakes.clear();
            FloodLakes();
        });
    ImGui::SameLine();
    if (ImGui::Button("Floodfill##Lakes")) editTerrain("Floodfill", [] { FloodLakes(); });
    ImGui::Checkbox("Floodfill when heightmap changes", &terrainTools.floodfill);
    for (size_t i = 0; i < terrain.lakes.size(); ++i) {
        // Each row's "##LakePos" and "X" widgets get their own IDs through the lake's index.
        ImGui::PushID(int(i));
        const Lake& lake = terrain.lakes[i];
        // The values are copied out, so the drag edits a local array and the change reaches the
        // lake only through editTerrain as a joinable "Move lake" step.
        float position[3] = {lake.x, lake.level, lake.z};
        if (ImGui::DragFloat3("##LakePos", position, 0.1f, 0.0f, 0.0f, "%.3f"))
            editTerrain(
                "Move lake",
                [i, &position] {
                    terrain.lakes[i] = Lake{position[0], position[1], position[2]};
                    FloodLakes();
                },
                true);
        ImGui::SameLine();
        bool remove = ImGui::Button("X");
        tooltip("Remove");
        ImGui::PopID();
        // The loop stops after a removal: later lakes move down one index and `lake` may no longer
        // refer to an element. The remaining rows are drawn on the next frame.
        if (remove) {
            editTerrain("Remove lake", [i] { removeLake(int(i)); });
            break;
        }
    }
}

// ---- Minimap ----

TextureHandle minimapTexture = 0;
// The side of the current texture. A different size chosen in the combo makes drawMinimapWindow
// create a new texture.
int minimapTextureSize = 0;

// Frees any previous texture, then creates a size × size texture filled with byte 0x30 in every
// channel: 4 bytes per pixel, so 128 gives 65,536 bytes. picture is uploaded into it each frame.
void makeMinimapTexture(int size) {
    releaseMinimapTexture();
    BitmapPtr blank(CreateBitmap(size, size, kBitmapB8G8R8A8));
    std::memset(blank->pixels, 0x30, size_t(size) * size_t(size) * 4);
    minimapTexture = renderer->CreateTexture(blank.get(), 1);
    minimapTextureSize = size;
}

const int kMinimapSizes[] = {64, 128, 256, 512};

}  // namespace

void drawTerrainEditorWindow() {
    if (!editor.terrainEditor) return;
    // ImGui needs End after every Begin, even a collapsed one. With no map loaded, the window
    // stays empty.
    if (!ImGui::Begin("Terrain editor", &editor.terrainEditor) || !terrain.loaded()) {
        ImGui::End();
        return;
    }
    drawFileButtons();
    drawTools();
    drawProperties();
    drawTextureChoice();
    drawLakes();
    ImGui::End();
}

void releaseMinimapTexture() {
    // Both fields are reset, so the next minimap draw creates a fresh texture.
    if (minimapTexture && renderer) renderer->FreeTexture(minimapTexture);
    minimapTexture = 0;
    minimapTextureSize = 0;
}

void drawMinimapWindow() {
    // Nothing is drawn or uploaded while the window is minimised.
    if (!editor.minimap || input.minimised) return;
    ImGui::SetNextWindowSize(ImVec2(206, 232), ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Minimap", &editor.minimap) || !terrain.loaded() || !renderer) {
        ImGui::End();
        return;
    }
    // Holds the size as text; the offered sizes have at most three digits.
    char current[8];
    std::snprintf(current, sizeof current, "%d", terrainTools.minimapSize);
    if (ImGui::BeginCombo("Size", current)) {
        for (int size : kMinimapSizes) {
            char label[8];
            std::snprintf(label, sizeof label, "%d", size);
            if (ImGui::Selectable(label, size == terrainTools.minimapSize)) terrainTools.minimapSize = size;
        }
        ImGui::EndCombo();
    }
    ImGui::Checkbox("Edge", &terrainTools.minimapEdge);
    ImGui::SameLine();
    ImGui::Checkbox("Objects", &terrainTools.minimapObjects);
    int size = terrainTools.minimapSize;
    if (!minimapTexture || minimapTextureSize != size) makeMinimapTexture(size);
    // The picture is rebuilt and uploaded on every frame the window is shown. BitmapPtr frees it
    // afterwards, as the header requires of the caller.
    BitmapPtr picture(minimapPicture(size, terrainTools.minimapEdge, terrainTools.minimapObjects));
    renderer->UpdateTexture(minimapTexture, picture.get());
    ImGui::BeginChild("MinimapRegion", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
    // The invisible button is placed over the image at the same origin, so it receives the clicks
    // on the picture.
    ImVec2 origin = ImGui::GetCursorScreenPos();
    ImGui::Image(imguiTexture(minimapTexture), ImVec2(float(size), float(size)));
    ImGui::SetCursorScreenPos(origin);
    ImGui::InvisibleButton("MinimapButton", ImVec2(float(size), float(size)));
    // While the button is held, each frame moves the camera's x and z to the world point under the
    // mouse; its height is left as it is.
    if (ImGui::IsItemActive()) {
        ImVec2 mouse = ImGui::GetIO().MousePos;
        float x = 0.0f, z = 0.0f;
        if (minimapPointToWorld(size, terrainTools.minimapEdge, mouse.x - origin.x, mouse.y - origin.y, &x, &z)) {
            controlledCamera().x = x;
            controlledCamera().z = z;
        }
    }
    ImGui::EndChild();
    ImGui::End();
}
