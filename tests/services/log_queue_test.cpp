#include "services/server/log_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

TEST(LogQueue, APipeNobodyReadsNeverBlocksTheWriterAndDropsAreCounted) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  {
    services::LogQueue log(pipeFds[1], /*maxLines=*/100);
    const auto start = Clock::now();
    // Far more than the pipe holds (64 KiB) and the queue's 100 lines.
    for (int i = 0; i < 20000; ++i) log.Add("GET /time.php 200 " + std::string(100, 'x'));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1)) << "adding a line waited for the reader";
    EXPECT_GT(log.Dropped(), 0u);
    const auto stopAt = Clock::now();
    log.Stop(/*flushForMs=*/100);
    EXPECT_LT(Clock::now() - stopAt, std::chrono::seconds(1));
  }
  // Once the reader reads, the next lines get through, led by the count of what was dropped.
  // Without waiting: a full pipe holds exactly one buffer's worth, and a read after it would block.
  ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
  char drain[65536];
  while (::read(pipeFds[0], drain, sizeof drain) > 0) {
  }
  ::fcntl(pipeFds[0], F_SETFL, 0);
  {
    services::LogQueue log(pipeFds[1], 100);
    log.Add("one");
    log.Stop(1000);
  }
  char got[64] = {};
  ASSERT_GT(::read(pipeFds[0], got, sizeof got - 1), 0);
  EXPECT_EQ(std::string(got), "one\n");
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
}

TEST(LogQueue, LinesKeepTheirOrderAndTheCountOfDropsIsWrittenWhenThereIsRoom) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  // A pipe already full, as when nobody has read it for a while.
  ::fcntl(pipeFds[1], F_SETFL, O_NONBLOCK);
  const std::string junk(4096, 'x');
  size_t filled = 0;
  for (ssize_t n; (n = ::write(pipeFds[1], junk.data(), junk.size())) > 0;) filled += static_cast<size_t>(n);
  ::fcntl(pipeFds[1], F_SETFL, 0);
  std::string text;
  {
    services::LogQueue log(pipeFds[1], 2);
    // The writer holds the first line or two, waiting for room; two more wait in the queue; the
    // rest are dropped.
    for (const char* line : {"a", "b", "c", "d", "e", "f", "g", "h"}) log.Add(line);
    EXPECT_GE(log.Dropped(), 4u);
    // Now someone reads: everything kept comes out, then the count.
    std::thread reader([&] {
      char buffer[4096];
      for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    });
    log.Stop(2000);
    ::close(pipeFds[1]);
    reader.join();
  }
  ::close(pipeFds[0]);
  ASSERT_GT(text.size(), filled);
  const std::string written = text.substr(filled);
  EXPECT_EQ(written.rfind("a\n", 0), 0u) << written;
  const std::string tail = " log lines dropped: nobody read the log\n";
  ASSERT_GT(written.size(), tail.size());
  EXPECT_EQ(written.substr(written.size() - tail.size()), tail) << "the count comes last: " << written;
}

}  // namespace
