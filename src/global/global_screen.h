// The Global values screen: shows the store, transfers and zeroes groups, saves, loads and
// prints it. Every program's "Global" item opens it; it returns to its caller.
#pragma once
#include <cstdint>

namespace tarnex {
class Console;
struct Session;

// fg, bg and fill are the caller's status-line colours and fill character (1, 7, ▒).
void GlobalValuesScreen(Session& session, Console& console, int fg, int bg, uint8_t fill);

}  // namespace tarnex
