#include "console/screen_file.h"

#include <fcntl.h>
#include <stdio.h>   // renameat2
#include <stdlib.h>  // mkostemp
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/cell_text.h"
#include "console/file_keeper.h"

namespace tarnex {
namespace {

bool Taken(const std::string& name) {
  struct stat st {};
  return lstat(name.c_str(), &st) == 0 || errno != ENOENT;  // a dangling symlink is there too
}

// Gives `from` the name `to` unless `to` exists in any form. 0, or the errno of the
// failure (EEXIST: that name is taken).
int RenameNoReplace(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the no-replace rename: a hard link also refuses an existing name.
  if (link(from, to) != 0) return errno;
  unlink(from);
  return 0;
#else
  // A system without it (the browser's file system): the program is its only writer, and
  // that file system has no hard links either.
  if (Taken(to)) return EEXIST;
  return rename(from, to) == 0 ? 0 : errno;
#endif
}

}  // namespace

std::string ScreenText(const TextScreen& screen) { return RowsText(CellsOf(screen)); }

std::string SaveScreenFile(const char* extension,
                           const std::function<bool(const std::string& path)>& write) {
  char temp[] = ".SCREEN-XXXXXX";
  int fd = mkostemp(temp, O_CLOEXEC);  // created new, so never through a symlink
  if (fd < 0) return "";
  // mkostemp makes the file private; a saved screen gets the mode of every other saved file.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  close(fd);
  if (write(temp)) {
    const std::string other = std::string(extension) == ".TXT" ? ".PNG" : ".TXT";
    for (int k = 1; k <= 99; ++k) {
      char number[16];
      std::snprintf(number, sizeof number, "SCREEN%02d", k);
      if (Taken(number + std::string(".TXT")) || Taken(number + std::string(".PNG"))) continue;
      const std::string name = number + std::string(extension);
      Kept kept = KeepFile(temp, name, false);
      if (kept == Kept::kNameTaken) continue;  // taken where the files are kept, not here yet
      if (kept == Kept::kFailed) break;
      int error = RenameNoReplace(temp, name.c_str());
      if (error == EEXIST) continue;
      if (error != 0) break;
      // Another program may have taken the number for the other kind meanwhile: whoever
      // finds the other file after its own rename gives the number up, so that at most one
      // keeps it (both may give it up; then both go on to the next number).
      if (!Taken(number + other)) return name;
      if (RenameNoReplace(name.c_str(), temp) != 0) return name;  // cannot give it up
    }
  }
  unlink(temp);
  return "";
}

}  // namespace tarnex
