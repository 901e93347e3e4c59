// The program entry points a script may run on the headless back end.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "console/console.h"
#include "session/session.h"

namespace tarnex {

using Entry = std::function<void(Session&, Console&)>;

// "main" is the whole program; the others start one program or screen directly.
const std::map<std::string, Entry>& Entries();

}  // namespace tarnex
