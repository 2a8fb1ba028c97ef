// What only the Direct3D 9 renderer does: its device and presentation, its textures, and the
// recovery of a lost device. Drawn off screen.

#include "render/renderer_d3d9.h"

#include <gtest/gtest.h>

#include <memory>

#include "images/bitmap.h"
#include "platform/d3d9/d3d9_testing.h"
#include "platform/offscreen_gl.h"
#include "shell/settings.h"
#include "terrain/terrain.h"
#include "tests/support/fatal_capture.h"
#include "tests/support/offscreen_renderer.h"
#include "tests/support/trace_capture.h"

namespace {

namespace d3d9 = platform::d3d9;

constexpr int kWidth = 64;
constexpr int kHeight = 48;

BitmapPtr solidBitmap(int w, int h, uint32_t color) {
    BitmapPtr bitmap(CreateBitmap(w, h, kBitmapB8G8R8A8));
    for (int i = 0; i < w * h; ++i) reinterpret_cast<uint32_t*>(bitmap->pixels)[i] = color;
    return bitmap;
}

// A device made by Init under the given settings, off screen.
class D3D9Device : public testing::Test {
  protected:
    // Each test starts from default settings sized to the off-screen context, with that context
    // current, no recorded device creations and no refusals pending. A failed context creation
    // ends SetUp before makeCurrent is called.
    void SetUp() override {
        settings = Settings{};
        settings.screenSize[0] = kWidth;
        settings.screenSize[1] = kHeight;
        context = platform::OffscreenGL::create(kWidth, kHeight);
        ASSERT_NE(context, nullptr);
        context->makeCurrent();
        d3d9::clearDeviceHistory();
        d3d9::refuseDeviceCreations(0);
    }
    // The renderer is destroyed before the global pointer is cleared. Refusals are reset so that a
    // test failing midway cannot refuse the next test's devices.
    void TearDown() override {
        drawing.reset();
        renderer = nullptr;
        d3d9::refuseDeviceCreations(0);
    }
    // The global renderer points at the new renderer before Init runs. Calling init again replaces
    // the previous renderer, which the unique pointer destroys.
    void init() {
        drawing = std::make_unique<D3D9Renderer>();
        renderer = drawing.get();
        drawing->Init();
    }

