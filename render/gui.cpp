/*
 * Implements a small retained GUI: a tree of elements owned by containers under one root, fed with
 * mouse input and drawn each frame from the root. A container sends a press to the topmost visible
 * child under the point, in that child's coordinates, or to its own click callback when no child
 * is hit. The mouse position and the dragged window are file-scope state shared by input and
 * drawing: buttons compare the mouse with their absolute rectangle to look hovered, and mouse
 * moves shift the dragged window. Making or destroying the root clears the drag.
 */
#include "render/gui.h"

#include "render/font.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kTitleBlue = 0xFF0000FF;
constexpr uint32_t kTitleLightBlue = 0xFFC0C0FF;

std::unique_ptr<GEContainer> root;
uint64_t rootSerial = 0;  // how many roots were made

int mouseX = 0, mouseY = 0;

// The window being dragged by its title bar and the offset from the mouse to its corner.
struct Drag {
    GEWindow* window = nullptr;
    int offsetX = 0, offsetY = 0;
} drag;

void fillRect(int x, int y, int width, int height, uint32_t colour) {
    // Picture buttons bind a texture to stage 0, so every plain fill clears that stage first.
    renderer->NoTexture(0);
    renderer->DrawRect(x, y, width, height, colour, 0.0f, 0.0f, 1.0f, 1.0f);
}

bool mouseInside(int x, int y, int width, int height) {
    // The rectangle is half-open: a 20-wide rectangle at x = 100 covers mouse x from 100 to 119.
    return mouseX >= x && mouseX < x + width && mouseY >= y && mouseY < y + height;
}

}  // namespace

// ---- GUIElement ---------------------------------------------------------------------------------

void GUIElement::OnMouseDown(int, int) {}
void GUIElement::OnMouseUp(int, int) {}
void GUIElement::OnRightMouseDown(int, int) {}
void GUIElement::OnLayout() {}
void GUIElement::Draw(int, int) {}

// ---- GEContainer --------------------------------------------------------------------------------

GUIElement* GEContainer::childAt(int px, int py) const {
    // Children are searched from the back because later children are drawn over earlier ones, so
    // the one on top takes the click.
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if ((*child)->visible && (*child)->contains(px, py)) return child->get();
    return nullptr;
}

void GEContainer::OnMouseDown(int px, int py) {
    if (GUIElement* child = childAt(px, py)) {
        child->pressed = true;
        // The point becomes relative to the child: a press at (130, 50) on a child placed at (100,
        // 40) arrives as (30, 10).
        child->OnMouseDown(px - child->x, py - child->y);
    } else if (onLeftClick) {
        onLeftClick(this, px, py, leftClickData);
    }
}

void GEContainer::OnMouseUp(int px, int py) {
    // The release goes only to the child under the mouse. A child pressed and then released
    // elsewhere keeps pressed set.
    if (GUIElement* child = childAt(px, py)) {
        child->pressed = false;
        child->OnMouseUp(px - child->x, py - child->y);
    }
}

void GEContainer::OnRightMouseDown(int px, int py) {
    if (GUIElement* child = childAt(px, py)) {
        child->rightPressed = true;
        child->OnRightMouseDown(px - child->x, py - child->y);
    } else if (onRightClick) {
        onRightClick(this, px, py, rightClickData);
    }
}

void GEContainer::Draw(int ax, int ay) {
    if (background != 0) fillRect(ax, ay, width, height, background);
    drawChildren(ax, ay);
}

void GEContainer::drawChildren(int ax, int ay) {
    for (const std::unique_ptr<GUIElement>& child : children)
        if (child->visible) child->Draw(ax + child->x, ay + child->y);
}

// ---- Buttons and text ---------------------------------------------------------------------------

void GEButton::OnMouseUp(int, int) {
    if (onClick) onClick(this, clickData);
}

void GETextButton::Draw(int ax, int ay) {
    uint32_t colour = normalColour;
    // mouseInside compares the global mouse with the absolute corner that Draw receives, so
    // hovering works wherever the parents place the button. The pressed colour shows only while
    // the button is also hovered.
    if (mouseInside(ax, ay, width, height)) colour = pressed ? pressedColour : hoveredColour;
    fillRect(ax, ay, width, height, colour);
    DrawText(ax, ay, text.c_str(), kWhite);
}

