#pragma once
// Ties the services' life to whoever started them: when standard input closes (the game that
// holds the other end of the pipe exited, crashed or was killed), the process stops as it does
// on SIGTERM.

namespace services {

// Starts a thread that reads standard input to its end and then sends SIGTERM to this process.
// Call it after SIGTERM is taken by the process's own stopping path.
void StopWhenStdinCloses();

}  // namespace services
