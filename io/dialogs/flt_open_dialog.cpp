/*
 * Runs the system's open dialog with an added panel for a preview, the picture's size and format
 * and the way of opening. The constructor fills m_ofn, and while GetOpenFileNameA runs, Hook finds
 * the object of its window in g_running. A new selection passes through OnSelectionChange to
 * UpdateFileInfo and then UpdatePreview, which needs the page count the former sets. OnFileOk
 * notes the panel's state while its controls still exist. Once the dialog has closed, OnOk copies
 * the choice into the request, and DoModal runs a further step for kinds 1 and 2.
 */
#include "io/dialogs/flt_open_dialog.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "foundation/app_handles.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "foundation/ui/window_helpers.h"
#include "io/dialogs/filter_settings.h"
#include "io/filter/filter_api.h"
#include "io/filter/dialog_texts.h"
#include "io/filter/filter_manager.h"
#include "io/import/import_run.h"
#include "io/import/open_dialog.h"
#include "platform/base/paths.h"
#include "platform/comctl/progress.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/dc.h"
#include "platform/profile/profile.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/scroll.h"
#include "raster/image.h"
#include "raster/screen/display_context.h"
#include "raster/screen/display_draw.h"
#include "platform/controls/controls.h"
#include "platform/kernel/files.h"
#include "platform/user/dialog.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace {

// Room for the names chosen at once: many where the open kinds are not offered (a list of
// files to take as they are), fewer otherwise.
constexpr size_t MANY_FILES_BYTES = 96720, SEVERAL_FILES_BYTES = 5200;

constexpr int DLG_OPEN_NEW_SHELL = 24844, DLG_OPEN_CLASSIC = 24845;
// The classic form hears of a changed selection, folder or type before the common dialog
// acts on it: this message, posted then, finds the change made.
constexpr UINT WM_CLASSIC_CHANGED = WM_APP + 0x105;
constexpr int ID_OPTION_TEXT = 60024, ID_SIZE_TEXT = 60028, ID_FORMAT_TEXT = 60033,
              ID_PREVIEW_AREA = 60001, ID_PREVIEW_ON = 60002, ID_PAGE_BAR = 60004,
              ID_PROGRESS = 60048, ID_PANEL_BUTTON = 60006, ID_KINDS = 60005,
              ID_FOLDERS = 60007, ID_FOLDER_ANCHOR = 60003;
constexpr int PANEL_MARGIN = 10;  // pixels below the panel's lowest control
constexpr int PREVIEW_SIDE = 96;  // client pixels of the preview area
constexpr UINT STR_SECTION = 24950, STR_KEY_PREVIEW = 24944, STR_KEY_EXPANDED = 24952,
               STR_PANEL_HIDDEN = 24922, STR_PANEL_SHOWN = 24923, STR_KEY_KIND = 24945;
// The ways of opening a file: plainly, a part of it, or at a smaller size.
constexpr UINT STR_KINDS[] = {24872, 24873, 24874};
// A preview read: the format's options taken without its dialog, and the layer's bit beside.
constexpr uint32_t PREVIEW_FLAGS = FRQ_PREVIEW | FRQ_NO_DIALOG | 0x800000;
// Hide read-only, no change of folder, hook, template, path and file must exist, long names;
// and the explorer form.
constexpr DWORD OPEN_FLAGS_CLASSIC = 0x20186C, OPEN_FLAGS_NEW_SHELL = OPEN_FLAGS_CLASSIC | OFN_EXPLORER;
constexpr UINT STR_SIZE_FORMAT = 24930;
constexpr uint32_t FLAGS2_ASK_ONLY = 0x4000;

// The hook is a static function and gets only a window; this leads it to the object. Entries are
// made at WM_INITDIALOG and erased at WM_DESTROY.
std::map<HWND, CFltOpenDialog*> g_running;
// The dialog whose preview is being read, for the read's progress.
CFltOpenDialog* g_reading = nullptr;

}  // namespace

