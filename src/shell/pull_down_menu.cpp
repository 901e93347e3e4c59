/*
 * Paints a title bar with a row of column titles, opens a box of entries under the current one,
 * and turns key presses into a selection code. The engine waits for a key at most until the next
 * minute, refreshes the clock, then either handles the key or checks whether the screen has been
 * idle long enough to blank. Painting is incremental: the size and place of the last box are
 * remembered so that opening another column can erase it first. A full repaint resets that memory
 * and returns to the first column.
 */
#include "shell/pull_down_menu.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "console/cp437.h"

namespace tarnex {
namespace {

// One digit per entry keeps the codes of neighbouring columns apart and lets the keys 1 to 9 reach
// every entry.
constexpr int kMaxEntries = 9;
constexpr char kEsc = 27;
constexpr char kEnter = 13;
constexpr uint8_t kScanUp = 72, kScanDown = 80, kScanLeft = 75, kScanRight = 77;
const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
const char kBlankerText[] = "...Press Any Key...";

std::string Repeat(const char* utf8_char, int count) {
  std::string one = Cp437(utf8_char), out;
  for (int k = 0; k < count; ++k) out += one;
  return out;
}

class MenuEngine {
 public:
  MenuEngine(Console& console, const MenuTable& table, const ShellState& shell)
      : console_(console), table_(table), shell_(shell), top_(shell.menu_top) {
    int start = 5;
    // Titles lie end to end, so the gaps between them are the spaces inside the titles: three
    // titles of 8 characters start at columns 5, 13 and 21. The first empty title ends the menu.
    for (int c = 0; c < kMenuColumns && !table[c][0].empty(); ++c) {
      const std::string& title = table[c][0];
      size_t first = title.find_first_not_of(' ');
      char letter = first == std::string::npos ? ' ' : title[first];
      if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
      letters_.push_back(letter);
      title_start_.push_back(start);
      start += static_cast<int>(title.size());
    }
    columns_ = static_cast<int>(letters_.size());
  }

  int Run() {
    PaintScreen();
    for (;;) {
      // Nothing on this screen changes before the next minute (clock, date, blanker).
      std::string key = console_.PollKey(console_.MsToNextMinute());
      ShowDateAndTime();
      if (key.empty()) {
        // Adding 60 before the remainder carries the count over the hour: idle since minute 58, at
        // minute 1 this gives (1 - 58 + 60) % 60 = 3, which is over 2 and starts the blanker.
        if (shell_.screen_blanking && (Minute() - idle_minute_ + 60) % 60 > 2) {
          RunBlanker();
          PaintScreen();
        }
        continue;
      }
      if (int code = HandleKey(key); code != kNoChoice) return code;
      idle_minute_ = Minute();
    }
  }

 private:
  // Distinct from -1, which Esc returns, and from the positive entry codes.
  static constexpr int kNoChoice = -2;

  // ---- Cells -------------------------------------------------------------------------
  void Put(int row, int column, const std::string& cp437, int fg, int bg) {
    // One cell is made per byte, so the text must already be CP437; a UTF-8 line character would
    // spread over several cells.
    std::vector<Cell> cells;
    for (char ch : cp437) cells.push_back(Cell{static_cast<uint8_t>(ch), MakeAttribute(fg, bg)});
    console_.PaintCells(row, column, cells);
  }
  void Fill(int row, int column, int count, uint8_t ch, int fg, int bg) {
    if (count > 0)
      Put(row, column, std::string(static_cast<size_t>(count), static_cast<char>(ch)), fg, bg);
  }
  void Black(int row, int column, int count) { Fill(row, column, count, ' ', 0, 0); }
  // The two colour pairs of the menu: BG on FG (blue on grey) and HL on BG.
  void Plain(int row, int column, const std::string& cp437) {
    Put(row, column, cp437, shell_.background, shell_.foreground);
  }
  void Bright(int row, int column, const std::string& cp437) {
    Put(row, column, cp437, shell_.highlight, shell_.background);
  }

  // ---- Painting ------------------------------------------------------------------------
  void PaintScreen() {
    const int bg = shell_.background, fg = shell_.foreground;
    console_.SetTextWindow(1, 25);
    console_.ShowCursor(false);
    console_.SetColours(bg, fg);
    for (int r = 1; r <= 24; ++r) Fill(r, 1, kColumns, shell_.background_char, bg, fg);
    Fill(25, 1, kColumns, ' ', fg, bg);

    const std::string& title = shell_.title;
    const int length = static_cast<int>(title.size());
    const int h = std::max(0, (75 - length) / 2);
    std::string top = Cp437("┌") + Repeat("─", h) + title;
    // With an odd remainder the halves fall one short: a title of 20 gives h = 27 and 74 cells, so
    // one more dash brings it to 75.
    if (2 * h + length < 75) top += Repeat("─", 1);
    Plain(top_ + 1, 3, top + Repeat("─", h) + Cp437("┐"));
    Black(top_ + 2, 2, 1);
    Plain(top_ + 2, 3, Cp437("│") + std::string(75, ' ') + Cp437("│"));
    for (int c = 0; c < columns_; ++c) Plain(top_ + 2, title_start_[c], table_[c][0]);
    Black(top_ + 3, 2, 1);
    Plain(top_ + 3, 3, Cp437("└") + Repeat("─", 75) + Cp437("┘"));

    column_ = previous_column_ = 0;
    previous_count_ = 0;
    previous_width_ = 0;
    // Nothing is left to erase after the full repaint; 2 keeps the erase in DrawPullDown, which
    // starts one column to the left, on the screen.
    previous_box_ = 2;
    last_by_letter_ = -1;
    if (columns_ > 0) OpenColumn(0);
    // The frame has just overwritten both texts, and forgetting them forces ShowDateAndTime to
    // paint them again.
    shown_date_.clear();
    shown_time_.clear();
    ShowDateAndTime();
    idle_minute_ = Minute();
  }

