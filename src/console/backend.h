// The seam between the console and the outside world. Every back end (src/backends/)
// implements this interface and nothing else touches a terminal, a clock, a speaker,
// a printer or a process. It lives with the console, which needs it, so that the back ends
// stand on the console and the console knows none of them.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/text_screen.h"

namespace tarnex {

// A key as the keyboard reports it: a character (ch 1-255), or an extended key (ch 0)
// with its PC scan code.
struct KeyEvent {
  uint8_t ch = 0;
  uint8_t scan = 0;
  bool extended() const { return ch == 0; }
  bool operator==(const KeyEvent&) const = default;
};

// Scan codes the console itself acts on.
constexpr uint8_t kScanF1 = 59;
constexpr uint8_t kScanF10 = 68;
constexpr uint8_t kScanF11 = 133;
constexpr uint8_t kScanF12 = 134;  // the "Print Screen" key of this platform

struct LocalTime {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;
  int millisecond = 0;  // 0..999, so that a wait can end when the second or minute turns
};

// How a program is started by RunProgram.
struct ProgramRequest {
  std::vector<std::string> argv;          // argv[0] is looked up on PATH; never a shell string
  std::vector<std::string> extra_env;     // "NAME=value" entries added to the environment
  bool capture_output = false;            // collect standard output (and error) instead of showing it
  std::string standard_input;             // fed to the program when feed_input is set
  bool feed_input = false;
  // A directory made for the program (its startup files): removed with its files when the
  // program ends, and on every way the caller itself ends meanwhile. Empty: none.
  std::string temporary_directory;
  // Shown on the terminal before the program starts (where it has the terminal); empty: none.
  std::string banner;
};

struct ProgramResult {
  int status = -1;        // exit status; -1 when the program could not be started
  std::string output;     // standard output and error when captured
  int64_t elapsed_ms = -1;  // how long it ran; -1 where that is not known
};

// The 640x480 graphics screen as the console keeps it, handed to a back end to show.
struct GraphicsFrame {
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  static constexpr int kTextRows = 30;  // text in graphics mode: 80x30 cells of 8x16 pixels
  // kWidth * kHeight palette indices, row by row from the top left; 0 or 1.
  const uint8_t* pixels = nullptr;
  // Palette entries 0 and 1 as 8-bit red, green, blue.
  std::array<std::array<uint8_t, 3>, 2> palette{};
  // kColumns * kTextRows character codes written as text in graphics mode (0: none), for a
  // back end that cannot show pixels and draws characters over its approximation.
  const uint8_t* text = nullptr;
};

// A rectangle of pixels, x and y from 0 at the top left.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows the text screen and cursor. Called by the console before it waits for a key and
  // only when cells changed; must not block beyond writing to the display.
  virtual void Present(const TextScreen& screen) = 0;

  // Waits at most timeout_ms (0: only what is already waiting) for one key. Returns nothing
  // when none came. Must sleep while it waits, never spin.
  virtual std::optional<KeyEvent> ReadKey(int timeout_ms) = 0;

  // The bell; returns at once.
  virtual void Bell() = 0;

  // Starts a tone of freq_hz lasting duration_ms, or does nothing where tones cannot sound.
  // Returns at once; the console does the waiting.
  virtual void Tone(int freq_hz, int duration_ms) = 0;

  // Local wall-clock time.
  virtual LocalTime Now() = 0;

  // Milliseconds from an arbitrary start, never going back.
  virtual int64_t MonotonicMs() = 0;

  // Sleeps duration_ms.
  virtual void Sleep(int duration_ms) = 0;

  // Runs a program, handing it the terminal unless output is captured, and restores the
  // display afterwards (the next Present repaints every cell). Blocks until it ends.
  virtual ProgramResult RunProgram(const ProgramRequest& request) = 0;

  // Where no other program can run (RunProgram always fails), why, as a phrase that ends a
  // sentence ("in the browser"); empty where programs run.
  virtual std::string ProgramsUnavailable() { return ""; }

  // Whether a printer can take a job now: 0, or 24 (no answer in time) / 25 (fault, none).
  virtual int PrinterStatus() = 0;

  // Sends one print job of UTF-8 text to the printer spooler. Returns 0, or 24 / 25.
  virtual int Print(const std::string& utf8_text) = 0;

  // Directories, besides the current one, where the program's installed data files are
  // looked for (help files), in order.
  virtual std::vector<std::string> DataDirectories() { return {}; }

  // Switches between the text screen (false) and the graphics screen (true). After a switch
  // to text the next Present repaints every cell.
  virtual void SetGraphicsMode(bool graphics) {}

  // Shows the graphics screen; only `changed` differs from what was last presented (the
  // whole frame after a mode switch or a palette change). Called before a key wait, like
  // Present; must not block beyond writing to the display.
  virtual void PresentGraphics(const GraphicsFrame& frame, PixelRect changed) {}

  // The program now on the screen ("RAZUZ"; empty for the main menu), for a display that
  // names it in its title. Returns at once.
  virtual void ShowProgramName(const std::string& name) {}
};

}  // namespace tarnex
