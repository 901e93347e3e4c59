/*
 * Keeps the state of screen, keys, sound and printer for the program and reaches the outside world
 * through a Backend. Writing goes through WriteItem and PutChar into screen_ or, in graphics mode,
 * graphics_, and shows at the next Present, which runs before key waits, sounds and other
 * programs. Keys come from the back end through Accept into keys_, where the polling and waiting
 * methods take them. Printer text gathers in print_job_ and leaves as one job at PrinterFlush,
 * which FetchKeys calls before it waits.
 */
#include "console/console.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "console/pc_keys.h"
#include "console/files.h"
#include "console/png_file.h"
#include "console/number_text.h"
#include "console/screen_file.h"

namespace tarnex {

namespace {
// The value travels in n or in number according to the kind, and WriteItem reads just the one that
// belongs to it.
Item MakeItem(Item::Kind kind, int n = 0, float number = 0) {
  Item item("");
  item.kind = kind;
  item.n = n;
  item.number = number;
  return item;
}
}  // namespace

Item Num(float value) { return MakeItem(Item::Kind::kNumber, 0, value); }
Item Num(int value) { return MakeItem(Item::Kind::kInteger, value); }
Item Zone() { return MakeItem(Item::Kind::kZone); }
Item Tab(int column) { return MakeItem(Item::Kind::kTab, column); }
Item Blanks(int count) { return MakeItem(Item::Kind::kBlanks, count); }

Console::Console(Backend& backend) : backend_(backend) {}

// ---- Text screen ------------------------------------------------------------------------

void Console::SetCursor(int row, int column) {
  // A row or column of 0 or less keeps the present one, so (0, 5) moves along the row only.
  if (row > 0) screen_.cursor.row = std::clamp(row, 1, Rows());
  if (column > 0) screen_.cursor.column = std::clamp(column, 1, kColumns);
  if (screen_.cursor.visible) Touch();  // a hidden cursor's moves show nothing
}

void Console::SetCursor(int row, int column, bool visible, int first_scan_line,
                        int last_scan_line) {
  SetCursor(row, column);
  screen_.cursor.visible = visible;
  screen_.cursor.first_scan_line = first_scan_line;
  screen_.cursor.last_scan_line = last_scan_line;
  // The call above went by the old visibility, so a cursor that was hidden until now would not be
  // shown without this.
  Touch();
}

void Console::ShowCursor(bool visible) {
  screen_.cursor.visible = visible;
  Touch();
}

void Console::LineEnd() {
  Cursor& c = screen_.cursor;
  c.column = 1;
  // Only the window's bottom row scrolls. A cursor below the window steps down to the last screen
  // row and then stays there, going back to column 1.
  if (c.row == window_bottom_) {
    if (graphics_mode_)
      graphics_.ScrollTextRows(window_top_, window_bottom_);
    else
      ScrollRect(ScrollDirection::kUp, CurrentAttribute(), window_top_, 1, window_bottom_,
                 kColumns, 1);
  } else if (c.row < Rows()) {
    ++c.row;
  }
  Touch();
}

void Console::PutChar(uint8_t ch) {
  Cursor& c = screen_.cursor;
  // The wrap waits for the next character: after a full row the column stands at kColumns + 1. A
  // WriteLine that fills the row exactly therefore ends one line, not two, and leaves no blank
  // line below it.
  if (c.column > kColumns) LineEnd();
  if (graphics_mode_) {
    graphics_.PutGlyph(c.row, c.column, ch);
    ++c.column;
    return;
  }
  Cell& cell = screen_.at(c.row, c.column);
  Cell fresh{ch, CurrentAttribute()};
  if (!(cell == fresh)) {  // rewriting the same text (a clock) costs the display nothing
    cell = fresh;
    Touch();
  }
  ++c.column;
  // A visible cursor has moved, which must show even when the cell kept its text.
  if (c.visible) Touch();
}

void Console::WriteItem(const Item& item) {
  Cursor& c = screen_.cursor;
  switch (item.kind) {
    case Item::Kind::kText:
      for (char ch : item.text) PutChar(static_cast<uint8_t>(ch));
      break;
    case Item::Kind::kNumber:
      for (char ch : NumberText(item.number) + " ") PutChar(static_cast<uint8_t>(ch));
      break;
    case Item::Kind::kInteger:
      for (char ch : NumberText(item.n) + " ") PutChar(static_cast<uint8_t>(ch));
      break;
    case Item::Kind::kZone: {
      int p = c.column - 1;
      // Zones are 14 columns wide. From column 10, p is 9 and next is 14, so blanks run up to
      // column 15; from column 15, already a zone start, they run on to column 29.
      int next = (p / 14 + 1) * 14;
      if (next > 70) {  // beyond the last zone, which starts at column 71
        LineEnd();
      } else {
        while (c.column - 1 < next) PutChar(' ');
      }
      break;
    }
    case Item::Kind::kTab: {
      int target = std::clamp(item.n, 1, kColumns);
      // A target left of the cursor is reached on the next line. LineEnd puts the column at 1, and
      // the loop then writes blanks up to the target, replacing what stood in those cells.
      if (c.column > target) {
        LineEnd();
      }
      while (c.column < target) PutChar(' ');
      break;
    }
    case Item::Kind::kBlanks:
      for (int k = 0; k < item.n; ++k) PutChar(' ');
      break;
  }
}

void Console::WriteText(std::initializer_list<Item> items) {
  for (const Item& item : items) WriteItem(item);
}

void Console::WriteLine(std::initializer_list<Item> items) {
  for (const Item& item : items) WriteItem(item);
  LineEnd();
}

void Console::SetColours(int foreground, int background) {
  // The second modulo brings negative numbers into range: -1 % 32 is -1, and adding 32 gives 31.
  // Foregrounds end up in 0..31 and backgrounds in 0..15.
  foreground_ = ((foreground % 32) + 32) % 32;
  background_ = ((background % 16) + 16) % 16;
}

void Console::ClearScreen() {
  if (graphics_mode_) {
    graphics_.ClearTextRows(window_top_, window_bottom_);
    screen_.cursor.row = window_top_;
    screen_.cursor.column = 1;
    return;
  }
  Cell blank{' ', CurrentAttribute()};
  // Rows outside the text window keep their contents, and the cursor goes to the window's top
  // left, not the screen's.
  for (int r = window_top_; r <= window_bottom_; ++r) screen_.cells[r - 1].fill(blank);
  screen_.cursor.row = window_top_;
  screen_.cursor.column = 1;
  Touch();
}

void Console::SetTextWindow(int top, int bottom) {
  top = std::clamp(top, 1, Rows());
  // The bottom is never above the top, so the window has at least one row: 10 and 5 give the
  // single row 10.
  bottom = std::clamp(bottom, top, Rows());
  window_top_ = top;
  window_bottom_ = bottom;
  // A cursor already inside the new window stays where it is.
  if (screen_.cursor.row < top || screen_.cursor.row > bottom) {
    screen_.cursor.row = top;
    screen_.cursor.column = 1;
  }
}

uint8_t Console::CellAttribute(int row, int column) const {
  // A position off the screen reads the nearest edge cell.
  return screen_.at(std::clamp(row, 1, kRows), std::clamp(column, 1, kColumns)).attr;
}

uint8_t Console::CellCharacter(int row, int column) const {
  return screen_.at(std::clamp(row, 1, kRows), std::clamp(column, 1, kColumns)).ch;
}

void Console::PaintCells(int row, int column, const std::vector<Cell>& cells) {
  if (graphics_mode_) {  // the graphics screen has no attributes: only the characters show
    for (size_t k = 0; k < cells.size(); ++k)
      graphics_.PutGlyph(row, column + static_cast<int>(k), cells[k].ch);
    return;
  }
  if (row < 1 || row > kRows) return;
  for (size_t k = 0; k < cells.size(); ++k) {
    int col = column + static_cast<int>(k);
    // Cells left of the screen are skipped but still counted, so the others keep their places:
    // with column -1, cells[2] lands in column 1.
    if (col < 1) continue;
    if (col > kColumns) break;
    if (!(screen_.at(row, col) == cells[k])) {
      screen_.at(row, col) = cells[k];
      Touch();
    }
  }
}

void Console::SaveRect(int width, int height) {
  // 2000 cells are the whole 25 by 80 text screen. A refused size leaves the earlier saved
  // rectangle in place.
  if (width <= 0 || height <= 0 || width * height > 2000) return;
  // There is one buffer, so each save replaces the last. Places that fall off the screen keep a
  // default Cell.
  save_buffer_.assign(static_cast<size_t>(width * height), Cell{});
  int top = screen_.cursor.row, left = screen_.cursor.column;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c)
      if (top + r <= kRows && left + c <= kColumns)
        save_buffer_[r * width + c] = screen_.at(top + r, left + c);
}

