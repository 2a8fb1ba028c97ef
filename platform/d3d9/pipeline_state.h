#pragma once
// The Direct3D 9 subset's fixed-function state (render states, the sampler and texture-stage
// states of stage 0) with Direct3D's defaults, and its translation into OpenGL state. Kept apart
// from the device so that the translation is a plain function of the state.

#include <cstdint>

#include "platform/d3d9/d3d9.h"
#include "platform/gl.h"

namespace platform::d3d9 {

// Direct3D's values that only the defaults use: the renderer never sets them.
constexpr DWORD kCompareAlways = 8;  // ALPHAFUNC: every fragment passes
constexpr DWORD kBlendOne = 2;       // SRCBLEND: the source as it is
constexpr DWORD kFogNone = 0;        // FOGTABLEMODE: no table fog
constexpr DWORD kOpSelectArg1 = 2;   // ALPHAOP: the first argument alone
constexpr DWORD kArgCurrent = 1;     // the previous stage's result; the diffuse colour at stage 0

struct PipelineState {
    DWORD zEnable = TRUE;  // devices are made with an automatic depth buffer
    DWORD alphaTestEnable = FALSE;
    DWORD sourceBlend = kBlendOne;
    DWORD destinationBlend = D3DBLEND_ZERO;
    DWORD cullMode = D3DCULL_CCW;
    DWORD alphaReference = 0;
    DWORD alphaFunction = kCompareAlways;
    DWORD alphaBlendEnable = FALSE;
    DWORD fogEnable = FALSE;
    D3DCOLOR fogColor = 0;
    DWORD fogTableMode = kFogNone;
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    DWORD lighting = TRUE;
    DWORD scissorTestEnable = FALSE;
    D3DCOLOR blendFactor = 0xFFFFFFFF;

    DWORD magFilter = D3DTEXF_POINT;
    DWORD minFilter = D3DTEXF_POINT;
    DWORD mipFilter = D3DTEXF_NONE;

    DWORD colorOp = D3DTOP_MODULATE;
    DWORD colorArg1 = D3DTA_TEXTURE;
    DWORD colorArg2 = kArgCurrent;
    DWORD alphaOp = kOpSelectArg1;
    DWORD alphaArg1 = D3DTA_TEXTURE;
    DWORD alphaArg2 = kArgCurrent;
};

// Each stores a value of the subset's states; false (and nothing changed) for a state or a value
// outside the subset.
bool setRenderState(PipelineState& state, D3DRENDERSTATETYPE type, DWORD value);
bool setSamplerState(PipelineState& state, D3DSAMPLERSTATETYPE type, DWORD value);
bool setTextureStageState(PipelineState& state, D3DTEXTURESTAGESTATETYPE type, DWORD value);

// The OpenGL state that draws as the Direct3D state does (with glFrontFace counter-clockwise).
struct GLPipeline {
    bool depthTest = false;  // with GL_LEQUAL and depth writes
    bool cullFace = false;
    GLenum cullFaceMode = GL_BACK;
    bool alphaTest = false;
    GLenum alphaFunction = GL_ALWAYS;
    float alphaReference = 0.0f;  // 0 to 1
    bool blend = false;
    GLenum blendSource = GL_ONE;
    GLenum blendDestination = GL_ZERO;
    float blendColor[4] = {};  // red, green, blue, alpha 0 to 1
    bool fog = false;          // linear, on the eye depth
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    float fogColor[4] = {};
    bool scissorTest = false;
    bool lighting = false;  // no lights: black, alpha from the vertex
    GLenum minFilter = GL_NEAREST;
    GLenum magFilter = GL_NEAREST;
    // Texture environment GL_COMBINE: operation and two sources for colour and for alpha.
    GLenum combineRgb = GL_MODULATE;
    GLenum rgbSources[2] = {GL_TEXTURE, GL_PRIMARY_COLOR};
    GLenum combineAlpha = GL_REPLACE;
    GLenum alphaSources[2] = {GL_TEXTURE, GL_PRIMARY_COLOR};
};

GLPipeline translatePipeline(const PipelineState& state);

// A D3DCOLOR as red, green, blue, alpha from 0 to 1.
void colorToFloats(D3DCOLOR color, float out[4]);

}  // namespace platform::d3d9
