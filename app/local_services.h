#pragma once
// The reference services a player's game runs for itself when its settings name no server: the
// bundled cooravel-services on a free loopback port, with a certificate it makes in the data
// folder. They live exactly as long as the game: stopped when it exits, and by themselves when it
// dies, since their standard input is a pipe only the game holds.

#include <memory>
#include <string>
#include <sys/types.h>

class LocalServices {
 public:
  // Starts `program` and waits (at most kStartSeconds) for the address it prints; nullptr and a
  // reason in `error` when it could not start. Certificates go to dataDir/certs, the services'
  // request log to dataDir/services.log.
  static std::unique_ptr<LocalServices> Start(const std::string& program, const std::string& dataDir,
                                              std::string& error);
  // The services program of this game: beside its own executable (an installed or unpacked
  // game), else, for a program run from the build tree, the one this build made. Empty when
  // there is none.
  static std::string FindProgram();

  ~LocalServices();  // closes the pipe and waits for the exit, killing them if they linger
  LocalServices(const LocalServices&) = delete;
  LocalServices& operator=(const LocalServices&) = delete;

  const std::string& baseUrl() const { return baseUrl_; }  // "https://127.0.0.1:PORT"
  const std::string& caBundle() const { return caBundle_; }
  const std::string& logFile() const { return logFile_; }
  pid_t pid() const { return pid_; }

  static constexpr double kStartSeconds = 5;
  static constexpr double kStopSeconds = 3;  // then SIGKILL

 private:
  LocalServices() = default;

  pid_t pid_ = -1;
  int lifeline_ = -1;  // the write end of the services' standard input
  std::string baseUrl_;
  std::string caBundle_;
  std::string logFile_;
};
