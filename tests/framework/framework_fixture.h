// Helpers of the framework's tests: a resource module compiled from a script and made the
// framework's resource handle, an application object whose message boxes answer from a
// script and whose profile is a settings file of the test's own, and a pump of the thread's
// queue with the application's pre-translation and idle time.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "framework/doc/app.h"
#include "tests/platform/user/script_module.h"
#include "tests/platform/user/user_fixture.h"

// Every box the framework shows is noted; the answers come from `answers` (IDOK when it has
// none left).
class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("Limner Test") {}
  int DoMessageBox(const char* prompt, UINT type, UINT helpId) override;
  // Notes each count; answers TRUE (more to do) for counts below `idleUntil` as well.
  BOOL OnIdle(LONG count) override;

  std::deque<int> answers;
  std::vector<std::string> boxes;
  std::vector<UINT> boxTypes;
  std::vector<LONG> idleCounts;
  LONG idleUntil = 0;
  std::vector<std::string>* route = nullptr;  // commands the application handled
  std::vector<UINT>* offered = nullptr;       // command ids offered to the application
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwCmdHandlerInfo* info) override;

 protected:
  void OnAppOnly();
  DECLARE_MESSAGE_MAP()
};

// A command that only the test application handles.
constexpr UINT ID_APP_ONLY = 1100;

class FrameworkTest : public ::testing::Test {
 protected:
  // The module's script: the framework's standard strings and what the test adds.
  explicit FrameworkTest(const std::string& script = "");
  void SetUp() override;
  void TearDown() override;

  // Dispatches what the queue holds through the application's pre-translation, then runs
  // its idle time once (OnIdle 0 and 1) when `idle`.
  void Pump(bool idle = false);

  ScriptModule module_;
  std::unique_ptr<TestApp> app_;
  std::string profile_;  // the settings file of the test
};
