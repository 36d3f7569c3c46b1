/*
 * Starts xdg-open on the text under a busy cursor; closing the process handle at once neither
 * waits for it nor ends it.
 */
#include "ui/shell/browser.h"

#include "platform/base/handles.h"
#include "platform/kernel/process.h"
#include "platform/user/cursor.h"

void OpenInBrowser(const char* text) {
  if (text == nullptr) return;
  const HCURSOR previous = ::SetCursor(::LoadCursorA(0, IDC_APPSTARTING));
  const char* const argv[] = {"xdg-open", text, nullptr};
  if (HANDLE process = ProcessStart(argv, nullptr)) ::CloseHandle(process);
  ::SetCursor(previous);
}
