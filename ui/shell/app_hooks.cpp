// The application's message-loop hooks, File Open by path, the command line, the start-up
// action and the free-space check.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "framework/doc/doc_template.h"
#include "framework/wnd/fw_ids.h"
#include "framework/wnd/wnd.h"
#include "platform/base/codepage.h"
#include "platform/user/window.h"
#include "platform/backend/x11/x11.h"
#include "platform/base/tick.h"
#include "platform/help/help.h"
#include "platform/kernel/files.h"
#include "platform/user/queue.h"
#include "platform/user/snapshot.h"
#include "raster/cache/swap_file.h"
#include "ui/frame/toolbars/bar_tooltip.h"
#include "ui/menus/ui_manager.h"
#include "document/commands/background_job.h"
#include "document/doc_info.h"
#include "document/docclass/image_document.h"
#include "tools/settings/panel_notify.h"
#include "ui/shell/accessors.h"
#include "ui/shell/file_commands.h"
#include "ui/shell/image_app.h"
#include "ui/shell/message_boxes.h"
#include "ui/shell/open_file.h"

// OpenDocumentFile and WinHelp call through these pointers, so either target can be swapped at run
// time. A null g_openFileCommand falls back to the framework's open; g_appHelp has no fallback and
// must stay set.
OpenFileCommandProc g_openFileCommand = RunOpenFileCommand;
AppHelpProc g_appHelp = WinHelpA;

namespace {

constexpr UINT STR_NO_FILE = 2002;
constexpr UINT STR_LOW_SPACE = 1366;
constexpr UINT STR_SECTION = 2604;
constexpr UINT STR_STARTUP_ACTION = 2611;
constexpr UINT ID_RUN_SCRIPT = 34299;
constexpr int ACTION_NONE = 5000, ACTION_NEW = 5001, ACTION_OPEN = 5002, ACTION_SCRIPT = 5003;
constexpr UINT HELP_CONTEXTPOPUP = 8;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Key and button messages that hide the toolbars' tooltip first.
bool HidesToolTip(UINT message) {
  if (message >= WM_KEYFIRST && message <= WM_KEYLAST) return true;
  // Listed singly because the numbers are not contiguous: a message between them, such as 0x202,
  // leaves the tooltip alone.
  static constexpr UINT PRESSES[] = {0x201, 0x203, 0x204, 0x206, 0x207, 0x209,
                                     0xA1,  0xA3,  0xA4,  0xA6,  0xA7,  0xA9};
  for (UINT m : PRESSES)
    if (m == message) return true;
  return false;
}

}  // namespace

// The file is not opened; one directory entry found is enough, and the find handle is closed at
// once. Null, empty and over-long paths fail before the search, so an accepted path fits a
// MAX_PATH buffer with its terminator.
bool PathNamesFile(const char* path) {
  if (path == nullptr || !*path || std::strlen(path) >= MAX_PATH) return false;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA(path, &found);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return true;
}

// Skips leading switches, then tries the rest of the line as one path before splitting it at white
// space, so an unquoted name with spaces works. For "-x /home/a/my pic.bmp", -x is skipped and
// "/home/a/my pic.bmp" is tried whole; if `exists` refuses it, the result is "/home/a/my" and
// "pic.bmp". A null line gives no paths.
std::vector<std::string> CommandLinePaths(const char* line,
                                          const std::function<bool(const char*)>& exists) {
  const char* p = line ? line : "";
  for (;;) {
    while (IsSpace(*p)) ++p;
    // Also ends the loop at the end of the line. Only switches before the first path are skipped;
    // a later word such as -x is returned as a path.
    if (*p != '-' && *p != '/') break;
    const char* end = p;
    while (*end && !IsSpace(*end)) ++end;
    // Paths here begin with '/' too: a word that names a file, or a folder in its path, is no
    // switch.
    if (*p == '/' && (exists(std::string(p, end).c_str()) || std::find(p + 1, end, '/') != end))
      break;
    p = end;
  }
  std::vector<std::string> paths;
  if (!*p) return paths;
  if (exists(p)) {
    paths.emplace_back(p);
    return paths;
  }
  while (*p) {
    const char* start = p;
    while (*p && !IsSpace(*p)) ++p;
    if (p > start) paths.emplace_back(start, p);
    while (IsSpace(*p)) ++p;
  }
  return paths;
}

