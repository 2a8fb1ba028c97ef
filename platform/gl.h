#pragma once
// OpenGL for the OpenGL 1 renderer and the Direct3D 9 subset: the context of the main window, and
// the OpenGL 1.1 calls (with the few later constants and GLU and the ARB buffer-object extension)
// that they make, under their published names and values. Only the calls and constants used are
// declared; the library supplies them.

#include <cstddef>
#include <cstdint>

using GLenum = unsigned int;
using GLboolean = unsigned char;
using GLbitfield = unsigned int;
using GLvoid = void;
using GLint = int;
using GLubyte = unsigned char;
using GLuint = unsigned int;
using GLsizei = int;
using GLfloat = float;
using GLclampf = float;
using GLdouble = double;
using GLclampd = double;
using GLsizeiptrARB = ptrdiff_t;

constexpr GLenum GL_NO_ERROR = 0;
constexpr GLenum GL_ZERO = 0;
constexpr GLenum GL_ONE = 1;
constexpr GLboolean GL_FALSE = 0;
constexpr GLboolean GL_TRUE = 1;
constexpr GLenum GL_ALWAYS = 0x0207;
constexpr GLenum GL_FRONT_AND_BACK = 0x0408;
constexpr GLenum GL_CCW = 0x0901;
constexpr GLenum GL_LIGHTING = 0x0B50;
constexpr GLenum GL_LIGHT_MODEL_AMBIENT = 0x0B53;
constexpr GLenum GL_COLOR_MATERIAL = 0x0B57;
constexpr GLenum GL_UNPACK_ROW_LENGTH = 0x0CF2;
constexpr GLenum GL_MAX_TEXTURE_SIZE = 0x0D33;
constexpr GLenum GL_AMBIENT_AND_DIFFUSE = 0x1602;
constexpr GLenum GL_TEXTURE = 0x1702;
constexpr GLenum GL_REPLACE = 0x1E01;
constexpr GLenum GL_MODULATE = 0x2100;
constexpr GLenum GL_TEXTURE_ENV_MODE = 0x2200;
constexpr GLenum GL_TEXTURE_ENV = 0x2300;
constexpr GLenum GL_NEAREST = 0x2600;
constexpr GLenum GL_NEAREST_MIPMAP_NEAREST = 0x2700;
constexpr GLenum GL_NEAREST_MIPMAP_LINEAR = 0x2702;
constexpr GLenum GL_LINEAR_MIPMAP_LINEAR = 0x2703;
constexpr GLenum GL_CONSTANT_COLOR = 0x8001;
constexpr GLenum GL_TEXTURE_MAX_LEVEL = 0x813D;
constexpr GLenum GL_GENERATE_MIPMAP = 0x8191;
constexpr GLenum GL_COMBINE = 0x8570;
constexpr GLenum GL_COMBINE_RGB = 0x8571;
constexpr GLenum GL_COMBINE_ALPHA = 0x8572;
constexpr GLenum GL_PRIMARY_COLOR = 0x8577;
constexpr GLenum GL_SOURCE0_RGB = 0x8580;
constexpr GLenum GL_SOURCE1_RGB = 0x8581;
constexpr GLenum GL_SOURCE0_ALPHA = 0x8588;
constexpr GLenum GL_SOURCE1_ALPHA = 0x8589;
constexpr GLbitfield GL_DEPTH_BUFFER_BIT = 0x00000100;
constexpr GLbitfield GL_COLOR_BUFFER_BIT = 0x00004000;
constexpr GLenum GL_LINE_STRIP = 0x0003;
constexpr GLenum GL_TRIANGLES = 0x0004;
constexpr GLenum GL_TRIANGLE_STRIP = 0x0005;
constexpr GLenum GL_LEQUAL = 0x0203;
constexpr GLenum GL_GEQUAL = 0x0206;
constexpr GLenum GL_SRC_ALPHA = 0x0302;
constexpr GLenum GL_ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr GLenum GL_FRONT = 0x0404;
constexpr GLenum GL_BACK = 0x0405;
constexpr GLenum GL_CULL_FACE = 0x0B44;
constexpr GLenum GL_FOG = 0x0B60;
constexpr GLenum GL_FOG_START = 0x0B63;
constexpr GLenum GL_FOG_END = 0x0B64;
constexpr GLenum GL_FOG_MODE = 0x0B65;
constexpr GLenum GL_FOG_COLOR = 0x0B66;
constexpr GLenum GL_DEPTH_TEST = 0x0B71;
constexpr GLenum GL_ALPHA_TEST = 0x0BC0;
constexpr GLenum GL_BLEND = 0x0BE2;
constexpr GLenum GL_SCISSOR_TEST = 0x0C11;
constexpr GLenum GL_UNPACK_ALIGNMENT = 0x0CF5;
constexpr GLenum GL_PACK_ALIGNMENT = 0x0D05;
constexpr GLenum GL_TEXTURE_2D = 0x0DE1;
constexpr GLenum GL_UNSIGNED_BYTE = 0x1401;
constexpr GLenum GL_UNSIGNED_SHORT = 0x1403;
constexpr GLenum GL_FLOAT = 0x1406;
constexpr GLenum GL_MODELVIEW = 0x1700;
constexpr GLenum GL_PROJECTION = 0x1701;
constexpr GLenum GL_RGBA = 0x1908;
constexpr GLenum GL_SMOOTH = 0x1D01;
constexpr GLenum GL_VENDOR = 0x1F00;
constexpr GLenum GL_RENDERER = 0x1F01;
constexpr GLenum GL_VERSION = 0x1F02;
constexpr GLenum GL_LINEAR = 0x2601;
constexpr GLenum GL_LINEAR_MIPMAP_NEAREST = 0x2701;
constexpr GLenum GL_TEXTURE_MAG_FILTER = 0x2800;
constexpr GLenum GL_TEXTURE_MIN_FILTER = 0x2801;
constexpr GLenum GL_VERTEX_ARRAY = 0x8074;
constexpr GLenum GL_COLOR_ARRAY = 0x8076;
constexpr GLenum GL_TEXTURE_COORD_ARRAY = 0x8078;
constexpr GLenum GL_BGRA_EXT = 0x80E1;
constexpr GLenum GL_ARRAY_BUFFER_ARB = 0x8892;
constexpr GLenum GL_ELEMENT_ARRAY_BUFFER_ARB = 0x8893;
constexpr GLenum GL_WRITE_ONLY_ARB = 0x88B9;
constexpr GLenum GL_STREAM_DRAW_ARB = 0x88E0;

