#include "app/script.h"

#include <charconv>
#include <string_view>
#include <system_error>
#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "app/entries.h"
#include "backends/headless/headless.h"
#include "backends/shared/system_clock.h"
#include "console/console.h"
#include "help/help_viewer.h"
#include "console/png_file.h"
#include "console/screen_dump.h"
#include "backends/shared/text_render.h"
#include "session/session.h"

namespace tarnex {

namespace {

// The longest idle a script may ask for: more than a week of virtual time has no use.
constexpr double kMaxIdleSeconds = 1e6;

// A whole number in [low, high] that is all of `text`.
bool ParseField(std::string_view text, int low, int high, int& value) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// "YYYY-MM-DD HH:MM:SS" with a real date from year 1 to 9999 and a time of day.
bool ParseClock(const std::string& text, LocalTime& t) {
  size_t blank = text.find(' ');
  if (blank == std::string::npos) return false;
  auto split = [](std::string_view part, char separator, std::string_view out[3]) {
    for (int k = 0; k < 3; ++k) {
      size_t at = k < 2 ? part.find(separator) : part.size();
      if (at == std::string_view::npos) return false;
      out[k] = part.substr(0, at);
      part.remove_prefix(k < 2 ? at + 1 : at);
    }
    return true;
  };
  std::string_view date[3], time[3];
  std::string_view all(text);
  if (!split(all.substr(0, blank), '-', date) || !split(all.substr(blank + 1), ':', time))
    return false;
  return ParseField(date[0], 1, 9999, t.year) && ParseField(date[1], 1, 12, t.month) &&
         ParseField(date[2], 1, DaysInMonth(t.year, t.month), t.day) &&
         ParseField(time[0], 0, 23, t.hour) && ParseField(time[1], 0, 59, t.minute) &&
         ParseField(time[2], 0, 59, t.second);
}

// Seconds of idle time: a plain decimal number from 0 to kMaxIdleSeconds.
bool ParseIdle(const std::string& text, double& seconds) {
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  return ec == std::errc() && end == text.data() + text.size() && seconds <= kMaxIdleSeconds;
}

// What a script may hold. Each queued key costs a few bytes, so together with the size of
// the script these bound what a script can make the driver take.
constexpr size_t kMaxLineBytes = 1 << 20;
constexpr size_t kMaxScriptBytes = 16 << 20;
constexpr size_t kMaxQueued = 1000000;  // keys, waits and dumps together
// How much of a line's text an error message shows.
constexpr size_t kShownBytes = 60;

// The next line without its line end (LF, CR LF or CR alone); false at the end of the
// script. Reads at most kMaxLineBytes + 1 bytes of a line, so that a longer one is seen as
// such without being held whole; `bytes` counts every byte taken.
bool ReadScriptLine(std::istream& in, std::string& line, size_t& bytes) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  bool any = false;
  for (int c; (c = buffer->sbumpc()) != std::char_traits<char>::eof();) {
    any = true;
    ++bytes;
    if (c == '\n') return true;
    if (c == '\r') {
      if (buffer->sgetc() == '\n') {
        buffer->sbumpc();
        ++bytes;
      }
      return true;
    }
    if (line.size() <= kMaxLineBytes) line.push_back(static_cast<char>(c));
  }
  return any;
}

// Text from a script as an error message shows it: control bytes and bytes past ASCII
// escaped as \xNN (a message must not work the terminal it is read on), and cut short.
std::string Shown(std::string_view text, size_t most = kShownBytes) {
  std::string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    if (shown.size() >= most) return shown + "...";
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      shown += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      shown += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
    }
  }
  return shown;
}

}  // namespace

int RunScript(std::istream& in, std::ostream& out, std::string* error) {
  HeadlessBackend backend;
  // Help files beside the program too, as tarnex finds them, so a script runs from anywhere.
  backend.SetDataDirectories(ProgramDataDirectories());
  Console console(backend);
  InstallHelp(console);
  Session session;
  std::string entry_name = "main";
  std::string line;
  int line_no = 0;
  size_t bytes = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(line_no) + ": " + Shown(why, 4 * kShownBytes);
    return 2;
  };
  while (ReadScriptLine(in, line, bytes)) {
    ++line_no;
    if (line.size() > kMaxLineBytes) return fail("longer than 1048576 bytes");
    if (bytes > kMaxScriptBytes) return fail("the script is longer than 16777216 bytes");
    size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || line[start] == '#') continue;
    line = line.substr(start);
    size_t space = line.find(' ');
    std::string word = line.substr(0, space);
    std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    try {
      if (word == "entry") {
        if (!Entries().count(rest)) return fail("unknown entry '" + Shown(rest) + "'");
        entry_name = rest;
      } else if (word == "keys") {
        backend.Type(rest);
      } else if (word == "ahead") {
        backend.TypeAhead(rest);
      } else if (word == "idle") {
        double seconds = 0;
        if (!ParseIdle(rest, seconds))
          return fail("idle wants a number of seconds from 0 to 1000000, not '" + Shown(rest) + "'");
        backend.Idle(seconds);
      } else if (word == "clock") {
        LocalTime t;
        if (!ParseClock(rest, t)) return fail("clock wants YYYY-MM-DD HH:MM:SS");
        // Before the first key the clock is set from the start; later, when it is reached.
        if (backend.keys_pending())
          backend.At([&backend, t] { backend.SetClock(t); });
        else
          backend.SetClock(t);
      } else if (word == "screen") {
        backend.At([&] {
          out << (backend.graphics_mode() ? DumpGraphicsText(backend.graphics_frame())
                                          : DumpScreenText(backend.screen()));
        });
      } else if (word == "attrs") {
        backend.At([&] { out << DumpScreenAttributes(backend.screen()); });
      } else if (word == "cursor") {
        backend.At([&] {
          const Cursor& c = backend.screen().cursor;
          out << "cursor " << c.row << " " << c.column << (c.visible ? " visible" : " hidden") << "\n";
        });
      } else if (word == "png") {
        if (rest.empty()) return fail("png wants a file name");
        backend.At([&backend, &out, rest] {
          bool written = backend.graphics_mode()
                             ? WritePng(rest, backend.graphics_frame())
                             : WriteRgbPng(rest, RenderTextScreen(backend.screen()));
          if (!written) out << "(cannot write " << rest << ")\n";
        });
      } else if (word == "log") {
        backend.At([&] {
          for (const std::string& l : backend.log()) out << l << "\n";
          backend.ClearLog();
        });
      } else if (word == "say") {
        backend.At([&out, rest] { out << rest << "\n"; });
      } else if (word == "dir") {
        std::filesystem::current_path(rest);
      } else {
        return fail("unknown directive '" + Shown(word) + "'");
      }
    } catch (const std::invalid_argument& e) {
      return fail(e.what());
    } catch (const std::filesystem::filesystem_error& e) {
      return fail(e.what());
    }
    if (backend.queued() > kMaxQueued)
      return fail("more than 1000000 keys, waits and dumps in the script");
  }
  try {
    Entries().at(entry_name)(session, console);
    out << "(program ended)\n";
  } catch (const KeysExhausted&) {
    out << "(keys ran out)\n";
  }
  return 0;
}

}  // namespace tarnex