// Puts the saved cells back with their top left at the present cursor, which may have moved since
// SaveRect. The buffer stays filled, so the same rectangle can be restored again.
void Console::RestoreRect(int width, int height) {
  if (width <= 0 || height <= 0 || width * height > 2000) return;
  // The buffer holds its rows end to end without recording their length, so the width must be the
  // one given to SaveRect; this test compares only the number of cells.
  if (static_cast<size_t>(width * height) > save_buffer_.size()) return;
  int top = screen_.cursor.row, left = screen_.cursor.column;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c)
      if (top + r <= kRows && left + c <= kColumns)
        screen_.at(top + r, left + c) = save_buffer_[r * width + c];
  Touch();
}

void Console::DrawFrame(int width, int height, int style, uint8_t interior_attr,
                        uint8_t border_attr) {
  // Each string gives top left, horizontal, top right, vertical, bottom left and bottom right, in
  // that order.
  static const char* const kStyles[] = {"      ", "┌─┐│└┘", "╔═╗║╚╝", "╒═╕│╘╛", "╓─╖║╙╜",
                                        "██████"};
  int top = screen_.cursor.row, left = screen_.cursor.column;
  auto put = [&](int r, int c, uint8_t ch, uint8_t attr) {
    // Parts of a frame beyond the screen are cut off. Nothing is marked as changed here; the one
    // Touch at the end covers all the cells.
    if (r >= 1 && r <= kRows && c >= 1 && c <= kColumns) screen_.at(r, c) = Cell{ch, attr};
  };
  // The interior is filled for style 0 too, which leaves the border cells as they were. A frame 10
  // wide and 5 high has an interior of 8 by 3.
  for (int r = 1; r < height - 1; ++r)
    for (int c = 1; c < width - 1; ++c) put(top + r, left + c, ' ', interior_attr);
  if (style > 0) {
    // In CP437 each line character is a single byte, so s[0] to s[5] are the six parts; the UTF-8
    // literal could not be indexed this way. Styles above 5 take the solid block.
    std::string s = Cp437(kStyles[std::min(style, 5)]);
    auto tl = static_cast<uint8_t>(s[0]), h = static_cast<uint8_t>(s[1]),
         tr = static_cast<uint8_t>(s[2]), v = static_cast<uint8_t>(s[3]),
         bl = static_cast<uint8_t>(s[4]), br = static_cast<uint8_t>(s[5]);
    int bottom = top + height - 1, right = left + width - 1;
    put(top, left, tl, border_attr);
    put(top, right, tr, border_attr);
    put(bottom, left, bl, border_attr);
    put(bottom, right, br, border_attr);
    for (int c = left + 1; c < right; ++c) {
      put(top, c, h, border_attr);
      put(bottom, c, h, border_attr);
    }
    for (int r = top + 1; r < bottom; ++r) {
      put(r, left, v, border_attr);
      put(r, right, v, border_attr);
    }
  }
  Touch();
}