// Shortens one axis of the area and centres the result. A picture of 200 by 100 in an area of 96
// by 96 gets the fitted height 48, so top becomes 24 and bottom 72. The proportions hold for a
// square area, which is what the preview uses. A width or height of zero or less gives an empty
// rectangle.
RECT FitPreview(RECT area, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return {area.left, area.top, area.left, area.top};
  const int64_t w = area.right - area.left, h = area.bottom - area.top;
  // Squared in 64 bits, as a side of 50000 would already overflow 32.
  if (int64_t(height) * height > int64_t(width) * width) {  // taller than wide
    const int64_t fitted = w * width / height;
    // An odd remainder is halved downward on both sides, so the result can be one pixel wider than
    // the fitted size.
    area.left += LONG((w - fitted) / 2);
    area.right -= LONG((w - fitted) / 2);
  } else {
    const int64_t fitted = h * height / width;
    area.top += LONG((h - fitted) / 2);
    area.bottom -= LONG((h - fitted) / 2);
  }
  return area;
}

CFltOpenDialog::CFltOpenDialog(FormatDialogList* list, OpenDialogSetup* setup,
                               FilterRequest* request, HWND parent, bool newShell,
                               const char* settingsPath)
    : m_newShell(newShell), m_list(list), m_setup(setup), m_request(request),
      m_settingsPath(settingsPath ? settingsPath : "") {
  const bool several = (setup->optionFlags & OPEN_DLG_SEVERAL) != 0;
  m_file.assign(!several                                      ? MAX_PATH
                : (setup->optionFlags & OPEN_DLG_NO_KINDS) ? MANY_FILES_BYTES
                                                           : SEVERAL_FILES_BYTES,
                '\0');
  // Only the bare name goes into the buffer; its folder goes to lpstrInitialDir, with the folder
  // used last as the fallback.
  std::snprintf(m_file.data(), m_file.size(), "%s", PathFileName(setup->path));
  m_folder = PathFolderOf(setup->path);
  if (m_folder.empty() && list->lastFolder) m_folder = list->lastFolder;
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.hwndOwner = parent;
  m_ofn.hInstance = AppGetResourceModule();
  m_ofn.lpstrFilter = list->filterString;
  // The dialog counts filters from 1. With five filters a remembered 0 or 6 falls back to the
  // first.
  m_ofn.nFilterIndex =
      list->lastFilter > 0 && list->lastFilter <= list->filterCount ? DWORD(list->lastFilter) : 1;
  // m_ofn only points into m_file and m_folder, so neither may be resized or reassigned while the
  // dialog runs.
  m_ofn.lpstrFile = m_file.data();
  m_ofn.nMaxFile = DWORD(m_file.size());
  m_ofn.lpstrInitialDir = m_folder.empty() ? nullptr : m_folder.c_str();
  m_ofn.lpstrTitle = setup->title[0] ? setup->title : nullptr;
  // The window class has to exist before the system creates the dialog, as the bar is one of the
  // controls made with it.
  ProgressRegisterClass();  // the panel's bar of the preview read
  m_ofn.Flags = (newShell ? OPEN_FLAGS_NEW_SHELL : OPEN_FLAGS_CLASSIC) | (several ? OFN_ALLOWMULTISELECT : 0);
  m_ofn.lpTemplateName = MAKEINTRESOURCEA(newShell ? DLG_OPEN_NEW_SHELL : DLG_OPEN_CLASSIC);
  m_ofn.lpfnHook = Hook;
  // Comes back to Hook inside the OPENFILENAMEA that WM_INITDIALOG carries.
  m_ofn.lCustData = LPARAM(this);
}

// In the new-shell form the hook's window is a child of the real dialog, so the standard controls
// and the overall size belong to its parent.
HWND CFltOpenDialog::Outer(HWND dialog) const { return m_newShell ? GetParent(dialog) : dialog; }

std::string CFltOpenDialog::ChosenPath(HWND dialog) const {
  char chosen[MAX_PATH] = {};
  if (m_newShell) {
    SendMessageA(GetParent(dialog), CDM_GETFILEPATH, sizeof chosen, LPARAM(chosen));
    return chosen;
  }
  // The classic form: the name typed or chosen, in the folder shown above the folder list.
  char folder[MAX_PATH] = {};
  GetDlgItemTextA(dialog, edt1, chosen, sizeof chosen);
  GetDlgItemTextA(dialog, stc1, folder, sizeof folder);
  // Empty, absolute and quoted texts are answered as they are. A plain "a.tif" with "/pictures"
  // shown becomes "/pictures/a.tif".
  if (chosen[0] == 0 || chosen[0] == '/' || std::strchr(chosen, '"')) return chosen;
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  return path + chosen;
}

CFltOpenDialog::~CFltOpenDialog() {
  FreePreview();
  FoldersFree(m_folders);
  if (m_display) ImgDisplayFree(m_display);
}

