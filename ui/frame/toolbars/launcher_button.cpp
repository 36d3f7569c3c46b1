/*
 * Shows a popup menu of the programs listed in a section of the ini file and starts the one
 * chosen. A click leads to LauncherBuildAndRun, which reads the list, measures the names and fills
 * an owner-draw menu, then to LauncherTrackAndRun, which waits for the choice, and LauncherRun.
 * The menu items point into the entries vector, so it must stay unchanged until the menu closes.
 */
#include "ui/frame/toolbars/launcher_button.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/file_path.h"
#include "foundation/install.h"
#include "foundation/ui/ui_resources.h"
#include "framework/wnd/wnd.h"
#include "platform/base/handles.h"
#include "platform/base/tick.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/kernel/process.h"
#include "platform/profile/profile.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "ui/frame/toolbars/app_toolbar.h"

namespace {

bool IsProgram(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode) && access(path, X_OK) == 0;
}

}  // namespace

bool LauncherReadList(const char* iniFile, std::vector<LauncherEntry>& entries) {
  entries.clear();
  char section[LAUNCHER_SECTION_BYTES];
  const DWORD got = GetPrivateProfileSectionA(LAUNCHER_SECTION, section, sizeof section, iniFile);
  // GetPrivateProfileSection returns the size less 2 when the section did not fit, so a cut list
  // is refused whole.
  if (got == sizeof section - 2) return false;
  char folder[MAX_PATH];
  FileSplitPath(iniFile, folder, nullptr);
  // The lines follow one another, each null-terminated, with an empty one at the end.
  for (const char* line = section; *line && int(entries.size()) < LAUNCHER_MAX_ENTRIES;
       line += strlen(line) + 1) {
    const char* equals = strchr(line, '=');
    if (equals == nullptr || equals[1] == 0) continue;
    char path[MAX_PATH];
    // A relative path counts from the ini file's folder; entries that are not executable regular
    // files are dropped.
    if (FileMakeAbsolute(folder, equals + 1, path) < 0 || !IsProgram(path)) continue;
    LauncherEntry entry;
    entry.text = CString(line, int(equals - line));
    entry.path = path;
    // The platform gives programs no icons: the entries show none.
    entries.push_back(std::move(entry));
  }
  return true;
}

void LauncherBuildAndRun(std::vector<LauncherEntry>& entries, POINT point, HWND owner) {
  char ini[MAX_PATH];
  if (InstGetIniPath(ini, sizeof ini) <= 0 || !LauncherReadList(ini, entries)) return;
  COwnerDrawMenu menu;
  if (!menu.CreatePopupMenu()) return;

  // Every item as wide as the widest name in the shared UI font, after the icon column.
  int widest = 0;
  const HDC dc = ::GetDC(owner);
  const HGDIOBJ oldFont = dc ? SelectObject(dc, UiGetFont()) : HGDIOBJ(0);
  for (size_t i = 0; i < entries.size(); ++i) {
    SIZE size = {};
    if (dc) GetTextExtentPoint32A(dc, entries[i].text, entries[i].text.GetLength(), &size);
    widest = std::max<int>(widest, size.cx);
    // Ids start at 1 because TrackPopupMenu with TPM_RETURNCMD returns 0 when nothing is chosen.
    menu.AppendMenu(MF_OWNERDRAW, i + 1, reinterpret_cast<LPCSTR>(&entries[i]));
  }
  if (dc) {
    SelectObject(dc, oldFont);
    ::ReleaseDC(owner, dc);
  }
  menu.m_itemWidth = widest + 2 * GetSystemMetrics(SM_CXSMICON);
  LauncherTrackAndRun(entries, menu, point, owner);
}

void LauncherBuildAndRunForFrame(POINT point, HWND frame) {
  // A zero-sized child of the frame owns the menu and lasts for this call.
  CWnd owner;
  if (!owner.CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 0, 0, frame, 0)) return;
  std::vector<LauncherEntry> entries;
  LauncherBuildAndRun(entries, point, owner.m_hWnd);
  owner.DestroyWindow();
}

void LauncherTrackAndRun(const std::vector<LauncherEntry>& entries, COwnerDrawMenu& menu,
                         POINT point, HWND owner) {
  // Through the menu object, so that the owner's measuring and drawing reach it.
  const UINT chosen = UINT(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD,
                                               point.x, point.y, CWnd::FromHandle(owner)));
  if (chosen >= 1 && chosen <= entries.size()) LauncherRun(entries[chosen - 1]);
}

bool LauncherRun(const LauncherEntry& entry) {
  const char* const argv[] = {entry.path.GetString(), nullptr};
  // The handle is closed straight away: nothing here waits for the program, which runs on without
  // it.
  const HANDLE process = ProcessStart(argv, nullptr);
  if (process == 0) return false;
  ::CloseHandle(process);
  return true;
}

void CLauncherButtonItem::Attach(CAppToolbar* owner, HFONT font) {
  EnsureText();
  SetShowText(TRUE);
  CPopupMenuButton::Attach(owner, font);
}

int CLauncherButtonItem::OnClick() {
  if (!enabled || bar == nullptr) return 1;
  // The press that dismisses the menu may arrive here as a new click, so one this soon after
  // closing does not reopen it. The unsigned difference holds across a tick wrap, and `opened`
  // keeps the first click from being compared with a closing that never happened.
  if (opened && GetTickCount() - closedAt <= POPUP_REPRESS_MS) return 1;
  RECT r;
  GetRect(&r, SIDE_OWN);
  POINT corner = {r.left, r.bottom};
  ClientToScreen(bar->m_hWnd, &corner);
  SetPressed(TRUE);
  std::vector<LauncherEntry> entries;
  LauncherBuildAndRun(entries, corner, bar->m_hWnd);
  // Taken after the call returns, which is once the menu has closed.
  closedAt = GetTickCount();
  opened = 1;
  SetPressed(FALSE);
  return 1;
}

CBarItem* CreateLauncherButtonItem() { return new (std::nothrow) CLauncherButtonItem; }
