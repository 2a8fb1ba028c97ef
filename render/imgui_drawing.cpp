/*
 * Turns Dear ImGui draw data into renderer calls. For each draw list in order, it fills a fresh
 * vertex buffer and index buffer, binds them, and walks the list's commands. Each command draws
 * its own slice of indices with its texture and scissor rectangle. Scissoring stays on for the
 * whole pass and is turned off at the end.
 */
#include "render/imgui_drawing.h"

#include <imgui.h>

#include <cstring>
#include <memory>

#include "render/renderer.h"

// Index bytes are copied across unchanged, so ImGui must be built with 16-bit indices.
static_assert(sizeof(ImDrawIdx) == sizeof(uint16_t), "the renderer's index buffers hold 16-bit indices");

namespace {

// ImGui's colours are 0xAABBGGRR; the renderer's vertex buffers take 0xAARRGGBB.
void copyVertices(const ImDrawList& list, RVertexBuffer& buffer) {
    BatchVertex* out = buffer.Lock();
    for (const ImDrawVert& in : list.VtxBuffer) {
        *out++ = BatchVertex{in.pos.x, in.pos.y, 0.0f, exchangeRedAndBlue(in.col), in.uv.x, in.uv.y};
    }
    buffer.Unlock();
}

void copyIndices(const ImDrawList& list, RIndexBuffer& buffer) {
    std::memcpy(buffer.Lock(), list.IdxBuffer.Data, size_t(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
    buffer.Unlock();
}

void drawCommands(const ImDrawList& list) {
    int indexOffset = 0;
    for (const ImDrawCmd& command : list.CmdBuffer) {
        if (command.UserCallback) {
            // ImGui's reset request asks the back end to restore its states; others are the caller's own.
            if (command.UserCallback == ImDrawCallback_ResetRenderState)
                renderer->InitImGuiDrawing();
            else
                command.UserCallback(&list, &command);
        } else {
            renderer->SetTexture(0, TextureHandle(command.TextureId));
            const ImVec4& clip = command.ClipRect;
            // ClipRect holds the corners (x1, y1, x2, y2), while the renderer takes a width and
            // height: (10, 20, 110, 70) becomes 100 × 50 at (10, 20).
            renderer->SetScissorRect(int(clip.x), int(clip.y), int(clip.z - clip.x), int(clip.w - clip.y));
            renderer->DrawBuffer(indexOffset, int(command.ElemCount));
        }
        // Each command starts where the previous one ended: commands of 6 and 12 indices draw from
        // index 0 and index 6.
        indexOffset += int(command.ElemCount);
    }
}

}  // namespace

void renderImGuiDrawData(const ImDrawData* data) {
    if (!data) return;
    renderer->InitImGuiDrawing();
    renderer->BeginBatchDrawing();
    renderer->EnableScissor();
    for (int i = 0; i < data->CmdListsCount; ++i) {
        const ImDrawList& list = *data->CmdLists[i];
        // The buffers are sized to this list and freed at the end of the iteration, after its
        // commands are drawn.
        std::unique_ptr<RVertexBuffer> vertices(renderer->CreateVertexBuffer(list.VtxBuffer.Size));
        std::unique_ptr<RIndexBuffer> indices(renderer->CreateIndexBuffer(list.IdxBuffer.Size));
        copyVertices(list, *vertices);
        copyIndices(list, *indices);
        renderer->SetVertexBuffer(vertices.get());
        renderer->SetIndexBuffer(indices.get());
        drawCommands(list);
    }
    renderer->DisableScissor();
}
