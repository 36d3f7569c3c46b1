#include "foundation/shell_services.h"

#include "foundation/report.h"
#include "foundation/res_string.h"

namespace {

ShellVirtualMemoryProc g_virtualMemoryOn = nullptr;
ShellFrameWarningProc g_frameWarning = nullptr;
ShellFrameErrorProc g_frameError = nullptr;

// The caption of the program's own warnings.
constexpr UINT STR_PROGRAM_CAPTION = 20648;

}  // namespace

void ShellSetServices(ShellVirtualMemoryProc virtualMemoryOn, ShellFrameWarningProc frameWarning) {
  g_virtualMemoryOn = virtualMemoryOn;
  g_frameWarning = frameWarning;
}

void ShellSetFrameError(ShellFrameErrorProc frameError) { g_frameError = frameError; }

int AppVirtualMemoryOn() { return g_virtualMemoryOn ? g_virtualMemoryOn() : 0; }

LRESULT FrameWarning(LPCSTR text) {
  if (g_frameWarning) return g_frameWarning(text);
  return ReportMessageBox(0, text, ResLoadString(STR_PROGRAM_CAPTION),
                          MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

LRESULT FrameError(LPCSTR text) {
  if (g_frameError) return g_frameError(text);
  return ReportMessageBox(0, text, ResLoadString(STR_PROGRAM_CAPTION),
                          MB_OK | MB_ICONHAND | MB_TASKMODAL);
}
