// Turns an 8x16 PCF bitmap font (gzip-compressed, Unicode-encoded) into the C++ table of the
// 256 code-page-437 glyphs the graphics screen draws its text with; or fonts of other sizes
// into the tables with which a picture shown at another size draws that text. At build time.
//   tarnex-fontc FONT.pcf.gz OUTPUT.cpp
//   tarnex-fontc --sizes OUTPUT.cpp FONT.pcf.gz ...
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/cp437.h"

namespace {

// These constants name table types in the font's directory, one bit each. kCompressedMetrics is
// different: it is compared with a table's format word once the low byte is masked off.
constexpr uint32_t kAccelerators = 1 << 1;
constexpr uint32_t kMetrics = 1 << 2;
constexpr uint32_t kBitmaps = 1 << 3;
constexpr uint32_t kEncodings = 1 << 5;
constexpr uint32_t kBdfAccelerators = 1 << 8;
constexpr uint32_t kCompressedMetrics = 0x100;

// gzread gives 0 at the end and a negative number on an error, and either ends the loop, so the
// two are told apart only after the file is closed. zlib passes a file without a gzip header
// through unchanged, so an uncompressed font is read too.
std::vector<uint8_t> ReadGzip(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) throw std::runtime_error("cannot open " + path);
  std::vector<uint8_t> data;
  uint8_t buf[65536];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
  gzclose(f);
  if (n < 0) throw std::runtime_error("cannot read " + path);
  return data;
}

// A reader of one table, in the byte order its format word names.
struct Table {
  // Not owned: it points at the font's bytes in PcfFont, and null means that the directory did not
  // list the table.
  const std::vector<uint8_t>* data = nullptr;
  size_t start = 0;
  uint32_t format = 0;
  bool big_endian() const { return format & 4; }
  // The wider reads are built from this one, so its bounds check covers them too, and a read past
  // the end of the data throws.
  uint32_t U8(size_t at) const {
    if (start + at >= data->size()) throw std::runtime_error("font file truncated");
    return (*data)[start + at];
  }
  uint32_t U16(size_t at) const {
    // The bytes 01 02 give 0x0102 in a big-endian table and 0x0201 in a little-endian one.
    return big_endian() ? (U8(at) << 8 | U8(at + 1)) : (U8(at + 1) << 8 | U8(at));
  }
  int32_t I32(size_t at) const {
    uint32_t b0 = U8(at), b1 = U8(at + 1), b2 = U8(at + 2), b3 = U8(at + 3);
    return static_cast<int32_t>(big_endian() ? (b0 << 24 | b1 << 16 | b2 << 8 | b3)
                                             : (b3 << 24 | b2 << 16 | b1 << 8 | b0));
  }
};

struct Metric {
  int left = 0, right = 0, width = 0, ascent = 0, descent = 0;
};

class PcfFont {
 public:
  explicit PcfFont(std::vector<uint8_t> data) : data_(std::move(data)) {
    if (data_.size() < 8 || data_[0] != 1 || data_[1] != 'f' || data_[2] != 'c' || data_[3] != 'p')
      throw std::runtime_error("not a PCF font");
    // Format 0 makes this reader little-endian, as the directory is. The count is at byte 4 and
    // the entries of 16 bytes follow from byte 8, each with its type first and its table's offset
    // at byte 12.
    Table header{&data_, 0, 0};
    int count = header.I32(4);
    for (int i = 0; i < count; ++i) {
      size_t at = 8 + 16 * static_cast<size_t>(i);
      auto type = static_cast<uint32_t>(header.I32(at));
      size_t offset = static_cast<size_t>(header.I32(at + 12));
      Table t{&data_, offset, 0};
      // The format word that opens a table is little-endian even where the rest of the table is
      // not, so it is read through a reader of format 0 and only then decides the byte order of
      // `t`.
      t.format = static_cast<uint32_t>(Table{&data_, offset, 0}.I32(0));
      if (type == kMetrics) metrics_ = t;
      if (type == kBitmaps) bitmaps_ = t;
      if (type == kEncodings) encodings_ = t;
      // The BDF accelerators win whichever comes first in the directory: they overwrite the plain
      // ones, and the plain ones are taken only while nothing is set.
      if (type == kBdfAccelerators || (type == kAccelerators && !accelerators_.data))
        accelerators_ = t;
    }
    if (!metrics_.data || !bitmaps_.data || !encodings_.data || !accelerators_.data)
      throw std::runtime_error("PCF font lacks a table");
    // Four bytes of format word and eight of one-byte flags come before the ascent, hence 12.
    font_ascent_ = accelerators_.I32(12);
    font_descent_ = accelerators_.I32(16);
  }

  int height() const { return font_ascent_ + font_descent_; }
  // The advance of the cell (Terminus is monospaced).
  int width() const {
    // A font without an M gets width 0, which CompileSizes() rejects as a cell that does not fit.
    int m = Index(U'M');
    return m < 0 ? 0 : MetricOf(m).width;
  }

