// The tools' tests run with a settings folder of their own process, the program's resource
// module and the raster engine; each case starts from an empty settings folder and records the
// messages the tools send to the frame.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

// The folder of the process's settings files, ending in '/'.
const std::string& ToolsConfigFolder();
// A scratch folder of the process, ending in '/'.
const std::string& ToolsScratchFolder();

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

class ToolsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The texts shown as frame errors and warnings since the case began.
  static std::vector<std::string>& Errors();
  static std::vector<std::string>& Warnings();
};
