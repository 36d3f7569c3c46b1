/*
 * Gives each test an application object over its own resource module and records what the
 * framework asks of it. The resource handle is set before the application is made, and the windows
 * go before it does.
 */
#include "tests/framework/framework_fixture.h"

#include <unistd.h>

#include <cstdio>

#include "framework/core/module_state.h"
#include "framework/wnd/wnd.h"
#include "platform/controls/controls.h"

namespace {

constexpr char BASE_SCRIPT[] = R"(
strings {
  0xE001 "Ready"
}
)";

}  // namespace

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
  ON_COMMAND(ID_APP_ONLY, &TestApp::OnAppOnly)
  ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
END_MESSAGE_MAP()

BOOL TestApp::OnCmdMsg(UINT id, int code, void* extra, FwCmdHandlerInfo* info) {
  // Noted before routing, so ids that nobody handles are listed too.
  if (offered && code == CN_COMMAND) offered->push_back(id);
  return CWinApp::OnCmdMsg(id, code, extra, info);
}

void TestApp::OnAppOnly() {
  if (route) route->push_back("application");
}

BOOL TestApp::OnIdle(LONG count) {
  idleCounts.push_back(count);
  const BOOL more = CWinApp::OnIdle(count);
  // With idleUntil 2, counts 0 and 1 answer TRUE and count 2 gives the base's answer.
  return more || count < idleUntil;
}

int TestApp::DoMessageBox(const char* prompt, UINT type, UINT) {
  boxes.push_back(prompt ? prompt : "");
  boxTypes.push_back(type);
  if (answers.empty()) return IDOK;
  const int answer = answers.front();
  answers.pop_front();
  return answer;
}

FrameworkTest::FrameworkTest(const std::string& script) : module_(BASE_SCRIPT + script) {}

void FrameworkTest::SetUp() {
  ASSERT_TRUE(ControlsRegisterClasses());
  AfxSetResourceHandle(module_.handle());
  app_ = std::make_unique<TestApp>();
  const char* folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  profile_ = std::string(folder) + "/limner-framework-" + std::to_string(getpid()) + ".ini";
  // Tests of one process share this name, so settings left behind must not reach the next.
  std::remove(profile_.c_str());
  app_->m_pszProfileName = strdup(profile_.c_str());
  ASSERT_TRUE(AfxWinInit(0, "", SW_SHOW));
}

void FrameworkTest::TearDown() {
  // The test's locals are gone by now; a main window among them must be unset first.
  if (app_->m_pMainWnd) app_->m_pMainWnd->DestroyWindow();
  PumpIdle();
  app_.reset();
  CWnd::DeleteTempMap();
  AfxSetResourceHandle(0);
  std::remove(profile_.c_str());
}

void FrameworkTest::Pump(bool idle) {
  MSG msg;
  // Peeking leaves the message for PumpMessage to take; the limit ends a queue that keeps
  // refilling itself.
  for (int limit = 10000; limit > 0 && PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE); --limit)
    if (!app_->PumpMessage()) break;
  if (idle) {
    app_->OnIdle(0);
    app_->OnIdle(1);
  }
}
