/*
 * Gives each test an assets folder of its own that starts empty, with helpers that read and write
 * whole files as raw bytes.
 */
#pragma once
// A throw-away assets folder per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace datatest {

inline std::filesystem::path FreshDir(const std::string& tag) {
  // Call this only while a test runs, as there is no current test info outside one.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name() + "_" + tag;
  // Parameterised tests have slashes in their names, which would otherwise add folder levels.
  for (char& c : name)
    if (c == '/') c = '_';
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "sr_data" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace datatest
