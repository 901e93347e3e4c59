// The screen services: text screen, keys, sound, printer, clock, system. Programs use only
// these operations; the Backend behind them does the real input and output.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/cp437.h"
#include "console/graphics_screen.h"
#include "console/text_screen.h"

namespace tarnex {

// One item of WriteText / WriteLine. Texts held in std::string are CP437 bytes; a C string
// literal is UTF-8 source text and is converted, so "▒" in code writes code 177.
struct Item {
  enum class Kind { kText, kNumber, kInteger, kZone, kTab, kBlanks };
  Kind kind = Kind::kText;
  std::string text;
  float number = 0;
  int n = 0;

  Item(std::string cp437_text) : text(std::move(cp437_text)) {}  // NOLINT: implicit on purpose
  Item(const char* utf8_literal) : text(Cp437(utf8_literal)) {}  // NOLINT
};
Item Num(float value);      // NumberText, then one blank
Item Num(int value);        // an integer's NumberText, then one blank
inline Item Num(double value) { return Num(static_cast<float>(value)); }
Item Zone();                // to the next 14-column print zone
Item Tab(int column);       // to that column (next line when already beyond it)
Item Blanks(int count);

enum class ScrollDirection { kUp, kDown };
enum class ScreenMode { kText, kGraphics };

class Console {
 public:
  explicit Console(Backend& backend);

  Backend& backend() { return backend_; }
  const TextScreen& screen() const { return screen_; }

  // ---- Text screen -------------------------------------------------------------------
  // Row or column 0 keeps the current one.
  void SetCursor(int row, int column);
  void SetCursor(int row, int column, bool visible, int first_scan_line, int last_scan_line);
  void ShowCursor(bool visible);
  int CursorRow() const { return screen_.cursor.row; }
  int CursorColumn() const { return screen_.cursor.column; }

  void WriteText(std::initializer_list<Item> items);
  void WriteLine(std::initializer_list<Item> items = {});
  void WriteText(const Item& item) { WriteText({item}); }
  void WriteLine(const Item& item) { WriteLine({item}); }

  void SetColours(int foreground, int background);
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }
  uint8_t CurrentAttribute() const { return MakeAttribute(foreground_, background_); }

  void ClearScreen();
  void SetTextWindow(int top, int bottom);
  int WindowTop() const { return window_top_; }
  int WindowBottom() const { return window_bottom_; }

  uint8_t CellAttribute(int row, int column) const;
  uint8_t CellCharacter(int row, int column) const;
  void PaintCells(int row, int column, const std::vector<Cell>& cells);

  // Top-left corner at the cursor. Nothing is saved when width x height exceeds 2000.
  void SaveRect(int width, int height);
  void RestoreRect(int width, int height);

  // Style 0 no border, 1 "┌─┐│└┘", 2 "╔═╗║╚╝", 3 "╒═╕│╘╛", 4 "╓─╖║╙╜", 5+ "██████".
  void DrawFrame(int width, int height, int style, uint8_t interior_attr, uint8_t border_attr);

  void ScrollRect(ScrollDirection direction, uint8_t attr, int top, int left, int bottom,
                  int right, int rows);

  // ---- Graphics screen ----------------------------------------------------------------
  // Switching clears the screen; the text window becomes the whole screen (rows 1-25 of
  // text, or rows 1-30 of the 8x16 grid), and text written in graphics mode goes to that grid.
  void SetScreenMode(ScreenMode mode);
  bool graphics_mode() const { return graphics_mode_; }
  const GraphicsScreen& graphics() const { return graphics_; }
  int Rows() const { return graphics_mode_ ? GraphicsScreen::kTextRows : kRows; }
  // Colour index, red, green, blue 0-63.
  void SetPalette(int index, int red, int green, int blue);
  // Fill or border colour -1: not filled, no border.
  void SetViewport(int x1, int y1, int x2, int y2, int fill, int border);
  void ResetViewport();
  void DrawLine(int x1, int y1, int x2, int y2, int colour, int style = kSolidLine,
                LineForm form = LineForm::kLine);
  void PlotPoint(int x, int y, int colour);
  // Runs the turtle string from the pen (the last point drawn); 0, or 5 for a bad string.
  int DrawMacro(std::string_view commands);
  // From (x, y): the pen is put there first.
  int DrawMacro(int x, int y, std::string_view commands);
  Image CaptureImage(int x1, int y1, int x2, int y2) const;
  void PasteImage(int x, int y, const Image& image);
  // See GraphicsScreen::RestorePicture.
  void RestoreGraphics(const GraphicsScreen::Picture& before, const GraphicsScreen::Picture& drawn);