  // Glyph index of a code point, or -1.
  int Index(char32_t cp) const {
    const Table& e = encodings_;
    int min2 = e.U16(4), max2 = e.U16(6), min1 = e.U16(8), max1 = e.U16(10);
    int b1 = static_cast<int>(cp >> 8), b2 = static_cast<int>(cp & 0xFF);
    if (b1 < min1 || b1 > max1 || b2 < min2 || b2 > max2) return -1;
    // The slots form a grid, one row for each high byte. With both ranges 0 to 255, U+2588 has b1
    // 37 and b2 136, so its slot is 37 * 256 + 136 = 9608, read at 14 + 19216 = 19230.
    size_t slot = static_cast<size_t>((b1 - min1) * (max2 - min2 + 1) + (b2 - min2));
    uint32_t index = e.U16(14 + 2 * slot);
    return index == 0xFFFF ? -1 : static_cast<int>(index);
  }

  Metric MetricOf(int index) const {
    const Table& m = metrics_;
    Metric r;
    // Compressed metrics take five bytes a glyph, each biased by 0x80 (0x88 means 8), after a
    // six-byte head. The others take twelve bytes after an eight-byte head: five signed 16-bit
    // values, and a sixth that is not read.
    if ((m.format & 0xFFFFFF00) == kCompressedMetrics) {
      size_t at = 6 + 5 * static_cast<size_t>(index);
      auto v = [&](size_t k) { return static_cast<int>(m.U8(at + k)) - 0x80; };
      r = {v(0), v(1), v(2), v(3), v(4)};
    } else {
      size_t at = 8 + 12 * static_cast<size_t>(index);
      auto v = [&](size_t k) { return static_cast<int>(static_cast<int16_t>(m.U16(at + 2 * k))); };
      r = {v(0), v(1), v(2), v(3), v(4)};
    }
    return r;
  }

  // The glyph placed in a cell of `cell_width` x `cell_height`, one word a row, the leftmost
  // pixel in bit cell_width - 1.
  std::vector<uint32_t> Cell(int index, int cell_width, int cell_height) const {
    const Table& b = bitmaps_;
    int count = b.I32(4);
    if (index >= count) throw std::runtime_error("glyph index out of range");
    // After the format and the count come one offset for each glyph, then four 32-bit totals (the
    // 16 bytes skipped below), then the bitmaps. With two glyphs the bitmaps start at 8 + 8 + 16 =
    // 32.
    size_t offsets = 8, sizes = offsets + 4 * static_cast<size_t>(count);
    size_t glyph = sizes + 16 + static_cast<size_t>(b.I32(offsets + 4 * index));
    int pad = 1 << (b.format & 3);
    bool msb_bit = b.format & 8;
    int unit = 1 << ((b.format >> 4) & 3);
    Metric m = MetricOf(index);
    int width = m.right - m.left, height = m.ascent + m.descent;
    // Whole bytes for the pixels, rounded up to the padding: a glyph 8 wide takes 1 byte, but 4
    // with a padding of 4.
    int row_bytes = ((width + 7) / 8 + pad - 1) / pad * pad;
    std::vector<uint32_t> cell(static_cast<size_t>(cell_height), 0);
    for (int y = 0; y < height; ++y) {
      // Lines the glyph up on the font's baseline: with a font ascent of 12 and a glyph ascent of
      // 10, its first row lands in cell row 2.
      int cell_y = font_ascent_ - m.ascent + y;
      for (int x = 0; x < width; ++x) {
        // Where the orders differ, the byte is mirrored within its unit: with units of 4, byte 5
        // is read at 4 + (3 - 1) = 6.
        size_t byte = static_cast<size_t>(y * row_bytes + x / 8);
        // Within a scan unit the bytes follow the byte order; undo that when it differs
        // from the bit order.
        if (unit > 1 && b.big_endian() != msb_bit) byte = byte / unit * unit + (unit - 1 - byte % unit);
        uint32_t bits = b.U8(glyph + byte);
        bool on = msb_bit ? (bits >> (7 - x % 8)) & 1 : (bits >> (x % 8)) & 1;
        int cell_x = m.left + x;
        // Ink outside the cell is dropped, which also keeps the row index and the shift below in
        // range.
        if (on && cell_y >= 0 && cell_y < cell_height && cell_x >= 0 && cell_x < cell_width)
          cell[cell_y] |= 1u << (cell_width - 1 - cell_x);
      }
    }
    return cell;
  }

 private:
  std::vector<uint8_t> data_;
  Table metrics_, bitmaps_, encodings_, accelerators_;
  int font_ascent_ = 0;
  int font_descent_ = 0;
};