TextureHandle GEPicButton::shownTexture(bool hovered) const {
    if (!hovered) return normalTexture;
    TextureHandle shown = pressed ? pressedTexture : hoveredTexture;
    if (shown == 0) shown = hoveredTexture;
    if (shown == 0) shown = normalTexture;
    return shown;
}

void GEPicButton::Draw(int ax, int ay) {
    renderer->SetTexture(0, shownTexture(mouseInside(ax, ay, width, height)));
    renderer->DrawRect(ax, ay, width, height, kWhite, 0.0f, 0.0f, 1.0f, 1.0f);
}

void GEStaticText::Draw(int ax, int ay) {
    if (background != 0) fillRect(ax, ay, width, height, background);
    DrawWrappedText(width, ax, ay, text.c_str(), kWhite);
}

// ---- GEWindow -----------------------------------------------------------------------------------

GEWindow::GEWindow() {
    auto close = std::make_unique<GETextButton>();
    close->text = " X";
    // The close button keeps x = 50 until OnLayout runs with the window's width.
    close->x = 50;
    close->width = kCloseButtonSize;
    close->height = kCloseButtonSize;
    closeButton = add(std::move(close));
}

void GEWindow::OnMouseDown(int px, int py) {
    // Only the title bar to the left of the close button starts a drag. The press still goes on to
    // the children below.
    if (py < kTitleBarHeight && px < width - kCloseButtonSize) {
        drag.window = this;
        // guiMouseMove sets x = mouse x − px, which keeps the grab point under the mouse. For
        // example, a window grabbed at px 40 with the mouse at 300 is placed at 260.
        drag.offsetX = -px;
        drag.offsetY = -py;
    }
    GEContainer::OnMouseDown(px, py);
}

void GEWindow::OnMouseUp(int px, int py) {
    if (drag.window == this) drag.window = nullptr;
    GEContainer::OnMouseUp(px, py);
}

void GEWindow::OnLayout() {
    closeButton->x = width - kCloseButtonSize;
}

void GEWindow::Draw(int ax, int ay) {
    renderer->NoTexture(0);
    renderer->DrawGradientRect(ax, ay, width - kCloseButtonSize, kTitleBarHeight, kTitleBlue, kTitleLightBlue,
                               kTitleBlue, kTitleLightBlue);
    renderer->DrawRect(ax, ay + kTitleBarHeight, width, height - kTitleBarHeight, background, 0.0f, 0.0f,
                       1.0f, 1.0f);
    DrawText(ax, ay, text.c_str(), kWhite);
    drawChildren(ax, ay);
}

// ---- The root and the mouse ---------------------------------------------------------------------

GEContainer* guiRoot() {
    return root.get();
}

uint64_t guiRootSerial() {
    return rootSerial;
}

GEContainer* createGuiRoot(GUIContainerClick onLeftClick, void* leftClickData, GUIContainerClick onRightClick,
                           void* rightClickData) {
    // A drag left on a window of the old root would point into destroyed elements, so it is
    // cleared before the root is replaced.
    drag = Drag{};
    root = std::make_unique<GEContainer>();
    ++rootSerial;
    root->onLeftClick = onLeftClick;
    root->leftClickData = leftClickData;
    root->onRightClick = onRightClick;
    root->rightClickData = rightClickData;
    return root.get();
}

void destroyGuiRoot() {
    drag = Drag{};
    root.reset();
}

void guiLeftButtonDown(int x, int y) {
    if (root) root->OnMouseDown(x, y);
}

// A drag ends at the next left release even when the mouse has left the window by then.
void guiLeftButtonUp(int x, int y) {
    // The drag is stopped before dispatch so it ends even when no window lies under the release
    // point.
    stopGuiDrag();
    if (root) root->OnMouseUp(x, y);
}

void guiRightButtonDown(int x, int y) {
    if (root) root->OnRightMouseDown(x, y);
}

void guiMouseMove(int x, int y) {
    mouseX = x;
    mouseY = y;
    // The mouse is stored before this check so hovering still updates when nothing is being
    // dragged.
    if (!drag.window) return;
    drag.window->x = drag.offsetX + x;
    drag.window->y = drag.offsetY + y;
}

void stopGuiDrag() {
    drag.window = nullptr;
}

GEWindow* draggedGuiWindow() {
    return drag.window;
}

std::pair<int, int> guiMousePosition() {
    return {mouseX, mouseY};
}

void drawGui() {
    if (!root) return;
    renderer->NoTexture(0);
    root->Draw(0, 0);
}