UINT_PTR CALLBACK CFltOpenDialog::Hook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self =
        reinterpret_cast<CFltOpenDialog*>(reinterpret_cast<OPENFILENAMEA*>(lParam)->lCustData);
    // Entered before OnInitDialog, so that messages arising from the calls in there already find
    // the object.
    g_running[dialog] = self;
    self->OnInitDialog(dialog);
    return TRUE;
  }
  const auto running = g_running.find(dialog);
  if (running == g_running.end()) return 0;
  CFltOpenDialog* self = running->second;
  switch (message) {
    case WM_DESTROY:
      // The object outlives its window: DoModal still reads m_file and m_resultKind afterwards.
      // Only the map entry, the preview and the folder list go here, and the cleared flag makes a
      // later use load the folders again.
      g_running.erase(running);
      self->FreePreview();
      FoldersFree(self->m_folders);
      self->m_foldersLoaded = false;
      return 0;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlID != ID_PREVIEW_AREA) return 0;
      self->PaintPreview(item->hwndItem, item->hDC);
      return TRUE;
    }
    case WM_CLASSIC_CHANGED: self->OnSelectionChange(dialog); return TRUE;
    case WM_COMMAND:
      if (!self->m_newShell) self->OnClassicCommand(dialog, LOWORD(wParam), HIWORD(wParam));
      if (LOWORD(wParam) == ID_FOLDERS && HIWORD(wParam) == BN_CLICKED) self->ShowFoldersMenu(dialog);
      if (LOWORD(wParam) == ID_FILTER_SETTINGS && HIWORD(wParam) == BN_CLICKED)
        ShowFilterSettingsSheet(self->Outer(dialog));
      // A menu choice has 0 in the high word. The range covers the folder entries and the edit
      // command of the folders menu.
      if (HIWORD(wParam) == 0 && LOWORD(wParam) >= ID_FOLDER_FIRST && LOWORD(wParam) <= ID_FOLDERS_EDIT)
        self->OnFoldersCommand(dialog, LOWORD(wParam));
      if (LOWORD(wParam) == ID_PANEL_BUTTON && HIWORD(wParam) == BN_CLICKED)
        self->SetExpanded(dialog, !self->m_expanded);
      if (LOWORD(wParam) == ID_PREVIEW_ON && HIWORD(wParam) == BN_CLICKED) {
        self->m_previewOn = IsDlgButtonChecked(dialog, ID_PREVIEW_ON) == BST_CHECKED;
        if (self->m_previewOn) self->UpdatePreview(dialog);
        else self->FreePreview();
        InvalidateRect(GetDlgItem(dialog, ID_PREVIEW_AREA), nullptr, TRUE);
      }
      return 0;
    case WM_HSCROLL:
      // The high word holds a position only for the thumb codes; OnPageScroll ignores it for the
      // others.
      if (HWND(lParam) == GetDlgItem(dialog, ID_PAGE_BAR))
        self->OnPageScroll(dialog, LOWORD(wParam), short(HIWORD(wParam)));
      return 0;
    case WM_NOTIFY: {
      const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
      if (code == CDN_SELCHANGE || code == CDN_FOLDERCHANGE) self->OnSelectionChange(dialog);
      // The outer dialog has its size once it tells that it is up; grown or shrunk by the
      // options, it is centred on the owner again.
      if (code == CDN_INITDONE) {
        self->SetExpanded(dialog, self->m_expanded);
        WndCenterOnParent(self->Outer(dialog));
      }
      if (code == CDN_FILEOK) self->OnFileOk(dialog);
      // To CDN_FILEOK the answer 0 means that the choice is accepted and the dialog may close.
      return 0;
    }
    default: return 0;
  }
}

// Has to run while the panel exists, since the kind is read from its combo box. Without a settings
// file only m_resultKind is kept, for OnOk; otherwise the three values are also stored for the
// next dialog.
void CFltOpenDialog::OnFileOk(HWND dialog) {
  m_resultKind = ResultKind(dialog);
  if (m_settingsPath.empty()) return;
  const std::string section = ResLoadString(STR_SECTION);
  for (const auto& [key, value] : {std::pair{STR_KEY_PREVIEW, int(m_previewOn)},
                                   std::pair{STR_KEY_EXPANDED, int(m_expanded)},
                                   std::pair{STR_KEY_KIND, m_resultKind}})
    WritePrivateProfileStringA(section.c_str(), ResLoadString(key), std::to_string(value).c_str(),
                               m_settingsPath.c_str());
}