    std::unique_ptr<platform::OffscreenGL> context;
    std::unique_ptr<D3D9Renderer> drawing;
};

// VSYNC 0 presents immediately and 2 waits for one refresh; the other values tried, 1 and 5, take
// the default interval.
TEST_F(D3D9Device, PresentsAsTheSettingsAsk) {
    struct Case {
        int vsync;
        UINT interval;
    };
    for (Case row : {Case{0, D3DPRESENT_INTERVAL_IMMEDIATE}, Case{1, D3DPRESENT_INTERVAL_DEFAULT},
                     Case{2, D3DPRESENT_INTERVAL_ONE}, Case{5, D3DPRESENT_INTERVAL_DEFAULT}}) {
        settings.vsync = row.vsync;
        init();
        const D3DPRESENT_PARAMETERS* parameters = d3d9::presentationParameters();
        ASSERT_NE(parameters, nullptr);
        EXPECT_EQ(parameters->PresentationInterval, row.interval) << "VSYNC " << row.vsync;
    }
    // These are the parameters of the last device made, the one with VSYNC 5.
    const D3DPRESENT_PARAMETERS& p = *d3d9::presentationParameters();
    EXPECT_EQ(p.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(p.BackBufferCount, 1u);
    EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_DISCARD);
    EXPECT_EQ(p.Windowed, TRUE);
    EXPECT_EQ(p.EnableAutoDepthStencil, TRUE);
    EXPECT_EQ(p.AutoDepthStencilFormat, D3DFMT_D24X8);
    EXPECT_EQ(p.Flags, D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL);
    EXPECT_EQ(p.BackBufferWidth, UINT(kWidth)) << "windowed: the size of what is drawn into";
    EXPECT_EQ(p.BackBufferHeight, UINT(kHeight));
}

// Full screen takes its back-buffer size from the settings, here 40 × 30, not from the 64 × 48
// context.
TEST_F(D3D9Device, FullScreenAsksForTheScreenSize) {
    settings.fullscreen = 1;
    settings.screenSize[0] = 40;
    settings.screenSize[1] = 30;
    init();
    EXPECT_EQ(d3d9::presentationParameters()->Windowed, FALSE);
    EXPECT_EQ(d3d9::presentationParameters()->BackBufferWidth, 40u);
    EXPECT_EQ(d3d9::presentationParameters()->BackBufferHeight, 30u);
}

// Each row counts the refusals before a device is made. With hardware processing on, three
// refusals use up both hardware tries and the first software try, so the fourth try succeeds in
// software. With it off, hardware is never tried.
TEST_F(D3D9Device, TriesHardwareVertexProcessingTwiceThenSoftwareTwice) {
    constexpr DWORD hw = D3DCREATE_HARDWARE_VERTEXPROCESSING, sw = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    struct Case {
        int hardware;
        int refusals;
        std::vector<DWORD> tries;
    };
    const Case rows[] = {
        {1, 0, {hw}},     {1, 1, {hw, hw}}, {1, 3, {hw, hw, sw, sw}}, {0, 0, {sw}},  // only software is tried
        {0, 1, {sw, sw}},
    };
    for (const Case& row : rows) {
        settings.hardwareVertexProcessing = row.hardware;
        d3d9::clearDeviceHistory();
        d3d9::refuseDeviceCreations(row.refusals);
        init();
        EXPECT_EQ(d3d9::deviceCreationFlags(), row.tries) << row.hardware << " " << row.refusals;
    }
}

// Four refusals use up all four tries. With hardware processing off only the two software tries
// are made, so two refusals are enough.
TEST_F(D3D9Device, NoDeviceAtAllIsFatal) {
    FatalCapture fatal;
    d3d9::refuseDeviceCreations(4);
    EXPECT_EQ(fatalMessageOf([&] { init(); }), "Direct3D 9 Device creation failed.");
    settings.hardwareVertexProcessing = 0;
    d3d9::refuseDeviceCreations(2);
    EXPECT_EQ(fatalMessageOf([&] { init(); }), "Direct3D 9 Device creation failed.");
}

// A level count of 1 asks for one level and 0 for a full chain. Halving 64 × 16 down to 1 × 1
// takes seven levels, set by the longer side. The handle is the texture interface pointer itself.
TEST_F(D3D9Device, TexturesHaveOneLevelOrAGeneratedChain) {
    init();
    BitmapPtr bitmap = solidBitmap(64, 16, 0xFF102030);
    TextureHandle single = drawing->CreateTexture(bitmap.get(), 1);
    TextureHandle chain = drawing->CreateTexture(bitmap.get(), 0);
    EXPECT_EQ(d3d9::textureLevels(reinterpret_cast<IDirect3DTexture9*>(single)), 1);
    EXPECT_EQ(d3d9::textureLevels(reinterpret_cast<IDirect3DTexture9*>(chain)), 7) << "64 down to 1";
    drawing->FreeTexture(single);
    drawing->FreeTexture(chain);
}

TEST_F(D3D9Device, ATextureLargerThanTheDeviceTakesIsFatal) {
    init();
    FatalCapture fatal;
    // 20000 pixels is wider than the device takes, so texture creation fails and is fatal.
    BitmapPtr huge = solidBitmap(20000, 1, 0xFFFFFFFF);
    EXPECT_EQ(fatalMessageOf([&] { drawing->CreateTexture(huge.get(), 1); }),
              "Failed to create a D3D9 texture.");
}

// ---- A lost device --------------------------------------------------------------------------

// One frame with a texture, a terrain part and a batch, all made before the device was lost.
class LostDevice : public D3D9Device {
  protected:
    // The height grid is set only while CreateMapPart runs, so the part takes its flat 2 × 2
    // heights when it is created. The fog colour 0x40 is what (30, 5) reads, a pixel that none of
    // the frame's drawings cover.
    void SetUp() override {
        D3D9Device::SetUp();
        init();
        terrain.fogColour = 0x00000040;
        texture = drawing->CreateTexture(solidBitmap(2, 2, 0xFF00FF00).get(), 1);
        std::vector<float> heights(4, 0.0f);
        terrainHeightGrid = {heights.data(), 2, 2};
        drawing->CreateMapPart(&part, 0, 0, 1, 1);
        terrainHeightGrid = {};
        // The batch holds 16 vertices and 24 indices. CreateBatch's result is cast to the Direct3D
        // 9 batch so the tests can see its lock and its storage.
        batch.reset(static_cast<RBatchD3D9*>(drawing->CreateBatch(16, 24)));
    }
    // Resources are freed while the renderer still exists; the base TearDown destroys the
    // renderer.
    void TearDown() override {
        batch.reset();
        drawing->FreeMapPart(&part);
        drawing->FreeTexture(texture);
        terrain.fogColour = 0;
        D3D9Device::TearDown();
    }

