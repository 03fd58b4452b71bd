#include "services/server/stdin_watch.h"

#include <cerrno>
#include <signal.h>
#include <thread>
#include <unistd.h>

namespace services {

void StopWhenStdinCloses() {
  std::thread([] {
    char buffer[256];
    for (;;) {
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n > 0 || (n < 0 && errno == EINTR)) continue;  // whatever is written is not an order
      break;
    }
    ::kill(::getpid(), SIGTERM);
  }).detach();
}

}  // namespace services
