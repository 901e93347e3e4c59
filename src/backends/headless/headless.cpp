/*
 * Plays a queue of keys, idle spans and actions to the program as if a person sat at a terminal.
 * ReadKey drives it: it takes from the front of the queue and moves the virtual time on when the
 * program waits. Now works out the date from that same counter, so no real time enters. Presented
 * screens are copied for later inspection, and sounds, program runs and print jobs become log
 * lines.
 */
#include "backends/headless/headless.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "console/key_notation.h"

namespace tarnex {
namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian), so the virtual clock needs no
// time zone.
int64_t DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, so a leap day comes last; January and February belong to the
  // year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Days since 1 March. The 153-day pattern of five months gives the month starts: April (153 + 2)
  // / 5 = 31, May (306 + 2) / 5 = 61.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days. For 1970-01-01 era is 4 and doe 135080, together 719468, so the
  // result is 0.
  return era * 146097 + doe - 719468;
}

LocalTime CivilFromSeconds(int64_t s) {
  int64_t z = s / 86400;
  int64_t rem = s % 86400;
  // Division rounds toward zero, so times before 1970 need a step back: -1 gives day -1 and 86399
  // s, which is 1969-12-31 23:59:59.
  if (rem < 0) rem += 86400, --z;
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing, so that the last day of a leap year does not spill
  // into the next year.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  LocalTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
  t.hour = static_cast<int>(rem / 3600);
  t.minute = static_cast<int>(rem / 60 % 60);
  t.second = static_cast<int>(rem % 60);
  return t;
}

constexpr int kEndingPollMs = 25;

}  // namespace

HeadlessBackend::HeadlessBackend()
    : frame_pixels_(static_cast<size_t>(GraphicsFrame::kWidth * GraphicsFrame::kHeight), 0),
      frame_text_(static_cast<size_t>(kColumns * GraphicsFrame::kTextRows), 0) {
  // A fixed start, so the date does not depend on the day of the run.
  SetClock(LocalTime{2026, 12, 22, 10, 0, 0});
}

void HeadlessBackend::Type(const std::vector<KeyEvent>& keys) {
  for (const KeyEvent& k : keys) {
    Pending p;
    p.key = k;
    queue_.push_back(p);
  }
}

void HeadlessBackend::TypeAhead(const std::vector<KeyEvent>& keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    Pending p;
    p.key = keys[i];
    // The first key still waits until the program has looked once; the others follow it without a
    // pause.
    p.ahead = i > 0;
    queue_.push_back(p);
  }
}

void HeadlessBackend::Type(std::string_view notation) {
  std::string error;
  auto keys = ParseKeys(notation, &error);
  if (!keys) throw std::invalid_argument(error);
  Type(*keys);
}

void HeadlessBackend::TypeAhead(std::string_view notation) {
  std::string error;
  auto keys = ParseKeys(notation, &error);
  if (!keys) throw std::invalid_argument(error);
  TypeAhead(*keys);
}

void HeadlessBackend::Idle(double seconds) {
  // Written as a negated range so that NaN is refused as well.
  if (!(seconds >= 0 && seconds <= 1e9)) throw std::invalid_argument("idle time out of range");
  Pending p;
  p.kind = Pending::Kind::kIdle;
  p.idle_ms = static_cast<int64_t>(seconds * 1000.0);
  queue_.push_back(p);
}

void HeadlessBackend::At(std::function<void()> action) {
  Pending p;
  p.kind = Pending::Kind::kAction;
  // The queue holds only a marker. Both queues must grow and shrink together, or a marker would
  // run another one's action.
  actions_.push_back(std::move(action));
  queue_.push_back(p);
}

void HeadlessBackend::SetClock(const LocalTime& t) {
  int64_t s =
      DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
  // Takes off the virtual seconds already passed, so Now gives `t` at once while MonotonicMs does
  // not jump. After 5000 ms the base lies 5 s before `t`.
  clock_base_s_ = s - now_ms_ / 1000;
}

LocalTime HeadlessBackend::Now() {
  LocalTime t = CivilFromSeconds(clock_base_s_ + now_ms_ / 1000);
  t.millisecond = static_cast<int>(now_ms_ % 1000);
  return t;
}

void HeadlessBackend::Present(const TextScreen& screen) {
  screen_ = screen;
  ++presents_;
}

void HeadlessBackend::SetGraphicsMode(bool graphics) { graphics_mode_ = graphics; }

