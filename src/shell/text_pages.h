// Framed pages of information text kept in the program, and the routine that shows them.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "console/console.h"
#include "session/shell_state.h"

namespace tarnex {

// One page: the rows inside its frame and its lines (UTF-8 source text, at most 74
// characters each).
struct TextPage {
  int frame_height = 0;
  std::vector<const char*> lines;
};

constexpr int kPageLineWidth = 74;
inline constexpr const char* kPagePrompt = " press a key or Esc ";

std::span<const TextPage> AboutPages();         // three pages
std::span<const TextPage> RegistrationPages();  // one page
std::span<const TextPage> HelpSystemPages();    // one page
std::span<const TextPage> BlankingPages();      // one page, shown without a prompt

// Draws each page in turn in the frame at row `top_row` (columns 3-78). Without a prompt
// it returns after drawing the first page; with one it waits for a key after each page,
// and Esc ends at once without the remaining pages.
void ShowPages(Console& console, const ShellState& shell, std::span<const TextPage> pages,
               int top_row, const std::string& prompt);

// Waits for one key and returns it whole: one character, or NUL and the scan code, so that
// an extended key never leaves its scan code behind as a typed character.
std::string WaitOneKey(Console& console);

}  // namespace tarnex
