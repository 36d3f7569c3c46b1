// The system information dialog over the program's resource module: its five pages in the
// drop-down, the program's files listed without the hidden ones, the line list wide enough for
// its widest line, and the report of every page in page order, after which the page shown before
// is shown again; a report that cannot be written says so.
#include "foundation/ui/sysinfo_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/report.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/ui_resources.h"
#include "platform/comdlg/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "tests/foundation/env_fixture.h"
#include "tests/foundation/install_folder.h"
#include "tests/foundation/ui/ui_fixture.h"

namespace {

constexpr UINT WM_STEPS = WM_APP + 41;
constexpr int ID_PAGES = 100, ID_LINES = 101, ID_SAVE = 102;

std::vector<std::string> g_boxes;
int CatchBox(HWND, LPCSTR text, LPCSTR, UINT) {
  g_boxes.emplace_back(text ? text : "");
  return IDOK;
}

std::vector<std::string> Lines(HWND dialog) {
  const HWND list = GetDlgItem(dialog, ID_LINES);
  std::vector<std::string> lines;
  const int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[1024] = "";
    SendMessageA(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
    lines.emplace_back(text);
  }
  return lines;
}

std::string PageName(HWND dialog, int page) {
  char text[256] = "";
  SendDlgItemMessageA(dialog, ID_PAGES, CB_GETLBTEXT, WPARAM(page), LPARAM(text));
  return text;
}

// The text without its digits: the free memory and space change between two readings.
std::string WithoutDigits(std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }),
             text.end());
  return text;
}

void ChoosePage(HWND dialog, int page) {
  SendDlgItemMessageA(dialog, ID_PAGES, CB_SETCURSEL, WPARAM(page), 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(ID_PAGES, CBN_SELCHANGE),
               LPARAM(GetDlgItem(dialog, ID_PAGES)));
}

// An installation of its own whose program folder holds a module, a resource bundle, a hidden
// module and a file of neither kind; the module sorts before the bundle, which is found first.
class SysInfo : public UiHost {
 protected:
  void SetUp() override {
    WriteText(install_.File("install.ini"), "[Limner]\nProgramFolder=program\n");
    for (const char* name : {"a.so", "b.res", ".hidden.so", "notes.txt"})
      WriteText(install_.File("program/") + name, std::string(name) + "!");
    scoped_.emplace(install_.path, install_.File("config"));
    ASSERT_TRUE(scoped_->pointed());
    UiHost::SetUp();
    previousResources_ = AfxGetResourceHandle();
    AfxSetResourceHandle(g_resModule);
    previousBox_ = ReportSetMessageBox(CatchBox);
    g_boxes.clear();
    // The next step runs from the host's queue, inside the dialog's modal loop.
    log.handler = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT*) {
      if (window != host) return false;
      if (message == UI_MSG_HELP_CONTEXT && lParam) {
        dialog_ = HWND(wParam);
        PostMessageA(host, WM_STEPS, 0, 0);
      } else if (message == WM_STEPS && !steps_.empty()) {
        auto step = std::move(steps_.front());
        steps_.erase(steps_.begin());
        step(dialog_);
        PostMessageA(host, WM_STEPS, 0, 0);
      }
      return false;
    };
  }
  void TearDown() override {
    ReportSetMessageBox(previousBox_);
    AfxSetResourceHandle(previousResources_);
    UiHost::TearDown();
    scoped_.reset();
  }
  void Run() {
    steps_.push_back([](HWND dialog) { SendMessageA(dialog, WM_COMMAND, IDOK, 0); });
    EXPECT_EQ(SysInfoRun(host, 0, SYSINFO_TEMPLATE), 1);
    EXPECT_TRUE(steps_.empty());
  }

  ScratchFolder install_;
  std::optional<ScopedInstallation> scoped_;
  std::vector<std::function<void(HWND)>> steps_;
  HWND dialog_ = 0;
  HINSTANCE previousResources_ = 0;
  ReportMessageBoxProc previousBox_ = nullptr;
};

