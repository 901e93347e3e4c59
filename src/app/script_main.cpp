// tarnex-script SCRIPT: runs the program on the headless back end from a key script.
#include <fstream>
#include <iostream>

#include "app/script.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tarnex-script SCRIPT   (\"-\" reads the script from standard input)\n";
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
    rc = tarnex::RunScript(in, std::cout, &error);
  }
  if (rc != 0) std::cerr << "tarnex-script: " << error << "\n";
  return rc;
}
