#include "engine/store/settings_store.h"

#include "engine/core/float_text.h"
#include "engine/core/log.h"
#include "engine/store/browser_storage.h"
#include "engine/store/log_syncer.h"
#include "engine/store/prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Owner read/write only: the store holds identity data.
constexpr mode_t kFileMode = S_IRUSR | S_IWUSR;
// Another process of ours holding the write lock (a second instance) gets this long.
constexpr int kBusyTimeoutMs = 1000;
// SQLite keeps these beside the database; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// Float rows keep the exact bit pattern in ivalue (NaN payloads and -0 survive;
// SQLite turns a NaN REAL into NULL). fvalue is only there for people reading the file.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ivalue INTEGER, fvalue REAL, svalue TEXT)";
constexpr const char* kSelectAll = "SELECT key, type, ivalue, svalue FROM prefs";
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO prefs(key, type, ivalue, fvalue, svalue) VALUES(?1, ?2, ?3, ?4, ?5)";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";
// IMMEDIATE takes the write lock up front, so a busy file fails at the start, not half-way.
constexpr const char* kBegin = "BEGIN IMMEDIATE";
constexpr const char* kCommit = "COMMIT";

// Failures that say nothing about the file's contents: moving the file aside
// would throw away good settings, so the store runs in memory instead.
bool IsTransient(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += std::string(suffix);
  return result;
}

std::string UtcTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  const size_t n = std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return std::string(text, n);
}

// Sets an existing file to owner read/write only. SQLite gives the journal files
// it creates the database file's mode, so fixing the database covers them too.
void TightenMode(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return;
  if ((st.st_mode & 0777) == kFileMode) return;
  if (::chmod(path.c_str(), kFileMode) != 0) {
    const std::error_code ec(errno, std::generic_category());
    Log::Warning("Stored settings: could not restrict " + Quoted(path) +
                 " to owner-only access: " + ec.message());
  }
}

// Makes the folders and an empty file with the owner-only mode before SQLite sees
// it (an empty file is an empty database). Logs and returns false when impossible.
bool PrepareFile(const fs::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      Log::Error("Stored settings: could not create the folder " + Quoted(file.parent_path()) + ": " +
                 ec.message() + "; settings will not be saved this run");
      return false;
    }
  }
  const fs::file_status status = fs::symlink_status(file, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    Log::Error("Stored settings: " + Quoted(file) +
               " exists but is not a regular file; settings will not be saved this run");
    return false;
  }
  if (!fs::exists(status)) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
    if (fd < 0 && errno != EEXIST) {
      const std::error_code openError(errno, std::generic_category());
      Log::Error("Stored settings: could not create " + Quoted(file) + ": " + openError.message() +
                 "; settings will not be saved this run");
      return false;
    }
    if (fd >= 0) ::close(fd);
  }
  TightenMode(file);
  for (const char* suffix : kCompanionSuffixes) TightenMode(WithSuffix(file, suffix));
  return true;
}

// Renames a bad file (and SQLite's companion files, which must not be paired with
// the fresh database that replaces it) to "<file>.corrupt-<UTC time>[-n]".
std::optional<fs::path> MoveAside(const fs::path& file, std::string* error) {
  const std::string stamp = ".corrupt-" + UtcTimestamp();
  fs::path target = WithSuffix(file, stamp);
  std::error_code ec;
  for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) {
    target = WithSuffix(file, stamp + "-" + std::to_string(n));
  }
  fs::rename(file, target, ec);
  if (ec) {
    *error = ec.message();
    return std::nullopt;
  }
  for (const char* suffix : kCompanionSuffixes) {
    const fs::path companion = WithSuffix(file, suffix);
    if (!fs::exists(fs::symlink_status(companion, ec))) continue;
    fs::rename(companion, WithSuffix(target, suffix), ec);
    if (ec) fs::remove(companion, ec);
    if (ec) {
      *error = "could not move or remove " + Quoted(companion) + ": " + ec.message();
      return std::nullopt;
    }
  }
  return target;
}