void Console::ScrollRect(ScrollDirection direction, uint8_t attr, int top, int left, int bottom,
                         int right, int rows) {
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, kRows);
  right = std::min(right, kColumns);
  if (top > bottom || left > right || rows <= 0) return;
  int height = bottom - top + 1;
  // Scrolling by the full height or more blanks the whole rectangle.
  rows = std::min(rows, height);
  Cell blank{' ', attr};
  if (direction == ScrollDirection::kUp) {
    // Rows are moved in place, so the order matters: going down from the top, each source row is
    // read before it is overwritten. For rows 5 to 8 scrolled by 1, row 5 takes row 6, and so on,
    // and row 8 becomes blank.
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c)
        screen_.at(r, c) = r + rows <= bottom ? screen_.at(r + rows, c) : blank;
  } else {
    // Scrolling down needs the opposite order; from the top, the first row would be copied over
    // all the others.
    for (int r = bottom; r >= top; --r)
      for (int c = left; c <= right; ++c)
        screen_.at(r, c) = r - rows >= top ? screen_.at(r - rows, c) : blank;
  }
  Touch();
}

// ---- Keys --------------------------------------------------------------------------------

void Console::Present() {
  if (graphics_mode_) {
    PixelRect changed = graphics_.TakeChanged();
    if (!changed.empty()) backend_.PresentGraphics(graphics_.Frame(), changed);
    return;
  }
  if (!dirty_) return;
  backend_.Present(screen_);
  dirty_ = false;
}

