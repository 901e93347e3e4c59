#include "app/script.h"

#include <cstdio>
#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "app/entries.h"
#include "console/backend/headless.h"
#include "console/console.h"
#include "console/png_file.h"
#include "console/screen_dump.h"
#include "session/session.h"

namespace tarnex {

namespace {

bool ParseClock(const std::string& text, LocalTime& t) {
  return std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour,
                     &t.minute, &t.second) == 6;
}

}  // namespace

int RunScript(std::istream& in, std::ostream& out, std::string* error) {
  HeadlessBackend backend;
  Console console(backend);
  Session session;
  std::string entry_name = "main";
  std::string line;
  int line_no = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(line_no) + ": " + why;
    return 2;
  };
  while (std::getline(in, line)) {
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || line[start] == '#') continue;
    line = line.substr(start);
    size_t space = line.find(' ');
    std::string word = line.substr(0, space);
    std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    try {
      if (word == "entry") {
        if (!Entries().count(rest)) return fail("unknown entry '" + rest + "'");
        entry_name = rest;
      } else if (word == "keys") {
        backend.Type(rest);
      } else if (word == "ahead") {
        backend.TypeAhead(rest);
      } else if (word == "idle") {
        backend.Idle(std::stod(rest));
      } else if (word == "clock") {
        LocalTime t;
        if (!ParseClock(rest, t)) return fail("clock wants YYYY-MM-DD HH:MM:SS");
        // Before the first key the clock is set from the start; later, when it is reached.
        if (backend.keys_pending())
          backend.At([&backend, t] { backend.SetClock(t); });
        else
          backend.SetClock(t);
      } else if (word == "screen") {
        backend.At([&] { out << DumpScreenText(backend.screen()); });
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
          if (!WritePng(rest, backend.graphics_frame())) out << "(cannot write " << rest << ")\n";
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
        return fail("unknown directive '" + word + "'");
      }
    } catch (const std::invalid_argument& e) {
      return fail(e.what());
    } catch (const std::filesystem::filesystem_error& e) {
      return fail(e.what());
    }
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
