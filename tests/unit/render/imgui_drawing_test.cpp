/*
 * Checks that renderImGuiDrawData turns one ImGui draw list into renderer calls. RecordingRenderer
 * appends a text line for each call it receives to the shared calls list. The recorded buffers
 * count themselves in liveBuffers and copy their memory into verticesAtUnlock and indicesAtUnlock
 * when unlocked. The fixture makes an ImGui context, clears the log and points the global renderer
 * at the recorder, then undoes this in TearDown. Tests compare the logged sequence and the
 * captured vertex and index data against expected values.
 */
#include "render/imgui_drawing.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "render/renderer_null.h"

namespace {

// SetUp clears only this log; liveBuffers and the unlock captures are overwritten by the buffers
// themselves, never reset between tests.
std::vector<std::string> calls;
// Raised by each recorded buffer's constructor and lowered by its destructor: 2 while a draw
// list's pair exists, and the test expects 0 once renderImGuiDrawData returns.
int liveBuffers = 0;
std::vector<BatchVertex> verticesAtUnlock;
std::vector<uint16_t> indicesAtUnlock;

class RecordedVertexBuffer : public RVertexBufferNULL {
  public:
    explicit RecordedVertexBuffer(int count) : RVertexBufferNULL(count) { ++liveBuffers; }
    ~RecordedVertexBuffer() override { --liveBuffers; }
    // Copies the whole locked memory at unlock, so the test sees exactly what was written before
    // the renderer was given the buffer.
    void Unlock() override { verticesAtUnlock.assign(Lock(), Lock() + count); }
};

class RecordedIndexBuffer : public RIndexBufferNULL {
  public:
    explicit RecordedIndexBuffer(int count) : RIndexBufferNULL(count) { ++liveBuffers; }
    ~RecordedIndexBuffer() override { --liveBuffers; }
    void Unlock() override { indicesAtUnlock.assign(Lock(), Lock() + count); }
};

// Writes down every call the tool windows' drawing makes.
class RecordingRenderer : public NULLRenderer {
  public:
    void InitImGuiDrawing() override { calls.push_back("InitImGuiDrawing"); }
    void BeginBatchDrawing() override { calls.push_back("BeginBatchDrawing"); }
    void EnableScissor() override { calls.push_back("EnableScissor"); }
    void DisableScissor() override { calls.push_back("DisableScissor"); }
    RVertexBuffer* CreateVertexBuffer(int count) override {
        calls.push_back("CreateVertexBuffer " + std::to_string(count));
        return new RecordedVertexBuffer(count);
    }
    RIndexBuffer* CreateIndexBuffer(int count) override {
        calls.push_back("CreateIndexBuffer " + std::to_string(count));
        return new RecordedIndexBuffer(count);
    }
    void SetVertexBuffer(RVertexBuffer* buffer) override {
        calls.push_back("SetVertexBuffer " + std::to_string(buffer->count));
    }
    void SetIndexBuffer(RIndexBuffer* buffer) override {
        calls.push_back("SetIndexBuffer " + std::to_string(buffer->count));
    }
    void SetTexture(int stage, TextureHandle texture) override {
        calls.push_back("SetTexture " + std::to_string(stage) + " " + std::to_string(texture));
    }
    void SetScissorRect(int x, int y, int w, int h) override {
        calls.push_back("SetScissorRect " + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::to_string(w) + " " + std::to_string(h));
    }
    // Marks a draw issued while other than exactly two recorded buffers exist, so drawing after
    // freeing either buffer breaks the expected list.
    void DrawBuffer(int firstIndex, int indexCount) override {
        calls.push_back("DrawBuffer " + std::to_string(firstIndex) + " " + std::to_string(indexCount) +
                        (liveBuffers == 2 ? "" : " without buffers"));
    }
};

class ImGuiDrawing : public testing::Test {
  protected:
    void SetUp() override {
        ImGui::CreateContext();
        calls.clear();
        // The drawing code calls through the global renderer; TearDown sets it back to nullptr so
        // nothing later reaches the destroyed recorder.
        renderer = &recording;
    }
    void TearDown() override {
        renderer = nullptr;
        ImGui::DestroyContext();
    }
    RecordingRenderer recording;
};

TEST_F(ImGuiDrawing, DrawsEachCommandWithItsTextureAndClipThroughBuffersOfTheListsSize) {
    ImDrawList list(ImGui::GetDrawListSharedData());
    list._ResetForNewFrame();
    // Fractional corners: the expected SetScissorRect 1 2 100 49 matches truncating 1.5 and 2.7,
    // and the sizes 101.9 − 1.5 = 100.4 and 52.2 − 2.7 = 49.5, to whole pixels.
    list.PushClipRect(ImVec2(1.5f, 2.7f), ImVec2(101.9f, 52.2f));
    list.PushTextureID(reinterpret_cast<ImTextureID>(7));
    // Each filled rectangle adds 4 vertices and 6 indices, so two give the buffer sizes 8 and 12;
    // changing the texture in between starts a second command at index 6.
    list.AddRectFilled(ImVec2(10, 10), ImVec2(20, 20), IM_COL32(0x11, 0x22, 0x33, 0x80));
    list.PopTextureID();
    list.PushTextureID(reinterpret_cast<ImTextureID>(9));
    list.AddRectFilled(ImVec2(30, 10), ImVec2(40, 20), IM_COL32(0xFF, 0, 0, 0xFF));

    ImDrawList* lists[] = {&list};
    ImDrawData data;
    data.Valid = true;
    data.CmdLists = lists;
    data.CmdListsCount = 1;
    data.TotalVtxCount = list.VtxBuffer.Size;
    data.TotalIdxCount = list.IdxBuffer.Size;
    renderImGuiDrawData(&data);

    std::vector<std::string> expected = {
        "InitImGuiDrawing",     "BeginBatchDrawing",    "EnableScissor",
        "CreateVertexBuffer 8", "CreateIndexBuffer 12", "SetVertexBuffer 8",
        "SetIndexBuffer 12",    "SetTexture 0 7",       "SetScissorRect 1 2 100 49",
        "DrawBuffer 0 6",       "SetTexture 0 9",       "SetScissorRect 1 2 100 49",
        "DrawBuffer 6 6",       "DisableScissor",
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(liveBuffers, 0) << "both buffers live for one draw list";

    ASSERT_EQ(verticesAtUnlock.size(), 8u);
    EXPECT_EQ(verticesAtUnlock[0].color, 0x80112233u) << "ImGui's 0xAABBGGRR becomes 0xAARRGGBB";
    // Vertex 4 is the first of the second rectangle; ImGui's 0xFF0000FF becomes 0xFFFF0000.
    EXPECT_EQ(verticesAtUnlock[4].color, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(verticesAtUnlock[0].x, 10.0f);
    // ImGui vertices are 2D, so z is written as 0.
    EXPECT_FLOAT_EQ(verticesAtUnlock[0].z, 0.0f);
    EXPECT_EQ(indicesAtUnlock.size(), 12u);
    // Index 6 is the second rectangle's first index; its value 4 shows indices stay relative to
    // the start of the whole list's vertices.
    EXPECT_EQ(indicesAtUnlock[6], 4u);
}

TEST_F(ImGuiDrawing, NullDataDrawsNothing) {
    renderImGuiDrawData(nullptr);
    // A null pointer returns before anything is logged, not even InitImGuiDrawing.
    EXPECT_TRUE(calls.empty());
}

}  // namespace
