// The 80x25 text screen as plain data: what a back end presents.
#pragma once
#include <array>
#include <cstdint>

namespace tarnex {

constexpr int kRows = 25;
constexpr int kColumns = 80;

// One cell: a CP437 character code and an attribute byte (bits 0-3 foreground,
// bits 4-6 background, bit 7 blink).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

struct Cursor {
  int row = 1;     // 1..25
  int column = 1;  // 1..80 (81 while a line is full and the next character wraps)
  bool visible = false;
  int first_scan_line = 6;
  int last_scan_line = 7;
};

struct TextScreen {
  std::array<std::array<Cell, kColumns>, kRows> cells{};
  Cursor cursor;

  Cell& at(int row, int column) { return cells[row - 1][column - 1]; }
  const Cell& at(int row, int column) const { return cells[row - 1][column - 1]; }
};

// Attribute byte for a foreground 0-31 (16-31 blink) and background 0-15 (shown modulo 8).
constexpr uint8_t MakeAttribute(int foreground, int background) {
  return static_cast<uint8_t>((foreground & 15) | ((background & 7) << 4) |
                              ((foreground & 16) ? 0x80 : 0));
}
// Foreground in the 0-31 numbering, blink included.
constexpr int AttributeForeground(uint8_t attr) { return (attr & 15) + ((attr & 0x80) ? 16 : 0); }
constexpr int AttributeBackground(uint8_t attr) { return (attr >> 4) & 7; }

}  // namespace tarnex
