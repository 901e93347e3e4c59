// The web back end: the program in a browser page (Emscripten with Asyncify). The text and
// graphics screens are drawn into the page's canvas, keys come from its key events, tones
// from Web Audio, printing through the page's print view; files live in the browser's
// storage. The page's side is in page/, a script for each concern.
#pragma once
#include <functional>
#include <memory>

#include "console/backend.h"

namespace tarnex {

// `unsaved` tells whether work would be lost if the page closed now (the page then asks).
std::unique_ptr<Backend> OpenWebBackend(std::function<bool()> unsaved);

// The working directory the page keeps in the browser's storage, and where the page puts
// the help files.
constexpr char kWebFilesDirectory[] = "/tarnex";
constexpr char kWebDataDirectory[] = "/data";

}  // namespace tarnex