// The 256 glyphs of code page 437, each `height` rows; blanks for the space characters.
// Empty when the font lacks one (named on stderr).
std::vector<std::vector<uint32_t>> Glyphs(const PcfFont& font, int width, int height) {
  std::vector<std::vector<uint32_t>> glyphs;
  for (int code = 0; code < 256; ++code) {
    char32_t cp = tarnex::Cp437ToUnicode(static_cast<uint8_t>(code));
    std::vector<uint32_t> cell(static_cast<size_t>(height), 0);
    // Blanks skip the lookup, so a font without a glyph for them still compiles.
    if (cp != U' ' && cp != U'\u00A0') {
      int index = font.Index(cp);
      if (index < 0) {
        std::fprintf(stderr, "tarnex-fontc: the font has no glyph for U+%04X (code %d)\n",
                     static_cast<unsigned>(cp), code);
        // One missing glyph gives up the whole table. Callers take the empty result as failure,
        // and the message has already been printed.
        return {};
      }
      cell = font.Cell(index, width, height);
    }
    glyphs.push_back(cell);
  }
  return glyphs;
}

// `digits` is a minimum, padded with zeros: Hex(10, 2) gives 0x0A, and a larger value is not cut.
std::string Hex(uint32_t v, int digits) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%0*X", digits, v);
  return hex;
}

// tarnex-fontc --sizes OUTPUT.cpp FONT...: the table kScaledFonts, smallest first.
int CompileSizes(int count, char** paths, const char* output) {
  std::string tables, list;
  for (int k = 0; k < count; ++k) {
    PcfFont font(ReadGzip(paths[k]));
    int w = font.width(), h = font.height();
    // Rows are written as uint16_t with four hex digits, so a wider cell would lose pixels.
    if (w < 1 || w > 16 || h < 1 || h > 32) {
      std::fprintf(stderr, "tarnex-fontc: %s: a %dx%d cell does not fit 16x32\n", paths[k], w, h);
      return 1;
    }
    auto glyphs = Glyphs(font, w, h);
    if (glyphs.empty()) return 1;
    // The array is named by its size alone, so two fonts of the same size in one run would define
    // the same name twice.
    std::string name = "kGlyphs" + std::to_string(w) + "x" + std::to_string(h);
    tables += "// " + std::string(paths[k]) + "\nconst uint16_t " + name + "[256 * " +
              std::to_string(h) + "] = {\n";
    for (const auto& cell : glyphs) {
      tables += "   ";
      for (uint32_t row : cell) tables += " " + Hex(row, 4) + ",";
      tables += "\n";
    }
    tables += "};\n\n";
    list += "    {" + std::to_string(w) + ", " + std::to_string(h) + ", " + name + "},\n";
  }
  std::string out = "// Generated at build time (Terminus Font, SIL Open Font License 1.1).\n"
                    "#include \"backends/shared/scaled_fonts.h\"\n\nnamespace tarnex {\n\n"
                    "namespace {\n\n" + tables + "}  // namespace\n\n"
                    "const ScaledFont kScaledFonts[] = {\n" + list + "};\n"
                    "const int kScaledFontCount = " + std::to_string(count) + ";\n\n"
                    "}  // namespace tarnex\n";
  // Reached only when every font has compiled; a bad one returns or throws before the output is
  // opened, leaving an older file as it was.
  std::ofstream(output, std::ios::binary) << out;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // Tested before the plain form because its argument count varies: with two fonts argc is 5, so
    // the count is 2 and the fonts start at argv + 3.
    if (argc >= 4 && std::string(argv[1]) == "--sizes") return CompileSizes(argc - 3, argv + 3, argv[2]);
    if (argc != 3) {
      std::fprintf(stderr, "usage: tarnex-fontc FONT.pcf.gz OUTPUT.cpp\n"
                           "       tarnex-fontc --sizes OUTPUT.cpp FONT.pcf.gz ...\n");
      return 2;
    }
    PcfFont font(ReadGzip(argv[1]));
    // These numbers must agree with the [256][16] table written below: 8 pixels fill one byte of
    // two hex digits, and the loop reads 16 rows of each cell.
    auto glyphs = Glyphs(font, 8, 16);
    if (glyphs.empty()) return 1;
    std::string out =
        "// Generated at build time from " + std::string(argv[1]) +
        " (Terminus Font, SIL Open Font License 1.1).\n#include \"console/font_8x16.h\"\n\n"
        "namespace tarnex {\n\nconst uint8_t kFont8x16[256][16] = {\n";
    for (const auto& cell : glyphs) {
      out += "    {";
      for (int r = 0; r < 16; ++r) out += Hex(cell[r], 2) + (r < 15 ? ", " : "");
      out += "},\n";
    }
    out += "};\n\n}  // namespace tarnex\n";
    std::ofstream(argv[2], std::ios::binary) << out;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarnex-fontc: %s\n", e.what());
    return 1;
  }
  return 0;
}