// Turns one key into bytes for keys_. Print Screen is dealt with here and never enters the queue,
// so the program does not see it.
void Console::Accept(const KeyEvent& key) {
  if (key.extended() && key.scan == kScanF12) {
    // One beep: saved. Two: it could not be saved.
    bool saved = SaveScreenToFile();
    Beep();
    if (!saved) Beep();
    return;
  }
  if (key.extended() && key.scan >= kScanF1 && key.scan <= kScanF10) {
    // F1 is scan 59 and uses bindings_[0], F3 is scan 61 and uses bindings_[2]. A key without
    // bound text goes on to be queued as an ordinary extended key.
    const std::string& text = bindings_[key.scan - kScanF1];
    if (!text.empty()) {
      for (char ch : text) keys_.push_back(static_cast<uint8_t>(ch));
      return;
    }
  }
  if (key.extended()) {
    // The leading zero marks an extended key; PollKey and PollKeyCode rely on the scan code
    // following it at once.
    keys_.push_back(0);
    keys_.push_back(key.scan);
  } else {
    keys_.push_back(key.ch);
  }
}

// Only the first read waits. The queue can still be empty afterwards, on a timeout or when the
// only key was Print Screen, so callers must test it again.
void Console::FetchKeys(int timeout_ms) {
  PrinterFlush();  // a report is complete once the program waits for the user
  Present();
  if (keys_.empty()) batch_rang_ = false;  // the keys typed ahead before are all read
  if (auto key = backend_.ReadKey(timeout_ms)) {
    Accept(*key);
    // Everything else already typed comes along, as in a keyboard buffer.
    while (auto more = backend_.ReadKey(0)) Accept(*more);
  }
}

std::string Console::PollKey() { return PollKey(kPollWaitMs); }

// Rewrites a one-byte key whose character stands for an Alt combination into the form PollKey
// gives an extended key, a zero and the scan code. Other keys, the empty string included, come
// back unchanged.
std::string Console::MetaAsAlt(std::string key) {
  if (key.size() != 1) return key;
  auto alt = AltKeyOfMetaCharacter(Cp437ToUnicode(static_cast<uint8_t>(key[0])));
  if (!alt) return key;
  return std::string(1, '\0') + static_cast<char>(alt->scan);
}

// Returns an empty string when no key came, one byte for a character and two for an extended key.
// It waits only when nothing is queued.
std::string Console::PollKey(int wait_ms) {
  if (keys_.empty()) FetchKeys(std::max(wait_ms, 0));
  if (keys_.empty()) return "";
  std::string key(1, static_cast<char>(keys_.front()));
  keys_.pop_front();
  if (key[0] == 0 && !keys_.empty()) {
    key += static_cast<char>(keys_.front());
    keys_.pop_front();
  }
  return key;
}

// Takes a single byte, so an extended key needs two calls, the first giving 0 and the second the
// scan code. The 1000 ms is no limit, since the loop goes on until a byte arrives.
char Console::WaitKey() {
  while (keys_.empty()) FetchKeys(1000);
  char ch = static_cast<char>(keys_.front());
  keys_.pop_front();
  return ch;
}

int Console::PollKeyCode() { return PollKeyCode(kPollWaitMs); }

