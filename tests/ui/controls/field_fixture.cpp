/*
 * Brings up the modeless dialog that the control tests run against and takes it down again. SetUp
 * swaps in the test resource module, creates the application object and the dialog, then attaches
 * value fields to two of its controls. From then on RecordingProc appends each WM_COMMAND to the
 * global g_commands, which Codes filters by control. Nothing is dispatched in the background:
 * queued messages move only while Pump, or a loop run by the code under test, takes them out.
 */
#include "tests/ui/controls/field_fixture.h"

#include <unistd.h>

#include <cstdio>

#include "foundation/res_module.h"
#include "framework/core/module_state.h"
#include "framework/wnd/wnd.h"
#include "platform/backend/headless/headless.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"

std::vector<Command> g_commands;
int g_beeps = 0;

namespace {

constexpr UINT WM_ANSWER_BOX = WM_APP + 1;

constexpr char FIELD_SCRIPT[] = R"(
include "limner.lrc"
dialog 30990 {
  rect 0 0 240 130
  style WS_POPUP | WS_CAPTION | WS_VISIBLE
  caption "Fields"
  font 8 "DejaVu Sans"
  control 103 "Static" "&Width:"           rect 7 9 40 8 style WS_CHILD | WS_VISIBLE
  control 100 "LimnerValueField" ""        rect 50 7 60 12 style WS_CHILD | WS_VISIBLE | WS_TABSTOP
  control 102 "Static" ""                  rect 114 9 40 8 style WS_CHILD | WS_VISIBLE
  control 101 "ComboBox" ""                rect 160 7 70 60
                   style WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST
  control 5 "Button" "Apply"               rect 7 110 50 14 style WS_CHILD | WS_VISIBLE | WS_TABSTOP
  control IDOK "Button" "OK"               rect 61 110 50 14
                   style WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON
  control IDCANCEL "Button" "Cancel"       rect 115 110 50 14 style WS_CHILD | WS_VISIBLE | WS_TABSTOP
  control 104 "LimnerValueField" ""        rect 178 114 60 12 style WS_CHILD | WS_VISIBLE | WS_TABSTOP
}
)";

// Holds one pending answer at most; a second WhenABoxShows before the first has run replaces it.
std::function<void(HWND)> g_answer;

INT_PTR RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
      g_commands.push_back({LOWORD(wParam), HIWORD(wParam), (HWND)lParam});
      return TRUE;
    case WM_ANSWER_BOX:
      if (g_answer) {
        // Taken out and cleared before the call, so the answer runs once and may itself arm
        // another for a following box. It gets 0 when the dialog is still in front, meaning no box
        // came up.
        const auto answer = std::move(g_answer);
        g_answer = nullptr;
        const HWND front = GetForegroundWindow();
        answer(front != dialog ? front : 0);
      }
      return TRUE;
    default: return FALSE;
  }
}

void CountBeep(UINT) { ++g_beeps; }

}  // namespace

FieldTest::FieldTest(const std::string& script)
    : module_(FIELD_SCRIPT + script, std::string(LIMNER_TEST_DATA) + "/../../res") {}

void FieldTest::SetUp() {
  ASSERT_TRUE(ControlsRegisterClasses());
  // Kept before the swap so that TearDown can put the earlier string module back.
  previousStrings_ = g_resModule;
  g_resModule = module_.handle();
  AfxSetResourceHandle(module_.handle());
  app_ = std::make_unique<CWinApp>("Limner Test");
  const char* folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  // The process id keeps test processes running at the same time from sharing a profile.
  profile_ = std::string(folder) + "/limner-controls-" + std::to_string(getpid()) + ".ini";
  std::remove(profile_.c_str());
  ASSERT_TRUE(AfxWinInit(0, "", SW_SHOW));
  ASSERT_TRUE(VfRegisterClass());
  g_commands.clear();
  g_beeps = 0;
  MessageBeepSetHook(CountBeep);
  dialog_ = CreateDialogParamA(module_.handle(), MAKEINTRESOURCEA(FIELD_DIALOG), 0, RecordingProc, 0);
  ASSERT_NE(dialog_, 0u);
  ASSERT_EQ(VfAttach(dialog_, ID_FIELD, 0, ID_LABEL, ID_UNIT_NAME, ID_UNITS, nullptr), 1);
  ASSERT_EQ(VfAttach(dialog_, ID_CORNER, 0, 0, 0, 0, nullptr), 1);
  Pump();
  // Cleared again because creating the dialog and attaching the fields can send notifications of
  // their own; tests start from an empty record.
  g_commands.clear();
}

// Also runs when an ASSERT in SetUp stopped it early, so the dialog may not exist. The answer is
// dropped first, as it may refer to locals of the finished test.
void FieldTest::TearDown() {
  g_answer = nullptr;
  if (IsWindow(dialog_)) DestroyWindow(dialog_);
  Pump();
  MessageBeepSetHook(nullptr);
  VfUnregisterClass();
  app_.reset();
  CWnd::DeleteTempMap();
  AfxSetResourceHandle(0);
  g_resModule = previousStrings_;
  std::remove(profile_.c_str());
}

std::vector<int> FieldTest::Codes(int id) const {
  std::vector<int> codes;
  for (const Command& c : g_commands)
    if (c.id == id) codes.push_back(c.code);
  return codes;
}

void FieldTest::Pump() {
  MSG msg;
  // The limit ends the loop even if handling messages keeps posting new ones.
  for (int limit = 10000; limit > 0 && PeekMessageA(&msg, 0, 0, 0, PM_REMOVE); --limit) {
    // IsDialogMessageA has already dispatched what it accepts, so dispatching again would handle
    // it twice. The window is checked on each pass because a message may destroy it.
    if (dialog_ && IsWindow(dialog_) && IsDialogMessageA(dialog_, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void FieldTest::Advance(DWORD ms) {
  HeadlessClockAdvance(ms);
  Pump();
}

POINT FieldTest::OnScreen(const CValueField* field, int x, int y) const {
  POINT p = {x, y};
  ClientToScreen(field->m_hWnd, &p);
  return p;
}

std::string FieldTest::Text(int id) const {
  // Longer text is cut to 63 characters; without a field the result is empty.
  char text[64] = "";
  if (const CValueField* f = Field(id)) GetWindowTextA(f->m_edit->m_hWnd, text, sizeof text);
  return text;
}

void FieldTest::WhenABoxShows(std::function<void(HWND box)> answer) {
  g_answer = std::move(answer);
  // Posted rather than sent, so it waits in the queue until the box's own loop dispatches it. Call
  // this before the action that shows the box.
  PostMessageA(dialog_, WM_ANSWER_BOX, 0, 0);
}

void FieldTest::ReadRangeBox(HWND box, std::string* caption, std::string* text) {
  char buffer[256];
  GetWindowTextA(box, buffer, sizeof buffer);
  *caption = buffer;
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    GetWindowTextA(c, buffer, sizeof buffer);
    // If several children match, the last one wins; if none does, the caller's text stays
    // unchanged.
    if (std::string(buffer).find("lie") != std::string::npos) *text = buffer;
  }
}

HWND FieldTest::OpenParent(const char* className, WNDPROC proc) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = className;
  RegisterClassA(&wc);
  return CreateWindowExA(0, className, "", WS_POPUP | WS_VISIBLE, 40, 40, 400, 300, 0, 0, 0,
                         nullptr);
}

void FieldTest::CloseParent(HWND parent, const char* className) {
  // The window goes first, since a class cannot be unregistered while a window of it exists.
  DestroyWindow(parent);
  UnregisterClassA(className, 0);
}
