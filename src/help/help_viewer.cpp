/*
 * Draws the help window over the caller's screen and runs its key loops. A front end finds a
 * readable file, computes the layout from the window and titles, and calls HelpViewer, which
 * alternates between the index and page views until one of them asks to leave. HelpViewerState
 * carries the layout, selection and visible range between them, and the drawing routines derive
 * screen rows from it. The screen under the window is saved once on opening and restored once on
 * closing, so the `open` flag must match what is on screen.
 */
#include "help/help_viewer.h"

#include <algorithm>
#include <vector>

#include "console/prompts.h"

namespace tarnex {
namespace {

// The viewer's colour table, by role.
constexpr int kBorderForeground = 7;
constexpr int kBarBackground = 1;  // border, bar and title background
constexpr int kBarText = 15;       // bar text and close mark
constexpr int kDimmedKey = 8;      // keys that cannot be used at the moment
constexpr int kTitleForeground = 15;
constexpr int kPageBackground = 0;
constexpr int kIndexForeground = 0;
constexpr int kIndexBackground = 7;
constexpr int kHighlightForeground = 15;
constexpr int kHighlightBackground = 0;
// Page text attributes 0 to 3, selected by "~0".."~3".
constexpr uint8_t kPageAttributes[4] = {MakeAttribute(7, 0), MakeAttribute(11, 0),
                                        MakeAttribute(14, 0), MakeAttribute(0, 7)};

constexpr uint8_t kBorderAttr = MakeAttribute(kBorderForeground, kBarBackground);
constexpr uint8_t kBarAttr = MakeAttribute(kBarText, kBarBackground);
constexpr uint8_t kDimmedAttr = MakeAttribute(kDimmedKey, kBarBackground);
constexpr uint8_t kTitleAttr = MakeAttribute(kTitleForeground, kBarBackground);
// Same colours as page attribute 0, so blank cells left by scrolling match ordinary text.
constexpr uint8_t kPageAttr = MakeAttribute(7, kPageBackground);
constexpr uint8_t kIndexAttr = MakeAttribute(kIndexForeground, kIndexBackground);
constexpr uint8_t kHighlightAttr = MakeAttribute(kHighlightForeground, kHighlightBackground);

constexpr int kKeyEsc = 27;
constexpr int kKeyEnter = 13;
constexpr int kKeyUp = 1072;
constexpr int kKeyDown = 1080;
constexpr int kKeyPageUp = 1073;
constexpr int kKeyPageDown = 1081;

// The topic number that only closes the window.
constexpr int kCloseTopic = 26;

// How a view ended: kLeave closes the window, kToIndex and kChosen make HelpViewer switch views,
// and kNotLoaded means the topic could not be read.
enum class ViewResult { kLeave, kToIndex, kChosen, kNotLoaded };

// A window of the least height, 3, gives -1 before the clamp; 0 then tells the views that there is
// nothing to scroll.
int TextRows(const HelpViewerState& s) { return std::max(0, s.text_bottom - s.text_top + 1); }

// The text area's last column: within the text width and inside the border.
int TextRight(const HelpViewerState& s) {
  return std::min(s.text_left + s.text_width - 1, s.clip_right);
}

// `last_column` is inclusive, and text beyond it is cut rather than wrapped.
void WriteCells(Console& console, int row, int column, std::string_view cp437, uint8_t attr,
                int last_column = kColumns) {
  std::vector<Cell> cells;
  for (char ch : cp437) {
    if (column + static_cast<int>(cells.size()) > last_column) break;
    cells.push_back(Cell{static_cast<uint8_t>(ch), attr});
  }
  console.PaintCells(row, column, cells);
}

void WriteUtf8(Console& console, int row, int column, const char* utf8, uint8_t attr) {
  WriteCells(console, row, column, Cp437(utf8), attr);
}

// Switching views redraws the frame but must not save again, or the help window itself would
// become the background that closing restores.
void OpenWindow(Console& console, HelpViewerState& s, uint8_t interior, const std::string& title) {
  const HelpWindow& w = s.window;
  if (!s.open) {
    // One saved copy serves every view until the window closes.
    console.SetCursor(w.top, w.left);
    console.SaveRect(w.width, w.height);
    s.open = true;
  }
  console.SetCursor(w.top, w.left);
  console.DrawFrame(w.width, w.height, w.style, interior, kBorderAttr);
  WriteUtf8(console, w.top, w.left + 2, "[■]", kBarAttr);
  int length = static_cast<int>(title.size());
  // The close mark covers columns left + 2 to left + 4. A title at least 10 shorter than the
  // window starts at left + 5 or later and so never touches it; a longer one is left out.
  if (length > 1 && length + 9 < w.width)
    WriteCells(console, w.top, w.left + (w.width - length) / 2, title, kTitleAttr);
}

// RestoreRect gets only a size, so the cursor has to be put on the window's corner first, as when
// saving. The caller's cursor goes back last.
void CloseWindow(Console& console, HelpViewerState& s) {
  console.SetCursor(s.window.top, s.window.left);
  console.RestoreRect(s.window.width, s.window.height);
  s.open = false;
  console.SetCursor(s.cursor_row, s.cursor_column);
}

// ---- Index view ------------------------------------------------------------------------

int IndexRow(const HelpViewerState& s, int entry) { return s.text_top + entry - s.first_entry; }

// The text is padded to the full width, so the highlight forms an even bar and a later call
// without it wipes the whole bar. The row comes from `first_entry`, which must be up to date
// before the call.
void WriteIndexEntry(Console& console, const HelpViewerState& s, int entry, bool highlighted) {
  std::string text(static_cast<size_t>(s.index_margin), ' ');
  text += s.index.titles[entry - 1];
  if (static_cast<int>(text.size()) < s.text_width) text.resize(s.text_width, ' ');
  WriteCells(console, IndexRow(s, entry), s.text_left, text,
             highlighted ? kHighlightAttr : kIndexAttr, s.clip_right);
}

// Lists the entries that fit from the first shown, the selected one highlighted.
void WriteIndexEntries(Console& console, HelpViewerState& s, int rows) {
  // With fewer titles than rows the list ends at the count; with no rows the last entry falls
  // before the first and nothing is drawn.
  s.last_entry = std::min(s.first_entry + rows - 1, s.index.count);
  for (int e = s.first_entry; e <= s.last_entry; ++e)
    WriteCells(console, IndexRow(s, e), s.text_left + s.index_margin, s.index.titles[e - 1],
               kIndexAttr, s.clip_right);
  if (rows > 0) WriteIndexEntry(console, s, s.selected, true);
}

void WriteIndexBar(Console& console, const HelpViewerState& s) {
  // The key captions take 23 columns, and the blank on either side makes the string start at d -
  // 1. The whole bar is written bright, then unusable keys are overwritten dimmed at their places
  // in that string, d + 6 and d + 12.
  int d = s.window.left + (s.window.width - 23) / 2;
  WriteUtf8(console, s.bar_row, d - 1, " <◄─┘> < ↓ > < ↑ > <Esc> ", kBarAttr);
  if (s.selected == s.index.count) WriteUtf8(console, s.bar_row, d + 6, "< ↓ >", kDimmedAttr);
  if (s.selected == 1) WriteUtf8(console, s.bar_row, d + 12, "< ↑ >", kDimmedAttr);
}

// Keeps the selected entry between the first and last shown. Selection and scroll position stay in
// the state, so returning from a page finds the index as it was left.
ViewResult IndexView(Console& console, HelpViewerState& s) {
  OpenWindow(console, s, kIndexAttr, s.index_title);
  int rows = TextRows(s);
  WriteIndexEntries(console, s, rows);
  WriteIndexBar(console, s);

  for (;;) {
    int key = console.PollKeyCode(Console::kPromptWaitMs);
    if (key == kKeyEsc) return ViewResult::kLeave;
    if (key == kKeyEnter) return ViewResult::kChosen;
    // Without text rows only Esc and Enter work, and the steps below can count on at least one
    // row.
    if (rows == 0) continue;
    if (key == kKeyUp && s.selected > 1) {
      // The bar has to be removed before scrolling, while the entry is still on the row that
      // IndexRow computes.
      WriteIndexEntry(console, s, s.selected, false);
      // At the top edge the list moves down one row and both bounds follow, so the newly selected
      // entry lands on the blank top row.
      if (s.selected == s.first_entry) {
        console.ScrollRect(ScrollDirection::kDown, kIndexAttr, s.text_top, s.text_left,
                           s.text_bottom, TextRight(s), 1);
        --s.first_entry;
        --s.last_entry;
      }
      --s.selected;
      WriteIndexEntry(console, s, s.selected, true);
      WriteIndexBar(console, s);
    } else if (key == kKeyDown && s.selected < s.index.count) {
      WriteIndexEntry(console, s, s.selected, false);
      if (s.selected == s.last_entry) {
        console.ScrollRect(ScrollDirection::kUp, kIndexAttr, s.text_top, s.text_left, s.text_bottom,
                           TextRight(s), 1);
        ++s.first_entry;
        ++s.last_entry;
      }
      ++s.selected;
      WriteIndexEntry(console, s, s.selected, true);
      WriteIndexBar(console, s);
    } else if ((key == kKeyPageDown && s.selected < s.index.count) ||
               (key == kKeyPageUp && s.selected > 1)) {
      // A page less one row, as in a topic, so that one title stays in view.
      int step = std::max(1, rows - 1) * (key == kKeyPageDown ? 1 : -1);
      // With 25 titles and 19 rows the step is 18: selection 1 becomes 19, and the first entry,
      // limited to 25 - 19 + 1, becomes 7. The last clamp keeps the selection within the visible
      // rows.
      s.selected = std::clamp(s.selected + step, 1, s.index.count);
      s.first_entry = std::clamp(s.first_entry + step, 1, std::max(1, s.index.count - rows + 1));
      s.first_entry = std::clamp(s.first_entry, s.selected - rows + 1, s.selected);
      // The entries are rewritten without padding, so the old highlight bar would remain in the
      // margins if the area were not cleared.
      console.ScrollRect(ScrollDirection::kUp, kIndexAttr, s.text_top, s.text_left, s.text_bottom,
                         TextRight(s), rows);  // all blank
      WriteIndexEntries(console, s, rows);
      WriteIndexBar(console, s);
    }
  }
}

// ---- Page view -------------------------------------------------------------------------

void PaintLine(Console& console, const HelpViewerState& s, int row, int line) {
  std::string_view text = TopicLine(s.topic, line);
  std::vector<Cell> cells;
  // Each line starts in attribute 0; a switch does not carry over to the next line.
  int attribute = 0;
  // Counted in cells, not bytes, so switches use up none of the room. Only the text's own cells
  // are painted, and the row must already be blank.
  int room = TextRight(s) - s.text_left + 1;
  for (size_t k = 0; k < text.size() && static_cast<int>(cells.size()) < room; ++k) {
    if (IsAttributeSwitch(text, k)) {
      // The increment steps onto the digit, and the loop then moves past it.
      attribute = text[++k] - '0';
      continue;
    }
    cells.push_back(Cell{static_cast<uint8_t>(text[k]), kPageAttributes[attribute]});
  }
  console.PaintCells(row, s.text_left, cells);
}

void WritePageBar(Console& console, const HelpViewerState& s) {
  // Laid out like the index bar, with 37 columns of captions. A topic that fits the window is at
  // its first and last line at once, so all four movement keys are dimmed.
  int f = s.window.left + (s.window.width - 37) / 2;
  WriteUtf8(console, s.bar_row, f - 1, " <◄─┘> < ↓ > < ↑ > <PgDn> <PgUp> <Esc> ", kBarAttr);
  if (s.first_line == 1) {
    WriteUtf8(console, s.bar_row, f + 12, "< ↑ >", kDimmedAttr);
    WriteUtf8(console, s.bar_row, f + 25, "<PgUp>", kDimmedAttr);
  }
  if (s.last_line == s.line_count) {
    WriteUtf8(console, s.bar_row, f + 6, "< ↓ >", kDimmedAttr);
    WriteUtf8(console, s.bar_row, f + 18, "<PgDn>", kDimmedAttr);
  }
}

void ScrollPage(Console& console, const HelpViewerState& s, ScrollDirection direction, int rows) {
  console.ScrollRect(direction, kPageAttr, s.text_top, s.text_left, s.text_bottom, TextRight(s),
                     rows);
}

// `topic` must be within 1 to the index count; HelpViewer sees to that.
ViewResult PageView(Console& console, HelpViewerState& s, int topic) {
  const TopicEntry& entry = s.index.topics[topic - 1];
  s.first_line = 1;
  s.line_count = LoadTopic(s.index.file_name, entry.offset, entry.length, s.topic);
  // Leaving before OpenWindow keeps the screen untouched: no window appears for a directly
  // requested topic, and an index already shown stays up.
  if (s.line_count == 0) return ViewResult::kNotLoaded;
  OpenWindow(console, s, kPageAttr, s.page_title);
  int rows = TextRows(s);
  // From here on the first and last line move together, so the distance between them is constant
  // and a short topic cannot scroll.
  s.last_line = std::min(rows, s.line_count);
  for (int line = 1; line <= s.last_line; ++line)
    PaintLine(console, s, s.text_top + line - 1, line);
  WritePageBar(console, s);

  for (;;) {
    int key = console.PollKeyCode(Console::kPromptWaitMs);
    if (key == kKeyEsc) return ViewResult::kLeave;
    if (key == kKeyEnter) return ViewResult::kToIndex;
    if (rows == 0) continue;
    if (key == kKeyUp && s.first_line > 1) {
      // Scrolling blanks just the uncovered row, so one line needs painting instead of the page.
      ScrollPage(console, s, ScrollDirection::kDown, 1);
      --s.first_line;
      --s.last_line;
      PaintLine(console, s, s.text_top, s.first_line);
      WritePageBar(console, s);
    } else if (key == kKeyDown && s.last_line < s.line_count) {
      ScrollPage(console, s, ScrollDirection::kUp, 1);
      ++s.first_line;
      ++s.last_line;
      PaintLine(console, s, s.text_bottom, s.last_line);
      WritePageBar(console, s);
    } else if (key == kKeyPageUp && s.first_line > 1) {
      // One line of overlap with the page before; a one-row window still moves.
      int n = s.first_line - 1 < rows ? s.first_line - 1 : std::max(1, rows - 1);
      ScrollPage(console, s, ScrollDirection::kDown, n);
      // The uncovered rows are filled from the lowest upwards, because the line just before the
      // old first one belongs directly above it.
      for (int k = n - 1; k >= 0; --k) {
        --s.first_line;
        --s.last_line;
        PaintLine(console, s, s.text_top + k, s.first_line);
      }
      WritePageBar(console, s);
    } else if (key == kKeyPageDown && s.last_line < s.line_count) {
      int remaining = s.line_count - s.last_line;
      // For 40 lines in 19 rows, the first page ends at 19 and the next at 37; the remaining 3
      // lines then scroll by 3, so the page stays full.
      int n = remaining < rows ? remaining : std::max(1, rows - 1);
      ScrollPage(console, s, ScrollDirection::kUp, n);
      for (int k = 0; k < n; ++k) {
        ++s.first_line;
        ++s.last_line;
        // The n uncovered rows are the bottom ones, filled from top to bottom, the last of them on
        // `text_bottom`.
        PaintLine(console, s, s.text_bottom - n + 1 + k, s.last_line);
      }
      WritePageBar(console, s);
    }
  }
}

// ---- Front ends --------------------------------------------------------------------------

// Instead of ending the program, which would lose every result of the run, the message
// stays until a key is pressed and the cells under it come back.
void ReportUnreadable(Console& console) {
  std::string message = Cp437("Unable to read help file.");
  std::vector<Cell> under;
  for (int c = 1; c <= static_cast<int>(message.size()); ++c)
    under.push_back(Cell{console.CellCharacter(1, c), console.CellAttribute(1, c)});
  WriteCells(console, 1, 1, message, console.CurrentAttribute());
  WaitAnyKey(console);
  console.PaintCells(1, 1, under);
}

// The file is opened before the layout is computed, since the layout depends on the longest title.
void RunFrontEnd(Console& console, int topic, const HelpWindow& window, const char* base_name,
                 const char* index_title) {
  // The viewer is a text screen: from a plot it opens on a fresh one.
  if (console.graphics_mode()) console.SetScreenMode(ScreenMode::kText);
  console.SetTextWindow(1, 25);
  HelpViewerState s;
  if (!OpenHelpFile(console, base_name, s.index)) {
    ReportUnreadable(console);
    return;
  }
  s.page_title = Cp437(" Help ");
  s.index_title = Cp437(index_title);
  LayOutHelpWindow(s, window);
  // A result of 0 can leave the window open when the topic was chosen from the index. The second
  // call then restores the screen; with no window open it does nothing.
  if (HelpViewer(console, s, topic) == 0) HelpViewer(console, s, kCloseTopic);
}

}  // namespace

// A candidate that exists but does not load is passed over, so a damaged copy in the current
// directory does not hide a good one further on.
bool OpenHelpFile(Console& console, const std::string& base_name, HelpIndex& index) {
  std::vector<std::string> names = {console.CurrentDirectory() + base_name + ".qkh"};
  for (const std::string& dir : console.backend().DataDirectories()) {
    if (dir.empty()) continue;
    names.push_back(dir + (dir.back() == '/' ? "" : "/") + base_name + ".qkh");
  }
  for (const std::string& name : names)
    if (LoadHelpIndex(name, index)) return true;
  return false;
}

// The titles must be loaded before this runs. The standard window gives text rows 4 to 22, columns
// 4 to 77 (74 wide) and the bar on row 24.
void LayOutHelpWindow(HelpViewerState& s, const HelpWindow& window) {
  HelpWindow& w = s.window;
  w = window;
  w.top = std::max(w.top, 1);
  w.left = std::max(w.left, 1);
  // At 43 columns the page bar, 39 cells with its outer blanks, still fits between the corners.
  w.width = std::max(w.width, 43);
  w.height = std::max(w.height, 3);

  s.text_top = w.top + 2;
  s.text_bottom = w.top + w.height - 3;
  s.text_left = w.left + 3;
  s.text_width = w.width - 6;
  s.clip_right = w.left + w.width - 2;
  int longest = 0;
  for (const std::string& title : s.index.titles)
    longest = std::max(longest, static_cast<int>(title.size()));
  // A title as wide as the text area moves the text to just inside the border: 74 gives a width of
  // 76 from column 2 and a margin of 1. Anything wider than the window is cut at `clip_right`.
  if (longest >= s.text_width) {
    s.text_width = longest + 2;
    s.text_left = w.left + 1;
  }
  s.index_margin = (s.text_width - longest) / 2;
  s.bar_row = w.top + w.height - 1;
}

// The selection is reset once per call, not per view. Enter on a directly opened topic therefore
// leads to the index with entry 1 selected, while Enter on a topic chosen there leads back to that
// entry.
int HelpViewer(Console& console, HelpViewerState& s, int topic) {
  // Recorded only while no window is up, so that closing returns to the caller's cursor and not to
  // one the viewer moved.
  if (!s.open) {
    s.cursor_row = console.CursorRow();
    s.cursor_column = console.CursorColumn();
  }
  if (topic > kMaxHelpTopics) {
    if (!s.open) return 0;
    CloseWindow(console, s);
    return -1;
  }
  s.selected = 1;
  s.first_entry = 1;
  for (;;) {
    // Numbers outside the index fall back to 0, the index view, which also protects the table
    // lookup in PageView.
    if (topic > s.index.count || topic < 0) topic = 0;
    ViewResult result = topic != 0 ? PageView(console, s, topic) : IndexView(console, s);
    if (result == ViewResult::kLeave) break;
    // The window is deliberately not closed here; the caller does that with a topic number above
    // kMaxHelpTopics.
    if (result == ViewResult::kNotLoaded) {
      ReportUnreadable(console);
      console.SetCursor(s.cursor_row, s.cursor_column);
      return 0;
    }
    topic = result == ViewResult::kToIndex ? 0 : s.selected;
  }
  CloseWindow(console, s);
  return -1;
}

void ShowHelp(Console& console, int topic, const HelpWindow& window) {
  RunFrontEnd(console, topic, window, "THELP32", " Help Index ");
}

void InstallHelp(Console& console) {
  // The handler captures nothing; each call builds its own viewer state and reads the help file
  // again.
  console.SetHelpHandler([](Console& c, int topic) { ShowHelp(c, topic); });
}

void ShowInfo(Console& console, int topic, const HelpWindow& window) {
  RunFrontEnd(console, topic, window, "Tinfo", " General Information Index ");
}

}  // namespace tarnex
