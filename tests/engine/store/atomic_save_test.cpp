// A child process saves generation after generation and is killed at a random
// moment; whatever is on disk afterwards must be exactly one whole generation.

#include "temp_dir.h"

#include "engine/core/log.h"
#include "engine/store/settings_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

constexpr int kKeys = 50;
constexpr int kRounds = 20;

std::string KeyName(int i) { return "gen" + std::to_string(i); }

// Runs in the child: continues from the generation on disk and never returns.
[[noreturn]] void SaveGenerationsUntilKilled(const std::filesystem::path& file, int readyFd) {
  auto store = SettingsStore::Open(file);
  int generation = store->GetInt(KeyName(0));
  bool signalled = false;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < giveUp) {
    ++generation;
    for (int i = 0; i < kKeys; ++i) store->SetInt(KeyName(i), generation);
    if (!store->Save()) ::_exit(3);
    if (!signalled) {
      const char byte = 1;
      if (::write(readyFd, &byte, 1) != 1) ::_exit(4);
      signalled = true;
    }
  }
  ::_exit(0);  // not killed in time: the parent reports it
}

TEST(SettingsStoreKill, KilledSaveLeavesOneWholeGeneration) {
  store_testing::TempDir dir;
  const auto file = dir / "prefs.db";
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> delayUs(0, 20000);
  int lastGeneration = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      SaveGenerationsUntilKilled(file, ready[1]);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool started = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (started) std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(started) << "the child failed before its first save, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status;

    LogCapture log;
    auto store = SettingsStore::Open(file);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    const int generation = store->GetInt(KeyName(0));
    EXPECT_EQ(static_cast<int>(store->Entries().size()), kKeys);
    for (int i = 0; i < kKeys; ++i) ASSERT_EQ(store->GetInt(KeyName(i), -1), generation) << KeyName(i);
    EXPECT_GE(generation, lastGeneration);
    lastGeneration = generation;
    store.reset();
    EXPECT_EQ(store_testing::Sql(file, "PRAGMA integrity_check"), "ok");
    EXPECT_TRUE(dir.Matching("prefs.db.corrupt-").empty());
  }
  // Each round saved at least its first generation before the kill.
  EXPECT_GE(lastGeneration, kRounds);
}

}  // namespace
}  // namespace engine
