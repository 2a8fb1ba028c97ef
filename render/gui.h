#pragma once
// The game's own small retained GUI, apart from the editor's tool windows: elements in a tree
// under one root container, which the window procedure feeds with mouse presses and the frame
// draws after the scene. Game text windows and the in-game command buttons are built from these
// classes; the elements live for the whole run.
//
// Coordinates: an element's x and y are pixels relative to its parent's top-left corner; mouse
// handlers get the point relative to the element itself; Draw gets the element's absolute
// top-left corner. Text is drawn with the on-screen bitmap font (render/font.h).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/renderer.h"

class GEContainer;

class GUIElement {
  public:
    GUIElement() = default;
    virtual ~GUIElement() = default;
    GUIElement(const GUIElement&) = delete;
    GUIElement& operator=(const GUIElement&) = delete;

    // The left button went down or up, or the right button went down, at (x, y) relative to the
    // element. The base class ignores them.
    virtual void OnMouseDown(int x, int y);
    virtual void OnMouseUp(int x, int y);
    virtual void OnRightMouseDown(int x, int y);
    // Places the element's own children after its size changed.
    virtual void OnLayout();
    // Draws the element with its top-left corner at absolute (x, y). Needs InitRectDrawing.
    virtual void Draw(int x, int y);

    // Whether a point in the parent's coordinates lies inside the element.
    bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }

    std::string text;  // empty for none; a window's title
    int x = 0, y = 0;
    int width = 0, height = 0;
    uint32_t background = 0;  // 0xAARRGGBB, 0 for none
    uint8_t flags = 0;        // stays 0
    bool visible = true;      // invisible elements are neither drawn nor hit
    GEContainer* parent = nullptr;
    bool pressed = false;       // the left button went down on it and has not come up on it
    bool rightPressed = false;  // the right button went down on it
};

// Clicks on a container that hit none of its children: the point is relative to the container.
using GUIContainerClick = void (*)(GEContainer* container, int x, int y, void* userData);

// An ordered list of children, hit from the last added to the first and drawn from the first.
class GEContainer : public GUIElement {
  public:
    // Appends a child and makes this its parent; returns it, still owned by the container.
    template <class Element>
    Element* add(std::unique_ptr<Element> child) {
        Element* added = child.get();
        child->parent = this;
        children.push_back(std::move(child));
        return added;
    }
    // The last added visible child that holds the point (in this container's coordinates), or null.
    GUIElement* childAt(int px, int py) const;

    void OnMouseDown(int x, int y) override;
    void OnMouseUp(int x, int y) override;
    void OnRightMouseDown(int x, int y) override;
    void Draw(int x, int y) override;
    // Each visible child at its place, in list order, below a container at absolute (x, y).
    void drawChildren(int x, int y);

    std::vector<std::unique_ptr<GUIElement>> children;
    GUIContainerClick onLeftClick = nullptr;
    void* leftClickData = nullptr;
    GUIContainerClick onRightClick = nullptr;
    void* rightClickData = nullptr;
};

class GEButton : public GUIElement {
  public:
    using Click = void (*)(GEButton* button, void* userData);
    // Calls the click callback, when set, with its user data: a button acts when the left button
    // comes up on it.
    void OnMouseUp(int x, int y) override;

    Click onClick = nullptr;
    void* clickData = nullptr;
};

// A button drawn as a filled rectangle with its text over it.
class GETextButton : public GEButton {
  public:
    void Draw(int x, int y) override;

    uint32_t normalColour = 0xFFFF0000;
    uint32_t hoveredColour = 0xFF0000FF;
    uint32_t pressedColour = 0xFF00FF00;
};

// A button drawn as a picture; a missing pressed picture falls back to the hovered one, and a
// missing hovered picture to the normal one.
class GEPicButton : public GEButton {
  public:
    void Draw(int x, int y) override;
    // The texture the button shows now.
    TextureHandle shownTexture(bool hovered) const;

    TextureHandle normalTexture = 0;
    TextureHandle hoveredTexture = 0;
    TextureHandle pressedTexture = 0;
};

// Text wrapped to the element's width, over its background when it has one.
class GEStaticText : public GUIElement {
  public:
    void Draw(int x, int y) override;
};

// A container with a title bar and a close button. A press on the title bar (left of the close
// button) starts dragging the window until the left button comes up.
class GEWindow : public GEContainer {
  public:
    static constexpr int kTitleBarHeight = 20;
    static constexpr int kCloseButtonSize = 20;

    // The close button is the window's first child: a text button " X", without a click callback.
    GEWindow();
    void OnMouseDown(int x, int y) override;
    void OnMouseUp(int x, int y) override;
    // Puts the close button at the right end of the title bar.
    void OnLayout() override;
    void Draw(int x, int y) override;

    GETextButton* closeButton = nullptr;
};

// ---- The root and the mouse ---------------------------------------------------------------------

// The root container: made once at start-up, after the game set is loaded, with no size of its
// own, at (0, 0). Clicks that no element takes go to its two callbacks (the editor's left and
// right click on the 3D view). Null before.
GEContainer* guiRoot();
GEContainer* createGuiRoot(GUIContainerClick onLeftClick, void* leftClickData, GUIContainerClick onRightClick,
                           void* rightClickData);
// Removes the root and everything below it (the program never does; tests start afresh).
void destroyGuiRoot();
// Counts the roots made: elements kept by others belong to the root while this has not changed.
uint64_t guiRootSerial();

// The window procedure's mouse presses, when the tool windows do not take them, at client pixels.
// Without a root they do nothing.
void guiLeftButtonDown(int x, int y);
void guiLeftButtonUp(int x, int y);
void guiRightButtonDown(int x, int y);
// Every mouse move: remembers the mouse (buttons look hovered under it) and moves a window being
// dragged so that it keeps its offset to the mouse.
void guiMouseMove(int x, int y);
// Every left release, whoever takes it, ends a drag.
void stopGuiDrag();
// The window being dragged, or null.
GEWindow* draggedGuiWindow();
// The mouse position the elements see.
std::pair<int, int> guiMousePosition();
// The frame's drawing of the elements: NoTexture, then the root at (0, 0). Needs InitRectDrawing.
void drawGui();
