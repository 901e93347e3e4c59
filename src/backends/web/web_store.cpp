#include "backends/web/web_store.h"

#include <emscripten.h>

#include "console/file_keeper.h"
#include "console/files.h"

// The page's answer: 0 stored, 1 the name is taken (not replacing), 2 failed. It waits for
// the store (Asyncify), at most the page's time limit, and never throws.
EM_ASYNC_JS(int, tarnex_web_store_file, (const char* path, const char* name, bool replace), {
  return await Module.tarnexStoreFile(UTF8ToString(path), UTF8ToString(name), replace);
});
// The bounds the program reads files to, so that an upload past them is refused.
EM_JS(void, tarnex_web_file_bounds, (int small_bytes, int plot_bytes), {
  Module.tarnexFileBounds(small_bytes, plot_bytes);
});

namespace tarnex {

void KeepFilesInBrowserStore() {
  tarnex_web_file_bounds(static_cast<int>(kMaxSmallFileBytes),
                         static_cast<int>(kMaxPlotFileBytes));
  SetFileKeeper([](const std::string& path, const std::string& name, bool replace) {
    switch (tarnex_web_store_file(path.c_str(), name.c_str(), replace)) {
      case 0: return Kept::kKept;
      case 1: return Kept::kNameTaken;
      default: return Kept::kFailed;
    }
  });
}

}  // namespace tarnex
