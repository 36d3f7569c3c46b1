#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/base/paths.h"
#include "platform/comdlg/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/kernel/files.h"
#include "platform/resource/resource.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/msgbox.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace {

thread_local DWORD t_lastError = 0;

// One running dialog: the caller's block and what the dialog shows.
struct FileDialog {
  OPENFILENAMEA* block;
  bool save;
  std::string folder;   // absolute, without a closing separator (except the root)
  std::string pattern;  // a pattern the user typed, in place of the type's own
  std::vector<std::pair<std::string, std::string>> types;  // name and patterns
  HWND child = 0;  // explorer form: the caller's template
};

// The outer dialogs, and the children of the explorer form, by window.
std::map<HWND, FileDialog*> g_dialogs;
std::map<HWND, FileDialog*> g_children;

bool IsExplorer(const FileDialog* d) { return (d->block->Flags & OFN_EXPLORER) != 0; }
// The explorer form with the caller's template: the hook serves its child. Without a template
// the hook serves the dialog, as in the classic form.
bool HasChild(const FileDialog* d) {
  return IsExplorer(d) && (d->block->Flags & OFN_ENABLETEMPLATE);
}

// The explorer form's notification to the hook through the child; the child's answer.
LRESULT Notify(HWND dialog, FileDialog* d, UINT code) {
  if (d->child == 0) return 0;
  OFNOTIFYA notify = {{dialog, 0, code}, d->block, nullptr};
  return SendMessageA(d->child, WM_NOTIFY, 0, LPARAM(&notify));
}

FileDialog* Of(HWND dialog) {
  const auto it = g_dialogs.find(dialog);
  return it == g_dialogs.end() ? nullptr : it->second;
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The absolute form of a name typed in the dialog's folder, without a closing separator (a
// folder given as "/a/b/" is "/a/b", as the dialog keeps its folder); empty when it cannot be
// made.
std::string FullPath(const std::string& folder, const std::string& name) {
  const bool absolute = !name.empty() && PathIsSeparator(name[0]);
  const std::string joined = absolute ? name : folder + "/" + name;
  char full[MAX_PATH];
  const DWORD length = GetFullPathNameA(joined.c_str(), sizeof full, full, nullptr);
  if (length == 0 || length >= sizeof full) return std::string();
  std::string path = PathToHost(full);
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string FolderOf(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  if (cut == std::string::npos) return "";
  return cut == 0 ? "/" : path.substr(0, cut);
}

std::string Joined(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// The program's name, the end of its main window's caption ("photo.png - Limner"); the box's
// caption, where a caption-less box would say "Error".
std::string ProgramName(HWND dialog) {
  const HWND owner = GetWindow(dialog, GW_OWNER);
  char title[256] = "";
  if (owner) GetWindowTextA(GetAncestor(owner, GA_ROOT), title, sizeof title);
  const std::string caption = title;
  const size_t dash = caption.rfind(" - ");
  return dash == std::string::npos ? caption : caption.substr(dash + 3);
}

int Ask(HWND dialog, const std::string& text, UINT style) {
  const std::string caption = ProgramName(dialog);
  return MessageBoxA(dialog, text.c_str(), caption.empty() ? nullptr : caption.c_str(), style);
}

void Message(HWND dialog, const std::string& text) { Ask(dialog, text, MB_OK | MB_ICONEXCLAMATION); }

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    std::string part = text.substr(start, end - start);
    part.erase(0, part.find_first_not_of(' '));
    part.erase(part.find_last_not_of(' ') + 1);
    if (!part.empty()) parts.push_back(part);
    start = end + 1;
  }
  return parts;
}

// The names of the file-name field: with several allowed, blank-separated and quoted where
// a name holds a blank; else the whole text.
std::vector<std::string> TypedNames(const std::string& text, bool several) {
  std::vector<std::string> names;
  if (!several) {
    std::string name = text;
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
      name = name.substr(1, name.size() - 2);
    if (!name.empty()) names.push_back(name);
    return names;
  }
  std::string current;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ' ' && !quoted) {
      if (!current.empty()) names.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) names.push_back(current);
  return names;
}

std::string ItemText(HWND list, int index) {
  const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, WPARAM(index), 0);
  if (length < 0) return "";
  std::string text(size_t(length) + 1, '\0');
  SendMessageA(list, LB_GETTEXT, WPARAM(index), LPARAM(text.data()));
  text.resize(size_t(length));
  return text;
}

