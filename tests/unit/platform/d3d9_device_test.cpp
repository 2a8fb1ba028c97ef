// The Direct3D 9 subset's device on its own, off screen: what it refuses, and the defaults that
// decide a picture before anyone sets a state.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_testing.h"
#include "platform/offscreen_gl.h"

namespace {

// A Direct3D 9 device is made over a 32 by 32 off-screen GL context, and each test draws one
// square covering the whole picture and reads back the pixel at the middle. SetUp binds a vertex
// declaration, a four-vertex managed buffer and a six-index buffer of two triangles, and turns the
// depth test off, so every test starts from the same bound state. The tests check which calls are
// refused with D3DERR_INVALIDCALL, the scene, lock and reset rules, how texture stages combine
// colour and alpha, and what a lost device does until Reset.
constexpr int kSide = 32;

// The fields sit at byte offsets 0, 12 and 16 and fill 24 bytes, matching the declaration built in
// SetUp and the stride given to SetStreamSource.
struct Vertex {  // the batch layout: position, colour, texture coordinate
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};

class D3D9Subset : public testing::Test {
  protected:
    void SetUp() override {
        // middle() reads pixels back from this context, so it is made current before the device
        // that draws into it is created.
        context = platform::OffscreenGL::create(kSide, kSide);
        ASSERT_NE(context, nullptr);
        context->makeCurrent();
        direct3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(direct3d, nullptr);
        D3DPRESENT_PARAMETERS parameters;
        parameters.Windowed = TRUE;
        parameters.EnableAutoDepthStencil = TRUE;
        ASSERT_EQ(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                                         D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, &device),
                  D3D_OK);
        const D3DVERTEXELEMENT9 elements[] = {
            {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
            {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
            {0, 16, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
            D3DDECL_END()};
        ASSERT_EQ(device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
        // Four vertices of 24 bytes each make 96 bytes, the bound that the lock and draw refusals
        // below are measured against.
        ASSERT_EQ(device->CreateVertexBuffer(4 * sizeof(Vertex), 0, 0, D3DPOOL_MANAGED, &vertices, nullptr),
                  D3D_OK);
        // Six 16-bit indices make 12 bytes.
        ASSERT_EQ(device->CreateIndexBuffer(6 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices, nullptr),
                  D3D_OK);
        setSquare(0xFFFF0000);
        uint16_t* i = nullptr;
        // A size of 0 locks the whole buffer.
        indices->Lock(0, 0, reinterpret_cast<void**>(&i), 0);
        // Two clockwise triangles, top left to top right to bottom right, then top left to bottom
        // right to bottom left.
        for (uint16_t index : {0, 1, 2, 0, 2, 3}) *i++ = index;
        indices->Unlock();
        device->SetVertexDeclaration(declaration);
        device->SetStreamSource(0, vertices, 0, sizeof(Vertex));
        device->SetIndices(indices);
        // With the depth test off, the square is drawn whatever the depth buffer holds.
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
    }
    void TearDown() override {
        if (device) device->Release();  // and with it everything it made
        if (direct3d) direct3d->Release();
    }

    // The whole picture, one colour a vertex, wound as the viewer sees it clockwise.
    void setSquare(D3DCOLOR color) {
        Vertex* v = nullptr;
        vertices->Lock(0, 0, reinterpret_cast<void**>(&v), 0);
        v[0] = {-1, 1, 0.5f, color, 0, 0}, v[1] = {1, 1, 0.5f, color, 1, 0};
        v[2] = {1, -1, 0.5f, color, 1, 1}, v[3] = {-1, -1, 0.5f, color, 0, 1};
        vertices->Unlock();
    }
    // Base vertex 0, minimum index 0, four vertices, start index 0 and two triangles: all six
    // indices.
    HRESULT drawSquare() { return device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2); }
    uint32_t middle() {
        std::vector<uint8_t> pixels = context->readPixels();
        // Row 16, column 16 of RGBA bytes: (16 × 32 + 16) × 4 = byte 2112.
        const uint8_t* p = &pixels[(size_t(kSide / 2) * kSide + kSide / 2) * 4];
        // Packs red, green and blue as 0xRRGGBB and drops alpha.
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    void clear(D3DCOLOR color) {
        // Also clears depth to 1.0, so a depth test could not hide the square.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1.0f, 0);
    }

    std::unique_ptr<platform::OffscreenGL> context;
    IDirect3D9* direct3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    IDirect3DVertexDeclaration9* declaration = nullptr;
    IDirect3DVertexBuffer9* vertices = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
};

TEST_F(D3D9Subset, OnlyTheSdkVersionOfTheSubsetMakesTheObject) {
    // Any version other than D3D_SDK_VERSION gets no object.
    EXPECT_EQ(Direct3DCreate9(31), nullptr);
}

TEST_F(D3D9Subset, DrawsOnlyInsideAScene) {
    // Lighting off, so the vertex colour reaches the picture; lit without lights the square would
    // be black.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    clear(0xFF000000);
    EXPECT_EQ(drawSquare(), D3DERR_INVALIDCALL);
    EXPECT_EQ(middle(), 0x000000u);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(drawSquare(), D3D_OK);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(middle(), 0xFF0000u);
    EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
}

TEST_F(D3D9Subset, RefusesToReadOutsideItsBuffersOrFromLockedOnes) {
    device->BeginScene();
    // Start index 4 with two triangles needs indices 4 to 9, past the six in the buffer.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 4, 2), D3DERR_INVALIDCALL)
        << "indices past the buffer";
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 4, 0, 2), D3DERR_INVALIDCALL)
        << "a base vertex that moves index 3 past the vertices";
    uint16_t* i = nullptr;
    indices->Lock(0, 0, reinterpret_cast<void**>(&i), 0);
    // Written while locked, so the draw below is refused for the lock; after unlocking it is still
    // refused because index 60000 is past the four vertices.
    i[5] = 60000;
    EXPECT_EQ(drawSquare(), D3DERR_INVALIDCALL) << "drawing from a locked buffer";
    indices->Unlock();
    EXPECT_EQ(drawSquare(), D3DERR_INVALIDCALL) << "an index past the vertices";
    void* memory = nullptr;
    // Offset 96 is the end of the 96-byte buffer, so even one byte is outside it.
    EXPECT_EQ(vertices->Lock(4 * sizeof(Vertex), 1, &memory, 0), D3DERR_INVALIDCALL);
    // 8 + 0xFFFFFFF0 overflows 32 bits; the sum must not wrap to a small, in-range end.
    EXPECT_EQ(vertices->Lock(8, 0xFFFFFFF0u, &memory, 0), D3DERR_INVALIDCALL) << "a size that wraps around";
    EXPECT_EQ(vertices->Unlock(), D3DERR_INVALIDCALL) << "nothing is locked";
    device->EndScene();
}

TEST_F(D3D9Subset, RefusesWhatItDoesNotHave) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3DERR_INVALIDCALL);
    // A 4 by 4 texture asking for three levels is refused.
    EXPECT_EQ(device->CreateTexture(4, 4, 3, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateTexture(0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetFVF(D3DFVF_XYZRHW), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetRenderState(D3DRENDERSTATETYPE(8), 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetStreamSource(2, vertices, 0, 24), D3DERR_INVALIDCALL);
    const D3DVERTEXELEMENT9 normals[] = {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, 3, 0},
                                         D3DDECL_END()};
    IDirect3DVertexDeclaration9* unknown = nullptr;
    EXPECT_EQ(device->CreateVertexDeclaration(normals, &unknown), D3DERR_INVALIDCALL);
}

TEST_F(D3D9Subset, ResetWaitsUntilTheDefaultPoolIsEmptyAndRestoresTheDefaults) {
    IDirect3DVertexBuffer9* dynamic = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT, &dynamic, nullptr),
              D3D_OK);
    D3DPRESENT_PARAMETERS parameters = *platform::d3d9::presentationParameters();
    // The default-pool buffer is still alive, so Reset is refused until it is released.
    EXPECT_EQ(device->Reset(&parameters), D3DERR_INVALIDCALL);
    dynamic->Release();
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    EXPECT_EQ(device->Reset(&parameters), D3D_OK);
    // Reset unbinds and restores LIGHTING TRUE: lit without lights, the square is black.
    device->SetVertexDeclaration(declaration);
    device->SetStreamSource(0, vertices, 0, sizeof(Vertex));
    device->SetIndices(indices);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    clear(0xFFFFFFFF);
    device->BeginScene();
    drawSquare();
    device->EndScene();
    EXPECT_EQ(middle(), 0x000000u);
}

