// The Direct3D 9 subset's states and how they become OpenGL state, as tables.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/d3d9/pipeline_state.h"

namespace {

using namespace platform::d3d9;

// Copies the float's bytes into a DWORD with memcpy, so the value reaches setRenderState unchanged
// through its DWORD parameter; bitsOf(125.0f) must come back out of translatePipeline as exactly
// 125.0f.
DWORD bitsOf(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A default-constructed PipelineState must translate to these values, and every other test changes
// states away from them. The expected defaults are: depth test on, counter-clockwise faces culled,
// blending and the alpha test off but set to pass everything, point sampling, texture times
// primary colour for RGB, and texture alone for alpha.
TEST(D3D9States, AFreshDeviceHasDirect3DsDefaults) {
    GLPipeline gl = translatePipeline(PipelineState{});
    EXPECT_TRUE(gl.depthTest) << "the device has an automatic depth buffer";
    EXPECT_TRUE(gl.cullFace);
    EXPECT_EQ(gl.cullFaceMode, GL_FRONT) << "counter-clockwise faces are culled";
    EXPECT_FALSE(gl.alphaTest);
    EXPECT_EQ(gl.alphaFunction, GL_ALWAYS);
    EXPECT_FALSE(gl.blend);
    EXPECT_EQ(gl.blendSource, GL_ONE);
    EXPECT_EQ(gl.blendDestination, GL_ZERO);
    EXPECT_FALSE(gl.fog);
    EXPECT_FALSE(gl.scissorTest);
    EXPECT_TRUE(gl.lighting);
    EXPECT_EQ(gl.minFilter, GL_NEAREST) << "point sampling, no mipmaps";
    EXPECT_EQ(gl.magFilter, GL_NEAREST);
    EXPECT_EQ(gl.combineRgb, GL_MODULATE);
    EXPECT_EQ(gl.rgbSources[0], GL_TEXTURE);
    EXPECT_EQ(gl.rgbSources[1], GL_PRIMARY_COLOR);
    EXPECT_EQ(gl.combineAlpha, GL_REPLACE) << "alpha from the texture alone";
    EXPECT_EQ(gl.alphaSources[0], GL_TEXTURE);
    for (float channel : gl.blendColor) EXPECT_EQ(channel, 1.0f);
}

// One table row. The label is printed on failure, the state and raw DWORD are passed to
// setRenderState, and the predicate looks only at the GLPipeline fields that state should affect.
struct RenderStateCase {
    const char* what;
    D3DRENDERSTATETYPE state;
    DWORD value;
    std::function<bool(const GLPipeline&)> holds;
};

// Each row sets one render state on a fresh device and names what OpenGL must then do.
const RenderStateCase kRenderStates[] = {
    {"ZENABLE FALSE: no depth test", D3DRS_ZENABLE, FALSE, [](const GLPipeline& g) { return !g.depthTest; }},
    {"ZENABLE TRUE: depth test", D3DRS_ZENABLE, TRUE, [](const GLPipeline& g) { return g.depthTest; }},
    // Direct3D counts windings as the viewer sees the screen, OpenGL's front faces are counter-clockwise.
    {"CULLMODE NONE", D3DRS_CULLMODE, D3DCULL_NONE, [](const GLPipeline& g) { return !g.cullFace; }},
    {"CULLMODE CW culls OpenGL's back faces", D3DRS_CULLMODE, D3DCULL_CW,
     [](const GLPipeline& g) { return g.cullFace && g.cullFaceMode == GL_BACK; }},
    {"CULLMODE CCW culls OpenGL's front faces", D3DRS_CULLMODE, D3DCULL_CCW,
     [](const GLPipeline& g) { return g.cullFace && g.cullFaceMode == GL_FRONT; }},
    {"ALPHATESTENABLE", D3DRS_ALPHATESTENABLE, TRUE, [](const GLPipeline& g) { return g.alphaTest; }},
    {"ALPHAFUNC GREATEREQUAL", D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL,
     [](const GLPipeline& g) { return g.alphaFunction == GL_GEQUAL; }},
    {"ALPHAREF 240 is 240/255", D3DRS_ALPHAREF, 240,
     [](const GLPipeline& g) { return g.alphaReference == 240.0f / 255.0f; }},
    {"ALPHABLENDENABLE", D3DRS_ALPHABLENDENABLE, TRUE, [](const GLPipeline& g) { return g.blend; }},
    {"SRCBLEND SRCALPHA", D3DRS_SRCBLEND, D3DBLEND_SRCALPHA,
     [](const GLPipeline& g) { return g.blendSource == GL_SRC_ALPHA; }},
    {"SRCBLEND BLENDFACTOR is the constant colour", D3DRS_SRCBLEND, D3DBLEND_BLENDFACTOR,
     [](const GLPipeline& g) { return g.blendSource == GL_CONSTANT_COLOR; }},
    {"DESTBLEND INVSRCALPHA", D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA,
     [](const GLPipeline& g) { return g.blendDestination == GL_ONE_MINUS_SRC_ALPHA; }},
    {"DESTBLEND ZERO", D3DRS_DESTBLEND, D3DBLEND_ZERO,
     [](const GLPipeline& g) { return g.blendDestination == GL_ZERO; }},
    {"BLENDFACTOR is red, green, blue, alpha", D3DRS_BLENDFACTOR, 0x80FF0000,
     [](const GLPipeline& g) {
         // The DWORD is read as alpha, red, green, blue from high byte to low, so 0x80FF0000 gives
         // red 0xFF = 1.0, green and blue 0, and alpha 0x80 = 128/255. The floats are compared
         // exactly, so each channel must come out as exactly byte/255.
         return g.blendColor[0] == 1.0f && g.blendColor[1] == 0.0f && g.blendColor[2] == 0.0f &&
                g.blendColor[3] == 128.0f / 255.0f;
     }},
    {"FOGENABLE alone: no table mode, no fog", D3DRS_FOGENABLE, TRUE,
     [](const GLPipeline& g) { return !g.fog; }},
    {"FOGSTART is a float's bits", D3DRS_FOGSTART, bitsOf(125.0f),
     [](const GLPipeline& g) { return g.fogStart == 125.0f; }},
    {"FOGEND is a float's bits", D3DRS_FOGEND, bitsOf(242.0f),
     [](const GLPipeline& g) { return g.fogEnd == 242.0f; }},
    {"FOGCOLOR", D3DRS_FOGCOLOR, 0x00336699,
     [](const GLPipeline& g) { return g.fogColor[0] == 0x33 / 255.0f && g.fogColor[2] == 0x99 / 255.0f; }},
    {"LIGHTING FALSE", D3DRS_LIGHTING, FALSE, [](const GLPipeline& g) { return !g.lighting; }},
    {"SCISSORTESTENABLE", D3DRS_SCISSORTESTENABLE, TRUE, [](const GLPipeline& g) { return g.scissorTest; }},
};

// Each row starts from a fresh PipelineState so no earlier row's setting leaks in. ASSERT_TRUE
// returns from the test at the first refused value, because a refused set leaves the defaults in
// place and the predicate would test the wrong thing.
TEST(D3D9States, EachRenderStateTranslates) {
    for (const RenderStateCase& row : kRenderStates) {
        PipelineState state;
        ASSERT_TRUE(setRenderState(state, row.state, row.value)) << row.what;
        EXPECT_TRUE(row.holds(translatePipeline(state))) << row.what;
    }
}

// Fog turns on only when FOGTABLEMODE is LINEAR and FOGENABLE is TRUE. Setting the mode first and
// checking that fog is still off shows the mode alone is not enough; the FOGENABLE row in the
// table covers the enable alone.
TEST(D3D9States, TableFogNeedsTheEnableAndTheLinearMode) {
    PipelineState state;
    setRenderState(state, D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    EXPECT_FALSE(translatePipeline(state).fog);
    setRenderState(state, D3DRS_FOGENABLE, TRUE);
    EXPECT_TRUE(translatePipeline(state).fog);
}

// A Direct3D minification filter and mipmap filter, and the single OpenGL minification filter they
// should make together.
struct FilterCase {
    DWORD min, mip;
    GLenum expected;
};

// OpenGL folds the two Direct3D filters into one enum. A mip filter of NONE gives plain GL_NEAREST
// or GL_LINEAR; otherwise the minification filter names the first half and the mip filter the
// second. For example, LINEAR with POINT gives GL_LINEAR_MIPMAP_NEAREST.
TEST(D3D9States, MinificationAndMipmapFiltersMakeOneOpenGLFilter) {
    const FilterCase rows[] = {
        {D3DTEXF_POINT, D3DTEXF_NONE, GL_NEAREST},
        {D3DTEXF_LINEAR, D3DTEXF_NONE, GL_LINEAR},
        {D3DTEXF_POINT, D3DTEXF_POINT, GL_NEAREST_MIPMAP_NEAREST},
        {D3DTEXF_LINEAR, D3DTEXF_POINT,
         GL_LINEAR_MIPMAP_NEAREST},  // meshes: as OpenGL 1's mipmapped textures
        {D3DTEXF_POINT, D3DTEXF_LINEAR, GL_NEAREST_MIPMAP_LINEAR},
        {D3DTEXF_LINEAR, D3DTEXF_LINEAR, GL_LINEAR_MIPMAP_LINEAR},
    };
    // A fresh state per row, and both setters must accept their value before the combined filter
    // is checked.
    for (const FilterCase& row : rows) {
        PipelineState state;
        ASSERT_TRUE(setSamplerState(state, D3DSAMP_MINFILTER, row.min));
        ASSERT_TRUE(setSamplerState(state, D3DSAMP_MIPFILTER, row.mip));
        EXPECT_EQ(translatePipeline(state).minFilter, row.expected) << row.min << " " << row.mip;
    }
    // Magnification has no mipmap part, so LINEAR maps straight to GL_LINEAR.
    PipelineState state;
    setSamplerState(state, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    EXPECT_EQ(translatePipeline(state).magFilter, GL_LINEAR);
}

// Unlike the defaults, where alpha is replaced from the texture alone, ALPHAOP MODULATE with
// TEXTURE and DIFFUSE must make combineAlpha GL_MODULATE. The test also checks that DIFFUSE maps
// to GL_PRIMARY_COLOR as the second alpha source.
TEST(D3D9States, TheToolWindowsStageModulatesColourAndAlpha) {
    PipelineState state;
    setTextureStageState(state, D3DTSS_COLOROP, D3DTOP_MODULATE);
    setTextureStageState(state, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    setTextureStageState(state, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    setTextureStageState(state, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    setTextureStageState(state, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    setTextureStageState(state, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    GLPipeline gl = translatePipeline(state);
    EXPECT_EQ(gl.combineRgb, GL_MODULATE);
    EXPECT_EQ(gl.combineAlpha, GL_MODULATE);
    EXPECT_EQ(gl.alphaSources[0], GL_TEXTURE);
    EXPECT_EQ(gl.alphaSources[1], GL_PRIMARY_COLOR);
}

// Every call here must return false, including an unlisted state, out-of-range enum values, and an
// ALPHAREF of 256 where 240 is accepted. The fields are then read back directly to show that a
// refusal writes nothing.
TEST(D3D9States, StatesAndValuesOutsideTheSubsetAreRefusedAndChangeNothing) {
    PipelineState state;
    EXPECT_FALSE(setRenderState(state, D3DRENDERSTATETYPE(8), 1)) << "a state the subset lacks";
    EXPECT_FALSE(setRenderState(state, D3DRS_CULLMODE, 7));
    EXPECT_FALSE(setRenderState(state, D3DRS_ZENABLE, 2));
    EXPECT_FALSE(setRenderState(state, D3DRS_SRCBLEND, 99));
    EXPECT_FALSE(setRenderState(state, D3DRS_ALPHAREF, 256));
    EXPECT_FALSE(setSamplerState(state, D3DSAMP_MAGFILTER, D3DTEXF_NONE)) << "only mipmaps can be off";
    EXPECT_FALSE(setSamplerState(state, D3DSAMPLERSTATETYPE(1), D3DTEXF_POINT));
    EXPECT_FALSE(setTextureStageState(state, D3DTSS_COLOROP, 99));
    EXPECT_FALSE(setTextureStageState(state, D3DTSS_ALPHAARG1, 99));
    // These are the fields the refused CULLMODE, ZENABLE and MAGFILTER calls targeted, and they
    // still hold the fresh-device values.
    EXPECT_EQ(state.cullMode, DWORD(D3DCULL_CCW));
    EXPECT_EQ(state.zEnable, DWORD(TRUE));
    EXPECT_EQ(state.magFilter, DWORD(D3DTEXF_POINT));
}

}  // namespace
