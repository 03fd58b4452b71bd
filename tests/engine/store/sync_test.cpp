// Which saves reach the disk itself: the store's files are opened through a file layer
// that counts every sync SQLite asks of them, so a test sees the syncs themselves, not
// the store's account of them.

#include "temp_dir.h"

#include "engine/core/log.h"
#include "engine/store/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
namespace {

// ---- a file layer over the default one that counts syncs ------------------------------------

int gSyncs = 0;
sqlite3_vfs* gReal = nullptr;

// A sync can be held at the door (to see who waits for it) or made to fail. Syncs run on the
// store's thread: everything here is read and written under the lock.
std::mutex gGateMutex;
std::condition_variable gGateChanged;
bool gHold = false;
int gEntered = 0;   // syncs that reached the layer, held or not
int gFailNext = 0;  // the next this many syncs fail

void Hold(bool hold) {
  {
    std::lock_guard lock(gGateMutex);
    gHold = hold;
  }
  gGateChanged.notify_all();
}

int Entered() {
  std::lock_guard lock(gGateMutex);
  return gEntered;
}

// Waits (a few seconds at most) until `n` syncs reached the layer.
bool WaitEntered(int n) {
  std::unique_lock lock(gGateMutex);
  return gGateChanged.wait_for(lock, std::chrono::seconds(5), [n] { return gEntered >= n; });
}

struct CountingFile {
  sqlite3_file base;
  sqlite3_file* real;  // the real layer's file, stored right after this struct
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<CountingFile*>(f)->real; }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
  return Real(f)->pMethods->xRead(Real(f), b, n, o);
}
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  return Real(f)->pMethods->xWrite(Real(f), b, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) {
  std::unique_lock lock(gGateMutex);
  ++gEntered;
  gGateChanged.notify_all();
  gGateChanged.wait(lock, [] { return !gHold; });
  ++gSyncs;
  if (gFailNext > 0) {
    --gFailNext;
    return SQLITE_IOERR_FSYNC;
  }
  lock.unlock();
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int i, int size, int extend, void volatile** p) {
  return Real(f)->pMethods->xShmMap(Real(f), i, size, extend, p);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }

// Version 2: no memory mapping, which the store does not use.
const sqlite3_io_methods kMethods = {2,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     nullptr,
                                     nullptr};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* counting = reinterpret_cast<CountingFile*>(file);
  counting->real = reinterpret_cast<sqlite3_file*>(counting + 1);
  counting->base.pMethods = nullptr;
  const int rc = gReal->xOpen(gReal, name, counting->real, flags, outFlags);
  if (counting->real->pMethods != nullptr) counting->base.pMethods = &kMethods;
  return rc;
}

sqlite3_vfs gCounting;

// Makes the counting layer SQLite's default while it lives.
class CountingLayer {
 public:
  CountingLayer() {
    gReal = sqlite3_vfs_find(nullptr);
    gCounting = *gReal;
    gCounting.zName = "cooravel-counting";
    gCounting.szOsFile = static_cast<int>(sizeof(CountingFile)) + gReal->szOsFile;
    gCounting.xOpen = Open;
    gCounting.pAppData = nullptr;
    gCounting.pNext = nullptr;
    sqlite3_vfs_register(&gCounting, 1);
  }
  ~CountingLayer() {
    sqlite3_vfs_unregister(&gCounting);
    sqlite3_vfs_register(gReal, 1);
  }
  CountingLayer(const CountingLayer&) = delete;
  CountingLayer& operator=(const CountingLayer&) = delete;
};

// ---- the cases --------------------------------------------------------------------------------

struct Step {
  const char* what;
  std::function<bool(SettingsStore&)> run;
  bool diskSyncs;      // the disk is asked to sync during the step
  bool unsyncedAfter;  // a power cut could still undo a save
};

const std::vector<Step> kSteps = {
    {"a plain save",
     [](SettingsStore& s) {
       s.SetInt("coins", 1);
       return s.Save();
     },
     false, true},
    {"another plain save",
     [](SettingsStore& s) {
       s.SetInt("coins", 2);
       return s.Save();
     },
     false, true},
    {"a sync with nothing new syncs the earlier saves", [](SettingsStore& s) { return s.SaveAndSync(); },
     true, false},
    {"a second sync finds nothing to do", [](SettingsStore& s) { return s.SaveAndSync(); }, false, false},
    {"a plain save with nothing changed", [](SettingsStore& s) { return s.Save(); }, false, false},
    {"a saving sync",
     [](SettingsStore& s) {
       s.SetInt("coins", 3);
       return s.SaveAndSync();
     },
     true, false},
    {"a plain save after it",
     [](SettingsStore& s) {
       s.SetString("stars", "3");
       return s.Save();
     },
     false, true},
    {"a sync that saves and covers the save before",
     [](SettingsStore& s) {
       s.SetInt("coins", 4);
       return s.SaveAndSync();
     },
     true, false},
    {"a reset with a sync",
     [](SettingsStore& s) {
       s.DeleteAll();
       return s.SaveAndSync();
     },
     true, false},
};

