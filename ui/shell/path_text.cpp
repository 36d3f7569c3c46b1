#include "ui/shell/path_text.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/app_handles.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "framework/wnd/data_exchange.h"
#include "platform/base/codepage.h"
#include "platform/comdlg/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/kernel/files.h"
#include "platform/user/window.h"

namespace {

constexpr UINT DLG_BROWSE_FOLDER = 12010;
constexpr UINT STR_FOLDER_PROPOSAL = 35274;  // ID_STR_FOLDER_PROPOSAL

bool Separator(char c) { return c == '/' || c == '\\'; }

// The next character after p (a whole multi-byte character).
const char* Step(const char* p) { return *p ? CharNextA(p) : p; }

// On from p to the next separator (or the end).
const char* ToSeparator(const char* p) {
  while (*p && !Separator(*p)) p = Step(p);
  return p;
}

// Going into a folder empties the name field: OK then takes the proposal, so that the folder
// shown is chosen and OK never does nothing. The focus goes where the dialog puts it.
UINT_PTR ProposeOnOk(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK &&
      GetWindowTextLengthA(GetDlgItem(dialog, edt1)) == 0)
    SetDlgItemTextA(dialog, edt1, ResLoadString(STR_FOLDER_PROPOSAL));
  return 0;
}

}  // namespace

char* FileNameCaseFirst(char* name) { return name; }

void FolderListDedupe(char** list) {
  if (list == nullptr) return;
  for (char** p = list; *p; ++p) {
    const size_t n = std::strlen(*p);
    if (n > 1 && Separator((*p)[n - 1])) (*p)[n - 1] = 0;
  }
  for (char** i = list; *i; ++i)
    for (char** j = i + 1; *j;) {
      if (std::strcmp(*i, *j) != 0) {
        ++j;
        continue;
      }
      MemFree(*j);
      for (char** k = j; *k; ++k) k[0] = k[1];
    }
}

int BrowseForFolder(HWND owner, const char* title, const char* initialFolder, char* path,
                    int size) {
  // The file dialog ends only on a name that is not a folder: without one, OK would do nothing
  // or open the folder named, and the folder shown could never be chosen.
  const DWORD attributes = GetFileAttributesA(path);
  if (size > 0 && (*path == 0 || (attributes != INVALID_FILE_ATTRIBUTES &&
                                  (attributes & FILE_ATTRIBUTE_DIRECTORY))))
    std::snprintf(path, size_t(size), "%s", ResLoadString(STR_FOLDER_PROPOSAL));
  OPENFILENAMEA block = {};
  block.lStructSize = sizeof block;
  block.hwndOwner = owner;
  block.hInstance = AppGetResourceModule();
  block.lpTemplateName = MAKEINTRESOURCEA(DLG_BROWSE_FOLDER);
  block.lpstrFile = path;
  block.nMaxFile = (DWORD)size;
  block.lpstrInitialDir = initialFolder;
  block.lpstrTitle = title;
  block.lpfnHook = ProposeOnOk;
  block.Flags = OFN_PATHMUSTEXIST | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK;
  if (!GetOpenFileNameA(&block)) return 0;
  // The folder is the answer without the name chosen in it.
  char* name = path + block.nFileOffset;
  if (name > path && Separator(name[-1]))
    name[-1] = 0;
  else
    *name = 0;
  return 1;
}

int CompactPathText(char* path, int limit, int nameOnly) {
  const int len = (int)std::strlen(path);
  const char* name = path;
  for (const char* p = path; *p; p = Step(p))
    if (Separator(*p) || *p == ':') name = p + 1;
  const int nameLen = len - int(name - path), folderLen = len - nameLen;
  if (len <= limit) return 1;
  auto nameAlone = [&] { std::memmove(path, name, (size_t)nameLen + 1); };
  if (nameLen > limit) {
    if (nameOnly) nameAlone();
    return 1;
  }
  // The head keeps the root (a network path's server too) and the first folder.
  const char* scan = len > 2 ? path + 2 : path + len;
  if (Separator(path[0]) && Separator(path[1]) && len > 2 && !Separator(path[2]))
    scan = ToSeparator(scan);
  if (folderLen > 3) scan = ToSeparator(Step(scan));
  const int headLen = int(scan - path);
  if (nameLen + headLen + 5 > limit) {
    nameAlone();
    return 1;
  }
  const char* tail = scan;
  while (headLen + (int)std::strlen(tail) + 4 > limit) tail = ToSeparator(Step(tail));
  const char marker[5] = {Separator(*scan) ? *scan : '/', '.', '.', '.', 0};
  const std::string shortened = std::string(path, (size_t)headLen) + marker + tail;
  std::memcpy(path, shortened.c_str(), shortened.size() + 1);
  return 1;
}

int ComboExchangeItemData(CDataExchange* pDX, int id, int& value) {
  HWND combo = pDX->PrepareCtrl(id);
  if (pDX->m_bSaveAndValidate) {
    const LRESULT selection = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (selection == CB_ERR) {
      value = 0;
      return -1;
    }
    value = (int)::SendMessageA(combo, CB_GETITEMDATA, (WPARAM)selection, 0);
    return value;
  }
  const int count = (int)::SendMessageA(combo, CB_GETCOUNT, 0, 0);
  if (count <= 0) return 0;
  for (int i = 0; i < count; ++i)
    if ((int)::SendMessageA(combo, CB_GETITEMDATA, (WPARAM)i, 0) == value)
      ::SendMessageA(combo, CB_SETCURSEL, (WPARAM)i, 0);
  return count;
}
