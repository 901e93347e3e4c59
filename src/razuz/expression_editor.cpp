/*
 * Edits one line of text in place on the screen, with keys that insert, record, save and load
 * macros. EditExpression works on a Line, which ties the text to its field and cursor position,
 * and copies the text back to the caller at the end. Keys of two bytes starting with zero are
 * treated as scan codes, others as characters. The macros and the ending key live in session.calc
 * and outlast the call.
 */
#include "razuz/expression_editor.h"

#include <algorithm>

#include "razuz/macro_files.h"
#include "calc/register_display.h"
#include "help/help_viewer.h"

namespace tarnex::razuz {

using namespace calc;  // the calculator core this program is built on
namespace {

// PC scan codes, compared with the second byte of a key whose first byte is zero.
constexpr uint8_t kScanLeft = 75;
constexpr uint8_t kScanRight = 77;
constexpr uint8_t kScanHome = 71;
constexpr uint8_t kScanEnd = 79;
constexpr uint8_t kScanDelete = 83;
// The Alt+F codes follow one another, so the distance from this one is the macro's index.
constexpr uint8_t kScanAltF1 = 104;
constexpr uint8_t kScanAltE = 18;
constexpr uint8_t kScanAltS = 31;
constexpr uint8_t kScanAltL = 38;

constexpr char kBackspace = 8;
constexpr char kCtrlBackspace = 127;

char Upper(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }

// Looks up the capital form, so `allowed` must list capitals. The character itself is inserted as
// typed.
bool Allowed(std::string_view allowed, char ch) {
  return allowed.find(Upper(ch)) != std::string_view::npos;
}

// position is the index at which the next character goes in, from 0 to length(). One byte of text
// takes one screen column.
struct Line {
  Console& console;
  int row;
  int column;
  int max_length;
  std::string text;
  int position;

