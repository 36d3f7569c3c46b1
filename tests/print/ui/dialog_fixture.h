// The print dialogs run modally over a host window on the test's own CUPS server: the host
// runs a test's steps once a dialog tells it that it is up, and records the help contexts.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/memory/mem_block.h"
#include "foundation/res_module.h"
#include "foundation/ui/context_help.h"
#include "framework/core/module_state.h"
#include "platform/comctl/tab.h"
#include "platform/comdlg/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/print/cups_printer.h"
#include "platform/profile/profile.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "print/page_table.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/print_style.h"
#include "print/printer_caps.h"
#include "print/printer_list.h"
#include "print/ui/print_dialog.h"
#include "print/ui/print_options_dialog.h"
#include "print/ui/print_run.h"
#include "print/ui/print_setup_dialog.h"
#include "tests/platform/print/cups_fixture.h"
#include "tests/print/print_fixture.h"
#include "tests/platform/user/user_fixture.h"
#include "ui/controls/item_list.h"
#include "ui/controls/value_field_api.h"

constexpr UINT WM_STEPS = WM_APP + 40;

class PrintDialogTest : public CupsSuiteTest {
 protected:
  void SetUp() override {
    CupsSuiteTest::SetUp();
    CupsRegisterPrinters();
    ASSERT_TRUE(ControlsRegisterClasses());
    previousResources_ = AfxGetResourceHandle();
    AfxSetResourceHandle(g_resModule);
    ASSERT_TRUE(VfRegisterClass());
    ASSERT_TRUE(ItemListRegister());
    logScope_ = std::make_unique<LogScope>(&log_);
    log_.handler = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT*) {
      if (window != host_) return false;
      if (message == UI_MSG_HELP_CONTEXT) {
        contexts_.push_back(lParam);
        if (lParam && steps_) PostMessageA(host_, WM_STEPS, wParam, 0);
      } else if (message == WM_STEPS && steps_) {
        auto steps = std::move(steps_);
        steps_ = nullptr;
        steps(HWND(wParam));
      }
      return false;
    };
    RegisterLoggingClass("PrintDialogHost");
    host_ = scope_.Add(CreateWindowExA(0, "PrintDialogHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 600,
                                       400, 0, 0, 0, nullptr));
    ASSERT_NE(host_, 0u);
    request_ = PrnRequestCreate();
    ASSERT_NE(request_, nullptr);
    job_ = request_->job;
    ASSERT_EQ(PrnReadPrinterCaps(job_, 0), 1);
    stylesAtStart_ = StoredStyles();
    // The unit that an OK of the options dialog keeps for the next print goes again after the
    // case.
    unitSetting_ = std::make_unique<ScopedSetting>(PRN_SET_UNIT, PrnGetIntSetting(PRN_SET_UNIT, 1));
  }
  void TearDown() override {
    log_.handler = nullptr;
    // A job prepared for printing and never run is ended, as the print dialog's Cancel ends
    // it, so that the next case starts with the user-interface library as it found it.
    if (request_->job->deviceFlags & DEV_BEGUN) {
      PrnReleaseLayout(request_->job);
      PrnJobEnd(request_->job);
    }
    // The styles the case stored, the documents' default styles among them, go.
    for (const std::string& name : StoredStyles())
      if (std::find(stylesAtStart_.begin(), stylesAtStart_.end(), name) == stylesAtStart_.end())
        PrintStyleRemove(nullptr, name.c_str());
    unitSetting_.reset();
    PrnRequestFree(request_);
    DestroyWindow(host_);
    PumpIdle();
    logScope_.reset();
    AfxSetResourceHandle(previousResources_);
    ProfileSetPrinterSections(nullptr);
    ItemListUnregister();
    VfUnregisterClass();
  }

  // Opens a dialog that runs the steps once it tells the host it is up; its answer.
  INT_PTR RunSteps(const std::function<INT_PTR()>& open, std::function<void(HWND)> steps) {
    steps_ = std::move(steps);
    return open();
  }

  std::string Entry(const char* queue) const {
    return std::string(queue) + ", " + server_->DeviceUri(queue);
  }
  static std::string Text(HWND dialog, int id) {
    char text[256] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
  }
  static std::vector<std::string> Entries(HWND combo) {
    std::vector<std::string> entries;
    const int count = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char text[PRN_PRINTER_TEXT_BYTES] = "";
      SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
      entries.push_back(text);
    }
    return entries;
  }
  static std::string Shown(HWND combo) {
    const LRESULT i = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    return i == CB_ERR ? "" : Entries(combo)[size_t(i)];
  }
  // Picks the entry with the list closed, as the keyboard does.
  void Choose(HWND dialog, const char* queue) {
    const HWND combo = GetDlgItem(dialog, PRN_ID_PRINTER_COMBO);
    const LRESULT i = SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(Entry(queue).c_str()));
    ASSERT_NE(i, CB_ERR) << queue;
    SendMessageA(combo, CB_SETCURSEL, WPARAM(i), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(PRN_ID_PRINTER_COMBO, CBN_SELCHANGE), LPARAM(combo));
  }
  static bool Visible(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)); }
  static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }
  static bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
  // Clicks a check box: its check turned over, then its command.
  static void Click(HWND dialog, int id) {
    CheckDlgButton(dialog, id, Checked(dialog, id) ? BST_UNCHECKED : BST_CHECKED);
    Press(dialog, id);
  }
  // Clicks tab `tab` of the options dialog; the tab it then shows.
  static int ChooseTab(HWND dialog, int tab) {
    const HWND tabs = GetDlgItem(dialog, PRN_ID_OPTION_TABS);
    SendMessageA(tabs, TCM_SETCURSEL, WPARAM(tab), 0);
    NMHDR note = {tabs, UINT_PTR(PRN_ID_OPTION_TABS), UINT(TCN_SELCHANGE)};
    SendMessageA(dialog, WM_NOTIFY, PRN_ID_OPTION_TABS, LPARAM(&note));
    return int(SendMessageA(tabs, TCM_GETCURSEL, 0, 0));
  }
  static void Press(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
  }
  // Print with Print to file ticked; `answer` gets the window in front once the print file's
  // question is up.
  void PrintToFile(HWND dialog, std::function<void(HWND)> answer) {
    CheckDlgButton(dialog, PRN_ID_TO_FILE, BST_CHECKED);
    Press(dialog, PRN_ID_TO_FILE);
    steps_ = [answer = std::move(answer)](HWND) { answer(GetActiveWindow()); };
    PostMessageA(host_, WM_STEPS, 0, 0);
    Press(dialog, IDOK);
  }
  // Presses the printer's Properties button; `answer` gets the driver's dialog once it is up.
  void Properties(HWND dialog, std::function<void(HWND)> answer) {
    steps_ = [answer = std::move(answer)](HWND) { answer(GetActiveWindow()); };
    PostMessageA(host_, WM_STEPS, 0, 0);
    Press(dialog, PRN_ID_PROPERTIES);
  }
  // The print file's question answered with `path`, as typed.
  static void Answer(HWND files, const std::string& path) {
    SetDlgItemTextA(files, edt1, path.c_str());
    PostMessageA(files, WM_COMMAND, IDOK, 0);
  }
  static std::vector<std::string> StoredStyles() {
    std::vector<std::string> names;
    PrintStyleEnum(nullptr, [](void* context, const char* name) {
      static_cast<std::vector<std::string>*>(context)->push_back(name);
      return 1;
    }, &names);
    return names;
  }
  std::vector<uint8_t> DeviceMode() const {
    const auto* bytes = static_cast<const uint8_t*>(MemBlockLock(job_->deviceMode));
    std::vector<uint8_t> copy(bytes, bytes + MemBlockSize(job_->deviceMode));
    MemBlockUnlock(job_->deviceMode);
    return copy;
  }

  MessageLog log_;
  WindowScope scope_;
  HWND host_ = 0;
  PrintRequest* request_ = nullptr;
  PrintJob* job_ = nullptr;
  std::vector<LPARAM> contexts_;
  std::function<void(HWND)> steps_;

 private:
  std::unique_ptr<LogScope> logScope_;
  HINSTANCE previousResources_ = 0;
  std::vector<std::string> stylesAtStart_;
  std::unique_ptr<ScopedSetting> unitSetting_;
};
