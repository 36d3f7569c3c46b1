// limner: the program's entry point. The windows go to the X server when DISPLAY names one
// (else, or with --headless, to the headless screen, where the main window closes itself once
// start-up is through), the messages are message boxes on the display and lines of the
// standard error without one, and the application object runs: start-up, the message loop
// until the main window closes, shut-down. With --batch it runs headless and writes no
// settings, plays the batch's scripts on its files and ends.
// Each way out answers an exit code of its own (ui/shell/exit_codes.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "automation/ui/automation_ui.h"
#include "effects/dialogs/effect_dialogs.h"
#include "foundation/report.h"
#include "foundation/ui/report_box.h"
#include "foundation/ui/ui_startup.h"
#include "io/filter/read_ahead.h"
#include "platform/backend/headless/headless.h"
#include "platform/backend/x11/x11.h"
#include "platform/kernel/modules.h"
#include "platform/print/cups_printer.h"
#include "platform/profile/profile.h"
#include "platform/user/position.h"
#include "ui/frame/layout/layout_store.h"
#include "ui/shell/batch.h"
#include "ui/shell/exit_codes.h"
#include "ui/shell/image_app.h"
#include "ui/shell/open_file.h"

namespace {

CImageApp theApp;
BatchSpec g_batch;

void LayoutReportToReporter(const char* text, const char* caption) {
  ReportMessageBox(0, text, caption, MB_OK);
}

bool Flag(int argc, char** argv, const char* name) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return true;
  return false;
}

// The usage and the exit codes, on standard output.
int PrintUsage() {
  std::fputs(SHELL_USAGE, stdout);
  std::fputs("\nExit codes:\n", stdout);
  for (const ShellExitCodeText& c : SHELL_EXIT_CODES) std::printf("  %d  %s\n", c.code, c.meaning);
  return SHELL_EXIT_NORMAL;
}

// The X server of DISPLAY unless headless is asked for or there is none.
bool UseDisplay(bool headless) {
  const char* display = std::getenv("DISPLAY");
  if (!headless && display && *display) {
    if (Backend* x11 = X11BackendOpen()) {
      BackendInstall(x11);
      return true;
    }
    std::fprintf(stderr, "limner: the X display %s cannot be opened; running without a display\n",
                 display);
  }
  BackendInstall(HeadlessBackend());
  return false;
}

// The words of the command line after the program's own switches, joined by blanks, so that
// a name with blanks given as one argument reads as it was.
std::string CommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) continue;
    if (!line.empty()) line += ' ';
    line += argv[i];
  }
  return line;
}

// The words after --batch read into the batch; false (the usage told) when they are wrong.
bool ReadBatch(int argc, char** argv, int at) {
  std::vector<std::string> words;
  for (int i = at + 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--headless") != 0) words.push_back(argv[i]);
  std::string error;
  if (BatchParseArgs(words, &g_batch, &error)) return true;
  std::fprintf(stderr, "limner: %s\n%s", error.c_str(), SHELL_USAGE);
  return false;
}

int BatchAt(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--batch") == 0) return i;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (Flag(argc, argv, "--help")) return PrintUsage();
  AutomationUiInstall();
  EffectDialogsInstall();
  // Printer contexts name CUPS queues.
  CupsRegisterPrinters();
  if (const int at = BatchAt(argc, argv)) {
    if (!ReadBatch(argc, argv, at)) return SHELL_EXIT_BATCH_USAGE;
    // Headless, and the settings stay as they are however many batches run at once.
    BackendInstall(HeadlessBackend());
    ProfileDropWrites(TRUE);
    // No one answers a box: the layout store reports as the others do, to the standard error.
    LayoutSetReportHook(LayoutReportToReporter);
    theApp.m_batch = &g_batch;
    theApp.m_closeWhenStarted = 1;
    UiInstallEngineHooks();
    return AfxWinMain(GetModuleHandleA(nullptr), "", SW_SHOWNORMAL);
  }
  // The first file the command line names begins to decode while the windows are made.
  const std::string line = CommandLine(argc, argv);
  const std::vector<std::string> paths = CommandLinePaths(line.c_str(), PathNamesFile);
  if (!paths.empty()) FltReadAheadStart(paths.front().c_str());
  const bool display = UseDisplay(Flag(argc, argv, "--headless"));
  // With a display the reports are message boxes on it; without, they go to the standard error,
  // and so do the boxes of the application and of the layout store, which no one would answer.
  if (display) {
    UiReportBoxInstall();
  } else {
    LayoutSetReportHook(LayoutReportToReporter);
    theApp.m_unattended = 1;
  }
  theApp.m_closeWhenStarted = !display;
  UiInstallEngineHooks();
  return AfxWinMain(GetModuleHandleA(nullptr), line.c_str(), SW_SHOWNORMAL);
}
