/*
 * Builds the title, leaving out the separator when no program is named.
 */
#include "backends/shared/program_title.h"

namespace tarnex {

std::string ProgramTitle(const std::string& program_name) {
  std::string title = "TARNEX 3.2";
  if (!program_name.empty()) title += " - " + program_name;
  return title;
}

}  // namespace tarnex
