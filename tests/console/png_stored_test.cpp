// The PNG encoder of the build without zlib: libpng reads back exactly what it wrote.
#include "console/png_stored.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "console/png_file.h"

namespace tarnex {
namespace {

std::optional<RgbImage> RoundTrip(const std::string& bytes) {
  // A name of this process's own: the cases run in parallel, other builds beside them.
  const auto path = std::filesystem::temp_directory_path() /
                    ("tarnex-png-stored-test-" + std::to_string(getpid()) + ".png");
  std::ofstream(path, std::ios::binary) << bytes;
  auto image = ReadPng(path.string());
  std::filesystem::remove(path);
  return image;
}

TEST(PngStored, PaletteImageOfMoreThanOneStoredBlockReadsBackExactly) {
  // 640x480 needs five stored blocks of at most 65535 bytes.
  const int w = 640, h = 480;
  std::vector<uint8_t> indices(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) indices[y * w + x] = ((x * 7 + y * 3) % 11) < 4;
  const uint8_t colormap[6] = {0, 0, 170, 255, 255, 85};
  auto image = RoundTrip(EncodeStoredPng(w, h, indices.data(), w, colormap, 2));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, w);
  ASSERT_EQ(image->height, h);
  for (int k = 0; k < w * h; ++k) {
    const uint8_t* want = colormap + 3 * indices[k];
    ASSERT_EQ(image->pixels[k], (std::array<uint8_t, 3>{want[0], want[1], want[2]})) << k;
  }
}

TEST(PngStored, RgbImageWithRowStrideReadsBackExactly) {
  // Rows of 3 pixels taken from a buffer with 2 extra bytes a row, which must not leak in.
  const uint8_t buffer[2 * 11] = {1, 2,  3,  4,  5,  6,  7,  8,  9,  99, 99,
                                  10, 11, 12, 13, 14, 15, 16, 17, 18, 99, 99};
  auto image = RoundTrip(EncodeStoredPng(3, 2, buffer, 11, nullptr, 0));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  std::vector<std::array<uint8_t, 3>> want = {{1, 2, 3},    {4, 5, 6},    {7, 8, 9},
                                               {10, 11, 12}, {13, 14, 15}, {16, 17, 18}};
  EXPECT_EQ(image->pixels, want);
}

}  // namespace
}  // namespace tarnex
