/*
 * Turns a help command into either a page opened in the desktop's browser or a pop-up of text. The
 * page route builds a path, checks that a regular file is there and starts the browser; a failure
 * of either step is reported through Fail. The pop-up route goes from the control's id to a
 * context id in the caller's table, then to a text resource, with a fixed sentence as fallback.
 * One process-wide recorder pointer, when set, diverts messages and browser starts.
 */
#include "platform/help/help.h"

#include <sys/stat.h>

#include <cstring>

#include "platform/base/handles.h"
#include "platform/help/help_popup.h"
#include "platform/kernel/process.h"
#include "platform/resource/resource.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/window.h"

namespace {

constexpr char BROWSER[] = "xdg-open";
constexpr char CONTENTS_PAGE[] = "index.html";
constexpr char PAGE_EXTENSION[] = ".html";
constexpr char NO_TOPIC_TEXT[] = "No help topic is associated with this item.";
constexpr char CAPTION[] = "Help";

HelpRecorder* g_recorder = nullptr;

// Tells the user why no page shows; always FALSE.
BOOL Fail(HWND window, const std::string& text) {
  if (g_recorder)
    g_recorder->messages.push_back(text);
  else
    MessageBoxA(window, text.c_str(), CAPTION, MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}

bool IsPage(const std::string& page) {
  if (g_recorder && !g_recorder->checkPages) return true;
  struct stat info;
  return stat(page.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The path is a single entry of the argument vector, so spaces in it need no quoting. TRUE means
// that the process started, not that the page appeared.
BOOL StartBrowser(const std::string& page) {
  if (g_recorder) {
    g_recorder->starts.push_back({BROWSER, page});
    return g_recorder->startResult;
  }
  const char* const argv[] = {BROWSER, page.c_str(), nullptr};
  const HANDLE process = ProcessStart(argv, nullptr);
  if (process == 0) return FALSE;
  CloseHandle(process);
  return TRUE;
}

// The help context paired with `controlId` in a table of (control id, context id) pairs ended
// by control id 0; 0 when it has none. A table inside a resource ends with the resource.
DWORD ContextOf(const void* table, int controlId) {
  if (table == nullptr) return 0;
  DWORD bytes = 0;
  const bool inResource = ResDataExtent(table, &bytes);
  const auto* p = static_cast<const uint8_t*>(table);
  // Outside a resource the length is unknown and only a zero id or a match ends the loop. Inside
  // one, only whole pairs are read: of 20 bytes, those at 0 and 8, as 16 + 8 exceeds 20.
  for (size_t at = 0; !inResource || at + 8 <= bytes; at += 8) {
    uint32_t pair[2];
    std::memcpy(pair, p + at, sizeof pair);
    // Tested before the match, so a control whose own id is 0 gets no context.
    if (pair[0] == 0) return 0;
    if (pair[0] == static_cast<uint32_t>(controlId)) return pair[1];
  }
  return 0;
}

// The text of a help context in the module of the window or of one of its parents.
bool ContextText(HWND window, DWORD context, std::string* text) {
  if (context == 0) return false;
  // The nearest window whose module holds the text wins.
  for (HWND w = window; w != 0; w = GetAncestor(w, GA_PARENT)) {
    const auto module = static_cast<HMODULE>(GetWindowLongPtrA(w, GWL_HINSTANCE));
    const HRSRC res = module ? FindResourceA(module, context, RT_HELP_TEXT) : 0;
    if (res == 0) continue;
    const auto* data = static_cast<const char*>(LockResource(LoadResource(module, res)));
    const DWORD size = SizeofResource(module, res);
    if (data == nullptr) continue;
    text->assign(data, strnlen(data, size));
    return true;
  }
  return false;
}

BOOL ShowControlHelp(HWND window, const void* table) {
  std::string text;
  if (!ContextText(window, ContextOf(table, GetDlgCtrlID(window)), &text)) text = NO_TOPIC_TEXT;
  if (g_recorder) g_recorder->popups.push_back(text);
  HelpPopupShow(text);
  return TRUE;
}

}  // namespace

std::string HelpPagePath(LPCSTR helpFile, DWORD contextId, bool contents) {
  std::string folder = helpFile ? helpFile : "";
  const size_t slash = folder.find_last_of('/');
  const size_t dot = folder.find_last_of('.');
  // Only a dot in the last path component is cut, and not one right after the slash.
  // "docs/app.hlp" has its slash at 4 and its dot at 8, so topic 12 gives "docs/app/12.html";
  // "my.docs/app" stays whole.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1))
    folder.erase(dot);
  // A relative path that looks like an option is not taken for one by the browser.
  if (!folder.empty() && folder[0] == '-') folder.insert(0, "./");
  const std::string page =
      contents ? std::string(CONTENTS_PAGE) : std::to_string(contextId) + PAGE_EXTENSION;
  return folder + "/" + page;
}

BOOL WinHelpA(HWND window, LPCSTR helpFile, UINT command, ULONG_PTR data) {
  switch (command) {
    case HELP_CONTEXT:
    case HELP_FINDER: {
      // Refused before the path is built, as an empty name would give a page directly under the
      // root directory.
      if (helpFile == nullptr || *helpFile == 0) return FALSE;
      const std::string page = HelpPagePath(helpFile, DWORD(data), command == HELP_FINDER);
      if (!IsPage(page)) return Fail(window, "The help page \"" + page + "\" cannot be found.");
      if (StartBrowser(page)) return TRUE;
      return Fail(window, "No browser could be started to show the help page \"" + page + "\".");
    }
    case HELP_WM_HELP:
    case HELP_CONTEXTMENU:
      return ShowControlHelp(window, reinterpret_cast<const void*>(data));
    case HELP_QUIT:
      HelpPopupClose();
      return TRUE;
    default: return FALSE;
  }
}

// The recorder is borrowed: it must stay alive until another or null replaces it.
void HelpSetRecorder(HelpRecorder* recorder) { g_recorder = recorder; }
