/*
 * Turns palette-indexed frames and colour images into the flat byte rows that the codec functions
 * take, and frames into colour images in memory. Whole settles the region first, then a pixel's
 * low bit picks one of two palette colours. WritePng keeps the index and FrameToRgb looks the
 * colour up, so both show the same picture.
 */
#include "console/png_file.h"

#include <cstring>

#include "console/png_codec.h"

namespace tarnex {

namespace {

// A region that is not empty comes back as given, so the caller must keep it inside the frame: the
// pixel loops do not clip.
PixelRect Whole(PixelRect region) {
  if (region.empty()) return {0, 0, GraphicsFrame::kWidth, GraphicsFrame::kHeight};
  return region;
}

}  // namespace

bool WritePng(const std::string& path, const GraphicsFrame& frame, PixelRect region) {
  region = Whole(region);
  // One byte a pixel without row padding: in a region 10 wide, x 3 of row 2 lands at index 23.
  std::vector<uint8_t> indices(static_cast<size_t>(region.width * region.height));
  for (int y = 0; y < region.height; ++y)
    for (int x = 0; x < region.width; ++x)
      indices[static_cast<size_t>(y * region.width + x)] =
          frame.pixels[(region.y + y) * GraphicsFrame::kWidth + region.x + x] & 1;
  uint8_t colormap[6];
  std::memcpy(colormap, frame.palette[0].data(), 3);
  std::memcpy(colormap + 3, frame.palette[1].data(), 3);
  return WritePngImage(path, region.width, region.height, indices.data(), region.width,
                       colormap, 2);
}

bool WriteRgbPng(const std::string& path, const RgbImage& image) {
  std::vector<uint8_t> bytes;
  bytes.reserve(image.pixels.size() * 3);
  for (const auto& p : image.pixels) bytes.insert(bytes.end(), p.begin(), p.end());
  return WritePngImage(path, image.width, image.height, bytes.data(), image.width * 3, nullptr, 0);
}

std::optional<RgbImage> ReadPng(const std::string& path) { return ReadPngImage(path); }

RgbImage FrameToRgb(const GraphicsFrame& frame, PixelRect region) {
  region = Whole(region);
  RgbImage out;
  out.width = region.width;
  out.height = region.height;
  out.pixels.reserve(static_cast<size_t>(region.width * region.height));
  for (int y = 0; y < region.height; ++y)
    for (int x = 0; x < region.width; ++x)
      out.pixels.push_back(
          frame.palette[frame.pixels[(region.y + y) * GraphicsFrame::kWidth + region.x + x] & 1]);
  return out;
}

}  // namespace tarnex
