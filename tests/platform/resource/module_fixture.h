// Modules for the reader's tests: compiled from script text, or built from raw resources.
#pragma once
#include <gtest/gtest.h>

#include "platform/rc/module_writer.h"
#include "platform/rc/script.h"
#include "platform/resource/resource.h"

inline std::vector<uint8_t> ModuleBytes(const RcScript& script) {
  std::vector<uint8_t> module;
  std::string error;
  EXPECT_TRUE(RcBuildModule(script, &module, &error)) << error;
  return module;
}

inline std::vector<uint8_t> CompileModule(const std::string& text) {
  RcScript script;
  std::string error;
  EXPECT_TRUE(RcParseText(text, "t.lrc", ".", &script, &error)) << error;
  return ModuleBytes(script);
}

// A module opened from bytes, closed at the end of the scope.
struct OpenModule {
  HMODULE handle;
  explicit OpenModule(const std::vector<uint8_t>& bytes)
      : handle(ResModuleOpenMemory(bytes.data(), bytes.size())) {}
  ~OpenModule() {
    if (handle) ResModuleClose(handle);
  }
  OpenModule(const OpenModule&) = delete;
  OpenModule& operator=(const OpenModule&) = delete;
};
