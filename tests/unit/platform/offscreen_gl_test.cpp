// The off-screen OpenGL context: no display, pixels in memory, rows top first.

#include "platform/offscreen_gl.h"

#include <gtest/gtest.h>

#include "platform/gl.h"

namespace {

using platform::OffscreenGL;

// The colour of one pixel of readPixels' result, as 0xRRGGBB.
uint32_t pixel(const std::vector<uint8_t>& pixels, int width, int x, int y) {
    // Rows are width × 4 bytes with red first; for example, (39, 14) at width 40 starts at byte
    // (14 × 40 + 39) × 4 = 2396. The size_t casts keep the product from overflowing int, and the
    // alpha byte is ignored.
    const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// The whole 40 × 30 picture is cleared blue, then the scissor limits a red clear to OpenGL's rows
// 0 to 14, counted from the bottom. Because readPixels returns rows top first, picture rows 0 to
// 14 must be blue and rows 15 to 29 red.
TEST(OffscreenGL, DrawsWithoutADisplayAndHandsOutRowsTopFirst) {
    std::unique_ptr<OffscreenGL> context = OffscreenGL::create(40, 30);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(OffscreenGL::current(), nullptr) << "not current until asked";
    ASSERT_TRUE(context->makeCurrent());
    EXPECT_EQ(OffscreenGL::current(), context.get());
    int width = 0, height = 0;
    platform::drawableSize(width, height);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 30);
    EXPECT_TRUE(platform::createGLContext()) << "the renderers take the current off-screen context";
    EXPECT_NE(platform::glProcAddress("glBindBufferARB"), nullptr);

    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // OpenGL's lower half (window rows from the bottom) is the picture's lower half.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 40, 15);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    platform::swapBuffers();
    std::vector<uint8_t> pixels = context->readPixels();
    ASSERT_EQ(pixels.size(), size_t(40 * 30 * 4));
    EXPECT_EQ(pixel(pixels, 40, 0, 0), 0x0000FFu);
    EXPECT_EQ(pixel(pixels, 40, 39, 14), 0x0000FFu);
    EXPECT_EQ(pixel(pixels, 40, 0, 15), 0xFF0000u);
    EXPECT_EQ(pixel(pixels, 40, 39, 29), 0xFF0000u);
}

// Each context keeps its own colour buffer even though both are cleared through the same calls.
// readPixels makes its own context current, and destroying the current context leaves none current
// while the first context still exists.
TEST(OffscreenGL, EachContextKeepsItsOwnPicture) {
    std::unique_ptr<OffscreenGL> first = OffscreenGL::create(8, 8), second = OffscreenGL::create(8, 8);
    ASSERT_TRUE(first && second);
    first->makeCurrent();
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    second->makeCurrent();
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(platform::currentGLContext(), second.get());
    EXPECT_EQ(pixel(first->readPixels(), 8, 4, 4), 0x00FF00u);
    EXPECT_EQ(OffscreenGL::current(), first.get()) << "reading makes the context current";
    EXPECT_EQ(pixel(second->readPixels(), 8, 4, 4), 0xFFFFFFu);
    second.reset();
    EXPECT_EQ(OffscreenGL::current(), nullptr) << "a destroyed current context leaves none current";
}

// Zero, negative, and overly wide sizes must each return nullptr and write something to stderr,
// which is captured separately on every iteration.
TEST(OffscreenGL, ImpossibleSizesAreRefused) {
    for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-1, 5}, {16385, 1}}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(OffscreenGL::create(w, h), nullptr) << w << " x " << h;
        EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    }
}

}  // namespace