    // Leaves the batch with a square reserved and not yet drawn.
    void reserveInBatch() {
        // Next reserves 4 vertices and 6 indices and reports where the vertices start. The indices
        // are offset by that start to make two triangles covering x 40 to 60 and y 30 to 45,
        // around the pixel (50, 40) that the tests read.
        BatchVertex* v;
        uint16_t* i;
        int first;
        batch->Next(4, 6, &v, &i, &first);
        uint32_t red = drawing->ConvertColor(0xFFFF0000);
        v[0] = {40, 30, 0, red, 0, 0}, v[1] = {60, 30, 0, red, 0, 0};
        v[2] = {60, 45, 0, red, 0, 0}, v[3] = {40, 45, 0, red, 0, 0};
        for (int k : {0, 1, 2, 0, 2, 3}) *i++ = uint16_t(first + k);
    }

    // One frame draws the textured rectangle over (5, 5), the map part through the given matrix,
    // and the flushed red square. It reads the pixels before EndDrawing presents.
    Screenshot frame() {
        drawing->BeginDrawing();
        drawing->InitRectDrawing();
        drawing->SetTexture(0, texture);
        drawing->DrawRect(2, 2, 20, 10, 0xFFFFFFFF, 0, 0, 1, 1);
        float m[16] = {};
        m[0] = 0.5f, m[9] = -0.5f, m[12] = -0.5f, m[13] = 0.0f, m[14] = 0.5f, m[15] = 1.0f;
        drawing->BeginMapDrawing();
        drawing->SetTransformMatrix(m);
        drawing->DrawPart(&part);
        drawing->InitImGuiDrawing();
        drawing->NoTexture(0);
        drawing->BeginBatchDrawing();
        reserveInBatch();
        batch->Flush();
        Screenshot shot = Screenshot::fromRGBA(kWidth, kHeight, context->readPixels());
        drawing->EndDrawing();
        return shot;
    }

    TextureHandle texture = 0;
    MapPart part;
    std::unique_ptr<RBatchD3D9> batch;
};

// simulateDeviceLoss(2) makes two presents report a lost device and the third report it as not
// reset, which is when the renderer resets it. The frame drawn afterwards must match the frame
// from before, pixel for pixel.
TEST_F(LostDevice, IsWaitedOutThenResetAndDrawsAllItDrewBefore) {
    Screenshot before = frame();
    before.save("lost_device_before");
    ASSERT_EQ(before.at(30, 30), 0x00FF00u) << "the terrain part";
    ASSERT_EQ(before.at(50, 40), 0xFF0000u) << "the batch";
    ASSERT_EQ(before.at(5, 5), 0x00FF00u) << "the textured rectangle";

    d3d9::simulateDeviceLoss(2);
    drawing->BeginDrawing();
    reserveInBatch();  // the loss comes while the batch is locked
    ASSERT_TRUE(batch->isLocked());
    // Kept to prove that the reset made new vertex buffers.
    const IDirect3DVertexBuffer9* storage = batch->vertexStorage();
    drawing->EndDrawing();  // Present: lost
    EXPECT_TRUE(d3d9::deviceIsLost());

    // While lost, frames are drawn and presented in vain.
    terrain.fogColour = 0x00FFFFFF;
    drawing->BeginDrawing();
    drawing->EndDrawing();  // Present: lost for the last time
    EXPECT_EQ(Screenshot::fromRGBA(kWidth, kHeight, context->readPixels()).at(30, 5), 0x000040u)
        << "nothing is drawn while the device is lost";
    EXPECT_TRUE(batch->isLocked());
    terrain.fogColour = 0x00000040;

    TraceCapture trace;
    drawing->BeginDrawing();
    drawing->EndDrawing();  // Present: not reset, so the renderer resets it
    EXPECT_EQ(trace.text(), "Device not reset.\n");
    EXPECT_FALSE(d3d9::deviceIsLost());
    EXPECT_FALSE(batch->isLocked()) << "the batch is empty and unlocked after the reset";
    EXPECT_EQ(batch->usedVertices, 0);
    EXPECT_NE(batch->vertexStorage(), storage) << "with new buffers";

    Screenshot after = frame();
    after.save("lost_device_after");
    EXPECT_EQ(compareRegion(before, after, PixelRect{0, 0, kWidth, kHeight}).largest, 0);
}

// Reset, as on a resize, empties and unlocks a batch with a reservation pending. The batch object
// stays usable and locks its new buffers on the next reservation.
TEST_F(LostDevice, AResizeResetsTheDeviceWithBatchesKept) {
    frame();
    reserveInBatch();
    drawing->Reset();
    EXPECT_FALSE(batch->isLocked());
    EXPECT_EQ(batch->usedVertices, 0);
    reserveInBatch();
    EXPECT_TRUE(batch->isLocked()) << "the next reservation locks the new buffers";
    batch->Flush();
    Screenshot before = frame(), after = frame();
    EXPECT_EQ(compareRegion(before, after, PixelRect{0, 0, kWidth, kHeight}).largest, 0);
    EXPECT_EQ(after.at(50, 40), 0xFF0000u);
}

}  // namespace
