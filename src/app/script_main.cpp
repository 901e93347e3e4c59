// tarnex-script SCRIPT: runs the program on the headless back end from a key script; or
// makes or unpacks a problem set.
#include <fstream>
#include <iostream>
#include <vector>

#include "app/script.h"
#include "app/set_commands.h"

int main(int argc, char** argv) {
  // The argc test comes first so that argv[1] is read only when it exists. Dropping two words
  // leaves the directory at index 0 and the set file at index 1, which is where MakeSetCommand
  // looks for them.
  if (argc >= 2 && (std::string(argv[1]) == "--make-set" || std::string(argv[1]) == "--unpack-set")) {
    std::vector<std::string> args(argv + 2, argv + argc);
    return std::string(argv[1]) == "--make-set" ? tarnex::MakeSetCommand(args, std::cout, std::cerr)
                                                : tarnex::UnpackSetCommand(args, std::cout, std::cerr);
  }
  if (argc != 2) {
    std::cerr << "usage: tarnex-script SCRIPT   (\"-\" reads the script from standard input)\n"
                 "       tarnex-script --make-set DIR SETFILE --title TITLE [--text LINE]... "
                 "[--page URL]\n"
                 "       tarnex-script --unpack-set SETFILE|LINK DIR [--replace]\n";
    return 2;
  }
  std::string error;
  int rc;
  if (std::string(argv[1]) == "-") {
    rc = tarnex::RunScript(std::cin, std::cout, &error);
  } else {
    std::ifstream in(argv[1]);
    if (!in) {
      std::cerr << "tarnex-script: cannot open " << argv[1] << "\n";
      return 2;
    }
    // RunScript reads straight from the stream, so the call has to stay in the block where `in` is
    // open.
    rc = tarnex::RunScript(in, std::cout, &error);
  }
  // Only script runs get here; the set commands write their own complaints and return above.
  if (rc != 0) std::cerr << "tarnex-script: " << error << "\n";
  return rc;
}