  int length() const { return static_cast<int>(text.size()); }
  // The last column drawn: the field and the one blank after it. A text loaded from a file
  // may be longer than the field; it is cut there, so it never reaches the box around it.
  int last_column() const { return std::min(kColumns, column + max_length); }
  // The text and `blanks` blanks from the field's start.
  void Rewrite(int blanks) {
    // After a deletion the old last characters are still on the screen; the blanks wipe them, one
    // for each character removed.
    std::string shown = text + std::string(static_cast<size_t>(blanks), ' ');
    // With column 14 and max_length 65 the last column is 79, so room is 66: the full text and one
    // blank.
    int room = last_column() + 1 - column;
    if (room <= 0) return;
    console.SetCursor(row, column);
    console.WriteText(shown.substr(0, static_cast<size_t>(room)));
  }
  // The length is not checked here. Text beyond the field is kept and only cut when drawn.
  void Insert(const std::string& s) {
    text.insert(static_cast<size_t>(position), s);
    position += static_cast<int>(s.size());
    Rewrite(0);
  }
};

void ReportFileFailure(Console& console, Session& session, int failure) {
  session.faults.Raise(failure);
  ShowRunError(console, failure);
}

}  // namespace

int EditExpression(Console& console, Session& session, std::string& text, const ScreenText& prompt,
                   std::string_view allowed, int max_length, int row, int column, int foreground,
                   int background, int topic) {
  CalcState& calc = session.calc;
  const int prompt_length = static_cast<int>(prompt.cp437.size());
  // The prompt ends just before `column`, so it needs that many columns on the left. On the right,
  // the blank after a full text must still fit on the screen.
  if (column - prompt_length < 1 || column + max_length > kColumns || row < 1 || row > kRows) {
    console.Beep();
    return calc.edit_end_key;
  }
  const bool colours_given = foreground >= 0 && background >= 0;
  int entry_foreground = console.Foreground(), entry_background = console.Background();
  if (colours_given) {
    // A blank is written in the colours now in force and its cell read back, which tells the
    // colours to return to at the end.
    console.SetCursor(row, column);
    console.WriteText(" ");
    entry_foreground = CellForeground(console, row, column);
    entry_background = CellBackground(console, row, column);
    console.SetColours(foreground, background);
  }

  // Line holds its own copy of the text and starts with the cursor behind the last character.
  Line line{console, row, column, max_length, text, static_cast<int>(text.size())};
  console.SetCursor(row, column - prompt_length);
  console.WriteText(prompt.cp437);
  line.Rewrite(std::max(0, max_length - line.length()));
  console.SetCursor(row, column + line.position, true, 3, 7);

  // The report writes in its own colours; editing goes on in the field's.
  auto report_file_failure = [&](int failure) {
    ReportFileFailure(console, session, failure);
    if (colours_given) console.SetColours(foreground, background);
  };

  int last_macro = -1;  // index of the F key whose text was inserted last in this edit
  bool done = false, escaped = false;
  while (!done) {
    console.SetCursor(row, std::min(line.last_column(), column + line.position));
    // Alt+E, Alt+S and Alt+L also as the 8-bit characters of a terminal that sets the eighth
    // bit for Alt; this screen never takes such characters as text.
    std::string key = Console::MetaAsAlt(console.PollKey(Console::kPromptWaitMs));
    if (key.empty()) continue;
    // A full line still takes the cursor keys, Delete, both backspaces, Enter and Esc. The scan
    // keys tested after Delete, as well as Ctrl+Enter and new characters, are ignored.
    const bool room = line.length() < max_length;

    if (key.size() == 2 && key[0] == 0) {
      const auto scan = static_cast<uint8_t>(key[1]);
      if (scan == kScanLeft) {
        if (line.position > 0) --line.position;
      } else if (scan == kScanRight) {
        if (line.position < line.length()) ++line.position;
      } else if (scan == kScanEnd) {
        line.position = line.length();
      } else if (scan == kScanHome) {
        line.position = 0;
      } else if (scan == kScanDelete) {
        if (line.position < line.length()) {
          line.text.erase(static_cast<size_t>(line.position), 1);
          line.Rewrite(1);
        }
      } else if (!room) {
        // A full line is only ended or edited.
      } else if (scan >= kScanF1 && scan < kScanF1 + kMacroKeys) {
        const std::string& macro = calc.macros[scan - kScanF1];
        // A macro goes in whole or not at all: 60 characters plus a macro of 6 make 66, which is
        // over 65, so it only beeps.
        if (line.length() + static_cast<int>(macro.size()) > max_length) {
          console.Beep();
        } else {
          line.Insert(macro);
          last_macro = scan - kScanF1;
        }
      } else if (scan >= kScanAltF1 && scan < kScanAltF1 + kMacroKeys) {
        // Records the line without inserting anything, so last_macro stays as it was.
        calc.macros[scan - kScanAltF1] = line.text;
      } else if (scan == kScanAltS) {
        if (last_macro >= 0) {
          // Saves the stored macro, not the line being edited. Before an F key has inserted a
          // macro in this edit there is no index to save.
          if (int failure = SaveMacro(last_macro, calc.macros[last_macro]))
            report_file_failure(failure);
        }
      } else if (scan == kScanAltL) {
        if (last_macro >= 0) {
          // Loading into a local leaves the macro in memory as it was when the file cannot be
          // read.
          std::string loaded;
          if (int failure = LoadMacro(last_macro, loaded)) {
            report_file_failure(failure);
          } else {
            calc.macros[last_macro] = loaded;
            line.Insert(loaded);
          }
        }
      } else if (scan == kScanAltE) {
        line.text = "edit";
        done = true;
      } else if (scan == kScanF10) {
        // Help leaves rows 1-25 as the text window; the caller's comes back.
        int window_top = console.WindowTop(), window_bottom = console.WindowBottom();
        console.ShowCursor(false);
        ShowHelp(console, topic);
        console.SetTextWindow(window_top, window_bottom);
        console.SetCursor(row, std::min(line.last_column(), column + line.position), true, 3, 7);
        if (colours_given) console.SetColours(foreground, background);
      }
      continue;
    }

    const char ch = key[0];
    const auto code = static_cast<uint8_t>(ch);
    if (code == kEndEnter) {
      calc.edit_end_key = kEndEnter;
      done = true;
    } else if (code == kEndEsc) {
      // After Esc the caller gets the Esc character as its text instead of the edited line.
      line.text = std::string(1, static_cast<char>(kEndEsc));
      calc.edit_end_key = kEndEsc;
      escaped = done = true;
    } else if (ch == kCtrlBackspace) {
      // Taken before the text is cleared, as Rewrite needs to know how many columns to blank.
      int old_length = line.length();
      line.text.clear();
      line.position = 0;
      line.Rewrite(old_length);
    } else if (ch == kBackspace) {
      if (line.position >= 1) {
        // Removes the character left of the cursor; the cursor must then step back by one to stay
        // at the same place in the text.
        line.text.erase(static_cast<size_t>(line.position - 1), 1);
        --line.position;
        line.Rewrite(1);
      }
    } else if (code == kEndCtrlEnter) {
      if (room) {
        calc.edit_end_key = kEndCtrlEnter;
        done = true;
      }
    } else if (code >= 32 && code <= 254 && room) {
      if (Allowed(allowed, ch))
        line.Insert(std::string(1, ch));
      else
        console.Beep();
    }
  }

  text = line.text;
  // Macro 0 belongs to F1, so F1 brings back the line last finished. The Esc character must not
  // overwrite it.
  if (!escaped) calc.macros[0] = text;
  if (foreground > 0 && background >= 0) console.SetColours(entry_foreground, entry_background);
  console.ShowCursor(false);
  return calc.edit_end_key;
}

}  // namespace tarnex::razuz
