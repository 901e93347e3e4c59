// A back end without a terminal, for tests and scripts: keys come from a queue, the clock is
// virtual and only moves when the program waits, and every sound, print job and program run
// is written to a log instead.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"

namespace tarnex {

// Thrown from ReadKey when the program waits for a key and none is left: the script is over.
struct KeysExhausted {};

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend();

  // Keys typed one at a time: each becomes available only after the program has been seen
  // waiting once with nothing pending, as a person types.
  void Type(const std::vector<KeyEvent>& keys);
  // Keys already waiting together, as if typed ahead.
  void TypeAhead(const std::vector<KeyEvent>& keys);
  // Parses the notation of key_notation.h; throws std::invalid_argument on a bad name.
  void Type(std::string_view notation);
  void TypeAhead(std::string_view notation);
  // From here on the program waits `seconds` of virtual time before the next key arrives.
  void Idle(double seconds);

  // Runs `action` when the program next waits for a key after every key queued before it
  // has been read (a dump of the screen at that moment, a clock change).
  void At(std::function<void()> action);

  void SetClock(const LocalTime& time);
  // The screen as last presented: what a person would see at this moment.
  const TextScreen& screen() const { return screen_; }
  // How many times the program may find no key when none is left before KeysExhausted ends it.
  void SetEndAfterIdlePolls(int polls) { end_after_idle_polls_ = polls; }

  // What the program printed, rang, played and ran, one line each ("beep", "tone 600 165",
  // "print <line>" for each line of a job, "run <argv...>", then "banner <text>" when the
  // run shows one).
  const std::vector<std::string>& log() const { return log_; }
  void ClearLog() { log_.clear(); }
  int presents() const { return presents_; }
  // How many times the program has waited for a key (a ReadKey with a time to wait).
  int waits() const { return waits_; }
  bool keys_pending() const { return !queue_.empty(); }
  // Keys, waits and actions queued and not yet taken.
  size_t queued() const { return queue_.size(); }

  // Answers for RunProgram: the next runs return these results in order, then status 0.
  void QueueProgramResult(ProgramResult result) { program_results_.push_back(std::move(result)); }
  // The printer's answer for the next print jobs (0, 24 or 25).
  void SetPrinterFailure(int failure) { printer_failure_ = failure; }
  // The spooler's answer when a job is sent while the printer looks ready (0, 24 or 25).
  void SetPrintJobFailure(int failure) { job_failure_ = failure; }
  void SetDataDirectories(std::vector<std::string> dirs) { data_dirs_ = std::move(dirs); }
  std::vector<std::string> DataDirectories() override { return data_dirs_; }

  // The graphics screen as last presented, and whether the graphics mode is on.
  GraphicsFrame graphics_frame() const;
  bool graphics_mode() const { return graphics_mode_; }
  // The changed rectangle of the last graphics present, and how many there were.
  PixelRect last_graphics_change() const { return last_graphics_change_; }
  int graphics_presents() const { return graphics_presents_; }
  // Every program name shown, in order.
  const std::vector<std::string>& program_names() const { return program_names_; }
  void ShowProgramName(const std::string& name) override { program_names_.push_back(name); }

  void Present(const TextScreen& screen) override;
  void SetGraphicsMode(bool graphics) override;
  void PresentGraphics(const GraphicsFrame& frame, PixelRect changed) override;
  std::optional<KeyEvent> ReadKey(int timeout_ms) override;
  void Bell() override;
  void Tone(int freq_hz, int duration_ms) override;
  LocalTime Now() override;
  int64_t MonotonicMs() override { return now_ms_; }
  void Sleep(int duration_ms) override { Advance(duration_ms); }
  ProgramResult RunProgram(const ProgramRequest& request) override;
  int Print(const std::string& utf8_text) override;
  int PrinterStatus() override { return printer_failure_; }

 private:
  // Small, since a script may queue many keys: an action waits in actions_, in order.
  struct Pending {
    enum class Kind : uint8_t { kKey, kIdle, kAction } kind = Kind::kKey;
    KeyEvent key;
    bool ahead = false;    // waiting together with the key before it
    int64_t idle_ms = 0;   // kIdle: virtual time that passes
  };
  void Advance(int64_t ms) { now_ms_ += ms; }

  std::deque<Pending> queue_;
  std::deque<std::function<void()>> actions_;
  std::vector<std::string> log_;
  std::deque<ProgramResult> program_results_;
  int64_t now_ms_ = 0;
  int64_t clock_base_s_ = 0;  // seconds since 1970 of the local time at now_ms_ = 0
  bool seen_waiting_ = false;
  int idle_polls_left_ = 0;
  int end_after_idle_polls_ = 3;
  int presents_ = 0;
  int waits_ = 0;
  TextScreen screen_;
  bool graphics_mode_ = false;
  std::vector<uint8_t> frame_pixels_;
  std::vector<uint8_t> frame_text_;
  std::array<std::array<uint8_t, 3>, 2> frame_palette_{};
  PixelRect last_graphics_change_;
  int graphics_presents_ = 0;
  int printer_failure_ = 0;
  int job_failure_ = 0;
  std::vector<std::string> data_dirs_;
  std::vector<std::string> program_names_;
};

}  // namespace tarnex
