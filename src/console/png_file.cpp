#include "console/png_file.h"

#include <png.h>

#include <cstring>

namespace tarnex {

namespace {

PixelRect Whole(PixelRect region) {
  if (region.empty()) return {0, 0, GraphicsFrame::kWidth, GraphicsFrame::kHeight};
  return region;
}

png_image ImageOf(int width, int height, png_uint_32 format, int entries) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  image.colormap_entries = static_cast<png_uint_32>(entries);  // 2: one bit a pixel
  return image;
}

bool WriteImage(const std::string& path, int width, int height, png_uint_32 format,
                const uint8_t* buffer, int row_stride, const uint8_t* colormap, int entries) {
  png_image image = ImageOf(width, height, format, entries);
  int ok = png_image_write_to_file(&image, path.c_str(), 0, buffer, row_stride, colormap);
  png_image_free(&image);
  return ok != 0;
}

}  // namespace

std::string TwoColourPng(const uint8_t* bits, int width, int height,
                         const std::array<std::array<uint8_t, 3>, 2>& palette) {
  if (width <= 0 || height <= 0) return "";
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::vector<uint8_t> indices(count);
  for (size_t k = 0; k < count; ++k) indices[k] = bits[k] & 1;
  uint8_t colormap[6];
  std::memcpy(colormap, palette[0].data(), 3);
  std::memcpy(colormap + 3, palette[1].data(), 3);
  png_image image = ImageOf(width, height, PNG_FORMAT_RGB_COLORMAP, 2);
  image.flags = PNG_IMAGE_FLAG_FAST;
  png_alloc_size_t size = 0;
  std::string out;
  if (png_image_write_get_memory_size(image, size, 0, indices.data(), width, colormap)) {
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, indices.data(), width, colormap))
      out.clear();
    else
      out.resize(size);
  }
  png_image_free(&image);
  return out;
}

bool WritePng(const std::string& path, const GraphicsFrame& frame, PixelRect region) {
  region = Whole(region);
  std::vector<uint8_t> indices(static_cast<size_t>(region.width * region.height));
  for (int y = 0; y < region.height; ++y)
    for (int x = 0; x < region.width; ++x)
      indices[static_cast<size_t>(y * region.width + x)] =
          frame.pixels[(region.y + y) * GraphicsFrame::kWidth + region.x + x] & 1;
  uint8_t colormap[6];
  std::memcpy(colormap, frame.palette[0].data(), 3);
  std::memcpy(colormap + 3, frame.palette[1].data(), 3);
  return WriteImage(path, region.width, region.height, PNG_FORMAT_RGB_COLORMAP, indices.data(),
                    region.width, colormap, 2);
}

bool WriteRgbPng(const std::string& path, const RgbImage& image) {
  std::vector<uint8_t> bytes;
  bytes.reserve(image.pixels.size() * 3);
  for (const auto& p : image.pixels) bytes.insert(bytes.end(), p.begin(), p.end());
  return WriteImage(path, image.width, image.height, PNG_FORMAT_RGB, bytes.data(), image.width * 3,
                    nullptr, 0);
}

std::optional<RgbImage> ReadPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  RgbImage out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  std::vector<uint8_t> buffer(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  out.pixels.resize(static_cast<size_t>(out.width * out.height));
  for (size_t k = 0; k < out.pixels.size(); ++k)
    out.pixels[k] = {buffer[3 * k], buffer[3 * k + 1], buffer[3 * k + 2]};
  return out;
}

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
