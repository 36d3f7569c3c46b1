// A resource module compiled from script text for a test, closed at the end of its scope; the
// files the script names (includes, pictures) are found from `baseDir`.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rc/module_writer.h"
#include "platform/rc/script.h"
#include "platform/resource/resource.h"

class ScriptModule {
 public:
  explicit ScriptModule(const std::string& text, const std::string& baseDir = ".") {
    RcScript script;
    std::string error;
    EXPECT_TRUE(RcParseText(text, "test.lrc", baseDir, &script, &error)) << error;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(RcBuildModule(script, &bytes, &error)) << error;
    module_ = ResModuleOpenMemory(bytes.data(), bytes.size());
    EXPECT_NE(module_, 0u);
  }
  ~ScriptModule() {
    if (module_) ResModuleClose(module_);
  }
  ScriptModule(const ScriptModule&) = delete;
  ScriptModule& operator=(const ScriptModule&) = delete;
  HMODULE handle() const { return module_; }

 private:
  HMODULE module_ = 0;
};