  // ---- Keys ---------------------------------------------------------------------------
  // "" when no key waits, one character, or NUL and the scan code of an extended key.
  // Waits a few tens of milliseconds when nothing is pending, so polling loops stay idle.
  std::string PollKey();
  // The same, waiting at most wait_ms for a key: a loop with nothing to do until a key (or
  // the next second or minute) comes sleeps here instead of waking many times a second.
  std::string PollKey(int wait_ms);
  // A key as PollKey gives it, with a character that is the 8-bit meta form of Alt+letter
  // (see AltKeyOfMetaCharacter) turned into that Alt key: for the screens whose Alt+letter
  // keys must work under tmux or screen in a default xterm.
  static std::string MetaAsAlt(std::string key);
  // Milliseconds until the clock's next second, or its next minute, begins (at least 1).
  int MsToNextSecond();
  int MsToNextMinute();
  // One character; an extended key gives NUL now and its scan code on the next call.
  char WaitKey();
  // 0, or the first waiting key (character code, or 1000 + scan code); discards the rest.
  int PollKeyCode();
  int PollKeyCode(int wait_ms);  // the same, waiting at most wait_ms for a key
  // F1..F10 deliver `text` as typed characters from then on; empty text removes the binding.
  void BindFunctionKey(int n, std::string cp437_text);

  // ---- Sound ----------------------------------------------------------------------------
  void Beep();
  void Tone(int freq_hz, double ticks);  // 18.2 ticks a second; waits until it ends
  void PlayNotes(std::string_view notes);

  // ---- Help -----------------------------------------------------------------------------
  // F10 in a field opens help on a topic through this handler. The program installs it at
  // start, so that the screen services need not know the help viewer; without one F10 does
  // nothing.
  using HelpHandler = std::function<void(Console&, int topic)>;
  void SetHelpHandler(HelpHandler handler) { help_ = std::move(handler); }
  void ShowHelpTopic(int topic) {
    if (help_) help_(*this, topic);
  }

  // ---- Printer, system --------------------------------------------------------------------
  // Adds a line (or part of one) to the print job; returns 0 or the failure number (24, 25).
  // A job's first write asks whether the printer is there; the job is sent as a whole when
  // the program next waits for a key, or at PrinterFlush.
  int PrinterWrite(std::initializer_list<Item> items, bool line_end);
  // Sends the job now; returns 0 or the spooler's failure (24, 25). A program that prints a
  // report calls it at the report's end to learn whether the job was taken.
  int PrinterFlush();
  // Runs a program on the restored terminal; the screen is repainted afterwards.
  ProgramResult RunShellCommand(const ProgramRequest& request);
  std::string CurrentTime();       // "HH:MM:SS"
  std::string CurrentDate();       // "MM-DD-YYYY"
  std::string CurrentDirectory();  // absolute path with a closing "/" ("/" for the root)
  void PauseSeconds(int seconds);  // ends early on a key, which stays unread
  void SeedRandom(double seed);
  float RandomFraction();

  // Milliseconds a poll waits when nothing is pending.
  static constexpr int kPollWaitMs = 25;
  // How long a prompt that only waits for a key sleeps between looks: nothing on its screen
  // changes without a key (no clock, no blanker), so it sleeps until one comes.
  static constexpr int kPromptWaitMs = 60 * 60 * 1000;

  // ---- The program on the screen -------------------------------------------------------
  // Its name ("RAZUZ"; empty: the main menu), which the back end may show as a title.
  void NameProgram(std::string name);
  const std::string& ProgramName() const { return program_name_; }

 private:
  void PutChar(uint8_t ch);
  void LineEnd();
  void WriteItem(const Item& item);
  void FetchKeys(int timeout_ms);
  void Accept(const KeyEvent& key);
  bool SaveScreenToFile();  // false when it could not be saved
  void Present();
  void Touch() { dirty_ = true; }

  Backend& backend_;
  TextScreen screen_;
  int foreground_ = 7;
  int background_ = 0;
  int window_top_ = 1;
  int window_bottom_ = 25;
  std::vector<Cell> save_buffer_;
  std::deque<uint8_t> keys_;
  bool batch_rang_ = false;  // a beep has sounded while the keys in keys_ waited
  std::string bindings_[10];
  bool dirty_ = true;
  GraphicsScreen graphics_;
  bool graphics_mode_ = false;
  std::mt19937 random_{20261222u};
  std::string print_job_;  // CP437 text not yet sent
  bool print_job_open_ = false;
  int printer_column_ = 1;
  HelpHandler help_;
  std::string program_name_;
};

// Names the program for as long as it runs; the one that started it is named again when it
// returns.
class ProgramNameScope {
 public:
  ProgramNameScope(Console& console, std::string name)
      : console_(console), outer_(console.ProgramName()) {
    console_.NameProgram(std::move(name));
  }
  ~ProgramNameScope() { console_.NameProgram(outer_); }
  ProgramNameScope(const ProgramNameScope&) = delete;
  ProgramNameScope& operator=(const ProgramNameScope&) = delete;

 private:
  Console& console_;
  std::string outer_;
};

}  // namespace tarnex