// Lets a list made with a horizontal bar scroll to the end of its widest name.
void FitExtent(HWND list) {
  if (!list) return;
  HDC dc = GetDC(list);
  HGDIOBJ before = SelectObject(dc, HGDIOBJ(SendMessageA(list, WM_GETFONT, 0, 0)));
  int widest = 0;
  const int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const std::string text = ItemText(list, i);
    SIZE size = {};
    GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
    widest = std::max(widest, int(size.cx));
  }
  SelectObject(dc, before);
  ReleaseDC(list, dc);
  const int inset = 4;  // the list's text margin on both sides
  SendMessageA(list, LB_SETHORIZONTALEXTENT, WPARAM(widest ? widest + inset : 0), 0);
}

void Refresh(HWND dialog, FileDialog* d) {
  SetDlgItemTextA(dialog, stc1, d->folder.c_str());
  HWND folders = GetDlgItem(dialog, lst2), files = GetDlgItem(dialog, lst1);
  if (folders) {
    SendMessageA(folders, LB_RESETCONTENT, 0, 0);
    if (d->folder != "/") SendMessageA(folders, LB_ADDSTRING, 0, LPARAM(".."));
  }
  if (files) SendMessageA(files, LB_RESETCONTENT, 0, 0);
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA(Joined(d->folder, "*").c_str(), &found);
  for (BOOL more = find != INVALID_HANDLE_VALUE; more; more = FindNextFileA(find, &found))
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && folders)
      SendMessageA(folders, LB_ADDSTRING, 0, LPARAM(found.cFileName));
  if (find != INVALID_HANDLE_VALUE) FindClose(find);
  FitExtent(folders);
  if (files == 0) return;
  const int type = int(SendDlgItemMessageA(dialog, cmb1, CB_GETCURSEL, 0, 0));
  const std::string patterns =
      !d->pattern.empty() ? d->pattern
      : type >= 0 && size_t(type) < d->types.size() ? d->types[size_t(type)].second
                                                    : std::string("*");
  for (const std::string& pattern : Split(patterns, ';')) {
    find = FindFirstFileA(Joined(d->folder, pattern).c_str(), &found);
    for (BOOL more = find != INVALID_HANDLE_VALUE; more; more = FindNextFileA(find, &found))
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
          SendMessageA(files, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(found.cFileName)) == LB_ERR)
        SendMessageA(files, LB_ADDSTRING, 0, LPARAM(found.cFileName));
    if (find != INVALID_HANDLE_VALUE) FindClose(find);
  }
  FitExtent(files);
}

void Init(HWND dialog, FileDialog* d) {
  OPENFILENAMEA* b = d->block;
  // The template is captioned for opening; a save without a title of its own says so.
  if (b->lpstrTitle) SetWindowTextA(dialog, b->lpstrTitle);
  else if (d->save) SetWindowTextA(dialog, "Save As");
  const std::string given =
      b->lpstrFile ? std::string(b->lpstrFile, strnlen(b->lpstrFile, b->nMaxFile)) : "";
  char current[MAX_PATH] = "/";
  GetCurrentDirectoryA(sizeof current, current);
  if (b->lpstrInitialDir && *b->lpstrInitialDir && IsFolder(b->lpstrInitialDir))
    d->folder = FullPath(current, b->lpstrInitialDir);
  else if (!FolderOf(given).empty() && IsFolder(FullPath(current, FolderOf(given))))
    d->folder = FullPath(current, FolderOf(given));
  else
    d->folder = PathToHost(current);
  if (d->folder.empty()) d->folder = "/";
  SetDlgItemTextA(dialog, edt1, PathFileName(given.c_str()));
  for (const char* p = b->lpstrFilter; p && *p;) {
    const char* patterns = p + std::strlen(p) + 1;
    d->types.emplace_back(p, patterns);
    SendDlgItemMessageA(dialog, cmb1, CB_ADDSTRING, 0, LPARAM(p));
    p = patterns + std::strlen(patterns) + 1;
  }
  const DWORD index = b->nFilterIndex ? b->nFilterIndex - 1 : 0;
  SendDlgItemMessageA(dialog, cmb1, CB_SETCURSEL, index < d->types.size() ? index : 0, 0);
  if (HWND files = GetDlgItem(dialog, lst1); files && (b->Flags & OFN_ALLOWMULTISELECT))
    SetWindowLongA(files, GWL_STYLE, GetWindowLongA(files, GWL_STYLE) | LBS_EXTENDEDSEL);
  if (HWND help = GetDlgItem(dialog, pshHelp)) ShowWindow(help, (b->Flags & OFN_SHOWHELP) ? SW_SHOW : SW_HIDE);
  Refresh(dialog, d);
}

