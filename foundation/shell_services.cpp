/*
 * Routes the foundation's requests to callbacks held in file-level pointers, so that lower code
 * can reach the application shell without naming it. Each pointer starts null and is tested at
 * every call; without one, the request falls back to a plain message box, a zero or no action. The
 * install functions store what they are given without a lock, so they belong before any other
 * thread makes requests.
 */
#include "foundation/shell_services.h"

#include <thread>

#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"

namespace {

ShellVirtualMemoryProc g_virtualMemoryOn = nullptr;
ShellFrameWarningProc g_frameWarning = nullptr;
ShellFrameErrorProc g_frameError = nullptr;
ShellNoticeProc g_notice = nullptr;
ShellFixedWarningProc g_fixedWarning = nullptr;

// Set at start-up, before any print thread runs.
ShellWaitCursorProc g_waitBegin = nullptr;
ShellWaitCursorProc g_waitEnd = nullptr;
ShellWaitCursorProc g_waitAnimate = nullptr;
std::thread::id g_guiThread;

// Before installation the stored id is the default one, which no running thread has, so the answer
// is false.
bool OnGuiThread() { return std::this_thread::get_id() == g_guiThread; }

// The caption of the program's own warnings.
constexpr UINT STR_PROGRAM_CAPTION = 20648;

// The fixed warning's text and caption: not resource strings.
constexpr const char* FIXED_WARNING_TEXT =
    "This effect works on the whole image only. Remove the mask and make the background "
    "editable, then try again.";
constexpr const char* FIXED_WARNING_CAPTION = "Limner";

}  // namespace

void ShellSetServices(ShellVirtualMemoryProc virtualMemoryOn, ShellFrameWarningProc frameWarning) {
  g_virtualMemoryOn = virtualMemoryOn;
  g_frameWarning = frameWarning;
}

void ShellSetFrameError(ShellFrameErrorProc frameError) { g_frameError = frameError; }

void ShellSetNoticeServices(ShellNoticeProc notice, ShellFixedWarningProc fixedWarning) {
  g_notice = notice;
  g_fixedWarning = fixedWarning;
}

void ShellSetWaitCursor(ShellWaitCursorProc begin, ShellWaitCursorProc end,
                        ShellWaitCursorProc animate) {
  g_waitBegin = begin;
  g_waitEnd = end;
  g_waitAnimate = animate;
  // Taken at every install, even one that passes nulls, so a call from another thread would move
  // the wait cursor to that thread.
  g_guiThread = std::this_thread::get_id();
}

void ShellWaitCursorBegin() {
  if (g_waitBegin && OnGuiThread()) g_waitBegin();
}

void ShellWaitCursorEnd() {
  if (g_waitEnd && OnGuiThread()) g_waitEnd();
}

void ShellWaitCursorAnimate() {
  if (g_waitAnimate && OnGuiThread()) g_waitAnimate();
}

int AppVirtualMemoryOn() { return g_virtualMemoryOn ? g_virtualMemoryOn() : 0; }

LRESULT FrameWarning(LPCSTR text) {
  if (g_frameWarning) return g_frameWarning(text);
  return ReportMessageBox(0, text, ResLoadString(STR_PROGRAM_CAPTION),
                          MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

LRESULT FrameError(LPCSTR text) {
  if (g_frameError) return g_frameError(text);
  // The hand icon makes ReportMessageBox add this box to ReportErrorCount; the exclamation and
  // asterisk boxes here are not counted.
  return ReportMessageBox(0, text, ResLoadString(STR_PROGRAM_CAPTION),
                          MB_OK | MB_ICONHAND | MB_TASKMODAL);
}

int ShowNoticeDialog(HWND parent, UINT textId, LPCSTR section, LPCSTR key) {
  // A missing key or a value without a number reads as 1, so the notice appears unless a 0 was
  // stored.
  if (IniGetInt(section, key, 1) == 0) return IDOK;
  if (g_notice) return g_notice(parent, textId, section, key);
  // This box offers no way to silence the notice and writes no setting, so it comes back at the
  // next request.
  return ReportMessageBox(parent, ResLoadString(textId), ResLoadString(STR_PROGRAM_CAPTION),
                          MB_OK | MB_ICONASTERISK | MB_TASKMODAL);
}

void ShowFixedWarning() {
  if (g_fixedWarning) {
    g_fixedWarning(FIXED_WARNING_TEXT, FIXED_WARNING_CAPTION);
    return;
  }
  ReportMessageBox(0, FIXED_WARNING_TEXT, FIXED_WARNING_CAPTION,
                   MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}