int Console::PollKeyCode(int wait_ms) {
  if (keys_.empty()) FetchKeys(std::max(wait_ms, 0));
  if (keys_.empty()) return 0;
  int value = keys_.front();
  // Extended keys are told from characters by adding 1000: F11, scan 133, gives 1133.
  if (value == 0 && keys_.size() > 1) value = 1000 + keys_[1];
  // Only the first key counts, so for a function key with bound text just the first character is
  // returned.
  keys_.clear();
  // The rest is dropped, but Print Screen belongs to the platform and still does its work.
  while (auto more = backend_.ReadKey(0))
    if (more->extended() && more->scan == kScanF12) Accept(*more);
  return value;
}

void Console::BindFunctionKey(int n, std::string cp437_text) {
  // Numbers outside 1 to 10 are ignored. Binding an empty text makes Accept pass on the key itself
  // again.
  if (n >= 1 && n <= 10) bindings_[n - 1] = std::move(cp437_text);
}

bool Console::SaveScreenToFile() {
  if (graphics_mode_) {
    GraphicsFrame frame = graphics_.Frame();
    return !SaveScreenFile(".PNG", [&](const std::string& path) { return WritePng(path, frame); })
                .empty();
  }
  std::string text = ScreenText(screen_);
  // The file is made from the console's own cells, not read back from the display. An empty result
  // from SaveScreenFile counts as failure.
  return !SaveScreenFile(".TXT", [&](const std::string& path) {
            return WriteWholeFile(path, text);
          }).empty();
}

void Console::NameProgram(std::string name) {
  if (name == program_name_) return;
  program_name_ = std::move(name);
  backend_.ShowProgramName(program_name_);
}

// ---- Sound -----------------------------------------------------------------------------

void Console::Beep() {
  Present();  // what was written before the sound shows while it sounds
  // Keys typed ahead (a paste) must not wait a quarter second for each refusal among them:
  // one bell for the whole batch, and no waiting while it lasts.
  if (batch_rang_) return;
  backend_.Bell();
  // Keys are still waiting, so later beeps stay silent until FetchKeys finds the queue empty and
  // clears the flag.
  if (!keys_.empty()) {
    batch_rang_ = true;
    return;
  }
  backend_.Sleep(250);  // a beep takes its quarter second, as the speaker's would
}

void Console::Tone(int freq_hz, double ticks) {
  // There are 18.2 ticks in a second, so 9.1 ticks last 500 ms.
  int duration_ms = static_cast<int>(std::lround(ticks * 1000.0 / 18.2));
  Present();
  backend_.Tone(freq_hz, duration_ms);
  // Backend::Tone returns at once; without this wait the next tone would start while this one
  // still sounds.
  backend_.Sleep(duration_ms);
}

void Console::PlayNotes(std::string_view notes) {
  static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  Present();
  // In this starting octave an "a" sounds at 880 Hz.
  int octave = 4;
  int length = 4;
  size_t i = 0;
  // Reads the digits at i and moves past them, or returns the fallback and leaves i alone when
  // there are none.
  auto number = [&](int fallback) {
    if (i >= notes.size() || !std::isdigit(static_cast<unsigned char>(notes[i]))) return fallback;
    int v = 0;
    while (i < notes.size() && std::isdigit(static_cast<unsigned char>(notes[i])))
      v = v * 10 + (notes[i++] - '0');
    return v;
  };
  // Upper and lower case count the same, and characters that are no command, such as spaces, are
  // passed over.
  while (i < notes.size()) {
    char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(notes[i++])));
    if (ch == 'o') {
      octave = std::clamp(number(octave), 0, 6);
    } else if (ch == 'l') {
      // The length divides 2000 below, so it must not be 0.
      length = std::max(1, number(length));
    } else if (ch >= 'a' && ch <= 'g') {
      // A sharp or flat may take this out of 0..11, which the formula allows: "c-" gives -1, the b
      // of the octave below.
      int semitone = kSemitone[ch - 'a'];
      if (i < notes.size() && (notes[i] == '#' || notes[i] == '+')) ++semitone, ++i;
      else if (i < notes.size() && notes[i] == '-') --semitone, ++i;
      // A number after a note holds for that note alone; "l" changes the length for those that
      // follow.
      int note_length = std::max(1, number(length));
      // Octave 3 begins at middle C, so its A is 440 Hz; 120 quarter notes a minute.
      double freq = 440.0 * std::pow(2.0, (octave - 3) + (semitone - 9) / 12.0);
      // A whole note lasts 2000 ms, so "c8" takes 250 ms.
      int duration_ms = 2000 / note_length;
      backend_.Tone(static_cast<int>(std::lround(freq)), duration_ms);
      backend_.Sleep(duration_ms);
    }
  }
}