TEST_F(SysInfo, ItsPagesListTheMachineAndTheProgramsFilesWithoutHiddenOnes) {
  std::vector<std::string> names, system, files;
  LRESULT extent = 0, shownFirst = -1;
  int widest = 0;
  steps_.push_back([&](HWND dialog) {
    shownFirst = SendDlgItemMessageA(dialog, ID_PAGES, CB_GETCURSEL, 0, 0);
    for (int page = 0; page < int(SendDlgItemMessageA(dialog, ID_PAGES, CB_GETCOUNT, 0, 0)); ++page)
      names.push_back(PageName(dialog, page));
    system = Lines(dialog);
    ChoosePage(dialog, 3);
    files = Lines(dialog);
    const HWND list = GetDlgItem(dialog, ID_LINES);
    extent = SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0);
    // The widest file line: its size column starts at the third tab stop (160 units).
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageA(list, WM_GETFONT, 0, 0)));
    SIZE units = {}, text = {};
    UiGetDialogUnits(&units);
    for (const std::string& line : files) {
      const std::string last = line.substr(line.rfind('\t') + 1);
      GetTextExtentPoint32A(dc, last.c_str(), int(last.size()), &text);
      widest = std::max(widest, 160 * int(units.cx) / 4 + int(text.cx));
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
  });
  Run();
  EXPECT_EQ(names, (std::vector<std::string>{"System and Memory", "Display", "Printers",
                                             "Program Files", "System Files"}));
  EXPECT_EQ(shownFirst, 0);
  ASSERT_FALSE(system.empty());
  EXPECT_EQ(system[0].rfind("Operating system:\t", 0), 0u) << system[0];
  // The program folder's free space in whole, also beyond the 4 GiB that 32 bits hold.
  const std::string program = install_.File("program/");
  const auto free = std::find_if(system.begin(), system.end(), [&](const std::string& line) {
    return line.rfind("Free space:\t", 0) == 0 && line.substr(line.rfind('\t') + 1) == program;
  });
  ASSERT_NE(free, system.end());
  const double shownKb = std::stod(free->substr(free->find('\t') + 1));
  const double kb = double(std::filesystem::space(program).available) / 1024;
  EXPECT_NEAR(shownKb, kb, kb / 100 + 1024);
  // The header on top, then the module and the resource bundle in sorted place; the hidden
  // module and the text file are left out.
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0], "Name\tVersion\tDate\tSize");
  EXPECT_EQ(files[1].substr(0, files[1].find('\t')), "a.so");
  EXPECT_EQ(files[2].substr(0, files[2].find('\t')), "b.res");
  EXPECT_EQ(files[2].substr(files[2].rfind('\t') + 1), "6");
  EXPECT_GE(extent, widest);
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(SysInfo, TheReportHoldsEveryPageInOrderAndShowsTheEarlierPageAgain) {
  const std::string report = install_.File("config/report.txt");
  const std::string missing = install_.File("no such folder/report.txt");
  std::vector<std::vector<std::string>> pages;
  std::vector<std::string> names, before, after;
  LRESULT selected = -1;
  bool written = false, refused = true;
  steps_.push_back([&](HWND dialog) {
    for (int page = 0; page < 5; ++page) {
      ChoosePage(dialog, page);
      names.push_back(PageName(dialog, page));
      pages.push_back(Lines(dialog));
    }
    ChoosePage(dialog, 2);
    before = Lines(dialog);
    written = SysInfoSaveReport(dialog, report.c_str());
    selected = SendDlgItemMessageA(dialog, ID_PAGES, CB_GETCURSEL, 0, 0);
    after = Lines(dialog);
    refused = !SysInfoSaveReport(dialog, missing.c_str());
  });
  Run();
  EXPECT_TRUE(written);
  EXPECT_EQ(selected, 2);
  EXPECT_EQ(after, before);
  std::string want;
  for (size_t page = 0; page < pages.size(); ++page) {
    want += names[page] + "\n" + std::string(names[page].size(), '-') + "\n";
    for (const std::string& line : pages[page]) want += line + "\n";
    want += "\n";
  }
  EXPECT_EQ(WithoutDigits(ReadText(report)), WithoutDigits(want));
  EXPECT_TRUE(refused);
  ASSERT_EQ(g_boxes.size(), 2u);
  EXPECT_EQ(g_boxes[0], "The system information was written to " + report + ".");
  EXPECT_EQ(g_boxes[1].rfind("The system information could not be written to " + missing + ".", 0), 0u)
      << g_boxes[1];
}

TEST_F(SysInfo, SaveAsksForTheReportsFileInTheFileDialog) {
  const std::string report = install_.File("config/chosen.txt");
  std::string title;
  steps_.push_back([](HWND dialog) { PostMessageA(dialog, WM_COMMAND, ID_SAVE, 0); });
  // Inside the file dialog's own loop.
  steps_.push_back([&](HWND) {
    const HWND chooser = GetActiveWindow();
    char text[256] = "";
    GetWindowTextA(chooser, text, sizeof text);
    title = text;
    SetDlgItemTextA(chooser, edt1, report.c_str());
    SendMessageA(chooser, WM_COMMAND, IDOK, 0);
  });
  Run();
  EXPECT_EQ(title, "Save As");
  EXPECT_EQ(ReadText(report).rfind("System and Memory\n", 0), 0u);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], "The system information was written to " + report + ".");
}

}  // namespace
