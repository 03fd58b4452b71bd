#pragma once
// Syncs the settings store's write-ahead log to the disk on a thread of its own, so a save
// that must survive a power cut costs the frame that asks for it nothing but the commit: a
// disk sync takes from a fraction of a millisecond to tens of milliseconds, which a frame
// cannot wait for.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3_vfs;
struct sqlite3_file;

namespace engine {

class LogSyncer {
 public:
  // `vfs` is the file layer of the store's connection (syncs go through it as SQLite's own
  // would), `logFile` the log's path. The log is opened on the first sync and kept open.
  LogSyncer(sqlite3_vfs* vfs, std::string logFile);
  // Waits for a requested sync to finish, then closes the log.
  ~LogSyncer();
  LogSyncer(const LogSyncer&) = delete;
  LogSyncer& operator=(const LogSyncer&) = delete;

  // Asks for a sync of everything committed so far; returns at once. A request made while
  // a sync runs gets a sync of its own after it.
  void Request();
  // Blocks until every requested sync is done.
  void WaitIdle();
  // Syncs that failed since the last call (their error code in `code`), then forgets them.
  int TakeFailures(int* code);
  // Syncs done so far, failed or not.
  uint64_t Done();

 private:
  void Run();
  int SyncOnce();  // on the thread: an SQLite result code

  sqlite3_vfs* vfs_;
  std::string logFile_;
  sqlite3_file* log_ = nullptr;  // open on the thread once a sync ran

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  bool pending_ = false;
  bool running_ = false;
  bool stop_ = false;
  int failures_ = 0;
  int lastError_ = 0;
  uint64_t done_ = 0;
  std::thread thread_;  // last: starts once everything above is set
};

}  // namespace engine
