#pragma once
// The stored settings: a flat key-value store of int32, float and string values.
// Values live in memory; Save() writes the changes to one SQLite file atomically.
//
// The promise: a save that returned true survives the process being killed or crashing
// at any moment after it, and no kill or crash, even in the middle of a save, leaves
// the file half-written. A power cut (or an operating-system crash) may undo the saves
// since the last SaveAndSync(), never more, and never corrupts the file: the game
// syncs at the moments a player would hate to lose (a level's end, a purchase, a
// prize claim, the identity verdict, a reset, the window losing focus, quitting),
// so a power cut costs at most what happened since, i.e. the level being played.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class LogSyncer;

// The numbers are part of the file format (the "type" column): never renumber.
enum class ValueType : int { Int = 1, Float = 2, String = 3 };

// Main-thread only (the log's syncs run on a thread of the store's own). Every failure from disk is logged
// and leaves the in-memory state as it was; nothing here throws.
class SettingsStore {
 public:
  struct Entry {
    std::string key;
    ValueType type;
    std::string value;  // decimal int, shortest round-trip float text, or the string itself
  };

  // Never null. Creates the parent folders and the file (owner read/write only).
  // A file that cannot be read as a store is renamed to "<file>.corrupt-<UTC time>"
  // (kept for a maintainer, with any journal files beside it) and the store starts
  // empty. If the file cannot be used at all, the store works in memory and every
  // Save() fails.
  [[nodiscard]] static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file);
  // A store with no file: Save() succeeds and writes nothing.
  [[nodiscard]] static std::unique_ptr<SettingsStore> InMemory();

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  bool HasKey(std::string_view key) const;
  // A key that is absent or holds another type reads as the fallback.
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;

  // A set replaces both the value and its type.
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every change since the last successful save in one transaction. Returns
  // false (and logs why) when the disk was not updated; the changes stay pending
  // and the next Save() tries again. A save with nothing pending does not touch disk.
  // Safe against a kill or crash of the process; the disk is not synced (cheap: a
  // few tens of microseconds), so a power cut may still undo it.
  bool Save();
  // Save(), then has everything saved so far put on the disk itself, so it also survives a
  // power cut: the log (which carries every earlier commit too) is synced. The sync runs on
  // a thread of the store's and ends a moment later (WaitForSync() waits for it): a frame
  // never waits for the disk, and a power cut in that moment costs what one cut just before
  // the call would have. One disk sync, none when nothing changed since the last one. A sync
  // that fails is logged at the next save, and the next SaveAndSync() syncs again.
  bool SaveAndSync();
  // Blocks until the syncs asked for so far are done (closing the store waits for them too).
  void WaitForSync();

  // Sorted by key (byte order).
  std::vector<Entry> Entries() const;

  // Empty for an in-memory store.
  const std::filesystem::path& File() const { return file_; }
  bool HasUnsavedChanges() const { return clearOnSave_ || !pendingKeys_.empty(); }
  // Saves that carried changes (one transaction each): lets a caller check that changes
  // which belong together reached the disk together.
  uint64_t SavedTransactions() const { return transactions_; }
  // Times SaveAndSync() made the disk sync (an in-memory store counts them as if it had
  // a disk): lets a caller check which of its writes were made power-safe.
  uint64_t Syncs() const { return syncs_; }
  // Saved since the last sync: a power cut could undo them.
  bool HasUnsyncedSaves() const { return unsynced_; }

 private:
  using Value = std::variant<int32_t, float, std::string>;
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const;
  };
  using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
  using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

  // The result of one step against the file: an SQLite result code and its text.
  struct Outcome {
    int code = 0;
    std::string message;
    bool ok() const { return code == 0; }
  };

  SettingsStore() = default;
  void Set(std::string_view key, Value value);
  Outcome Connect();
  void Disconnect();
  Outcome Load();
  Outcome PrepareStatements();
  Outcome WriteTransaction();
  Outcome SyncLog();
  void TakeSyncFailures();
  bool Store(bool sync);
  // Runs one statement; the first column of its first row goes to firstValue.
  static Outcome Query(sqlite3* db, const char* sql, std::string* firstValue);
  void MarkPending(std::string_view key);

  std::map<std::string, Value, std::less<>> values_;
  // Keys changed or deleted since the last successful save; clearOnSave_ means the
  // table is emptied first (DeleteAll, or rows that failed validation on load).
  std::set<std::string, std::less<>> pendingKeys_;
  bool clearOnSave_ = false;

  std::filesystem::path file_;
  DbPtr db_;
  StmtPtr upsert_;
  StmtPtr erase_;
  StmtPtr begin_;
  StmtPtr commit_;
  // Made at the first sync; declared after the connection, so it is gone before the
  // connection closes.
  std::unique_ptr<LogSyncer> logSyncer_;
  bool unusable_ = false;  // Open() could not use the file: every save fails
  uint64_t transactions_ = 0;
  uint64_t syncs_ = 0;
  // The log's commits are left unsynced (synchronous=NORMAL) only in WAL mode: with a
  // rollback journal every commit syncs (FULL), NORMAL could corrupt it on a power cut.
  bool walMode_ = false;
  bool unsynced_ = false;
};

}  // namespace engine