void CFltOpenDialog::OnClassicCommand(HWND dialog, int id, int code) {
  if ((id == lst1 && code == LBN_SELCHANGE) || (id == lst2 && code == LBN_DBLCLK) ||
      (id == cmb1 && code == CBN_SELCHANGE) || (id == edt1 && code == EN_CHANGE))
    PostMessageA(dialog, WM_CLASSIC_CHANGED, 0, 0);
  // The classic form sends no CDN_FILEOK, so the command of its OK button takes that part.
  if (id == IDOK) OnFileOk(dialog);
}

void CFltOpenDialog::ShowFoldersMenu(HWND dialog) {
  SetFocus(GetDlgItem(Outer(dialog), lst2));
  if (!m_foldersLoaded) FoldersLoad(m_settingsPath.c_str(), m_folders);
  m_foldersLoaded = true;
  const HMENU menu = FoldersMenu(m_folders);
  if (menu == 0) return;
  RECT anchor;
  GetWindowRect(GetDlgItem(dialog, ID_FOLDER_ANCHOR), &anchor);
  // Without TPM_RETURNCMD the choice arrives as a WM_COMMAND at the hook's window, which passes it
  // on to OnFoldersCommand.
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, anchor.left, anchor.bottom, 0, dialog, nullptr);
  DestroyMenu(menu);
}

void CFltOpenDialog::OnFoldersCommand(HWND dialog, UINT command) {
  if (!m_foldersLoaded) FoldersLoad(m_settingsPath.c_str(), m_folders);
  m_foldersLoaded = true;
  HWND outer = Outer(dialog);
  if (command == ID_FOLDERS_EDIT) {
    CFolderListDlg(m_folders, outer).DoModal();
    FoldersSave(m_settingsPath.c_str(), m_folders);
    return;
  }
  // The distance from the first id is the entry's index, so ID_FOLDER_FIRST itself means entry 0.
  // The edit command has been dealt with above and never gets here.
  const char* folder = m_folders[command - ID_FOLDER_FIRST];
  if (folder == nullptr) return;
  // The folder typed as the name and confirmed: the common dialog goes there.
  SetDlgItemTextA(outer, edt1, folder);
  SendMessageA(outer, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(outer, IDOK)));
}

