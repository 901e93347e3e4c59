// tarnex.js: the program in a browser page, its working directory kept in the browser.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/program.h"
#include "backends/web/web.h"
#include "global/kept_values.h"

EM_JS(void, tarnex_web_ended, (), { Module.tarnexEnded(); });

int main() {
  // Emscripten starts with the mask 0777, so a file given "0666 less the umask" could not
  // be written again; a browser's files are the user's alone in any case.
  umask(022);
  chdir(tarnex::kWebFilesDirectory);
  const tarnex::Session* running = nullptr;
  auto backend = tarnex::OpenWebBackend(
      [&running] { return running && tarnex::global::ValuesChangedSinceKept(*running); });
  tarnex::RunWholeProgram(*backend, [&running](tarnex::Session& session) {
    tarnex::global::MarkValuesKept(session);
    running = &session;
  });
  running = nullptr;
  tarnex_web_ended();
  return 0;
}
