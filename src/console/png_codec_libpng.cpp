// PNG files through libpng, and the two-colour PNG of the kitty frames.
#include <png.h>

#include <cstring>
#include <vector>

#include "console/png_codec.h"

namespace tarnex {

// With a colour map the buffer holds one index byte a pixel, without one three bytes. `row_stride`
// goes to libpng unchanged, so it must fit that layout. False means libpng reported an error.
bool WritePngImage(const std::string& path, int width, int height, const uint8_t* buffer,
                   int row_stride, const uint8_t* colormap, int entries) {
  png_image image;
  // libpng requires the structure to be zeroed, with its version set, before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = colormap ? PNG_FORMAT_RGB_COLORMAP : PNG_FORMAT_RGB;
  image.colormap_entries = static_cast<png_uint_32>(entries);
  int ok = png_image_write_to_file(&image, path.c_str(), 0, buffer, row_stride, colormap);
  png_image_free(&image);
  return ok != 0;
}

// Reads in two steps: the first call fills in the size from the file header, the second delivers
// pixels in the format set between them. libpng then converts grey, palette or 16-bit files, so
// one layout is enough here.
std::optional<RgbImage> ReadPngImage(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  RgbImage out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  // PNG_IMAGE_SIZE depends on the format, so that must be set first. The vector starts zeroed, and
  // with no background given below, transparent parts are blended onto this black.
  std::vector<uint8_t> buffer(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  out.pixels.resize(static_cast<size_t>(out.width * out.height));
  // Rows lie without padding (stride 0 above), so pixel 2 is at bytes 6, 7 and 8.
  for (size_t k = 0; k < out.pixels.size(); ++k)
    out.pixels[k] = {buffer[3 * k], buffer[3 * k + 1], buffer[3 * k + 2]};
  return out;
}

namespace {

// libpng delivers the file in pieces over several calls, so this appends to the string registered
// with png_set_write_fn.
void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data),
                                                          length);
}

// Fills the rows of a one-bit PNG from `bits`: eight pixels a byte, the first in the top bit.
void PackRows(const uint8_t* bits, int width, int height, std::vector<uint8_t>& packed,
              size_t stride) {
  for (int y = 0; y < height; ++y) {
    // The input has one byte a pixel, of which the lowest bit counts; output rows start on a fresh
    // byte.
    const uint8_t* in = bits + static_cast<size_t>(y) * static_cast<size_t>(width);
    uint8_t* out = packed.data() + static_cast<size_t>(y) * stride;
    int x = 0;
    for (; x + 8 <= width; x += 8, in += 8)
      *out++ = static_cast<uint8_t>((in[0] & 1) << 7 | (in[1] & 1) << 6 | (in[2] & 1) << 5 |
                                    (in[3] & 1) << 4 | (in[4] & 1) << 3 | (in[5] & 1) << 2 |
                                    (in[6] & 1) << 1 | (in[7] & 1));
    // A width that is no multiple of 8 leaves a partial byte. With width 10 the last two pixels go
    // into bits 7 and 6 and the rest stay 0.
    if (x < width) {
      uint8_t last = 0;
      for (int k = 0; x < width; ++x, ++k) last |= static_cast<uint8_t>((*in++ & 1) << (7 - k));
      *out = last;
    }
  }
}

}  // namespace

// Builds the PNG in memory: pixels are packed to one bit, then written through a callback into the
// returned string. An empty string means a size of zero or less, or a libpng failure.
std::string TwoColourPng(const uint8_t* bits, int width, int height,
                         const std::array<std::array<uint8_t, 3>, 2>& palette) {
  if (width <= 0 || height <= 0) return "";
  // Rounds up to whole bytes: 640 pixels take 80 bytes, 10 pixels take 2.
  const size_t stride = (static_cast<size_t>(width) + 7) / 8;
  std::vector<uint8_t> packed(stride * static_cast<size_t>(height));
  PackRows(bits, width, height, packed, stride);
  // These pointers reach into `packed`, which must not be resized or destroyed before the write is
  // done.
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) rows[static_cast<size_t>(y)] = packed.data() + y * stride;

  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return "";
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back to this setjmp, so a failure in any later call ends here
  // and frees both structures.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return "";
  }
  png_set_write_fn(png, &out, AppendToString, nullptr);
  // Bit depth 1 with a palette matches the packed rows. The header must be set before the palette,
  // which libpng checks against it.
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color colours[2] = {{palette[0][0], palette[0][1], palette[0][2]},
                          {palette[1][0], palette[1][1], palette[1][2]}};
  png_set_PLTE(png, info, colours, 2);
  // Quick rather than smallest: a frame is sent once and shown at once.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_set_rows(png, info, rows.data());
  // Writes header, rows and end in one go, so the settings above have to be in place by now. The
  // rows are already packed, hence no transform.
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace tarnex