// The dialog centred on its owner (on the work area without one) and kept on the work area,
// once it has its size: the caller's hook may still place it elsewhere.
void CentreOnOwner(HWND dialog, HWND owner) {
  RECT r, area, on;
  if (!GetWindowRect(dialog, &r) || !SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) return;
  if (owner == 0 || IsIconic(owner) || !GetWindowRect(owner, &on)) on = area;
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int x = std::max(std::min<int>((on.left + on.right - w) / 2, area.right - w), int(area.left));
  const int y = std::max(std::min<int>((on.top + on.bottom - h) / 2, area.bottom - h), int(area.top));
  SetWindowPos(dialog, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK ChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* d = reinterpret_cast<FileDialog*>(lParam);
    g_children[child] = d;
    d->child = child;
    return d->block->lpfnHook ? INT_PTR(d->block->lpfnHook(child, message, wParam, LPARAM(d->block)))
                              : TRUE;
  }
  const auto found = g_children.find(child);
  if (found == g_children.end()) return FALSE;
  FileDialog* d = found->second;
  if (message == WM_DESTROY) {
    g_children.erase(found);
    d->child = 0;
  }
  return d->block->lpfnHook ? INT_PTR(d->block->lpfnHook(child, message, wParam, lParam)) : FALSE;
}

// The lowest bottom of the dialog's shown controls, in its client area (the dialog itself
// may not be shown yet).
int ControlsBottom(HWND dialog) {
  int bottom = 0;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!(GetWindowLongA(c, GWL_STYLE) & WS_VISIBLE)) continue;
    RECT r;
    GetWindowRect(c, &r);
    POINT corner = {r.right, r.bottom};
    ScreenToClient(dialog, &corner);
    bottom = std::max(bottom, int(corner.y));
  }
  return bottom;
}

// The explorer form's child from the caller's template, below the standard controls, the
// dialog grown to hold it. False when the child cannot be made.
bool MakeChild(HWND dialog, FileDialog* d) {
  OPENFILENAMEA* b = d->block;
  const int top = ControlsBottom(dialog);
  const HWND child = CreateDialogParamA(b->hInstance, b->lpTemplateName, dialog, ChildProc, LPARAM(d));
  if (child == 0) return false;
  RECT own, client, window;
  GetWindowRect(child, &own);
  GetClientRect(dialog, &client);
  GetWindowRect(dialog, &window);
  const int width = own.right - own.left, height = own.bottom - own.top;
  SetWindowPos(child, HWND_TOP, 0, top, width, height, SWP_NOACTIVATE);
  const int frameX = (window.right - window.left) - client.right;
  const int frameY = (window.bottom - window.top) - client.bottom;
  SetWindowPos(dialog, 0, 0, 0, std::max(int(client.right), width) + frameX,
               std::max(int(client.bottom), top + height) + frameY,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(child, SW_SHOW);
  return true;
}

// The texts the explorer form's messages ask for: into the caller's buffer, cut to its size;
// the text's length.
LRESULT GiveText(const std::string& text, WPARAM size, LPARAM buffer) {
  if (buffer && size > 0) std::snprintf(reinterpret_cast<char*>(buffer), size, "%s", text.c_str());
  return LRESULT(text.size());
}

std::string FieldText(HWND dialog) {
  char text[4096] = {};
  GetDlgItemTextA(dialog, edt1, text, sizeof text);
  return text;
}

// The path now chosen: the folder joined with the field's text (as it stands when it holds
// several names), the folder alone while the field is empty.
std::string ChosenPath(HWND dialog, const FileDialog* d) {
  const std::string typed = FieldText(dialog);
  if (typed.empty()) return d->folder;
  if (typed.find('"') != std::string::npos) return Joined(d->folder, typed);
  const std::string full = FullPath(d->folder, typed);
  return full.empty() ? Joined(d->folder, typed) : full;
}

// The explorer form's messages; false for others.
bool ExplorerMessage(HWND dialog, FileDialog* d, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  switch (message) {
    case CDM_GETSPEC: answer = GiveText(FieldText(dialog), wParam, lParam); break;
    case CDM_GETFILEPATH: answer = GiveText(ChosenPath(dialog, d), wParam, lParam); break;
    case CDM_GETFOLDERPATH: answer = GiveText(d->folder, wParam, lParam); break;
    case CDM_HIDECONTROL: ShowWindow(GetDlgItem(dialog, int(wParam)), SW_HIDE); break;
    default: return false;
  }
  SetWindowLongPtrA(dialog, DWLP_MSGRESULT, answer);
  return true;
}

// The chosen files into the field, as OK reads them. The explorer form quotes each name of
// several, so that a double quote in the field tells of a multiple selection.
void FilesChosen(HWND dialog, FileDialog* d) {
  HWND files = GetDlgItem(dialog, lst1);
  std::vector<std::string> names;
  const int count = int(SendMessageA(files, LB_GETCOUNT, 0, 0));
  const bool several = (GetWindowLongA(files, GWL_STYLE) & LBS_EXTENDEDSEL) != 0;
  for (int i = 0; i < count; ++i)
    if (several ? SendMessageA(files, LB_GETSEL, WPARAM(i), 0) > 0
                : SendMessageA(files, LB_GETCURSEL, 0, 0) == i)
      names.push_back(ItemText(files, i));
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += ' ';
    const bool quoted = several && (name.find(' ') != std::string::npos ||
                                    (IsExplorer(d) && names.size() > 1));
    text += quoted ? "\"" + name + "\"" : name;
  }
  SetDlgItemTextA(dialog, edt1, text.c_str());
  Notify(dialog, d, CDN_SELCHANGE);
}