  // The order matters: the old column is saved before it is replaced, DrawPullDown sets the entry
  // count that Highlight wraps by, and ColumnChange needs both column numbers.
  void OpenColumn(int column) {
    previous_column_ = column_;
    column_ = column;
    entry_ = 1;
    DrawPullDown();
    Highlight();
    ColumnChange();
  }

  void DrawPullDown() {
    const int bg = shell_.background, fg = shell_.foreground;
    const uint8_t shade = shell_.background_char;
    // Erases the old entries, bottom edge and shadow row, with the shadow column at the left: 4
    // entries of width 20 take 6 rows of 27 cells. The top edge shares its row with the title
    // bar's shadow and is redone below.
    for (int r = top_ + 5; r <= top_ + 4 + previous_count_ + 2; ++r)
      Fill(r, previous_box_ - 1, previous_width_ + 7, shade, bg, fg);
    Fill(top_ + 4, 1, 1, shade, bg, fg);
    Black(top_ + 4, 2, 77);
    Fill(top_ + 4, 79, 2, shade, bg, fg);

    const auto& col = table_[column_];
    count_ = 0;
    width_ = 0;
    while (count_ < kMaxEntries && !col[count_ + 1].empty()) {
      width_ = std::max(width_, static_cast<int>(col[count_ + 1].size()));
      ++count_;
    }
    highlighted_ = 0;  // the box is fresh: no entry to redraw plain
    previous_count_ = count_;
    previous_width_ = width_;
    if (count_ == 0) {
      previous_box_ = 2;
      return;
    }
    const int start = title_start_[column_];
    const int title_end = start + static_cast<int>(col[0].size()) - 1;
    // A box that would pass column 79 moves left: start 60 and width 20 give box 52 and right edge
    // 77. Otherwise it begins three columns before its title, but not before column 4.
    box_ = start + width_ > 77 ? 72 - width_ : start - 3;
    box_ = std::max(box_, 4);
    previous_box_ = box_;
    const int right = box_ + width_ + 5;

    // Top edge: the box opens under the title.
    std::string edge = Cp437("┌") + Repeat("─", start - 1 - box_) + Cp437("┘") +
                       std::string(static_cast<size_t>(std::max(0, title_end - start - 1)), ' ') +
                       Cp437("└") + Repeat("─", right - 1 - title_end) + Cp437("┐");
    Plain(top_ + 4, box_, edge);
    for (int i = 1; i <= count_; ++i) {
      const int row = top_ + 4 + i;
      Black(row, box_ - 1, 1);
      std::string line = Cp437("│") + EntryText(i);
      line.resize(static_cast<size_t>(right - box_), ' ');
      Plain(row, box_, line + Cp437("│"));
    }
    Black(top_ + 5 + count_, box_ - 1, 1);
    Plain(top_ + 5 + count_, box_, Cp437("└") + Repeat("─", width_ + 4) + Cp437("┘"));
    Black(top_ + 6 + count_, box_ - 1, width_ + 6);
  }

  std::string EntryText(int i) const { return std::to_string(i) + ". " + table_[column_][i]; }

  void Highlight() {
    if (count_ == 0) return;
    if (entry_ > count_) entry_ = 1;
    if (entry_ < 1) entry_ = count_;
    // The old entry is redrawn plain before the new one is made bright, so a column with a single
    // entry still ends up highlighted.
    if (highlighted_ >= 1 && highlighted_ <= count_)
      Plain(top_ + 4 + highlighted_, box_ + 1, EntryText(highlighted_));
    Bright(top_ + 4 + entry_, box_ + 1, EntryText(entry_));
    highlighted_ = entry_;
  }

  void ColumnChange() {
    // Plain first, then bright: when both are the same column, as on the first opening, the title
    // stays bright.
    Plain(top_ + 2, title_start_[previous_column_], table_[previous_column_][0]);
    Bright(top_ + 2, title_start_[column_], table_[column_][0]);
    // The cut also keeps the padding count below from going negative.
    std::string status = table_[column_][kStatusRow].substr(0, kColumns);
    std::string pad(static_cast<size_t>((kColumns - static_cast<int>(status.size())) / 2), ' ');
    Put(25, 1, pad + status + pad, shell_.foreground, shell_.background);
    console_.SetColours(shell_.background, shell_.foreground);
    idle_minute_ = Minute();
  }