void HeadlessBackend::PresentGraphics(const GraphicsFrame& frame, PixelRect changed) {
  std::copy_n(frame.pixels, frame_pixels_.size(), frame_pixels_.begin());
  std::copy_n(frame.text, frame_text_.size(), frame_text_.begin());
  frame_palette_ = frame.palette;
  last_graphics_change_ = changed;
  ++graphics_presents_;
}

GraphicsFrame HeadlessBackend::graphics_frame() const {
  GraphicsFrame frame;
  // The frame points into this object's buffers: it must not outlive the backend, and the next
  // PresentGraphics changes what it shows.
  frame.pixels = frame_pixels_.data();
  frame.text = frame_text_.data();
  frame.palette = frame_palette_;
  return frame;
}

std::optional<KeyEvent> HeadlessBackend::ReadKey(int timeout_ms) {
  if (timeout_ms > 0) ++waits_;
  // Actions due now run first; pending idle time passes in slices of the program's waits.
  while (!queue_.empty() && queue_.front().kind != Pending::Kind::kKey) {
    if (queue_.front().kind == Pending::Kind::kAction) {
      if (timeout_ms == 0) return std::nullopt;  // only when the program really waits
      // Taken off both queues before it runs, so an action that queues more input finds them in
      // step.
      auto action = std::move(actions_.front());
      actions_.pop_front();
      queue_.pop_front();
      action();
      continue;
    }
    Pending& idle = queue_.front();
    if (idle.idle_ms <= 0) {
      queue_.pop_front();
      continue;
    }
    // An idle of 120 ms met by waits of 50 passes as 50, 50 and 20, each returning no key. A look
    // with no wait moves nothing.
    int64_t step = std::min<int64_t>(idle.idle_ms, timeout_ms);
    Advance(step);
    idle.idle_ms -= step;
    if (idle.idle_ms <= 0) queue_.pop_front();
    seen_waiting_ = true;
    return std::nullopt;
  }
  if (queue_.empty()) {
    if (timeout_ms == 0) return std::nullopt;
    // With the default 3 the counter starts at 4: three waits return no key and the fourth throws.
    // Looks with a timeout of 0 returned above and do not count.
    if (idle_polls_left_ <= 0) idle_polls_left_ = end_after_idle_polls_ + 1;
    if (--idle_polls_left_ <= 0) throw KeysExhausted{};
    // The run is ending: the clock moves on only a little, however long the program waits.
    Advance(std::min(timeout_ms, kEndingPollMs));
    return std::nullopt;
  }
  Pending& next = queue_.front();
  if (!next.ahead && !seen_waiting_) {
    // Nobody types faster than the program looks: the program first sees an empty buffer.
    Advance(std::min(timeout_ms, 50));
    seen_waiting_ = timeout_ms > 0;
    return std::nullopt;
  }
  // A typed key goes only to a call that waits; a key typed ahead is also given to a mere look.
  if (!next.ahead && timeout_ms == 0) return std::nullopt;
  KeyEvent key = next.key;
  queue_.pop_front();
  // The next typed key again needs an empty look first, and the countdown to the end starts
  // afresh.
  seen_waiting_ = false;
  idle_polls_left_ = 0;
  return key;
}

void HeadlessBackend::Bell() { log_.push_back("beep"); }

void HeadlessBackend::Tone(int freq_hz, int duration_ms) {
  log_.push_back("tone " + std::to_string(freq_hz) + " " + std::to_string(duration_ms));
}

ProgramResult HeadlessBackend::RunProgram(const ProgramRequest& request) {
  std::string line = "run";
  for (const std::string& a : request.argv) line += " " + a;
  log_.push_back(line);
  if (!request.banner.empty()) log_.push_back("banner " + request.banner);
  if (program_results_.empty()) return ProgramResult{0, ""};
  ProgramResult r = program_results_.front();
  program_results_.pop_front();
  return r;
}

int HeadlessBackend::Print(const std::string& utf8_text) {
  // A printer failure goes before a job failure, and either one logs a single line and none of the
  // text.
  if (int failure = printer_failure_ ? printer_failure_ : job_failure_) {
    log_.push_back("print failed");
    return failure;
  }
  size_t start = 0;
  while (start < utf8_text.size()) {
    // Each line is logged on its own: "a\n\nb\n" gives three entries, the middle one empty. The
    // final newline adds none.
    size_t end = utf8_text.find('\n', start);
    if (end == std::string::npos) end = utf8_text.size();
    log_.push_back("print " + utf8_text.substr(start, end - start));
    start = end + 1;
  }
  return 0;
}

}  // namespace tarnex