// The folder shown and listed; the field is emptied unless `keepName`.
void EnterFolder(HWND dialog, FileDialog* d, const std::string& folder, bool keepName) {
  d->folder = folder;
  if (!keepName) SetDlgItemTextA(dialog, edt1, "");
  Refresh(dialog, d);
  Notify(dialog, d, CDN_FOLDERCHANGE);
}

// The folder chosen in the folder list entered, as a double click or Enter there enters it. A
// name to save under stays in the field; a file chosen to open belongs to the folder left.
// False when the list has no choice.
bool EnterChosenFolder(HWND dialog, FileDialog* d) {
  HWND folders = GetDlgItem(dialog, lst2);
  const int at = int(SendMessageA(folders, LB_GETCURSEL, 0, 0));
  if (at < 0) return false;
  const std::string name = ItemText(folders, at);
  EnterFolder(dialog, d, name == ".." ? FolderOf(d->folder) : Joined(d->folder, name), d->save);
  return true;
}

// Saving over a file asks first (when the block says so); false when the user says no.
bool MayReplace(HWND dialog, const FileDialog* d, const std::string& path) {
  if (!d->save || !(d->block->Flags & OFN_OVERWRITEPROMPT) || !IsFile(path)) return true;
  const std::string text = path + " already exists.\nDo you want to replace it?";
  return Ask(dialog, text, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

// Checks one chosen path; false (the user told) when it cannot be the answer. The explorer
// form asks about replacing a file after its hook has seen the answer (which may choose
// another type), the classic form here.
bool Acceptable(HWND dialog, const FileDialog* d, const std::string& path) {
  const DWORD flags = d->block->Flags;
  if ((flags & OFN_PATHMUSTEXIST || d->save) && !IsFolder(FolderOf(path))) {
    Message(dialog, FolderOf(path) + "\nThe folder does not exist.\nCheck the path and try again.");
    return false;
  }
  if (IsFolder(path)) {
    Message(dialog, path + "\nThis is a folder, not a file.");
    return false;
  }
  if ((flags & OFN_FILEMUSTEXIST) && !IsFile(path)) {
    Message(dialog, path + "\nFile not found.\nCheck the file name and try again.");
    return false;
  }
  return IsExplorer(d) || MayReplace(dialog, d, path);
}

// Writes the answer into the block and ends the dialog; a buffer too small ends it failed.
void Answer(HWND dialog, FileDialog* d, const std::string& folder,
            const std::vector<std::string>& names) {
  OPENFILENAMEA* b = d->block;
  const bool several = names.size() > 1;
  std::string answer;
  if (!several) {
    answer = Joined(folder, names[0]);
    answer += '\0';
  } else if (b->Flags & OFN_EXPLORER) {
    answer = folder;
    for (const std::string& name : names) answer += '\0' + name;
    answer += '\0';
  } else {
    answer = folder;
    for (const std::string& name : names) answer += ' ' + name;
  }
  if (b->Flags & OFN_ALLOWMULTISELECT) answer += '\0';
  if (answer.size() > b->nMaxFile) {
    if (b->lpstrFile && b->nMaxFile >= 2) {
      const WORD needed = WORD(std::min<size_t>(answer.size(), 0xFFFF));
      std::memcpy(b->lpstrFile, &needed, 2);
    }
    t_lastError = FNERR_BUFFERTOOSMALL;
    EndDialog(dialog, 0);
    return;
  }
  std::memcpy(b->lpstrFile, answer.data(), answer.size());
  if (answer.size() < b->nMaxFile) b->lpstrFile[answer.size()] = '\0';
  const size_t nameAt = several ? folder.size() + 1 : answer.find_last_of('/') + 1;
  b->nFileOffset = WORD(nameAt);
  if (several) {
    b->nFileExtension = 0;
  } else {
    const size_t end = std::strlen(b->lpstrFile);
    const size_t dot = std::string(b->lpstrFile + nameAt).find_last_of('.');
    b->nFileExtension = WORD(dot == std::string::npos ? end : nameAt + dot + 1);
  }
  if (b->lpstrFileTitle && b->nMaxFileTitle > 0)
    std::snprintf(b->lpstrFileTitle, b->nMaxFileTitle, "%s", names[0].c_str());
  if (Notify(dialog, d, CDN_FILEOK)) return;  // the hook keeps the dialog open
  if (IsExplorer(d))
    for (const std::string& name : names)
      if (!MayReplace(dialog, d, Joined(folder, name))) return;
  t_lastError = 0;
  EndDialog(dialog, 1);
}

void Ok(HWND dialog, FileDialog* d) {
  char text[4096] = {};
  GetDlgItemTextA(dialog, edt1, text, sizeof text);
  const bool allowSeveral = (d->block->Flags & OFN_ALLOWMULTISELECT) != 0;
  const std::vector<std::string> typed = TypedNames(text, allowSeveral);
  if (typed.empty()) return;
  if (typed.size() == 1) {
    const std::string path = FullPath(d->folder, typed[0]);
    if (!path.empty() && IsFolder(path)) return EnterFolder(dialog, d, path, false);
    if (typed[0].find_first_of("*?") != std::string::npos) {
      const std::string folder = FolderOf(path);
      if (!IsFolder(folder)) return Message(dialog, folder + "\nThe folder does not exist.");
      const bool moved = folder != d->folder;
      d->folder = folder;
      d->pattern = PathFileName(typed[0].c_str());
      Refresh(dialog, d);
      if (moved) Notify(dialog, d, CDN_FOLDERCHANGE);
      return;
    }
  }
  std::string folder;
  std::vector<std::string> names;
  for (const std::string& name : typed) {
    std::string path = FullPath(d->folder, name);
    if (path.empty() || !PathFitsMax(path.c_str())) {
      Message(dialog, name + "\nThe file name is not valid.");
      return;
    }
    const char* defaultExtension = d->block->lpstrDefExt;
    if (defaultExtension && *defaultExtension && !std::strchr(PathFileName(path.c_str()), '.') &&
        (d->save || !IsFile(path)))
      path += std::string(".") + defaultExtension;
    if (!Acceptable(dialog, d, path)) return;
    if (names.empty()) folder = FolderOf(path);
    if (FolderOf(path) != folder) {
      Message(dialog, name + "\nChoose files of one folder.");
      return;
    }
    names.push_back(PathFileName(path.c_str()));
  }
  Answer(dialog, d, folder, names);
}

void Command(HWND dialog, FileDialog* d, int id, int code) {
  switch (id) {
    case IDOK:
      // Enter in the folder list opens the folder chosen there.
      if (GetFocus() == GetDlgItem(dialog, lst2) && EnterChosenFolder(dialog, d)) break;
      Ok(dialog, d);
      break;
    case IDCANCEL:
      t_lastError = 0;
      EndDialog(dialog, 0);
      break;
    case lst1:
      if (code == LBN_SELCHANGE) FilesChosen(dialog, d);
      if (code == LBN_DBLCLK) {
        FilesChosen(dialog, d);
        Ok(dialog, d);
      }
      break;
    case lst2:
      if (code == LBN_DBLCLK) EnterChosenFolder(dialog, d);
      break;
    case cmb1:
      if (code == CBN_SELCHANGE) {
        d->block->nFilterIndex = DWORD(SendDlgItemMessageA(dialog, cmb1, CB_GETCURSEL, 0, 0) + 1);
        d->pattern.clear();
        Refresh(dialog, d);
        Notify(dialog, d, CDN_TYPECHANGE);
      }
      break;
    default: break;
  }
}

INT_PTR CALLBACK FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* d = reinterpret_cast<FileDialog*>(lParam);
    g_dialogs[dialog] = d;
    Init(dialog, d);
    if (HasChild(d)) {
      if (!MakeChild(dialog, d)) {
        EndDialog(dialog, -1);
        return TRUE;
      }
      CentreOnOwner(dialog, d->block->hwndOwner);
      for (UINT code : {CDN_INITDONE, CDN_TYPECHANGE, CDN_FOLDERCHANGE}) Notify(dialog, d, code);
      return TRUE;
    }
    CentreOnOwner(dialog, d->block->hwndOwner);
    if (d->block->Flags & OFN_ENABLEHOOK && d->block->lpfnHook)
      return INT_PTR(d->block->lpfnHook(dialog, message, wParam, LPARAM(d->block)));
    return TRUE;
  }
  FileDialog* d = Of(dialog);
  if (d == nullptr) return FALSE;
  if (message == WM_DESTROY) g_dialogs.erase(dialog);
  if (IsExplorer(d) && ExplorerMessage(dialog, d, message, wParam, lParam)) return TRUE;
  if (!HasChild(d) && (d->block->Flags & OFN_ENABLEHOOK) && d->block->lpfnHook &&
      d->block->lpfnHook(dialog, message, wParam, lParam))
    return TRUE;
  if (message != WM_COMMAND) return FALSE;
  Command(dialog, d, LOWORD(wParam), HIWORD(wParam));
  return TRUE;
}

