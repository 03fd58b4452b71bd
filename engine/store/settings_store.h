#pragma once
// The stored settings: a flat key-value store of int32, float and string values.
// Values live in memory; Save() writes the whole state to one SQLite file atomically.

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

// The numbers are part of the file format (the "type" column): never renumber.
enum class ValueType : int { Int = 1, Float = 2, String = 3 };

// Main-thread only. Every failure from disk is logged and leaves the in-memory
// state as it was; nothing here throws.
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
  bool Save();

  // Sorted by key (byte order).
  std::vector<Entry> Entries() const;

  // Empty for an in-memory store.
  const std::filesystem::path& File() const { return file_; }
  bool HasUnsavedChanges() const { return clearOnSave_ || !pendingKeys_.empty(); }
  // Saves that carried changes (one transaction each): lets a caller check that changes
  // which belong together reached the disk together.
  uint64_t SavedTransactions() const { return transactions_; }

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
  Outcome Write();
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
  bool unusable_ = false;  // Open() could not use the file: every save fails
  uint64_t transactions_ = 0;
};

}  // namespace engine
