// Where the working directory is also kept somewhere else (the browser's store), the back
// end gives a keeper: each finished file is handed to it just before it takes its name, so
// that the file is kept before the program says it is saved, and a file it could not keep
// never replaces the old one.
#pragma once
#include <functional>
#include <string>
#include <utility>

namespace tarnex {

enum class Kept {
  kKept,       // kept under the name (or nothing keeps files here)
  kNameTaken,  // asked not to replace, and the name is taken where the files are kept
  kFailed,     // could not be kept: the save fails as a disk that is not ready
};

// `path` holds the finished file; `name` is the bare name it is about to take. With
// `replace` false an existing file of that name must stay as it is.
using FileKeeper = std::function<Kept(const std::string& path, const std::string& name,
                                      bool replace)>;

// The keeper installed (none: files are only in the working directory). Header only, so
// that every build of the file code has it.
inline FileKeeper& InstalledFileKeeper() {
  static FileKeeper keeper;
  return keeper;
}

inline void SetFileKeeper(FileKeeper keeper) { InstalledFileKeeper() = std::move(keeper); }

// Hands a finished file to the keeper; kKept where there is none.
inline Kept KeepFile(const std::string& path, const std::string& name, bool replace) {
  const FileKeeper& keeper = InstalledFileKeeper();
  return keeper ? keeper(path, name, replace) : Kept::kKept;
}

}  // namespace tarnex