BOOL Run(LPOPENFILENAMEA block, bool save) {
  t_lastError = 0;
  if (block == nullptr || block->lStructSize != sizeof(OPENFILENAMEA)) {
    t_lastError = CDERR_STRUCTSIZE;
    return FALSE;
  }
  if (block->lpstrFile == nullptr || block->nMaxFile == 0) {
    t_lastError = FNERR_INVALIDFILENAME;
    return FALSE;
  }
  if (!ControlsRegisterClasses()) {
    t_lastError = CDERR_INITIALIZATION;
    return FALSE;
  }
  if ((block->Flags & OFN_ENABLETEMPLATE) && block->lpTemplateName == nullptr) {
    t_lastError = CDERR_NOTEMPLATE;
    return FALSE;
  }
  const bool explorer = (block->Flags & OFN_EXPLORER) != 0;
  const LPCSTR templateId = (block->Flags & OFN_ENABLETEMPLATE) && !explorer
                                ? block->lpTemplateName
                                : MAKEINTRESOURCEA(FILEOPENORD);
  const auto missing = [block](LPCSTR id) {
    return IS_INTRESOURCE(id) &&
           FindResourceA(block->hInstance, UINT(reinterpret_cast<UINT_PTR>(id)), RT_DIALOG) == 0;
  };
  if (missing(templateId) ||
      (explorer && (block->Flags & OFN_ENABLETEMPLATE) && missing(block->lpTemplateName))) {
    t_lastError = CDERR_FINDRESFAILURE;
    return FALSE;
  }
  FileDialog d{block, save, {}, {}, {}};
  const INT_PTR result = DialogBoxParamA(block->hInstance, templateId, block->hwndOwner,
                                         FileDialogProc, LPARAM(&d));
  // The dialog is gone, whatever it was told on the way.
  std::erase_if(g_dialogs, [&d](const auto& entry) { return entry.second == &d; });
  std::erase_if(g_children, [&d](const auto& entry) { return entry.second == &d; });
  if (result == -1) t_lastError = CDERR_DIALOGFAILURE;
  return result == 1;
}

}  // namespace

BOOL GetOpenFileNameA(LPOPENFILENAMEA block) { return Run(block, false); }

BOOL GetSaveFileNameA(LPOPENFILENAMEA block) { return Run(block, true); }

DWORD CommDlgExtendedError() { return t_lastError; }