extern "C" {
void glAlphaFunc(GLenum func, GLclampf ref);
void glBegin(GLenum mode);
void glBindTexture(GLenum target, GLuint texture);
void glBlendFunc(GLenum sfactor, GLenum dfactor);
void glClear(GLbitfield mask);
void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha);
void glClearDepth(GLclampd depth);
void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
void glColor4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha);
void glColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
void glCullFace(GLenum mode);
void glDeleteTextures(GLsizei n, const GLuint* textures);
void glColorMaterial(GLenum face, GLenum mode);
void glDepthFunc(GLenum func);
void glDepthMask(GLboolean flag);
void glDrawArrays(GLenum mode, GLint first, GLsizei count);
void glDisable(GLenum cap);
void glDisableClientState(GLenum cap);
void glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices);
void glEnable(GLenum cap);
void glEnableClientState(GLenum cap);
void glEnd();
void glFinish();
void glFogf(GLenum pname, GLfloat param);
void glFogfv(GLenum pname, const GLfloat* params);
void glFogi(GLenum pname, GLint param);
void glFrontFace(GLenum mode);
void glGenTextures(GLsizei n, GLuint* textures);
GLenum glGetError();
void glGetIntegerv(GLenum pname, GLint* params);
const GLubyte* glGetString(GLenum name);
void glLightModelfv(GLenum pname, const GLfloat* params);
void glLoadIdentity();
void glLoadMatrixf(const GLfloat* m);
void glMatrixMode(GLenum mode);
void glPixelStorei(GLenum pname, GLint param);
void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                  GLvoid* pixels);
void glScissor(GLint x, GLint y, GLsizei width, GLsizei height);
void glShadeModel(GLenum mode);
void glTexCoord2f(GLfloat s, GLfloat t);
void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
void glTexEnvi(GLenum target, GLenum pname, GLint param);
void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const GLvoid* pixels);
void glTexParameteri(GLenum target, GLenum pname, GLint param);
void glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,
                     GLenum format, GLenum type, const GLvoid* pixels);
void glVertex3f(GLfloat x, GLfloat y, GLfloat z);
void glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
GLint gluBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
                        GLenum type, const void* data);
}

// The ARB buffer-object entry points, fetched from the context at run time.
using PFNGLBINDBUFFERARB = void (*)(GLenum target, GLuint buffer);
using PFNGLDELETEBUFFERSARB = void (*)(GLsizei n, const GLuint* buffers);
using PFNGLGENBUFFERSARB = void (*)(GLsizei n, GLuint* buffers);
using PFNGLBUFFERDATAARB = void (*)(GLenum target, GLsizeiptrARB size, const GLvoid* data, GLenum usage);
using PFNGLMAPBUFFERARB = GLvoid* (*)(GLenum target, GLenum access);
using PFNGLUNMAPBUFFERARB = GLboolean (*)(GLenum target);
// The constant blend colour (OpenGL 1.4), fetched likewise.
using PFNGLBLENDCOLOR = void (*)(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha);

namespace platform {

// Makes an OpenGL context current for a renderer: the current off-screen context when there is
// one (platform/offscreen_gl.h), else a new context of the main window (made with openGL set).
// False when the window system refuses; the reason is printed on standard error.
bool createGLContext();
// Presents the back buffer, or finishes the frame into an off-screen context's memory.
void swapBuffers();
enum class SwapIntervalResult { Set, Unsupported, Failed };
// Asks the context to wait for that many vertical retraces per swap.
SwapIntervalResult setSwapInterval(int interval);
// The address of an OpenGL entry point of the current context, or null.
void* glProcAddress(const char* name);
// The size in pixels of what the current context draws into: the off-screen picture or the main
// window's client area; 0 × 0 when there is neither.
void drawableSize(int& width, int& height);
// Which context is current: something that tells one context from another, or null for none.
const void* currentGLContext();

}  // namespace platform
