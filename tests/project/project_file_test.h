// The frame of the project file tests that go through the program's save and read: scripted
// services, a fresh state and no project hooks, and a folder of their own for the files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "project/project_file.h"
#include "support/scripted_services.h"

namespace zq::test {

class ProjectFileTest : public ServicesTest {
 protected:
  void SetUp() override {
    ResetAnalysisState();
    ProjectFileHook() = {};
    dir_ = std::filesystem::temp_directory_path() /
           ("zq_par_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    ProjectFileHook() = {};
    std::filesystem::remove_all(dir_);
  }
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  // Writes `bytes` as the file `name` of the folder; returns its path.
  std::string Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
    return PathOf(name);
  }
  std::filesystem::path dir_;
};

}  // namespace zq::test
