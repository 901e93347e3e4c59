/*
 * Checks the picture encoders by decoding what they emit: sixel strings are painted onto a canvas,
 * kitty messages are split, base64-decoded and read with libpng, and braille grids are looked up
 * cell by cell. Frames come from TestScreen, whose pixels and text codes go to the scaling
 * functions, to the encoders or through a GraphicsPresenter. PresentedBits brings sixel and kitty
 * output back to the same one-value-per-pixel form, so ExpectGlyphs and the golden images can hold
 * both to one standard. The decoders report malformed output with non-fatal expectations, so a
 * failure inside one of them does not by itself end the calling test.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "backends/shared/braille_encoder.h"
#include "backends/shared/frame_scale.h"
#include "backends/shared/kitty_encoder.h"
#include "backends/shared/scaled_text.h"
#include "backends/shared/sixel_encoder.h"
#include "backends/terminal/graphics_presenter.h"
#include "golden_image.h"
#include "graphics_test_screen.h"

namespace tarnex {
namespace {

constexpr int kW = GraphicsFrame::kWidth;
constexpr int kH = GraphicsFrame::kHeight;
// Taken from a default TestScreen, so expected colours follow the test screen's. Several tests
// lean on its values: the green of colour 0 is 162, which sixel must give as 64 percent (162 / 255
// = 63.5), and colour 1 is full white.
const auto kPalette = TestScreen().palette;

using Screen = TestScreen;

// What a sixel image paints: -1 untouched, else the colour register. Also the palette.
struct Painted {
  int width = 0, height = 0;
  std::vector<int> canvas;  // width x (height rounded up to bands), to catch overpainting
  // Registers 0 and 1 only, enough for two-colour pictures. DecodeSixel indexes this by register
  // number, so a picture with more colours needs a longer vector.
  std::vector<std::array<int, 3>> colours = std::vector<std::array<int, 3>>(2);
  int at(int x, int y) const { return canvas[static_cast<size_t>(y) * width + x]; }
};

// Reads decimal digits from s[i] on and leaves i at the first character that is no digit: "12;5"
// from 0 gives 12 with i at 2. With no digit there it returns 0 and i stays put, so callers step
// over separators themselves.
int Number(const std::string& s, size_t& i) {
  int v = 0;
  while (i < s.size() && isdigit(static_cast<unsigned char>(s[i]))) v = v * 10 + (s[i++] - '0');
  return v;
}

// One forward pass with three pieces of state: the column x, the six-row band and the current
// colour register. Later colours overwrite earlier ones on the canvas, as they would on a
// terminal.
Painted DecodeSixel(const std::string& s) {
  Painted p;
  // The q ends the parameters of the device control string; the picture data starts right after
  // it.
  size_t i = s.find('q');
  EXPECT_EQ(s.substr(0, 2), "\x1bP");
  EXPECT_EQ(s.substr(s.size() - 2), "\x1b\\");
  ++i;
  EXPECT_EQ(s[i], '"');
  ++i;
  // The raster attributes hold four numbers: the first two are the pixel aspect ratio and are
  // skipped, the next two are width and height.
  Number(s, i), ++i, Number(s, i), ++i;
  p.width = Number(s, i), ++i;
  p.height = Number(s, i);
  // Whole bands, so that paint below the last row is recorded and not lost: height 7 gives (7 + 5)
  // / 6 * 6 = 12 rows.
  p.canvas.assign(static_cast<size_t>(p.width) * ((p.height + 5) / 6 * 6), -1);
  int x = 0, band = 0, colour = 0;
  // The last two bytes are the string terminator, not picture data.
  while (i < s.size() - 2) {
    char c = s[i];
    if (c == '#') {
      ++i;
      colour = Number(s, i);
      // A register number followed by a semicolon defines the colour as well as selecting it.
      // Colour space 2 is RGB, with each part in percent from 0 to 100.
      if (s[i] == ';') {
        ++i;
        EXPECT_EQ(Number(s, i), 2);
        for (int k = 0; k < 3; ++k) ++i, p.colours[colour][k] = Number(s, i);
      }
      continue;
    }
    // A repeat count applies to the one data character after it: "!640~" paints 640 columns.
    int repeat = 1;
    if (c == '!') {
      ++i;
      repeat = Number(s, i);
      c = s[i];
    }
    ++i;
    // A dollar sign goes back to the left edge of the same band, which lets a second colour fill
    // the columns the first left open; a minus sign moves on to the next band.
    if (c == '$') {
      x = 0;
    } else if (c == '-') {
      x = 0;
      ++band;
    } else {
      // A data character less 63 is a six-bit column, lowest bit at the top: "~" (126) gives 63,
      // all six rows, and "?" (63) gives none but still moves x on.
      EXPECT_GE(c, 63);
      EXPECT_LE(c, 126);
      for (int r = 0; r < repeat; ++r, ++x)
        for (int bit = 0; bit < 6; ++bit)
          if ((c - 63) & (1 << bit)) {
            EXPECT_LT(x, p.width);
            p.canvas[static_cast<size_t>(band * 6 + bit) * p.width + x] = colour;
          }
    }
  }
  return p;
}

TEST(Sixel, PaintsEveryPixelOfItsRowsAndNothingBelow) {
  // Heights on both sides of a band edge: 1, 7 and 11 end in a partly filled band, 6 and 12
  // exactly on an edge.
  for (int height : {1, 6, 7, 11, 12}) {
    const int width = 37;
    std::vector<uint8_t> bits(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        bits[static_cast<size_t>(y) * width + x] = (x * 7 + y * 3) % 5 == 0 || x > 30;
    Painted p = DecodeSixel(EncodeSixel(bits.data(), width, height, kPalette));
    ASSERT_EQ(p.width, width);
    ASSERT_EQ(p.height, height);
    for (int y = 0; y < (height + 5) / 6 * 6; ++y)
      for (int x = 0; x < width; ++x) {
        // Colour 0 must be painted too, so a pixel left at -1 inside the picture fails; below the
        // picture -1 is the only right answer.
        int want = y < height ? bits[static_cast<size_t>(y) * width + x] : -1;
        ASSERT_EQ(p.at(x, y), want) << "height " << height << " at " << x << "," << y;
      }
    EXPECT_EQ(p.colours[0], (std::array<int, 3>{0, 64, 0}));
    EXPECT_EQ(p.colours[1], (std::array<int, 3>{100, 100, 100}));
  }
}

// Bands without the line are solid colour 0, which one run of 640 full columns can express. The
// line at row 240 touches only band 240 / 6 = 40.
TEST(Sixel, RunsKeepAnEmptyScreenSmall) {
  std::vector<uint8_t> bits(kW * kH, 0);
  for (int x = 0; x < kW; ++x) bits[240 * kW + x] = 1;  // one line across
  std::string s = EncodeSixel(bits.data(), kW, kH, kPalette);
  EXPECT_LT(s.size(), 1000u);
  EXPECT_NE(s.find("!640~"), std::string::npos);
}

TEST(FrameScale, AxisMapsCoverTheSourceInOrder) {
  for (auto [source, target] :
       {std::pair{640, 160}, {640, 413}, {480, 312}, {640, 640}, {640, 1000}}) {
    // Target pixel i stands for the source pixels from first[i] up to but not including end[i].
    AxisMap m = MapAxis(source, target);
    ASSERT_EQ(m.size(), target);
    EXPECT_EQ(m.first[0], 0);
    EXPECT_EQ(m.end[target - 1], source);
    for (int i = 0; i < target; ++i) {
      EXPECT_LT(m.first[i], m.end[i]);
      // When shrinking, the spans must tile the source, or a thin line could fall in a gap or be
      // drawn twice. When enlarging, neighbours share a source pixel, so there only the order is
      // checked.
      if (i > 0 && target < source) {
        EXPECT_EQ(m.first[i], m.end[i - 1]) << "gap or overlap";
      }
      if (i > 0) {
        EXPECT_GE(m.first[i], m.first[i - 1]);
      }
    }
  }
}

TEST(FrameScale, ThinLinesSurviveShrinkingAndSpansFindTheirPixels) {
  Screen s;
  for (int x = 0; x < kW; ++x) s.Set(x, 201);  // one-pixel line
  s.Set(333, 7);                               // a single dot
  // Each output pixel stands for 4 x 5 source pixels, so plain point sampling could miss both the
  // line and the dot.
  FrameScale scale = MakeFrameScale(160, 96);
  std::vector<uint8_t> out = SampleFrame(s.pixels.data(), scale, {0, 0, 160, 96});
  int dot_rows = 0;
  for (int y = 0; y < 96; ++y) {
    int set = 0;
    for (int x = 0; x < 160; ++x) set += out[static_cast<size_t>(y) * 160 + x];
    if (set == 160) ++dot_rows;
  }
  // Exactly one full row: the line at 201 is neither lost nor thickened into two.
  EXPECT_EQ(dot_rows, 1);
  // Maps source pixels back to the output pixels that show them. Column 333 is 333 / 4 = 83 and
  // row 7 is 7 / 5 = 1, which also puts the dot inside the part sampled below.
  Span xs = CoveringSpan(scale.x, 333, 334), ys = CoveringSpan(scale.y, 7, 8);
  ASSERT_EQ(xs.hi - xs.lo, 1);
  ASSERT_EQ(ys.hi - ys.lo, 1);
  EXPECT_EQ(out[static_cast<size_t>(ys.lo) * 160 + xs.lo], 1);
  // A part of the output is sampled the same as the whole.
  std::vector<uint8_t> part = SampleFrame(s.pixels.data(), scale, {80, 1, 10, 3});
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(part[static_cast<size_t>(y) * 10 + x],
                out[static_cast<size_t>(y + 1) * 160 + 80 + x]);
}

TEST(FrameScale, DifferingRectsSeparateDistantChanges) {
  Screen a, b;
  b.Set(100, 100), b.Set(105, 110);  // one marker-sized change
  b.Set(30, 300), b.Set(33, 305);    // a small one of its own
  // Two far apart in one band of rows: each keeps only its own rows.
  b.Set(20, 450), b.Set(400, 460);
  std::vector<PixelRect> rects =
      DifferingRects(a.pixels.data(), b.pixels.data(), {0, 0, kW, kH}, 16);
  auto text = [](const PixelRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) +
           "x" + std::to_string(r.height);
  };
  std::vector<std::string> got;
  for (const PixelRect& r : rects) got.push_back(text(r));
  // Sizes count both end pixels: x from 100 to 105 is 6 wide and y from 100 to 110 is 11 high.
  EXPECT_EQ(got, (std::vector<std::string>{"100,100 6x11", "30,300 4x6", "20,450 1x1",
                                           "400,460 1x1"}));
  // No change lies in the top left 50 x 50 pixels, and changes outside the area asked about must
  // not be reported.
  EXPECT_TRUE(DifferingRects(a.pixels.data(), b.pixels.data(), {0, 0, 50, 50}, 16).empty());
}

// The pixels of a PNG in memory as RGB bytes, with its size and bit depth.
struct DecodedPng {
  int width = 0, height = 0, bit_depth = 0;
  std::string rgb;
};
// Uses libpng's simplified reader, which wants the struct zeroed and its version set before
// reading begins. On a failure the pixels stay empty, so callers check the size before they index
// them.
DecodedPng DecodePng(const std::string& bytes) {
  DecodedPng out;
  EXPECT_GE(bytes.size(), 26u);
  if (bytes.size() < 26) return out;
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  // Read from the raw bytes because the RGB output below is 8 bits a channel whatever the file
  // holds. The offset is 8 bytes of signature, 8 of chunk length and type, then 4 each of width
  // and height.
  out.bit_depth = static_cast<uint8_t>(bytes[24]);  // IHDR's bit depth
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    ADD_FAILURE() << "not a PNG";
    return out;
  }
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  // The size depends on the format, so the format has to be set first.
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows, which lets callers find pixel p at byte p * 3.
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr));
  png_image_free(&image);
  return out;
}

// Gathers six bits a character and puts out a byte once eight are there. "Zm8=" gives "f" after
// two characters and "o" after three, and the two spare bits are dropped. Decoding stops at the
// first "=", so chunks must be joined before the call and padded only at the very end.
std::string FromBase64(const std::string& s) {
  std::string out;
  int bits = 0, value = 0;
  for (char c : s) {
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const char* p = strchr(digits, c);
    if (c == '=' || p == nullptr) break;
    value = value << 6 | static_cast<int>(p - digits);
    bits += 6;
    if (bits >= 8) out += static_cast<char>((value >> (bits -= 8)) & 255);
  }
  return out;
}

// The commands of a kitty message: keys of the first chunk, and the joined payload.
struct KittyMessage {
  std::string keys;
  std::string payload;
  size_t chunks = 0;
};
// Walks from one graphics sequence to the next and ignores bytes between them, so it also takes a
// presenter's complete output. The first chunk's keys describe the image; those after it only
// continue the payload.
KittyMessage SplitKitty(const std::string& s) {
  KittyMessage m;
  size_t at = 0;
  while ((at = s.find("\x1b_G", at)) != std::string::npos) {
    size_t semi = s.find(';', at), end = s.find("\x1b\\", at);
    std::string keys = s.substr(at + 3, semi - at - 3);
    if (m.chunks++ == 0)
      m.keys = keys;
    else
      EXPECT_EQ(keys.substr(0, 4), "q=2,");
    // The protocol allows at most 4096 payload bytes a chunk.
    EXPECT_LE(end - semi - 1, 4096u);
    m.payload += s.substr(semi + 1, end - semi - 1);
    at = end;
  }
  return m;
}

TEST(Kitty, WholeImageIsATwoColourPngShownAtItsOwnSize) {
  Screen s;
  uint32_t seed = 12345;  // noise, which packs badly: many chunks
  for (int i = 0; i < 5000; ++i) {
    // A fixed seed and generator make the same noise on every run. The shifts leave values that
    // fit a positive int, so the remainders are valid coordinates.
    seed = seed * 1103515245u + 12345u;
    s.Set(static_cast<int>(seed >> 8) % kW, static_cast<int>(seed >> 20) % kH);
  }
  KittyMessage m = SplitKitty(KittyTransmit(s.pixels.data(), kW, kH, kPalette, 31));
  EXPECT_GT(m.chunks, 1u);
  for (const char* key : {"a=T", "q=2", "f=100", "i=31", "C=1"})
    EXPECT_NE(m.keys.find(key), std::string::npos) << key;
  // The search is case sensitive, so the "C=1" required above does not match.
  EXPECT_EQ(m.keys.find("c="), std::string::npos);  // never scaled by the terminal
  DecodedPng png = DecodePng(FromBase64(m.payload));
  EXPECT_EQ(png.width, kW);
  EXPECT_EQ(png.height, kH);
  EXPECT_EQ(png.bit_depth, 1);
  ASSERT_EQ(png.rgb.size(), size_t{kW} * kH * 3);
  // A sample of the pixels keeps the loop short. The step 97 shares no factor with the width 640,
  // so the samples wander over all columns instead of staying in a few.
  for (size_t p = 0; p < s.pixels.size(); p += 97)
    for (int k = 0; k < 3; ++k)
      ASSERT_EQ(static_cast<uint8_t>(png.rgb[p * 3 + k]), kPalette[s.pixels[p]][k]) << p;
}

TEST(Kitty, PatchCarriesOnlyItsRectangle) {
  // Three pixels a row, four rows: index 0 is (0,0) and index 8 is (2,2), since 2 * 3 + 2 = 8.
  const uint8_t bits[12] = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  KittyMessage m = SplitKitty(KittyPatch(bits, {10, 20, 3, 4}, kPalette, 31));
  EXPECT_EQ(m.chunks, 1u);
  for (const char* key : {"a=f", "r=1", "f=100", "x=10,y=20"})
    EXPECT_NE(m.keys.find(key), std::string::npos) << key;
  DecodedPng png = DecodePng(FromBase64(m.payload));
  EXPECT_EQ(png.width, 3);
  EXPECT_EQ(png.height, 4);
  ASSERT_EQ(png.rgb.size(), 3u * 4 * 3);
  EXPECT_EQ(static_cast<uint8_t>(png.rgb[0]), 255);                // (0,0)
  EXPECT_EQ(static_cast<uint8_t>(png.rgb[3 * 1 + 1]), 162);        // (1,0) is colour 0
  EXPECT_EQ(static_cast<uint8_t>(png.rgb[(2 * 3 + 2) * 3]), 255);  // (2,2)
}

TEST(Kitty, Base64OfEveryTailLength) {
  EXPECT_EQ(Base64(""), "");
  EXPECT_EQ(Base64("f"), "Zg==");
  EXPECT_EQ(Base64("fo"), "Zm8=");
  EXPECT_EQ(Base64("foo"), "Zm9v");
  // The length is given because the literal holds a zero byte. Bytes above 127 must be encoded as
  // unsigned values.
  EXPECT_EQ(Base64(std::string("\xff\x00\x80", 3)), "/wCA");
}

TEST(Braille, ADotWhereAnyPixelOfItsAreaIsSet) {
  Screen s;
  // 80 x 24 cells of 2 x 4 dots: a dot covers 4 x 5 pixels.
  s.Set(0, 0);      // cell (0,0), dot (0,0)
  // Column 7 / 4 = 1 and row 19 / 5 = 3 make the lower right dot, which is bit 0x80 of a braille
  // character; the upper left dot is 0x01.
  s.Set(7, 19);     // cell (0,0), dot (1,3)
  s.Set(639, 479);  // the last dot of the last cell
  BrailleGrid g = BrailleCells(s.Frame(), 80, 24);
  EXPECT_EQ(g.at(0, 0), char32_t{0x2800 + 0x01 + 0x80});
  EXPECT_EQ(g.at(23, 79), char32_t{0x2800 + 0x80});
  EXPECT_EQ(g.at(10, 10), char32_t{0x2800});
}

TEST(Braille, TextRowsNeverShareAGridRow) {
  Screen s;
  for (int r : {1, 2, 25, 27, 28, 29, 30}) s.Write(r, 2, "row");
  std::vector<int> place = PlaceTextRows(s.text.data(), 24);
  std::vector<int> used;
  for (int r : {1, 2, 25, 27, 28, 29, 30}) used.push_back(place[r - 1]);
  // Thirty text rows go into 24 grid rows. Text row 2 scaled down would be 1 * 24 / 30 = 0.8 and
  // fall in with row 1, yet it must get grid row 1 for itself.
  EXPECT_EQ(used, (std::vector<int>{0, 1, 19, 20, 21, 22, 23}));
  // Text row 11 holds nothing, so it takes no grid row.
  EXPECT_EQ(place[10], -1);
  // With a row for each text row they keep their own.
  std::vector<int> roomy = PlaceTextRows(s.text.data(), 30);
  EXPECT_EQ(roomy[26], 26);
  EXPECT_EQ(roomy[29], 29);
}

TEST(Braille, TextIsDrawnAsCharactersOverTheDots) {
  Screen s;
  // Runs through text row 27, which covers pixel rows 416 to 431, so letters and dots compete for
  // the same cells.
  for (int x = 0; x < kW; ++x) s.Set(x, 424);
  s.Write(27, 35, "y(1) = 5");
  s.Write(30, 2, "Index =");
  BrailleGrid g = BrailleCells(s.Frame(), 80, 24);
  std::vector<int> place = PlaceTextRows(s.text.data(), 24);
  EXPECT_EQ(g.at(place[26], 34), U'y');
  EXPECT_EQ(g.at(place[26], 41), U'5');
  EXPECT_EQ(g.at(place[29], 1), U'I');
  // In a grid twice as wide the run starts twice as far in, letters together.
  BrailleGrid wide = BrailleCells(s.Frame(), 160, 48);
  std::vector<int> wide_place = PlaceTextRows(s.text.data(), 48);
  // Cell 34 becomes 34 * 2 = 68, and the next letter is at 69, not 70: only the start of a run is
  // scaled.
  EXPECT_EQ(wide.at(wide_place[26], 68), U'y');
  EXPECT_EQ(wide.at(wide_place[26], 69), U'(');
}

// The stored character codes outlive later drawing, so a code alone must not put a letter in the
// grid; the pixels of its cell have to bear it out.
TEST(Braille, TextDrawnOverOrClearedShowsWhatIsThereNow) {
  Screen s;
  s.Write(10, 20, "AB");
  s.Fill({19 * 8, 9 * 16, 8, 16}, 0);         // "A" cleared, its code left behind
  s.Fill({20 * 8 + 2, 9 * 16 + 2, 3, 3}, 1);  // a blot over "B"
  s.Write(12, 20, "C");
  BrailleGrid g = BrailleCells(s.Frame(), 80, 30);  // one grid row a text row
  EXPECT_EQ(g.at(9, 19), char32_t{0x2800});
  EXPECT_GE(g.at(9, 20), char32_t{0x2800});  // dots, not "B"
  EXPECT_LE(g.at(9, 20), char32_t{0x28ff});
  EXPECT_EQ(g.at(11, 19), U'C');
  // The glyph of "C" makes no dots in the grid rows around it.
  EXPECT_EQ(g.at(10, 19), char32_t{0x2800});
  EXPECT_EQ(g.at(12, 19), char32_t{0x2800});
}

TEST(Braille, UpdateSendsOnlyChangedCells) {
  Screen s;
  BrailleGrid before = BrailleCells(s.Frame(), 80, 24);
  s.Set(100, 100);
  BrailleGrid after = BrailleCells(s.Frame(), 80, 24);
  std::string bytes = BrailleUpdate(after, &before, 0, 0, "S");
  // Cell (100/5 / 4, 100 / 4 / 2) = row 5, column 12.
  EXPECT_EQ(bytes.substr(0, 1), "S");
  // Cursor positions count from 1, so row 5, column 12 is sent as 6;13.
  EXPECT_NE(bytes.find("\x1b[6;13H"), std::string::npos);
  EXPECT_LT(bytes.size(), 20u);
  // With no change not even the leading string is sent.
  EXPECT_EQ(BrailleUpdate(after, &after, 0, 0, "S"), "");
  // With no earlier grid every cell is sent, blank ones too, and a braille character takes three
  // bytes in UTF-8.
  EXPECT_GT(BrailleUpdate(after, nullptr, 0, 0, "S").size(), 80u * 24 * 3);
}

// ---- Text at a scale that is not whole ------------------------------------------------------

// A plot's readout as the graph cursor writes it, over a few lines of a curve.
Screen ReadoutScreen() {
  Screen s;
  // The curve stays between rows 200 and 349, clear of the rule at 410 and of the text from 416
  // down.
  for (int x = 1; x < 639; ++x) s.Set(x, 200 + (x * x / 997) % 150);
  s.Fill({1, 410, 638, 1}, 1);
  s.Write(27, 35, "y(1) = -44.35635");
  s.Write(28, 35, "y(2) = 1.234567E-03");
  s.Write(29, 5, "x' = 3.141593");
  s.Write(30, 2, "Index = 16");
  return s;
}

// The picture a presenter of `layout` draws of the whole screen, as bits (1 = colour 1).
std::vector<uint8_t> PresentedBits(const Screen& s, const GraphicsLayout& layout) {
  // A new presenter has shown nothing yet, so its output has to carry the complete picture and not
  // a patch.
  GraphicsPresenter presenter;
  presenter.SetLayout(layout, ColourDepth::kDirect);
  std::string out = presenter.Present(s.Frame(), {0, 0, kW, kH});
  std::vector<uint8_t> bits(static_cast<size_t>(layout.width) * layout.height, 0);
  if (layout.kind == GraphicsKind::kSixel) {
    // Skips whatever the presenter sends before the picture, since DecodeSixel expects the string
    // to begin with it.
    Painted p = DecodeSixel(out.substr(out.find("\x1bP")));
    EXPECT_EQ(p.width, layout.width);
    EXPECT_EQ(p.height, layout.height);
    for (int y = 0; y < layout.height; ++y)
      for (int x = 0; x < layout.width; ++x) bits[static_cast<size_t>(y) * layout.width + x] = p.at(x, y) == 1;
  } else {
    DecodedPng png = DecodePng(FromBase64(SplitKitty(out).payload));
    EXPECT_EQ(png.width, layout.width);
    EXPECT_EQ(png.height, layout.height);
    // A picture that is too small comes back all zero, so the caller's comparisons fail without
    // reading past its end.
    if (png.rgb.size() < bits.size() * 3) return bits;
    for (size_t k = 0; k < bits.size(); ++k)
      bits[k] = static_cast<uint8_t>(png.rgb[k * 3]) == kPalette[1][0];
  }
  return bits;
}

GraphicsLayout PictureOf(GraphicsKind kind, int width, int height) {
  GraphicsLayout layout;
  layout.kind = kind;
  layout.width = width;
  layout.height = height;
  layout.cell = {width / 80, height / 24};
  layout.columns = 80;
  layout.rows = 24;
  return layout;
}

// Every character of the readout, read back where its scaled cell is: the glyph of the
// chosen font, pixel for pixel, centred in the cell. Glyphs a little larger than their cells
// may touch: a pixel another glyph sets is not held against this one.
void ExpectGlyphs(const Screen& s, const std::vector<uint8_t>& bits, int width, int height,
                  int font_width, int font_height) {
  const ScaledFont& font = NearestFont(width, height);
  ASSERT_EQ(font.width, font_width);
  ASSERT_EQ(font.height, font_height);
  struct Placed {
    uint8_t ch;
    PixelRect cell;
    GlyphOrigin at;
  };
  std::vector<Placed> placed;
  // Must be complete before any glyph is judged, since a glyph may be touched by one placed after
  // it.
  std::vector<int> ink(bits.size(), 0);  // how many glyphs set each pixel
  for (int row = 27; row <= 30; ++row)
    for (int column = 1; column <= 80; ++column) {
      uint8_t ch = s.text[static_cast<size_t>(row - 1) * 80 + column - 1];
      if (ch == 0) continue;
      PixelRect cell = ScaledCell(row, column, width, height);
      Placed p{ch, cell, PlaceGlyph(cell, font)};
      for (int y = 0; y < font.height; ++y)
        for (int x = 0; x < font.width; ++x)
          if (font.Pixel(ch, x, y)) ++ink[static_cast<size_t>(p.at.y + y) * width + p.at.x + x];
      placed.push_back(p);
    }
  int checked = 0;
  for (const Placed& p : placed) {
    if (p.ch == ' ') continue;
    std::string wrong;
    for (int y = 0; y < font.height; ++y)
      for (int x = 0; x < font.width; ++x) {
        int px = p.at.x + x, py = p.at.y + y;
        size_t k = static_cast<size_t>(py) * width + px;
        bool inside = px >= p.cell.x && px < p.cell.x + p.cell.width && py >= p.cell.y &&
                      py < p.cell.y + p.cell.height;
        bool want = font.Pixel(p.ch, x, y);
        // A pixel this glyph leaves unset is judged only inside its own cell and only if no other
        // glyph sets it. Pixels it does set are judged wherever they fall.
        if (!want && (!inside || ink[k] > 0)) continue;
        if ((bits[k] != 0) != want) wrong += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
      }
    EXPECT_EQ(wrong, "") << "'" << static_cast<char>(p.ch) << "' at " << p.cell.x << "," << p.cell.y;
    ++checked;
  }
  // The readout's four lines hold 14, 17, 11 and 8 characters that are not spaces. The count keeps
  // the test from passing when text is missing from the screen.
  EXPECT_EQ(checked, 50);
}

RgbImage ToImage(const std::vector<uint8_t>& bits, int width, int height) {
  RgbImage image{width, height, {}};
  for (uint8_t b : bits) image.pixels.push_back(kPalette[b]);
  return image;
}

TEST(ScaledText, AtTwoThirdsTheReadoutIsDrawnWithTheSixByTwelveFont) {
  // A default xterm: 80x25 cells of 6x13, the picture kept clear of the bottom row.
  GraphicsLayout layout = ChooseLayout(GraphicsKind::kSixel, 80, 25, {6, 13});
  // The height is the limit: 24 rows of 13 pixels give 312, and the 4:3 shape then gives 416,
  // though 80 columns would offer 480. That is 0.65 of 640 x 480.
  ASSERT_EQ(layout.width, 416);
  ASSERT_EQ(layout.height, 312);
  Screen s = ReadoutScreen();
  for (GraphicsKind kind : {GraphicsKind::kSixel, GraphicsKind::kKitty}) {
    layout.kind = kind;
    std::vector<uint8_t> bits = PresentedBits(s, layout);
    ExpectGlyphs(s, bits, 416, 312, 6, 12);
    // Both protocols are held to the same golden image, so they must agree pixel for pixel.
    EXPECT_TRUE(testing::MatchesGoldenImage(ToImage(bits, 416, 312), "scaled_text_0_65"));
  }
}

TEST(ScaledText, AtOneAndAHalfTheReadoutIsDrawnWithTheTwelveByTwentyFourFont) {
  Screen s = ReadoutScreen();
  for (GraphicsKind kind : {GraphicsKind::kSixel, GraphicsKind::kKitty}) {
    std::vector<uint8_t> bits = PresentedBits(s, PictureOf(kind, 960, 720));
    // The 8 x 16 cell at 1.5 is exactly 12 x 24, so here the glyphs fit their cells.
    ExpectGlyphs(s, bits, 960, 720, 12, 24);
    EXPECT_TRUE(testing::MatchesGoldenImage(ToImage(bits, 960, 720), "scaled_text_1_5"));
  }
}

TEST(ScaledText, WholeScalesAndOverdrawnCellsKeepTheScaledPixels) {
  Screen s = ReadoutScreen();
  // A line drawn across a character after it was written: that cell is no longer text.
  for (int x = 8 * 34; x < 8 * 35; ++x) s.Set(x, 26 * 16 + 3);
  // Scales 1 and 2 are whole and need no other font; 416 gives 0.65, where the text is redrawn.
  for (int width : {640, 1280, 416}) {
    int height = width * 3 / 4;
    FrameScale scale = MakeFrameScale(width, height);
    PixelRect all{0, 0, width, height};
    std::vector<uint8_t> sampled = SampleFrame(s.pixels.data(), scale, all);
    std::vector<uint8_t> with_text = SampleFrameWithText(s.Frame(), scale, all);
    if (width != 416) {
      EXPECT_EQ(with_text, sampled) << width;
      continue;
    }
    EXPECT_NE(with_text, sampled);
    PixelRect cell = ScaledCell(27, 35, width, height);  // the "y" under the line
    // The cell's outermost columns are left out, since the glyph beside it may reach into them.
    for (int y = cell.y; y < cell.y + cell.height; ++y)
      for (int x = cell.x + 1; x < cell.x + cell.width - 1; ++x)
        EXPECT_EQ(with_text[static_cast<size_t>(y) * width + x], sampled[static_cast<size_t>(y) * width + x]);
  }
}

// A change to one digit redraws its neighbours too, since a glyph may reach into them.
TEST(ScaledText, AChangedDigitIsDrawnAgainWithItsNeighbours) {
  GraphicsLayout layout = ChooseLayout(GraphicsKind::kKitty, 80, 25, {6, 13});
  Screen s = ReadoutScreen();
  GraphicsPresenter presenter;
  presenter.SetLayout(layout, ColourDepth::kDirect);
  // The first picture goes out whole; only then can the second call answer with a patch.
  presenter.Present(s.Frame(), {0, 0, kW, kH});
  Screen t = s;
  t.Write(27, 44, "9");  // -44.35635 becomes -44.95635
  // The area passed in is just the one cell of column 44, so anything the patch covers beyond it
  // was added by the presenter.
  std::string out = presenter.Present(t.Frame(), {8 * 43, 26 * 16, 8, 16});
  // The patch covers all the new glyph may reach, beyond its own cell too.
  KittyMessage m = SplitKitty(out);
  // The comma keeps the search from matching a key that merely ends in x.
  size_t at = m.keys.find(",x=");
  ASSERT_NE(at, std::string::npos) << m.keys;
  const ScaledFont& font = NearestFont(layout.width, layout.height);
  PixelRect cell = ScaledCell(27, 44, layout.width, layout.height);
  GlyphOrigin glyph = PlaceGlyph(cell, font);
  int x = std::stoi(m.keys.substr(at + 3));
  int y = std::stoi(m.keys.substr(m.keys.find(",y=") + 3));
  DecodedPng patch = DecodePng(FromBase64(m.payload));
  int w = patch.width, h = patch.height;
  // All four comparisons are strict: the patch must go at least a pixel past both the cell and the
  // glyph on every side, because the 6 x 12 glyph is larger than its cell of about 5.2 x 10.4.
  EXPECT_LT(x, std::min(cell.x, glyph.x));
  EXPECT_LT(y, std::min(cell.y, glyph.y));
  EXPECT_GT(x + w, std::max(cell.x + cell.width, glyph.x + font.width));
  EXPECT_GT(y + h, std::max(cell.y + cell.height, glyph.y + font.height));
}

}  // namespace
}  // namespace tarnex
