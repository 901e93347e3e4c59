// Golden images: a picture of the screen compared pixel by pixel with a small PNG
// under tests/golden/. Run the tests with TARNEX_UPDATE_GOLDEN=1 to write the files instead,
// then look at each one before it is committed.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/png_file.h"

namespace tarnex::testing {

inline std::filesystem::path GoldenPath(const std::string& name) {
  return std::filesystem::path(TARNEX_SOURCE_DIR) / "tests" / "golden" / (name + ".png");
}

// Any picture against tests/golden/NAME.png (written instead under TARNEX_UPDATE_GOLDEN=1).
inline ::testing::AssertionResult MatchesGoldenImage(const RgbImage& shown,
                                                     const std::string& name) {
  std::filesystem::path path = GoldenPath(name);
  const char* update = std::getenv("TARNEX_UPDATE_GOLDEN");
  if (update && *update == '1') {
    if (!WriteRgbPng(path.string(), shown))
      return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess();
  }
  auto golden = ReadPng(path.string());
  if (!golden) return ::testing::AssertionFailure() << "cannot read " << path;
  if (golden->width != shown.width || golden->height != shown.height)
    return ::testing::AssertionFailure() << name << ": golden is " << golden->width << "x"
                                         << golden->height << ", shown " << shown.width << "x"
                                         << shown.height;
  int wrong = 0, first = -1;
  for (size_t k = 0; k < shown.pixels.size(); ++k)
    if (shown.pixels[k] != golden->pixels[k]) {
      if (first < 0) first = static_cast<int>(k);
      ++wrong;
    }
  if (wrong)
    return ::testing::AssertionFailure()
           << name << ": " << wrong << " pixels differ, the first at x " << first % shown.width
           << " y " << first / shown.width << " of the region";
  return ::testing::AssertionSuccess();
}

// A region of the graphics screen; its golden file is the two-colour PNG of that region.
inline ::testing::AssertionResult MatchesGolden(const GraphicsFrame& frame, PixelRect region,
                                                const std::string& name) {
  const char* update = std::getenv("TARNEX_UPDATE_GOLDEN");
  if (update && *update == '1') {
    std::filesystem::path path = GoldenPath(name);
    if (!WritePng(path.string(), frame, region))
      return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess();
  }
  return MatchesGoldenImage(FrameToRgb(frame, region), name);
}

}  // namespace tarnex::testing
