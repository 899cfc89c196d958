// A fixture with a folder of its own under /tmp, removed with everything in it after the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class ScratchFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string name = "/tmp/vellaro-test-XXXXXX";
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        directory_ = name;
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }
    std::filesystem::path directory_;
};
