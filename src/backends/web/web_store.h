// The working directory kept in the browser's store (page/files_store.js), a record a file.
#pragma once

namespace tarnex {

// From now on every file the program finishes is stored before it takes its name; a store
// that fails or does not answer in time fails the save (71, disk not ready).
void KeepFilesInBrowserStore();

}  // namespace tarnex