// ---- Printer, system ---------------------------------------------------------------------

int Console::PrinterWrite(std::initializer_list<Item> items, bool line_end) {
  // The printer is asked only when a job is opened. On failure the items are dropped and the next
  // call asks again.
  if (!print_job_open_) {
    if (int failure = backend_.PrinterStatus()) return failure;
    print_job_open_ = true;
  }
  print_job_ += FormatItems(items, printer_column_);
  if (line_end) {
    print_job_ += '\n';
    printer_column_ = 1;
  }
  return 0;
}

int Console::PrinterFlush() {
  if (!print_job_open_) return 0;
  std::string job = Cp437TextToUtf8(print_job_);
  // The job is closed before it is sent, so one that fails is not kept or sent again. FetchKeys
  // ignores the result, so a caller that needs it must flush before reading a key.
  print_job_.clear();
  print_job_open_ = false;
  printer_column_ = 1;
  if (job.empty()) return 0;
  // A last line left unfinished is ended here.
  if (job.back() != '\n') job += '\n';
  return backend_.Print(job);
}

ProgramResult Console::RunShellCommand(const ProgramRequest& request) {
  Present();
  ProgramResult result = backend_.RunProgram(request);
  // The program may have written over the display, so the screen must be shown again although no
  // cell changed.
  Touch();
  return result;
}

namespace {
std::string TwoDigits(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}
}  // namespace

std::string Console::CurrentTime() {
  // One reading gives all three parts, so they belong to the same moment.
  LocalTime t = backend_.Now();
  return TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

std::string Console::CurrentDate() {
  LocalTime t = backend_.Now();
  char year[8];
  std::snprintf(year, sizeof year, "%04d", t.year);
  // The order is month, day, year.
  return TwoDigits(t.month) + "-" + TwoDigits(t.day) + "-" + year;
}

std::string Console::CurrentDirectory() {
  std::error_code ec;
  std::string path = std::filesystem::current_path(ec).string();
  // The result ends in a slash in every case, so a file name can be added directly.
  if (ec || path.empty()) return "/";
  if (path.back() != '/') path += '/';
  return path;
}

// The result is 1 to 1000, never 0, so a wait of this length does not become a busy loop: at
// millisecond 250 it is 750.
int Console::MsToNextSecond() { return 1000 - std::clamp(backend_.Now().millisecond, 0, 999); }

int Console::MsToNextMinute() {
  LocalTime t = backend_.Now();
  // At 58.250 seconds this is 1000 + 1000 - 250 = 1750 ms.
  return (59 - std::clamp(t.second, 0, 59)) * 1000 + 1000 - std::clamp(t.millisecond, 0, 999);
}

// Ends early when a key is queued and leaves that key for the next read; with keys already waiting
// it does not pause at all. The end is fixed on the monotonic clock, so fetches that return early
// do not shorten the pause.
void Console::PauseSeconds(int seconds) {
  int64_t end = backend_.MonotonicMs() + int64_t{seconds} * 1000;
  while (keys_.empty()) {
    int64_t left = end - backend_.MonotonicMs();
    if (left <= 0) return;
    FetchKeys(static_cast<int>(std::min<int64_t>(left, 200)));
  }
}

void Console::SeedRandom(double seed) {
  // The remainder keeps large seeds within what the integer conversion can hold. Fractions are
  // dropped, so 2 and 2.7 start the same sequence.
  random_.seed(static_cast<uint32_t>(static_cast<int64_t>(std::fmod(seed, 4294967296.0))));
}

namespace {
// Dividing all 32 bits instead could round up to exactly 1, since a float holds only 24
// significant bits.
float RandomFractionFrom(std::mt19937& engine) {
  // 24 random bits make every single-precision step below 1 reachable and 1 unreachable.
  return static_cast<float>(engine() >> 8) / 16777216.0f;
}
}  // namespace

float Console::RandomFraction() { return RandomFractionFrom(random_); }

}  // namespace tarnex
