// The shell's settings and its menu, set once at start and kept for the whole run.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tarnex {

constexpr int kMenuColumns = 7;
constexpr int kMenuRows = 11;
constexpr int kStatusRow = 10;  // row of the MenuTable that holds a column's status text

// Texts by column 0-6 and row 0-10: row 0 the title, rows 1.. the entries up to the first
// empty one (at most 9), row 10 the status text. Every blank counts.
using MenuTable = std::array<std::array<std::string, kMenuRows>, kMenuColumns>;

// The main menu as it ships.
MenuTable MainMenuTable();

struct ShellState {
  std::string help_file_base = "THELP32";
  int background = 1;  // blue
  int foreground = 7;  // light grey
  int highlight = 15;  // bright white
  int menu_top = 1;    // the bar takes rows menu_top + 1 to menu_top + 3
  bool time_display = true;
  bool date_display = true;
  bool screen_blanking = false;
  uint8_t background_char = 177;  // ▒
  std::string title = " Electrical Circuits Calculator and Teaching Aid ";
  MenuTable menu = MainMenuTable();
};

}  // namespace tarnex
