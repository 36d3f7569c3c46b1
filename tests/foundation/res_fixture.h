// A resource module compiled from script text and made the program's resource module for the
// scope of a test.
#pragma once
#include <gtest/gtest.h>

#include "foundation/res_module.h"
#include "platform/rc/module_writer.h"
#include "platform/rc/script.h"
#include "platform/resource/resource.h"

class ScopedResModule {
 public:
  explicit ScopedResModule(const std::string& script) : previous_(g_resModule) {
    RcScript parsed;
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(RcParseText(script, "test.lrc", ".", &parsed, &error)) << error;
    EXPECT_TRUE(RcBuildModule(parsed, &bytes, &error)) << error;
    module_ = ResModuleOpenMemory(bytes.data(), bytes.size());
    EXPECT_NE(module_, 0u);
    g_resModule = module_;
  }
  ~ScopedResModule() {
    g_resModule = previous_;
    ResModuleClose(module_);
  }
  ScopedResModule(const ScopedResModule&) = delete;
  ScopedResModule& operator=(const ScopedResModule&) = delete;

 private:
  HMODULE previous_;
  HMODULE module_;
};
