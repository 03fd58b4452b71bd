#pragma once
// A fresh data folder per test for the files the game writes (photos, screenshots),
// named after the test so parallel runs never share one, and removed after it.

#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace test_support {

inline std::filesystem::path MakeDataFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("cooravel_photos_" + std::to_string(::getpid()) + "_" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Made before the engine, which reads the folder's name; removed after it (a test may
// have left it read-only).
struct DataFolder {
  std::filesystem::path data_ = MakeDataFolder();
  ~DataFolder() {
    std::error_code ignored;
    std::filesystem::permissions(data_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(data_, ignored);
  }
  // The level run's options (0.125 s frames) with this data folder.
  engine::EngineOptions WithData() const {
    engine::EngineOptions o;
    o.fixedDeltaTime = o.maxDeltaTime = 0.125;
    o.dataPath = data_.string();
    return o;
  }
};

}  // namespace test_support