  // ---- Keys ----------------------------------------------------------------------------
  int HandleKey(const std::string& key) {
    if (key[0] == 0) {
      const uint8_t scan = key.size() > 1 ? static_cast<uint8_t>(key[1]) : 0;
      if (columns_ == 0) return kNoChoice;
      if (scan == kScanRight) OpenColumn((column_ + 1) % columns_);
      // Adding columns_ first avoids a negative remainder, so Left from column 0 of 6 gives 5.
      if (scan == kScanLeft) OpenColumn((column_ + columns_ - 1) % columns_);
      if (scan == kScanDown || scan == kScanUp) {
        entry_ += scan == kScanDown ? 1 : -1;
        Highlight();
        ColumnChange();
      }
      return kNoChoice;
    }
    char ch = key[0];
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    // Tested before the check for an empty menu, so Esc still leaves a menu without columns.
    if (ch == kEsc) return -1;
    if (columns_ == 0) return kNoChoice;
    if (ch == kEnter) return column_ * 10 + entry_;
    if (ch >= '1' && ch <= '9') {
      if (ch - '0' > count_) return kNoChoice;
      entry_ = ch - '0';
      Highlight();
      return column_ * 10 + entry_;
    }
    // A letter shared by several columns moves on to the next of them on each press.
    int from = 0;
    // With S on columns 1 and 4, repeated presses open 1, 4, then 1 again. After an arrow key
    // moves to another column, the search starts from the first column.
    if (last_by_letter_ == column_ && letters_[column_] == ch) from = column_ + 1;
    for (int k = 0; k < columns_; ++k) {
      int c = (from + k) % columns_;
      if (letters_[c] == ch) {
        OpenColumn(c);
        last_by_letter_ = c;
        break;
      }
    }
    return kNoChoice;
  }

  // ---- Clock and blanker -------------------------------------------------------------------
  int Minute() {
    std::string t = console_.CurrentTime();
    return (t[3] - '0') * 10 + (t[4] - '0');
  }

  void ShowDateAndTime() {
    if (shell_.date_display) {
      std::string d = console_.CurrentDate();  // MM-DD-YYYY
      // The clamp keeps the index inside kMonths; "03-07-1995" is shown as "07 Mar,95" between two
      // arrow characters.
      int month = std::clamp((d[0] - '0') * 10 + (d[1] - '0'), 1, 12);
      std::string text = "\x10" + d.substr(3, 2) + " " + std::string(kMonths + 3 * (month - 1), 3) +
                         "," + d.substr(8, 2) + "\x11";
      if (text != shown_date_) Plain(top_ + 1, 4, shown_date_ = text);
    }
    if (shell_.time_display) {
      std::string t = console_.CurrentTime();  // HH:MM:SS
      int hour = (t[0] - '0') * 10 + (t[1] - '0');
      bool pm = hour >= 13;
      if (pm) hour -= 12;
      std::string h = std::to_string(hour);
      // The padded hour keeps the text at ten cells, columns 69 to 78, so a new time covers the
      // old one completely.
      if (h.size() < 2) h = " " + h;
      std::string text = "\x10" + h + ":" + t.substr(3, 2) + (pm ? " pm" : " am") + "\x11";
      if (text != shown_time_) Plain(top_ + 1, 69, shown_time_ = text);
    }
  }

  // Leaves the screen black when a key arrives, so the caller must repaint the menu.
  void RunBlanker() {
    console_.Tone(600, 3);
    console_.Tone(400, 3);
    console_.SetColours(0, 0);
    console_.ClearScreen();
    const int length = static_cast<int>(sizeof kBlankerText) - 1;
    int row = 0, column = 0;
    for (;;) {
      if (row > 0) Black(row, column, length);
      // A uniform pick of 24 rows and 60 columns: truncation, not rounding.
      row = 1 + std::min(23, static_cast<int>(std::floor(console_.RandomFraction() * 24.0)));
      column = 1 + std::min(59, static_cast<int>(std::floor(console_.RandomFraction() * 60.0)));
      Plain(row, column, kBlankerText);
      const char digit = console_.CurrentTime()[7];
      // The text moves when the seconds digit changes; a poll that ends early just waits again.
      while (console_.CurrentTime()[7] == digit) {
        // The key only wakes the menu.
        if (!console_.PollKey(console_.MsToNextSecond()).empty()) return;
      }
    }
  }

  Console& console_;
  const MenuTable& table_;
  const ShellState& shell_;
  const int top_;
  std::vector<char> letters_;
  std::vector<int> title_start_;
  int columns_ = 0;

  int column_ = 0, previous_column_ = 0, last_by_letter_ = -1;
  int entry_ = 1, highlighted_ = 0;
  int count_ = 0, width_ = 0, box_ = 4;
  // Geometry of the box now on screen, kept for the next erase.
  int previous_count_ = 0, previous_width_ = 0, previous_box_ = 2;
  int idle_minute_ = 0;
  std::string shown_date_, shown_time_;
};

}  // namespace

int PullDownMenu(Console& console, const MenuTable& table, const ShellState& shell) {
  return MenuEngine(console, table, shell).Run();
}

}  // namespace tarnex