int CImageApp::DoMessageBox(const char* prompt, UINT type, UINT helpId) {
  // With no one to answer, a modal box would wait for ever; the report takes the text and supplies
  // the return value.
  if (NoOneToAsk()) return ReportMessageBox(0, prompt, m_pszAppName ? m_pszAppName : "", type);
  return CWinApp::DoMessageBox(prompt, type, helpId);
}

BOOL CImageApp::IsIdleMessage(MSG* msg) {
  // These can arrive steadily; counted as idle messages, each would start another round of idle
  // work.
  if (msg->message == WM_JOB_PROGRESS || msg->message == WM_TIMER) return FALSE;
  return CWinApp::IsIdleMessage(msg);
}

BOOL CImageApp::OnIdle(LONG count) {
  // The steps below wait until the framework has no more idle work of its own.
  if (CWinApp::OnIdle(count)) return TRUE;
  if (m_closeWhenStarted && m_pMainWnd) {
    // Cleared before posting, so a later idle pass cannot post a second WM_CLOSE.
    m_closeWhenStarted = 0;
    ::PostMessageA(m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
  }
  // Idle with nothing left to paint: the main frame shows everything start-up made.
  if (!m_paintedMarked && m_pMainWnd && m_pMainWnd->IsWindowVisible()) {
    m_paintedMarked = 1;
    X11MarkPainted(BackendGet(), WindowDisplaySurface(m_pMainWnd->m_hWnd));
  }
  // The open panels hear of the active document's edits once the edits are through.
  if (CImageDocument* doc = GetActiveDocument(); doc && doc->panelsStale) {
    // Cleared before the panels are told, so an edit made while they update marks the document
    // again and is picked up at the next idle.
    doc->panelsStale = 0;
    NotifyPanelsDocumentEdited();
  }
  // The disks are asked at most every few seconds.
  const DWORD now = GetTickCount();
  // The unsigned difference survives the tick count's wrap: from 0xFFFFFF00 to 0x100 it gives
  // 0x200, or 512 ms. The separate flag forces the first check, since no tick value could mean
  // "not yet checked".
  if (!m_lastFreeSpaceChecked || now - m_lastFreeSpaceCheck >= FREE_SPACE_INTERVAL_MS)
    CheckFreeSpace();
  return FALSE;
}

void CImageApp::UserCommand(UINT id) {
  if (CUIManager* ui = GetUIManager()) ui->UiRunUserCommand(id);
}

void CImageApp::UpdateUserCommand(CCmdUI* commandUi) {
  if (CUIManager* ui = GetUIManager()) ui->UiUpdateUserCommand(commandUi);
}

BOOL CImageApp::PreTranslateMessage(MSG* msg) {
  // The message is not consumed: the key or click still goes through the normal translation below.
  if (HidesToolTip(msg->message) && g_barToolTip && ::IsWindow(g_barToolTip))
    ::SendMessageA(g_barToolTip, TTM_ACTIVATE, FALSE, 0);
  return CWinApp::PreTranslateMessage(msg);
}

void CImageApp::WinHelp(ULONG_PTR data, UINT command) {
  // A context topic is shown as a pop-up instead of in the full help window; other commands pass
  // unchanged.
  if (command == HELP_CONTEXT) command = HELP_CONTEXTPOPUP;
  HWND owner = m_pMainWnd ? m_pMainWnd->m_hWnd : 0;
  g_appHelp(owner, m_pszHelpFilePath ? m_pszHelpFilePath : g_helpFile, command, data);
}

CDocument* CImageApp::OpenDocumentFile(const char* path) {
  // A null path asks the framework for a new document, so it must skip the file test, which would
  // refuse it.
  if (path == nullptr) return CWinApp::OpenDocumentFile(path);
  if (!PathNamesFile(path)) {
    // An empty path fails without a message. A path refused for its length also gets here, so the
    // bounded print cuts the text to fit.
    if (*path) {
      char text[MAX_PATH + 512];
      std::snprintf(text, sizeof text, ResLoadString(STR_NO_FILE), path);
      FrameError(text);
    }
    return nullptr;
  }
  // The path as found: the current folder for a bare name.
  char full[MAX_PATH];
  if (!GetFullPathNameA(path, MAX_PATH, full, nullptr)) return nullptr;
  if (g_openFileCommand) return g_openFileCommand(full, 0);
  return CWinApp::OpenDocumentFile(full);
}

CDocTemplate* CImageApp::GetImageTemplate() const {
  POSITION pos = GetFirstDocTemplatePosition();
  return pos ? GetNextDocTemplate(pos) : nullptr;
}

CDocument* CImageApp::OpenDocRecord(DocRecord* record) {
  CDocTemplate* tmpl = GetImageTemplate();
  if (tmpl == nullptr) return nullptr;
  // A record that comes changed (a duplicate, a paste, a handed-over file) leaves its document
  // changed, which the new document's start would clear, so that closing it asks first.
  const bool changed = record && DocIsModified(record);
  // OpenDocumentFile has no parameter for a record, so it travels in this member during the call.
  // It is cleared straight afterwards, or the next new document could pick up the same record.
  m_pendingRecord = record;
  m_newDocumentRunning = 0;
  CDocument* doc = tmpl->OpenDocumentFile(nullptr, TRUE);
  m_pendingRecord = nullptr;
  if (doc && changed) doc->SetModifiedFlag(TRUE);
  return doc;
}

BOOL CImageApp::OpenCommandLine(const char* line) {
  const std::vector<std::string> paths =
      CommandLinePaths(line, [](const char* p) { return PathNamesFile(p); });
  for (const std::string& path : paths) OpenDocumentFile(path.c_str());
  // Tells whether the line named anything, not whether it opened: a single missing file is
  // reported by OpenDocumentFile and still gives TRUE.
  return !paths.empty();
}

void CImageApp::RunStartupAction() {
  char section[64];
  lstrcpynA(section, ResLoadString(STR_SECTION), sizeof section);
  // A missing setting reads as ACTION_NONE, which like an unknown value reaches the default case
  // and starts nothing.
  switch (IniGetInt(section, ResLoadString(STR_STARTUP_ACTION), ACTION_NONE)) {
    case ACTION_NEW:
      SendFrameCommand(ID_FILE_NEW);
      break;
    case ACTION_OPEN:
      SendFrameCommand(ID_FILE_OPEN);
      break;
    case ACTION_SCRIPT:
      SendFrameCommand(ID_RUN_SCRIPT);
      break;
    default:
      break;
  }
}

double CImageApp::CheckFreeSpace() {
  // The time is noted before the disks are asked and before any warning, so idle passes that run
  // meanwhile do not begin another check.
  m_lastFreeSpaceCheck = GetTickCount();
  m_lastFreeSpaceChecked = 1;
  const double bytes = (double)TileSwapFreeBytes(m_swapFolder1, m_swapFolder2);
  m_freeSwapBytes = bytes;
  if (!m_lowSpaceWarned && bytes < LOW_SPACE_BYTES) {
    // Set before the warning appears, so a check made while it is open cannot raise a second one.
    m_lowSpaceWarned = 1;
    FrameWarning(ResLoadString(STR_LOW_SPACE));
  }
  return bytes;
}
