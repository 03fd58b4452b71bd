#pragma once
// Where files live only in memory until copied elsewhere (the browser's file system over
// IndexedDB), this asks for that copy; on desktop, where a written file is on disk, it does nothing.

namespace engine {

void CopyFilesToDurableStorage();

}  // namespace engine