void CFltOpenDialog::OnInitDialog(HWND dialog) {
  m_progressBar = GetDlgItem(dialog, ID_PROGRESS);
  ShowWindow(m_progressBar, SW_HIDE);
  ShowWindow(GetDlgItem(dialog, ID_PAGE_BAR), SW_HIDE);
  ShowWindow(GetDlgItem(dialog, ID_FILTER_SETTINGS), FilterSettingsAvailable() ? SW_SHOW : SW_HIDE);
  // Without a settings file, or without the key in it, the default holds: preview off, panel
  // expanded, kind 0.
  auto remembered = [this](UINT key, int otherwise) {
    return m_settingsPath.empty() ? otherwise
                                  : int(GetPrivateProfileIntA(ResLoadString(STR_SECTION),
                                                              ResLoadString(key), otherwise,
                                                              m_settingsPath.c_str()));
  };
  m_previewOn = remembered(STR_KEY_PREVIEW, 0) != 0;
  m_expanded = remembered(STR_KEY_EXPANDED, 1) != 0;
  HWND kinds = GetDlgItem(dialog, ID_KINDS);
  for (UINT text : STR_KINDS) SendMessageA(kinds, CB_ADDSTRING, 0, LPARAM(ResLoadString(text)));
  const int kind = remembered(STR_KEY_KIND, 0);
  // Three kinds are offered, so a remembered value outside 0 to 2 falls back to 0.
  SendMessageA(kinds, CB_SETCURSEL, kind >= 0 && kind < int(std::size(STR_KINDS)) ? kind : 0, 0);
  if (m_setup->optionFlags & OPEN_DLG_NO_KINDS) {
    // The box is set to 0 before it is hidden, because ResultKind still reads it at OK and must
    // then report a plain opening.
    SendMessageA(kinds, CB_SETCURSEL, 0, 0);
    ShowWindow(kinds, SW_HIDE);
  }
  CheckDlgButton(dialog, ID_PREVIEW_ON, m_previewOn ? BST_CHECKED : BST_UNCHECKED);
  // The area takes PREVIEW_SIDE client pixels at the lower left of its place, inside the
  // frame's width.
  HWND area = GetDlgItem(dialog, ID_PREVIEW_AREA);
  // The outer dialog of the new-shell form has its size once it tells that it is up.
  if (!m_newShell) {
    SetExpanded(dialog, m_expanded);
    WndCenterOnParent(dialog);
  }
  if (area == 0) return;
  RECT place;
  GetWindowRect(area, &place);
  // Both corners go from screen to client coordinates, which SetWindowPos expects for a child
  // window.
  MapWindowPoints(0, dialog, reinterpret_cast<POINT*>(&place), 2);
  RECT size = {0, 0, PREVIEW_SIDE, PREVIEW_SIDE};
  // Adds the borders of the control's own styles around the 96 by 96 pixels, so that its client
  // area comes out at exactly that size.
  AdjustWindowRectEx(&size, DWORD(GetWindowLongA(area, GWL_STYLE)), FALSE,
                     DWORD(GetWindowLongA(area, GWL_EXSTYLE)));
  const int width = size.right - size.left, height = size.bottom - size.top;
  SetWindowPos(area, 0, place.left + GetSystemMetrics(SM_CXFRAME),
               place.bottom - GetSystemMetrics(SM_CYFRAME) - height, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFltOpenDialog::OnSelectionChange(HWND dialog) {
  const std::string text = ChosenPath(dialog);
  const char* chosen = text.c_str();
  // Several names come quoted; a folder or another kind of file is no picture.
  const DWORD attributes = GetFileAttributesA(chosen);
  const bool file = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  const std::string path = std::strchr(chosen, '"') || !file ? "" : chosen;
  // One choice can be announced more than once. An unchanged path is passed over when its preview
  // is there or not wanted; with the preview on but absent, the file is tried again.
  if (path == m_path && (m_preview || !m_previewOn)) return;
  m_path = path;
  // Several names: no preview to ask for, and they open as they are.
  const bool several = std::strchr(chosen, '"') != nullptr;
  EnableWindow(GetDlgItem(dialog, ID_PREVIEW_ON), !several);
  // UpdateFileInfo returns early on an empty path, so the state for several names has to be set
  // here. For a single file it decides once more by the format.
  SetKindsOpen(dialog, several);
  UpdateFileInfo(dialog);
  UpdatePreview(dialog);
  InvalidateRect(GetDlgItem(dialog, ID_PREVIEW_AREA), nullptr, TRUE);
}

// CB_GETCURSEL answers -1 when nothing is selected, which counts as the plain opening.
int CFltOpenDialog::ResultKind(HWND dialog) const {
  const int kind = int(SendDlgItemMessageA(dialog, ID_KINDS, CB_GETCURSEL, 0, 0));
  return kind < 0 ? 0 : kind;
}

void CFltOpenDialog::SetKindsOpen(HWND dialog, bool openOnly) {
  // The choice is set back before the box is disabled, and enabling the box later does not restore
  // it.
  if (openOnly) SendDlgItemMessageA(dialog, ID_KINDS, CB_SETCURSEL, 0, 0);
  EnableWindow(GetDlgItem(dialog, ID_KINDS), !openOnly);
}

// Sets only the outer window's height, from its top to the lowest edge that counts plus the
// margin. The edges are screen coordinates and can be compared across windows: with the top at 100
// and the lowest edge at 500 the height becomes 500 + 10 - 100 = 410.
void CFltOpenDialog::SetExpanded(HWND dialog, bool expanded) {
  HWND outer = Outer(dialog);
  RECT outerRect, control;
  GetWindowRect(outer, &outerRect);
  LONG bottom = outerRect.top;
  if (expanded) {
    // Every control counts, those hidden now too (the page bar shows with some files).
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      GetWindowRect(c, &control);
      bottom = std::max(bottom, control.bottom);
    }
  } else {
    // The focus moves to the folder list first, as it may be on a control that the smaller window
    // cuts off.
    SetFocus(GetDlgItem(outer, lst2));
    GetWindowRect(GetDlgItem(dialog, ID_PANEL_BUTTON), &control);
    bottom = control.bottom;
  }
  SetDlgItemTextA(dialog, ID_PANEL_BUTTON, ResLoadString(expanded ? STR_PANEL_SHOWN : STR_PANEL_HIDDEN));
  SetWindowPos(outer, 0, 0, 0, outerRect.right - outerRect.left,
               bottom + PANEL_MARGIN - outerRect.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_expanded = expanded;
}

void CFltOpenDialog::FreePreview() {
  ImgFree(m_preview);
  // Cleared at once, since PaintPreview and the next FreePreview go by this pointer.
  m_preview = nullptr;
}

// Answers 0 when the user wants to stop and 1 otherwise. Key and command messages are only peeked
// at, not dispatched, so those without a wish to stop remain queued for the dialog. Just the first
// message of either kind is looked at.
int32_t CFltOpenDialog::PreviewProgress(int32_t percent, void*) {
  MSG msg;
  for (UINT message : {UINT(WM_KEYDOWN), UINT(WM_COMMAND)}) {
    if (!PeekMessageA(&msg, 0, message, message, PM_NOREMOVE)) continue;
    const bool stop = message == WM_KEYDOWN ? msg.wParam == VK_ESCAPE : LOWORD(msg.wParam) == IDCANCEL;
    if (stop) {
      // Taken off the queue, or the same Escape or Cancel would close the dialog after the read.
      PeekMessageA(&msg, 0, message, message, PM_REMOVE);
      return 0;
    }
  }
  // The second parameter is not used, so the bar is reached through g_reading, which is set just
  // for the length of a read.
  if (g_reading && g_reading->m_progressBar)
    SendMessageA(g_reading->m_progressBar, PBM_SETPOS, WPARAM(percent), 0);
  return 1;
}

// Begins the request to learn format and size, then imports the picture reduced to a square of
// `side` pixels. The image belongs to the caller; null means that the file was not recognised, is
// of another category, has no size or could not be read. `width` and `height` get the full size as
// soon as it is known, so they can change even when the answer is null.
ImageHeader* ReadFilePreview(const char* path, int32_t page, int32_t side,
                             FltProgressProc progress, int32_t* width, int32_t* height) {
  FilterRequest request = {};
  request.size = sizeof request;
  request.flags = PREVIEW_FLAGS;
  request.flags2 = FLAGS2_ASK_ONLY;
  std::string name = path;
  request.fileName = name.data();
  request.page = page;
  FormatEntry entry = {};
  ImageHeader* image = nullptr;
  if (FltBegin(&request) && FltGetManager()->GetFormatInfoAny(request.formatId, &entry) &&
      (entry.category & (FMT_CAT_RASTER | FMT_CAT_20000)) != 0 && request.width > 0 &&
      request.height > 0) {
    *width = request.width;
    *height = request.height;
    // Read at the fitted size, in engine rows (the bottom row first).
    const RECT fit = FitPreview({0, 0, side, side}, request.width, request.height);
    // A long strip can shrink to nothing: 10000 by 50 in a side of 96 gives the height 0, which is
    // raised to 1.
    const int32_t w = std::max<int32_t>(1, fit.right - fit.left),
                  h = std::max<int32_t>(1, fit.bottom - fit.top);
    // The bounds are inclusive: 96 by 48 gives 0, 47, 95, 0, with row 47 at the top.
    const int32_t areaRows[4] = {0, h - 1, w - 1, 0};
    std::memcpy(request.area, areaRows, sizeof areaRows);
    request.progress = progress;
    if (FltImportOptions(&request) && FltImport(&request)) {
      image = request.resultImage;
      // Taken out of the request, so that the cleanup below does not reach the image handed to the
      // caller.
      request.resultImage = nullptr;
    }
  }
  // Reached on every path, also when FltBegin failed.
  FltEnd(&request);
  // The name's memory belongs to the local string, so FreeRequestBlocks must not find it in the
  // request.
  request.fileName = nullptr;
  FreeRequestBlocks(&request);
  return image;
}

void CFltOpenDialog::UpdatePreview(HWND dialog) {
  // The old picture goes before the tests below. A failed read, an empty path or a preview
  // switched off thus leaves none from the file before.
  FreePreview();
  HWND area = GetDlgItem(dialog, ID_PREVIEW_AREA);
  if (area == 0 || !m_previewOn || m_path.empty()) return;
  HWND bar = GetDlgItem(dialog, ID_PAGE_BAR);
  // The bar counts from 0 and pages from 1, so position 2 asks for page 3. Without a visible bar
  // the page is 0. UpdateFileInfo must have set the bar for this file already.
  const int32_t page = m_pages > 1 && IsWindowVisible(bar) ? GetScrollPos(bar, SB_CTL) + 1 : 0;
  ShellWaitCursorBegin();
  g_reading = this;
  ShowWindow(area, SW_HIDE);
  SendMessageA(m_progressBar, PBM_SETPOS, 0, 0);
  ShowWindow(m_progressBar, SW_SHOW);
  m_preview = ReadFilePreview(m_path.c_str(), page, PREVIEW_SIDE, PreviewProgress,
                              &m_previewWidth, &m_previewHeight);
  g_reading = nullptr;
  ShowWindow(m_progressBar, SW_HIDE);
  ShowWindow(area, SW_SHOW);
  ShellWaitCursorEnd();
}

void CFltOpenDialog::PaintPreview(HWND area, HDC dc) {
  RECT client;
  GetClientRect(area, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  // The full size of the picture serves only for its proportions here; without a preview the empty
  // rectangle leads to the cross below.
  const RECT fit = m_preview ? FitPreview(client, m_previewWidth, m_previewHeight) : RECT{};
  if (fit.right > fit.left && fit.bottom > fit.top) {
    if (m_display == nullptr) m_display = ImgDisplayCreate();
    // A RECT's right and bottom lie one past the area; the drawing call is given the last column
    // and row inside it.
    const RECT dest = {fit.left, fit.top, fit.right - 1, fit.bottom - 1};
    if (m_display) ImgDisplayDraw(m_display, dc, m_preview, &dest, nullptr);
    return;
  }
  // Without a picture the area is crossed out. LineTo leaves out its end point, so the second line
  // starts at right - 1 and aims at left - 1 to cover both corner pixels.
  MoveToEx(dc, client.left, client.top, nullptr);
  LineTo(dc, client.right, client.bottom);
  MoveToEx(dc, client.right - 1, client.top, nullptr);
  LineTo(dc, client.left - 1, client.bottom);
}

// A scroll bar control does not move by itself, so the new position is worked out and set here.
// The page codes jump to the ends: with five pages `last` is 4, and SB_PAGERIGHT goes from 1
// straight to 4.
void CFltOpenDialog::OnPageScroll(HWND dialog, int code, int thumb) {
  HWND bar = GetDlgItem(dialog, ID_PAGE_BAR);
  const int last = std::max(0, m_pages - 1), now = GetScrollPos(bar, SB_CTL);
  int to = now;
  switch (code) {
    case SB_LINELEFT: to = now - 1; break;
    case SB_LINERIGHT: to = now + 1; break;
    case SB_PAGELEFT:
    case SB_LEFT: to = 0; break;
    case SB_PAGERIGHT:
    case SB_RIGHT: to = last; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: to = thumb; break;
    default: return;
  }
  // Moves past the ends and repeated thumb positions stop here, since an accepted one reads the
  // file again.
  if (to < 0 || to > last || to == now) return;
  // Set before UpdatePreview, which takes the page from the bar.
  SetScrollPos(bar, SB_CTL, to, TRUE);
  UpdatePreview(dialog);
  InvalidateRect(GetDlgItem(dialog, ID_PREVIEW_AREA), nullptr, TRUE);
}

void CFltOpenDialog::UpdateFileInfo(HWND dialog) {
  // Texts, bar and page count are reset first, so that an empty path or an unreadable file shows
  // nothing of the file before.
  for (int id : {ID_OPTION_TEXT, ID_SIZE_TEXT, ID_FORMAT_TEXT}) SetDlgItemTextA(dialog, id, "");
  HWND bar = GetDlgItem(dialog, ID_PAGE_BAR);
  SetScrollPos(bar, SB_CTL, 0, FALSE);
  ShowWindow(bar, SW_HIDE);
  m_pages = 0;
  if (m_path.empty()) return;
  FilterRequest request = {};
  request.size = sizeof request;
  request.flags = FRQ_NO_DIALOG;
  request.flags2 = FLAGS2_ASK_ONLY;
  request.fileName = m_path.data();
  const bool begun = FltBegin(&request) != 0;
  FormatEntry entry = {};
  const bool known = begun && FltGetManager()->GetFormatInfoAny(request.formatId, &entry);
  // A file no format reads, or one of a kind read only as it is, opens plainly.
  SetKindsOpen(dialog, !known || (entry.category & FMT_CAT_10000));
  if (begun) {
    if (known && entry.openName) {
      std::string name = entry.openName;
      if (request.subFormatText && request.subFormatText[0])
        name += std::string(", ") + request.subFormatText;
      SetDlgItemTextA(dialog, ID_FORMAT_TEXT, name.c_str());
      // A picture of several pages: the bar chooses the page previewed.
      if ((entry.category & FMT_CAT_RASTER) && request.pageCount > 1 &&
          !(m_setup->optionFlags & OPEN_DLG_KEEP_SIZE)) {
        m_pages = request.pageCount;
        SetScrollRange(bar, SB_CTL, 0, m_pages - 1, FALSE);
        ShowWindow(bar, SW_SHOW);
      }
    }
    // A picture without width or height has no size to tell.
    if (request.width > 0 && request.height > 0) {
      char size[128];
      std::snprintf(size, sizeof size, ResLoadString(STR_SIZE_FORMAT),
                    FormatThousands(uint64_t(request.width)).c_str(),
                    FormatThousands(uint64_t(request.height)).c_str());
      const UINT depthId = DepthTextId(request.bitsPerPixel, request.palette, request.paletteCount);
      const std::string depth = depthId ? ResLoadString(depthId) : "";
      SetDlgItemTextA(dialog, ID_SIZE_TEXT, (size + (depth.empty() ? "" : ", " + depth)).c_str());
    }
    if (request.optionText) SetDlgItemTextA(dialog, ID_OPTION_TEXT, request.optionText);
  }
  FltEnd(&request);
  // The text belongs to m_path, which goes on being used, so it is taken out of the request before
  // the blocks are freed.
  request.fileName = nullptr;
  FreeRequestBlocks(&request);
}

int CFltOpenDialog::DoModal() {
  if (!GetOpenFileNameA(&m_ofn)) {
    // Tells a plain cancel, where the code is 0, from a dialog that failed.
    m_request->errorCode = CommDlgExtendedError();
    return IDCANCEL;
  }
  OnOk();
  // Kinds 1 and 2 need a further step. When it answers false the name is dropped, and the result
  // becomes IDCANCEL as if nothing had been chosen.
  if (m_request->fileName && (m_resultKind == 1 || m_resultKind == 2) && !RunOpenKind()) {
    MemFree(m_request->fileName);
    m_request->fileName = nullptr;
  }
  return m_request->fileName ? IDOK : IDCANCEL;
}

void CFltOpenDialog::OnOk() {
  char* text = m_file.data();
  const size_t size = m_file.size();
  size_t first = strnlen(text, size);
  // No zero within the buffer means no complete name; the request is left as it was.
  if (first >= size) return;
  // The names after the folder, when there are several: the folder's terminator becomes a
  // separator, so that the text starts with the first file's full path.
  if (m_ofn.nFileOffset > first && first + 1 < size && text[first + 1] != '\0') text[first] = '/';
  // Moves to the zero behind the last name; an empty name ends the list. For "/p", "a", "b"
  // `first` is 2 and the text now starts with "/p/a"; `end` goes from 2 to 4 and 6, so 7 bytes are
  // used.
  size_t end = first;
  while (end + 1 < size && text[end + 1] != '\0') end += 1 + strnlen(text + end + 1, size - end - 1);
  const size_t used = std::min(end + 1, size);
  // The extra zeroed byte is the empty name that ends the list in the copy.
  auto* copy = static_cast<char*>(MemCalloc(used + 1, 1));
  if (copy == nullptr) {
    m_request->errorCode = FLT_ERR_MEMORY;
    return;
  }
  std::memcpy(copy, text, used);
  MemFree(m_request->fileName);
  m_request->fileName = copy;
  // Still right for the joined text, as the separator took the place of a single zero and moved
  // nothing.
  m_setup->nameOffset = int32_t(m_ofn.nFileOffset);
  m_setup->resultKind = m_resultKind;
  const int index = int(m_ofn.nFilterIndex) - 1;
  // A filter index of 0 gives -1 here; that, an index past the list or a list without ids leaves
  // the format id 0.
  m_request->formatId =
      index >= 0 && index < m_list->filterCount && m_list->formatIds ? m_list->formatIds[index] : 0;
  m_list->lastFilter = int32_t(m_ofn.nFilterIndex);
  const std::string folder = PathFolderOf(copy);
  // The list holds its own copy of the folder. If the allocation fails the pointer stays null,
  // which the constructor takes as no folder remembered.
  MemFree(m_list->lastFolder);
  m_list->lastFolder = static_cast<char*>(MemCalloc(folder.size() + 1, 1));
  if (m_list->lastFolder) std::memcpy(m_list->lastFolder, folder.c_str(), folder.size());
}
