// The window's picture: whole-number scales, centred on black, changed regions only.
#include "backends/window/window_picture.h"

#include <gtest/gtest.h>

namespace tarnex {
namespace {

TEST(WindowPictureTest, PictureScalesByWholeNumbersAndIsCentred) {
  struct Case {
    int window_w, window_h, picture_h;
    PictureLayout layout;
  };
  // The scale is the smaller whole quotient of the two sides, but at least 1, and half of what is
  // left over goes before the picture. For 1919 x 1439 both quotients are 2, leaving 639 and 479,
  // so the offsets are 319 and 239. A window of 600 x 300 is too small, so its offsets turn
  // negative and the picture's edges are cut.
  for (const Case& c : {Case{1280, 960, 480, {2, 0, 0}}, Case{1280, 960, 400, {2, 0, 80}},
                        Case{640, 480, 400, {1, 0, 40}}, Case{1919, 1439, 480, {2, 319, 239}},
                        Case{1920, 1440, 480, {3, 0, 0}}, Case{2000, 900, 400, {2, 360, 50}},
                        Case{600, 300, 480, {1, -20, -90}}}) {
    EXPECT_EQ(FitPicture(c.window_w, c.window_h, 640, c.picture_h), c.layout)
        << c.window_w << "x" << c.window_h;
  }
}

TEST(WindowPictureTest, RegionIsCopiedScaledAndNothingElseIsTouched) {
  const int pw = 4, ph = 3;
  std::vector<uint32_t> picture(pw * ph);
  // Each source pixel gets its own value, so a copy from the wrong place shows; none equals the
  // 0xDEADBEEF that marks untouched target pixels.
  for (int k = 0; k < pw * ph; ++k) picture[k] = 0x010101u * static_cast<uint32_t>(k + 1);
  const int tw = 14, th = 10;
  std::vector<uint32_t> target(tw * th, 0xDEADBEEF);
  PixelTarget t{reinterpret_cast<uint8_t*>(target.data()), tw * 4, tw, th, nullptr, nullptr};
  PictureLayout layout{3, 1, 0};
  // With scale 3 and x offset 1, the region starts at 1 + 1 * 3 = 4 across and 1 * 3 = 3 down, and
  // its 2 x 1 pixels become 6 x 3.
  PixelRect written = ScaleRegion(picture, pw, {1, 1, 2, 1}, layout, t);
  EXPECT_EQ(written.x, 4);
  EXPECT_EQ(written.y, 3);
  EXPECT_EQ(written.width, 6);
  EXPECT_EQ(written.height, 3);
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x) {
      uint32_t v = target[y * tw + x];
      bool inside = x >= 4 && x < 10 && y >= 3 && y < 6;
      if (!inside) {
        ASSERT_EQ(v, 0xDEADBEEFu) << x << "," << y;
        continue;
      }
      // This undoes the scaling: x from 4 to 6 leads back to source column 1, x from 7 to 9 to
      // column 2.
      int px = (x - 1) / 3, py = y / 3;
      ASSERT_EQ(v, picture[py * pw + px]) << x << "," << y;
    }
  // Clipped at the target's edge.
  written = ScaleRegion(picture, pw, {0, 0, pw, ph}, layout, t);
  EXPECT_EQ(written.x + written.width, 13);
  EXPECT_EQ(written.y + written.height, 9);
}

}  // namespace
}  // namespace tarnex
