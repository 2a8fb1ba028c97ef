/*
 * Checks Direct3D 9 render, sampler and texture-stage values and records them in a PipelineState,
 * then maps a whole PipelineState onto the OpenGL fixed-function description in GLPipeline. Each
 * setter tests the value against the few values the subset accepts and stores it through store
 * only when it passes, so a refused value leaves the earlier one in place. translatePipeline reads
 * the fields and uses the local helpers to pick GL enums; the helpers map the accepted values and
 * send anything else to one fallback. The translation keeps no state of its own, so it can be
 * called at any time.
 */
#include "platform/d3d9/pipeline_state.h"

#include <cstring>

namespace platform::d3d9 {

namespace {

// Direct3D passes FOGSTART and FOGEND as a float's bit pattern inside a DWORD; memcpy reads those
// bits back as a float, so 0x3F800000 gives 1.0f.
float floatFromBits(DWORD bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Only the exact values TRUE and FALSE count, so a nonzero value such as 2 is refused rather than
// read as true.
bool isBoolean(DWORD value) {
    return value == TRUE || value == FALSE;
}

bool isBlend(DWORD value) {
    return value == D3DBLEND_ZERO || value == kBlendOne || value == D3DBLEND_SRCALPHA ||
           value == D3DBLEND_INVSRCALPHA || value == D3DBLEND_BLENDFACTOR;
}

bool isArgument(DWORD value) {
    return value == D3DTA_DIFFUSE || value == kArgCurrent || value == D3DTA_TEXTURE;
}

bool isOperation(DWORD value) {
    return value == D3DTOP_MODULATE || value == kOpSelectArg1;
}

// Stores value when it passes; the answer says whether it did.
bool store(DWORD& field, DWORD value, bool valid) {
    if (valid) field = value;
    return valid;
}

// The default branch covers kBlendOne, the only accepted blend value without a case of its own.
GLenum blendFactorOf(DWORD blend) {
    switch (blend) {
        case D3DBLEND_ZERO:
            return GL_ZERO;
        case D3DBLEND_SRCALPHA:
            return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA:
            return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_BLENDFACTOR:
            return GL_CONSTANT_COLOR;
        default:
            return GL_ONE;
    }
}

// Direct3D names faces by their winding on the screen as the viewer sees it, clockwise being the
// front by default; OpenGL's front faces are the counter-clockwise ones.
void translateCulling(DWORD cullMode, GLPipeline& gl) {
    // D3DCULL_NONE leaves culling off; with glFrontFace counter-clockwise, culling clockwise
    // triangles means culling OpenGL's back faces.
    gl.cullFace = cullMode == D3DCULL_CW || cullMode == D3DCULL_CCW;
    gl.cullFaceMode = cullMode == D3DCULL_CW ? GL_BACK : GL_FRONT;
}

// OpenGL folds the minification and mipmap filters into one enum: min LINEAR with mip POINT gives
// GL_LINEAR_MIPMAP_NEAREST, and mip NONE gives plain GL_LINEAR or GL_NEAREST.
GLenum minificationFilter(DWORD minFilter, DWORD mipFilter) {
    bool linear = minFilter == D3DTEXF_LINEAR;
    switch (mipFilter) {
        case D3DTEXF_POINT:
            return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        case D3DTEXF_LINEAR:
            return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        default:
            return linear ? GL_LINEAR : GL_NEAREST;
    }
}

GLenum sourceOf(DWORD argument) {
    return argument == D3DTA_TEXTURE ? GL_TEXTURE : GL_PRIMARY_COLOR;  // diffuse and current at stage 0
}

// Any operation other than modulate is select-first-argument, which GL_REPLACE reproduces from
// sources[0].
void translateStage(DWORD op, DWORD arg1, DWORD arg2, GLenum& combine, GLenum sources[2]) {
    combine = op == D3DTOP_MODULATE ? GL_MODULATE : GL_REPLACE;
    sources[0] = sourceOf(arg1);
    sources[1] = sourceOf(arg2);
}

}  // namespace

// A state type with no case here falls out of the switch and is refused.
bool setRenderState(PipelineState& state, D3DRENDERSTATETYPE type, DWORD value) {
    switch (type) {
        case D3DRS_ZENABLE:
            return store(state.zEnable, value, isBoolean(value));
        case D3DRS_ALPHATESTENABLE:
            return store(state.alphaTestEnable, value, isBoolean(value));
        case D3DRS_SRCBLEND:
            return store(state.sourceBlend, value, isBlend(value));
        case D3DRS_DESTBLEND:
            return store(state.destinationBlend, value, isBlend(value));
        case D3DRS_CULLMODE:
            return store(state.cullMode, value,
                         value == D3DCULL_NONE || value == D3DCULL_CW || value == D3DCULL_CCW);
        case D3DRS_ALPHAREF:
            // The reference is a byte; translatePipeline scales it to 0 to 1.
            return store(state.alphaReference, value, value <= 255);
        case D3DRS_ALPHAFUNC:
            return store(state.alphaFunction, value, value == D3DCMP_GREATEREQUAL || value == kCompareAlways);
        case D3DRS_ALPHABLENDENABLE:
            return store(state.alphaBlendEnable, value, isBoolean(value));
        case D3DRS_FOGENABLE:
            return store(state.fogEnable, value, isBoolean(value));
        case D3DRS_FOGCOLOR:
            // Every colour is accepted, since each 32-bit pattern is a valid ARGB value.
            return store(state.fogColor, value, true);
        case D3DRS_FOGTABLEMODE:
            return store(state.fogTableMode, value, value == kFogNone || value == D3DFOG_LINEAR);
        case D3DRS_FOGSTART:
            // Any bit pattern is accepted as a float.
            state.fogStart = floatFromBits(value);
            return true;
        case D3DRS_FOGEND:
            state.fogEnd = floatFromBits(value);
            return true;
        case D3DRS_LIGHTING:
            return store(state.lighting, value, isBoolean(value));
        case D3DRS_SCISSORTESTENABLE:
            return store(state.scissorTestEnable, value, isBoolean(value));
        case D3DRS_BLENDFACTOR:
            return store(state.blendFactor, value, true);
    }
    return false;
}

bool setSamplerState(PipelineState& state, D3DSAMPLERSTATETYPE type, DWORD value) {
    // One filter test serves all three states; only the mipmap filter also accepts D3DTEXF_NONE.
    bool filter = value == D3DTEXF_POINT || value == D3DTEXF_LINEAR;
    switch (type) {
        case D3DSAMP_MAGFILTER:
            return store(state.magFilter, value, filter);
        case D3DSAMP_MINFILTER:
            return store(state.minFilter, value, filter);
        case D3DSAMP_MIPFILTER:
            return store(state.mipFilter, value, filter || value == D3DTEXF_NONE);
    }
    return false;
}

bool setTextureStageState(PipelineState& state, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    switch (type) {
        case D3DTSS_COLOROP:
            return store(state.colorOp, value, isOperation(value));
        case D3DTSS_COLORARG1:
            return store(state.colorArg1, value, isArgument(value));
        case D3DTSS_COLORARG2:
            return store(state.colorArg2, value, isArgument(value));
        case D3DTSS_ALPHAOP:
            return store(state.alphaOp, value, isOperation(value));
        case D3DTSS_ALPHAARG1:
            return store(state.alphaArg1, value, isArgument(value));
        case D3DTSS_ALPHAARG2:
            return store(state.alphaArg2, value, isArgument(value));
    }
    return false;
}

// A D3DCOLOR holds alpha in the top byte, then red, green and blue, so 0x80FF0000 gives red 1,
// green 0, blue 0 and alpha 128/255, about 0.502.
void colorToFloats(D3DCOLOR color, float out[4]) {
    out[0] = float((color >> 16) & 0xFF) / 255.0f;
    out[1] = float((color >> 8) & 0xFF) / 255.0f;
    out[2] = float(color & 0xFF) / 255.0f;
    // The shift alone leaves only the top byte, so no mask is needed.
    out[3] = float(color >> 24) / 255.0f;
}

GLPipeline translatePipeline(const PipelineState& state) {
    GLPipeline gl;
    // Each enable flag becomes true only when it holds exactly TRUE.
    gl.depthTest = state.zEnable == TRUE;
    translateCulling(state.cullMode, gl);
    gl.alphaTest = state.alphaTestEnable == TRUE;
    // Any alpha function other than greater-or-equal maps to GL_ALWAYS, which matches
    // kCompareAlways.
    gl.alphaFunction = state.alphaFunction == D3DCMP_GREATEREQUAL ? GL_GEQUAL : GL_ALWAYS;
    // A reference of 128 becomes about 0.502.
    gl.alphaReference = float(state.alphaReference) / 255.0f;
    gl.blend = state.alphaBlendEnable == TRUE;
    gl.blendSource = blendFactorOf(state.sourceBlend);
    gl.blendDestination = blendFactorOf(state.destinationBlend);
    colorToFloats(state.blendFactor, gl.blendColor);
    // Fog is on only with linear table fog, so enabling fog while the table mode is kFogNone gives
    // no fog.
    gl.fog = state.fogEnable == TRUE && state.fogTableMode == D3DFOG_LINEAR;
    gl.fogStart = state.fogStart;
    gl.fogEnd = state.fogEnd;
    colorToFloats(state.fogColor, gl.fogColor);
    gl.scissorTest = state.scissorTestEnable == TRUE;
    gl.lighting = state.lighting == TRUE;
    gl.magFilter = state.magFilter == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
    gl.minFilter = minificationFilter(state.minFilter, state.mipFilter);
    // Colour and alpha go through the same mapping, each with its own operation and two arguments.
    translateStage(state.colorOp, state.colorArg1, state.colorArg2, gl.combineRgb, gl.rgbSources);
    translateStage(state.alphaOp, state.alphaArg1, state.alphaArg2, gl.combineAlpha, gl.alphaSources);
    return gl;
}

}  // namespace platform::d3d9
