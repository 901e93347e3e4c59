/*
 * Runs a one-line input field until a key ends it. EditField draws the label and a working copy of
 * the value, then loops: it places the cursor, waits for a key, and moves within the copy, changes
 * and redraws it, or picks an exit. The caller's string is written only after the loop, whichever
 * key ended it, so Esc, Up and Down replace its contents too. Colours and cursor are shared
 * console state, so the colours are noted on entry and put back at the end.
 */
#include "console/field_editor.h"

#include <algorithm>
#include <cctype>

namespace tarnex {
namespace {

constexpr uint8_t kScanUp = 72;
constexpr uint8_t kScanDown = 80;
constexpr uint8_t kScanLeft = 75;
constexpr uint8_t kScanRight = 77;
constexpr uint8_t kScanHome = 71;
constexpr uint8_t kScanEnd = 79;
constexpr uint8_t kScanDelete = 83;

constexpr char kEnter = 13;
constexpr char kEsc = 27;
constexpr char kBackspace = 8;
constexpr char kCtrlBackspace = 127;

constexpr std::string_view kConstantKeys = "HCEMUPK";

// Where these return false the arrow key is ignored and the field stays open. Topics 4, 17 and 18
// let Up leave but not Down.
bool UpLeaves(int topic) { return topic != 11 && topic != 12 && topic != 14; }
bool DownLeaves(int topic) {
  return topic != 4 && topic != 11 && topic != 12 && topic != 14 && topic != 17 && topic != 18;
}

char Upper(char ch) { return static_cast<char>(std::toupper(static_cast<unsigned char>(ch))); }

bool Allowed(std::string_view allowed, char ch) {
  // The exact word "All" lifts the restriction. Anything else is a set of characters compared
  // without case, so "yn" accepts Y, and an empty set accepts nothing.
  if (allowed == "All") return true;
  char up = Upper(ch);
  return std::any_of(allowed.begin(), allowed.end(), [&](char a) { return Upper(a) == up; });
}

}  // namespace

FieldExit EditField(Console& console, std::string& value, const Item& label,
                    std::string_view allowed, int max_length, int row, int column, int foreground,
                    int background, int topic, std::string_view mode) {
  const std::string& label_text = label.text;
  int label_length = static_cast<int>(label_text.size());
  // The label ends just left of the field. When the field is full the cursor stands at column +
  // max_length, so that column must exist as well. On this exit the value is left untouched.
  if (column - label_length < 1 || column + max_length > kColumns || row < 1 || row > kRows) {
    console.Beep();
    return FieldExit::kDidNotFit;
  }
  // The colours in effect on entry come back on exit. They are taken from the console rather
  // than from a cell written for the purpose: the line end that would follow such a cell
  // scrolls the text window when the field sits on its last row.
  bool colours_given = foreground >= 0 && background >= 0;
  int entry_foreground = console.Foreground();
  int entry_background = console.Background();
  if (colours_given) console.SetColours(foreground, background);

  std::string text = value;
  int position = static_cast<int>(text.size());
  auto length = [&] { return static_cast<int>(text.size()); };
  auto rewrite = [&](int trailing_blanks) {
    // Redraws from the field's first column; trailing blanks cover the character that a deletion
    // leaves behind at the end. The main loop then puts the cursor back.
    console.SetCursor(row, column);
    console.WriteText({text, Blanks(trailing_blanks)});
  };

  console.SetCursor(row, column - label_length, true, 3, 7);
  console.WriteText({label_text, text, Blanks(max_length - length())});

  FieldExit exit = FieldExit::kEnter;
  bool done = false;
  while (!done) {
    console.SetCursor(row, column + position);
    std::string key = console.PollKey(Console::kPromptWaitMs);
    // The wait ran out without a key, which is not an exit.
    if (key.empty()) continue;
    if (key.size() == 2 && key[0] == 0) {
      switch (static_cast<uint8_t>(key[1])) {
        case kScanUp:
          if (UpLeaves(topic)) {
            // Code 72 is also the letter H, as 80 is P for Down, so the caller must go by the
            // returned FieldExit and not by the text.
            text = std::string(1, static_cast<char>(72));
            exit = FieldExit::kUp;
            done = true;
          }
          break;
        case kScanDown:
          if (DownLeaves(topic)) {
            text = std::string(1, static_cast<char>(80));
            exit = FieldExit::kDown;
            done = true;
          }
          break;
        case kScanLeft:
          if (position > 0) --position;
          break;
        case kScanRight:
          if (position < length()) ++position;
          break;
        case kScanHome:
          position = 0;
          break;
        case kScanEnd:
          position = length();
          break;
        case kScanDelete:
          if (position < length()) {
            text.erase(static_cast<size_t>(position), 1);
            rewrite(1);
          }
          break;
        case kScanF10: {
          // Help leaves rows 1-25 as the text window; a form in the message window would
          // then scroll the whole screen at its next line end.
          int window_top = console.WindowTop(), window_bottom = console.WindowBottom();
          console.ShowCursor(false);
          console.ShowHelpTopic(topic);
          console.SetTextWindow(window_top, window_bottom);
          console.SetCursor(row, column + position, true, 3, 7);
          if (colours_given) console.SetColours(foreground, background);
          break;
        }
        default:
          break;
      }
      continue;
    }
    char ch = key[0];
    auto code = static_cast<uint8_t>(ch);
    if (ch == kEnter) {
      done = true;
    } else if (ch == kEsc) {
      text = std::string(1, kEsc);
      exit = FieldExit::kEsc;
      done = true;
    } else if (ch == kCtrlBackspace) {
      // Taken before the text is cleared, since it tells how many cells to blank.
      int old_length = length();
      text.clear();
      position = 0;
      console.SetCursor(row, column);
      console.WriteText(Blanks(old_length));
    } else if (ch == kBackspace) {
      if (position > 0) {
        text.erase(static_cast<size_t>(position - 1), 1);
        --position;
        rewrite(1);
      }
    } else if (mode == "const" && length() < max_length &&
               kConstantKeys.find(ch) != std::string_view::npos) {
      // Replaces whatever was typed: after "12", a capital C returns "c". The key list holds
      // capitals only, so a small c is treated as ordinary input, and the allowed set is not
      // consulted here.
      text = std::string(1, static_cast<char>(std::tolower(code)));
      exit = FieldExit::kConstant;
      done = true;
    } else if (code >= 32 && code <= 254 && length() < max_length) {
      if (Allowed(allowed, ch)) {
        text.insert(static_cast<size_t>(position), 1, ch);
        ++position;
        rewrite(0);
      } else {
        console.Beep();
      }
    }
  }

  value = text;
  if (colours_given) console.SetColours(entry_foreground, entry_background);
  // Zeros keep the cursor where it is; the call only hides it and changes its shape.
  console.SetCursor(0, 0, false, 6, 7);
  return exit;
}

}  // namespace tarnex
