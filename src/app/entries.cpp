#include "app/entries.h"

#include "shell/main_loop.h"

namespace tarnex {

const std::map<std::string, Entry>& Entries() {
  static const std::map<std::string, Entry> entries = {
      {"main", [](Session& s, Console& c) { RunMainLoop(s, c); }},
  };
  return entries;
}

}  // namespace tarnex