// An empty file is an empty database; anything else starts with SQLite's magic.
bool HasDatabaseHeader(const fs::path& file) {
  static constexpr char kMagic[] = "SQLite format 3";  // with its terminating NUL: 16 bytes
  std::error_code ec;
  if (fs::file_size(file, ec) == 0 && !ec) return true;
  std::ifstream in(file, std::ios::binary);
  char header[sizeof kMagic] = {};
  in.read(header, sizeof header);
  return in.gcount() == static_cast<std::streamsize>(sizeof header) &&
         std::equal(header, header + sizeof header, kMagic);
}

// The float's bit pattern and back (memcpy: the browser toolchain has no std::bit_cast).
uint32_t FloatBits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float BitsFloat(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

bool SameValue(const std::variant<int32_t, float, std::string>& a,
               const std::variant<int32_t, float, std::string>& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    return FloatBits(*fa) == FloatBits(std::get<float>(b));
  }
  return a == b;
}

}  // namespace

void SettingsStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SettingsStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
  return std::unique_ptr<SettingsStore>(new SettingsStore());
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& file) {
  std::unique_ptr<SettingsStore> store(new SettingsStore());
  store->file_ = file;
  const std::string where = Quoted(file);
  if (!PrepareFile(file)) {
    store->unusable_ = true;
    return store;
  }
  const Outcome first = store->Connect();
  if (first.ok()) return store;
  store->Disconnect();
  if (IsTransient(first.code)) {
    Log::Error("Stored settings at " + where + " could not be opened (" + first.message +
               "); settings are kept in memory only and will not be saved this run");
    store->unusable_ = true;
    return store;
  }
  std::string moveError;
  const std::optional<fs::path> aside = MoveAside(file, &moveError);
  if (!aside) {
    Log::Error("Stored settings at " + where + " could not be read (" + first.message +
               ") and could not be moved aside (" + moveError +
               "); settings are kept in memory only and will not be saved this run");
    store->unusable_ = true;
    return store;
  }
  Log::Error("Stored settings at " + where + " could not be read (" + first.message + "); moved it to " +
             Quoted(*aside) + " and starting with empty settings");
  if (!PrepareFile(file)) {
    store->unusable_ = true;
    return store;
  }
  const Outcome second = store->Connect();
  if (!second.ok()) {
    store->Disconnect();
    Log::Error("Stored settings: a fresh store at " + where + " could not be created either (" +
               second.message + "); settings are kept in memory only and will not be saved this run");
    store->unusable_ = true;
  }
  return store;
}

SettingsStore::~SettingsStore() { Prefs::Forget(this); }