TEST(SettingsStoreSync, PlainSavesNeverSyncAndASyncCoversEverySaveBeforeIt) {
  store_testing::TempDir dir;
  const auto file = dir / "prefs.db";
  CountingLayer layer;
  {
    auto store = SettingsStore::Open(file);
    ASSERT_FALSE(store->HasUnsyncedSaves());
    for (const Step& step : kSteps) {
      SCOPED_TRACE(step.what);
      const int disk = gSyncs;
      const uint64_t counted = store->Syncs();
      ASSERT_TRUE(step.run(*store));
      // The sync runs on the store's own thread; a frame would not wait for it.
      store->WaitForSync();
      EXPECT_EQ(gSyncs > disk, step.diskSyncs) << gSyncs - disk << " syncs";
      EXPECT_EQ(store->Syncs() - counted, step.diskSyncs ? 1u : 0u);
      EXPECT_EQ(store->HasUnsyncedSaves(), step.unsyncedAfter);
    }
  }
  // What the last step wrote is what a reopened store reads.
  auto reopened = SettingsStore::Open(file);
  EXPECT_TRUE(reopened->Entries().empty());
}

// Killed before any sync, a plain save is still there: the log is in the system's cache,
// which outlives the process (the kill test beside this one kills mid-save).
TEST(SettingsStoreSync, APlainSaveOutlivesTheProcessWithoutASync) {
  store_testing::TempDir dir;
  const auto file = dir / "prefs.db";
  {
    auto store = SettingsStore::Open(file);
    store->SetInt("coins", 7);
    ASSERT_TRUE(store->Save());
    ASSERT_TRUE(store->HasUnsyncedSaves());
    // A second connection (as after a restart) reads it from the log.
    EXPECT_EQ(store_testing::Sql(file, "SELECT ivalue FROM prefs WHERE key = 'coins'"), "7");
  }
  EXPECT_EQ(SettingsStore::Open(file)->GetInt("coins"), 7);
}

// The frame that asks for a sync does not wait for the disk: with the disk's sync held, the
// call returns, its commit is already there for a reader, and the sync lands once let go.
TEST(SettingsStoreSync, ASaveAndSyncReturnsBeforeTheDiskHasSynced) {
  store_testing::TempDir dir;
  const auto file = dir / "prefs.db";
  CountingLayer layer;
  auto store = SettingsStore::Open(file);
  const int before = Entered();
  const int synced = gSyncs;
  Hold(true);
  store->SetInt("coins", 5);
  ASSERT_TRUE(store->SaveAndSync());
  EXPECT_FALSE(store->HasUnsyncedSaves());
  ASSERT_TRUE(WaitEntered(before + 1)) << "the sync never started";
  {
    std::lock_guard lock(gGateMutex);
    EXPECT_EQ(gSyncs, synced) << "held, yet done";
  }
  EXPECT_EQ(store_testing::Sql(file, "SELECT ivalue FROM prefs WHERE key = 'coins'"), "5");
  Hold(false);
  store->WaitForSync();
  std::lock_guard lock(gGateMutex);
  EXPECT_EQ(gSyncs, synced + 1);
}

// A sync that fails is told at the next save and made again at the next SaveAndSync(), even
// with nothing new to save.
TEST(SettingsStoreSync, AFailedSyncIsLoggedAndTheNextSyncRetries) {
  store_testing::TempDir dir;
  const auto file = dir / "prefs.db";
  CountingLayer layer;
  auto store = SettingsStore::Open(file);
  {
    std::lock_guard lock(gGateMutex);
    gFailNext = 1;
  }
  store->SetInt("coins", 6);
  ASSERT_TRUE(store->SaveAndSync());
  LogCapture log;
  store->WaitForSync();
  EXPECT_TRUE(store->HasUnsyncedSaves());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_NE(log.Lines()[0].text.find("could not be synced"), std::string::npos) << log.Lines()[0].text;

  const int before = Entered();
  ASSERT_TRUE(store->SaveAndSync());
  store->WaitForSync();
  EXPECT_EQ(Entered(), before + 1) << "nothing new, yet the failed sync is owed";
  EXPECT_FALSE(store->HasUnsyncedSaves());
  ASSERT_TRUE(store->SaveAndSync());
  store->WaitForSync();
  EXPECT_EQ(Entered(), before + 1) << "all synced: nothing to do";
}

TEST(SettingsStoreSync, AnInMemoryStoreCountsSyncsAsIfItHadADisk) {
  auto store = SettingsStore::InMemory();
  store->SetInt("coins", 1);
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(store->Syncs(), 0u);
  EXPECT_TRUE(store->HasUnsyncedSaves());
  ASSERT_TRUE(store->SaveAndSync());
  EXPECT_EQ(store->Syncs(), 1u);
  ASSERT_TRUE(store->SaveAndSync());
  EXPECT_EQ(store->Syncs(), 1u) << "nothing new to sync";
  store->SetInt("coins", 2);
  ASSERT_TRUE(store->SaveAndSync());
  EXPECT_EQ(store->Syncs(), 2u);
}

}  // namespace
}  // namespace engine
