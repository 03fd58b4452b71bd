#include "engine/store/log_syncer.h"

#include <sqlite3.h>

#include <cstdlib>
#include <utility>

namespace engine {

LogSyncer::LogSyncer(sqlite3_vfs* vfs, std::string logFile)
    // A file layer may read URI parameters after a name's end: the names SQLite makes end
    // with two more NULs, and so does this one.
    : vfs_(vfs), logFile_(std::move(logFile) + std::string(2, '\0')), thread_([this] { Run(); }) {}

LogSyncer::~LogSyncer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
  if (log_ != nullptr) {
    if (log_->pMethods != nullptr) log_->pMethods->xClose(log_);
    std::free(log_);
  }
}

void LogSyncer::Request() {
  {
    std::lock_guard lock(mutex_);
    pending_ = true;
  }
  wake_.notify_one();
}

void LogSyncer::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !pending_ && !running_; });
}

int LogSyncer::TakeFailures(int* code) {
  std::lock_guard lock(mutex_);
  const int failures = failures_;
  *code = lastError_;
  failures_ = 0;
  return failures;
}

uint64_t LogSyncer::Done() {
  std::lock_guard lock(mutex_);
  return done_;
}

void LogSyncer::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // A stop still runs the sync asked for before it: the store closes right after.
    wake_.wait(lock, [this] { return pending_ || stop_; });
    if (!pending_) return;
    pending_ = false;
    running_ = true;
    lock.unlock();
    const int rc = SyncOnce();
    lock.lock();
    running_ = false;
    ++done_;
    if (rc != SQLITE_OK) {
      ++failures_;
      lastError_ = rc;
    }
    if (!pending_) idle_.notify_all();
  }
}

int LogSyncer::SyncOnce() {
  if (log_ == nullptr) {
    log_ = static_cast<sqlite3_file*>(std::calloc(1, static_cast<size_t>(vfs_->szOsFile)));
    if (log_ == nullptr) return SQLITE_NOMEM;
    // Opened as a log SQLite could have created: the first sync then also syncs the folder,
    // so the log's own entry in it survives a power cut (as SQLite's first sync of it does).
    int flags = 0;
    const int rc = vfs_->xOpen(vfs_, logFile_.c_str(), log_,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_WAL, &flags);
    if (rc != SQLITE_OK) {
      if (log_->pMethods != nullptr) log_->pMethods->xClose(log_);
      std::free(log_);
      log_ = nullptr;
      return rc;
    }
  }
  return log_->pMethods->xSync(log_, SQLITE_SYNC_NORMAL);
}

}  // namespace engine