SettingsStore::Outcome SettingsStore::Connect() {
  // Garbage is recognised before SQLite opens the file: SQLite would otherwise
  // first play a leftover journal into it, changing what a maintainer gets to see.
  if (!HasDatabaseHeader(file_)) return {SQLITE_NOTADB, "not a database file"};
  sqlite3* raw = nullptr;
  // No SQLITE_OPEN_CREATE: PrepareFile made the file with the right mode.
  const int rc = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  db_.reset(raw);
  if (rc != SQLITE_OK) {
    return {rc, raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)};
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);

  // Everything is read and checked before anything is written, so a file that
  // turns out bad is moved aside exactly as it was found.
  std::string text;
  Outcome outcome = Query(raw, "PRAGMA quick_check", &text);
  if (!outcome.ok()) return outcome;
  if (text != "ok") return {SQLITE_CORRUPT, "integrity check failed: " + text};
  outcome = Query(raw, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", &text);
  if (!outcome.ok()) return outcome;
  if (text != "0") {
    outcome = Load();
    if (!outcome.ok()) return outcome;
  }

  // Atomic saves: in WAL mode a commit appends the changed pages and a checksummed
  // commit frame to the log; whoever opens the file next ignores every frame after
  // the last complete commit, so a kill or crash mid-save leaves the previous state.
  // A kill or crash loses nothing once a commit returned: the frames are in the
  // operating system's cache, which outlives the process. Only a power cut can lose
  // them, so ordinary commits do not sync (synchronous=NORMAL; still consistent after
  // a power cut, only possibly older) and SaveAndSync() syncs the log when it matters.
  // Where WAL is unavailable the rollback journal syncs every commit (FULL): NORMAL
  // there could corrupt the file on a power cut.
  // In a browser the whole data folder is copied to IndexedDB after each save: a rollback
  // journal leaves everything in the one file there, where a log would hold the newest pages.
#if defined(__EMSCRIPTEN__)
  constexpr std::string_view kJournalMode = "delete";
  outcome = Query(raw, "PRAGMA journal_mode=DELETE", &text);
#else
  constexpr std::string_view kJournalMode = "wal";
  outcome = Query(raw, "PRAGMA journal_mode=WAL", &text);
#endif
  if (!outcome.ok()) return outcome;
  if (text != kJournalMode) {
    Log::Warning("Stored settings at " + Quoted(file_) +
                 ": write-ahead log unavailable, using journal mode \"" + text + "\"");
  }
  walMode_ = text == "wal";
  outcome = Query(raw, walMode_ ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", &text);
  if (!outcome.ok()) return outcome;
  outcome = Query(raw, kCreateTable, &text);
  if (!outcome.ok()) return outcome;
  return PrepareStatements();
}

void SettingsStore::Disconnect() {
  logSyncer_.reset();
  upsert_.reset();
  erase_.reset();
  begin_.reset();
  commit_.reset();
  db_.reset();
  values_.clear();
  pendingKeys_.clear();
  clearOnSave_ = false;
}

SettingsStore::Outcome SettingsStore::Query(sqlite3* db, const char* sql, std::string* firstValue) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  const StmtPtr stmt(raw);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(raw, 0);
      *firstValue = text != nullptr ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      firstValue->clear();
      rc = SQLITE_OK;
    }
  }
  if (rc == SQLITE_OK) return {};
  return {sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
}

SettingsStore::Outcome SettingsStore::Load() {
  sqlite3* db = db_.get();
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, kSelectAll, -1, &raw, nullptr) != SQLITE_OK) {
    return {sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
  }
  const StmtPtr stmt(raw);
  int skipped = 0;
  std::string firstSkipped;
  int rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    if (sqlite3_column_type(raw, 0) != SQLITE_TEXT) {
      ++skipped;
      continue;
    }
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(raw, 0)));
    const int64_t type = sqlite3_column_int64(raw, 1);
    const bool hasInt = sqlite3_column_type(raw, 2) == SQLITE_INTEGER;
    const int64_t ivalue = sqlite3_column_int64(raw, 2);
    std::optional<Value> value;
    if (type == static_cast<int>(ValueType::Int) && hasInt && ivalue >= std::numeric_limits<int32_t>::min() &&
        ivalue <= std::numeric_limits<int32_t>::max()) {
      value = static_cast<int32_t>(ivalue);
    } else if (type == static_cast<int>(ValueType::Float) && hasInt && ivalue >= 0 &&
               ivalue <= std::numeric_limits<uint32_t>::max()) {
      value = BitsFloat(static_cast<uint32_t>(ivalue));
    } else if (type == static_cast<int>(ValueType::String) && sqlite3_column_type(raw, 3) == SQLITE_TEXT) {
      value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(raw, 3)),
                          static_cast<size_t>(sqlite3_column_bytes(raw, 3)));
    }
    if (!value) {
      if (skipped++ == 0) firstSkipped = key;
      continue;
    }
    values_.emplace(std::move(key), std::move(*value));
  }
  if (rc != SQLITE_DONE) return {sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
  if (skipped > 0) {
    Log::Warning("Stored settings at " + Quoted(file_) + ": ignored " + std::to_string(skipped) +
                 " malformed entr" + (skipped == 1 ? "y" : "ies") + " (first key \"" + firstSkipped +
                 "\"); they are removed at the next save");
    // Rewriting everything drops the bad rows without having to address them.
    clearOnSave_ = true;
    for (const auto& [key, value] : values_) pendingKeys_.insert(key);
  }
  return {};
}