TEST_F(D3D9Subset, AStageWithoutATextureShowsTheVertexColourAndATexturedOneTheTexturesAlphaAlone) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Vertex alpha 0x80: red comes out as 255 × 128 / 255 = 128 and the blue behind as 255 × 127 /
    // 255 = 127.
    setSquare(0x80FF0000);
    clear(0xFF0000FF);
    device->BeginScene();
    drawSquare();
    device->EndScene();
    uint32_t halfRed = middle();
    EXPECT_NEAR(int(halfRed >> 16), 128, 2) << std::hex << halfRed;
    EXPECT_NEAR(int(halfRed & 0xFF), 127, 2) << "the vertex alpha counts without a texture";

    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Two pixels of four bytes need at least 8 bytes a row.
    EXPECT_GE(locked.Pitch, 8);
    for (int row = 0; row < 2; ++row) {
        uint32_t white[2] = {0xFFFFFFFF, 0xFFFFFFFF};
        // Each row is copied at its own pitch, since rows may be padded past 8 bytes.
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + row * locked.Pitch, white, sizeof white);
    }
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "already locked";
    texture->UnlockRect(0);
    device->SetTexture(0, texture);
    clear(0xFF0000FF);
    device->BeginScene();
    drawSquare();
    device->EndScene();
    // White modulates the red unchanged, and the texture's opaque alpha replaces the vertex's
    // 0x80, so no blue shows through.
    EXPECT_EQ(middle(), 0xFF0000u) << "colour modulated, alpha from the opaque texture alone";
}

TEST_F(D3D9Subset, ALostDeviceDrawsNothingUntilItIsReset) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    clear(0xFF000000);
    platform::d3d9::simulateDeviceLoss(1);
    // The first Present after the loss reports DEVICELOST; later ones report DEVICENOTRESET until
    // Reset.
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    D3DPRESENT_PARAMETERS parameters = *platform::d3d9::presentationParameters();
    clear(0xFFFFFFFF);
    device->BeginScene();
    EXPECT_EQ(drawSquare(), D3D_OK) << "drawing on a lost device is no error";
    device->EndScene();
    // Neither the white clear nor the red square reached the picture while the device was lost.
    EXPECT_EQ(middle(), 0x000000u);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->Reset(&parameters), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    clear(0xFFFFFFFF);
    // After Reset a clear reaches the picture again.
    EXPECT_EQ(middle(), 0xFFFFFFu);
}

}  // namespace