SettingsStore::Outcome SettingsStore::PrepareStatements() {
  sqlite3* db = db_.get();
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
    return {sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
  }
  upsert_.reset(raw);
  if (sqlite3_prepare_v3(db, kErase, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
    return {sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
  }
  erase_.reset(raw);
  // A save runs these every time: made once, not parsed anew each save.
  if (sqlite3_prepare_v3(db, kBegin, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
    return {sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
  }
  begin_.reset(raw);
  if (sqlite3_prepare_v3(db, kCommit, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
    return {sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
  }
  commit_.reset(raw);
  return {};
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t SettingsStore::GetInt(std::string_view key, int32_t fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int32_t* value = std::get_if<int32_t>(&it->second);
  return value != nullptr ? *value : fallback;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const float* value = std::get_if<float>(&it->second);
  return value != nullptr ? *value : fallback;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const std::string* value = std::get_if<std::string>(&it->second);
  return value != nullptr ? *value : std::string(fallback);
}

void SettingsStore::SetInt(std::string_view key, int32_t value) { Set(key, value); }
void SettingsStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void SettingsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void SettingsStore::Set(std::string_view key, Value value) {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    if (SameValue(it->second, value)) return;
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  MarkPending(key);
}

void SettingsStore::MarkPending(std::string_view key) {
  // Looked up first: emplace would build a node (and its string) only to throw it away, on
  // every change of a value written often (the time played, each second).
  if (!pendingKeys_.contains(key)) pendingKeys_.emplace(key);
}

void SettingsStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  MarkPending(key);
}

void SettingsStore::DeleteAll() {
  values_.clear();
  pendingKeys_.clear();
  clearOnSave_ = true;
}

bool SettingsStore::Save() { return Store(false); }

bool SettingsStore::SaveAndSync() { return Store(true); }

bool SettingsStore::Store(bool sync) {
  if (unusable_) {
    Log::Error("Stored settings not saved: " + Quoted(file_) + " could not be opened at start-up");
    return false;
  }
  TakeSyncFailures();
  if (!HasUnsavedChanges()) {
    if (!sync || !unsynced_) return true;
    if (db_) {
      const Outcome outcome = SyncLog();
      if (!outcome.ok()) {
        Log::Error("Stored settings could not be synced to " + Quoted(file_) + " (" + outcome.message +
                   "); they are safe unless the power fails, and synced with the next write");
        return false;
      }
    }
    unsynced_ = false;
    ++syncs_;
    return true;
  }
  if (db_) {
    Outcome outcome = WriteTransaction();
    // Without the log every commit synced itself (FULL).
    if (outcome.ok() && sync && walMode_) outcome = SyncLog();
    if (!outcome.ok()) {
      Log::Error("Stored settings could not be saved to " + Quoted(file_) + " (" + outcome.message +
                 "); the changes are kept in memory and saved with the next write");
      return false;
    }
    CopyFilesToDurableStorage();
  }
  pendingKeys_.clear();
  clearOnSave_ = false;
  ++transactions_;
  // Without the log every commit synced. A store with no file keeps the account as if it
  // had one in WAL mode, so the game's tests see which of its writes ask for a sync.
  unsynced_ = !sync && (walMode_ || !db_);
  if (sync) ++syncs_;
  return true;
}

// The earlier commits are all in the log: syncing the log file makes them safe, one disk
// sync, made on the syncer's thread so the frame asking for it does not wait for the disk.
// Should SQLite not say where the log is, a full checkpoint does it here (it syncs the log
// before copying its pages into the file, and the file after).
SettingsStore::Outcome SettingsStore::SyncLog() {
  sqlite3* db = db_.get();
  if (!walMode_) return {};
  if (!logSyncer_) {
    sqlite3_vfs* vfs = nullptr;
    const char* log = sqlite3_filename_wal(sqlite3_db_filename(db, "main"));
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_VFS_POINTER, &vfs) == SQLITE_OK && vfs != nullptr &&
        log != nullptr && *log != '\0') {
      logSyncer_ = std::make_unique<LogSyncer>(vfs, log);
    }
  }
  if (logSyncer_) {
    logSyncer_->Request();
    return {};
  }
  int logFrames = 0, copied = 0;
  if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_FULL, &logFrames, &copied) != SQLITE_OK) {
    return {sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
  }
  return {};
}

void SettingsStore::TakeSyncFailures() {
  if (!logSyncer_) return;
  int code = 0;
  const int failures = logSyncer_->TakeFailures(&code);
  if (failures == 0) return;
  Log::Error("Stored settings could not be synced to " + Quoted(file_) + " (" + sqlite3_errstr(code) +
             "); they are safe unless the power fails, and synced with the next write");
  // The next SaveAndSync() syncs again, with or without anything new.
  unsynced_ = true;
}

void SettingsStore::WaitForSync() {
  if (logSyncer_) logSyncer_->WaitIdle();
  TakeSyncFailures();
}

SettingsStore::Outcome SettingsStore::WriteTransaction() {
  sqlite3* db = db_.get();
  const auto failure = [db](sqlite3_stmt* stmt = nullptr) -> Outcome {
    Outcome outcome{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
    if (stmt != nullptr) sqlite3_reset(stmt);
    // A failed statement inside the transaction may leave it open; a failed COMMIT
    // may too. Either way nothing of this save reaches the file.
    if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return outcome;
  };
  // Stepped to its end and reset at once: a statement left unreset would hold the transaction.
  const auto run = [](sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
  };
  if (!run(begin_.get())) return failure();
  if (clearOnSave_ && sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return failure();
  }
  for (const std::string& key : pendingKeys_) {
    const auto it = values_.find(key);
    sqlite3_stmt* stmt = it != values_.end() ? upsert_.get() : erase_.get();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // Keys and values are always parameters, never part of the SQL text.
    // SQLITE_STATIC is safe: the strings outlive the step below.
    int rc = sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK && it != values_.end()) {
      const Value& value = it->second;
      if (const int32_t* i = std::get_if<int32_t>(&value)) {
        rc = sqlite3_bind_int(stmt, 2, static_cast<int>(ValueType::Int));
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(stmt, 3, *i);
      } else if (const float* f = std::get_if<float>(&value)) {
        rc = sqlite3_bind_int(stmt, 2, static_cast<int>(ValueType::Float));
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(stmt, 3, FloatBits(*f));
        if (rc == SQLITE_OK && !std::isnan(*f)) rc = sqlite3_bind_double(stmt, 4, *f);
      } else {
        const std::string& s = std::get<std::string>(value);
        rc = sqlite3_bind_int(stmt, 2, static_cast<int>(ValueType::String));
        if (rc == SQLITE_OK)
          rc = sqlite3_bind_text64(stmt, 5, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
      }
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) return failure(stmt);
    sqlite3_reset(stmt);
  }
  if (!run(commit_.get())) return failure();
  return {};
}

std::vector<SettingsStore::Entry> SettingsStore::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
      entries.push_back({key, ValueType::Int, std::to_string(*i)});
    } else if (const float* f = std::get_if<float>(&value)) {
      entries.push_back({key, ValueType::Float, ShortestFloatText(*f)});
    } else {
      entries.push_back({key, ValueType::String, std::get<std::string>(value)});
    }
  }
  return entries;
}

}  // namespace engine
