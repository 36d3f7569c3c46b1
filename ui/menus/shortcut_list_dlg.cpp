/*
 * Gathers shortcut lines into a list box and works from there: saving reads the lines back from
 * the control and printing hands the control to a print job, so the box is the only store of the
 * data. OnInitDialog attaches the list, measures the opening layout and then fills it from the
 * default menu and the user commands inside one batch of the UI manager. On a resize the list
 * takes up the change in client size and the buttons follow its new lower right corner. The base
 * dialog puts a size grip on top after each WM_PAINT.
 */
#include "ui/menus/shortcut_list_dlg.h"

#include <cstring>
#include <string>

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/ui/ui_kit.h"
#include "framework/doc/app.h"
#include "framework/wnd/wm_entries.h"
#include "platform/comdlg/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/objects.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/msgbox.h"
#include "platform/user/menu.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "print/ui/list_box_print_job.h"
#include "ui/menus/ui_manager.h"
#include "ui/menus/ui_record.h"
#include "ui/menus/user_commands.h"

namespace {

constexpr COLORREF GRIP_KEY = RGB(128, 0, 128);
constexpr int GRIP_INSET = 4;
constexpr int BUTTON_GAP = 8;
constexpr int BUTTON_DROP = 5;
constexpr int TAB_STOP = 100;  // dialog units
constexpr char DEFAULT_EXTENSION[] = "txt";
constexpr char WRITE_FAILED[] = "The shortcut list could not be written.";

// With `once` set, a line equal to one already in the box is dropped. Whole lines are compared,
// not ids, so two commands with the same name, keys and description show as one.
void AddLine(CListBox* list, const CString& line, bool once) {
  for (int i = 0; once && i < list->GetCount(); ++i) {
    CString text;
    list->GetText(i, text);
    if (text == line) return;
  }
  list->AddString(line);
}

}  // namespace

CSizeGripDlg::CSizeGripDlg(UINT templateId, CWnd* parent)
    : CPlacedDlg(templateId, parent), m_kit(UiKitCreate(AppGetResourceModule())) {
  // The bitmap is loaded only to learn its size, since drawing passes the resource id instead. If
  // loading or measuring fails, the grip keeps its preset 13 by 13.
  if (const HBITMAP grip = LoadBitmapA(AppGetResourceModule(), SIZE_GRIP_BITMAP)) {
    BITMAP info = {};
    if (GetObjectA(grip, sizeof info, &info) && info.bmWidth > 0 && info.bmHeight > 0)
      m_gripSize = {info.bmWidth, info.bmHeight};
    DeleteObject(grip);
  }
}

CSizeGripDlg::~CSizeGripDlg() {
  if (m_kit) UiKitDestroy(m_kit);
}

LRESULT CSizeGripDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return CPlacedDlg::WindowProc(message, wParam, lParam);
  // After a resize the old grip would stay behind inside the dialog, so its last rectangle joins
  // the update region before the base class paints.
  if (m_gripDrawn.right > m_gripDrawn.left) ::InvalidateRect(m_hWnd, &m_gripDrawn, TRUE);
  const LRESULT result = CPlacedDlg::WindowProc(message, wParam, lParam);
  // The grip's lower right corner lies inside that of the window rectangle.
  RECT window;
  ::GetWindowRect(m_hWnd, &window);
  ::MapWindowPoints(0, m_hWnd, reinterpret_cast<POINT*>(&window), 2);
  const int x = window.right - GRIP_INSET - m_gripSize.cx;
  const int y = window.bottom - GRIP_INSET - m_gripSize.cy;
  // A DC from GetDC is not limited to the region just painted, so the whole grip is drawn each
  // time, over what the base class painted.
  const HDC dc = ::GetDC(m_hWnd);
  UiKitBlit(m_kit, dc, x, y, m_gripSize.cx, m_gripSize.cy, SIZE_GRIP_BITMAP, 0, 0, GRIP_KEY,
            COLOR_BTNFACE);
  ::ReleaseDC(m_hWnd, dc);
  m_gripDrawn = {x, y, x + m_gripSize.cx, y + m_gripSize.cy};
  return result;
}

BEGIN_MESSAGE_MAP(CShortcutListDlg, CSizeGripDlg)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_BN_CLICKED(SHORTCUT_LIST_SAVE, &CShortcutListDlg::OnSave)
  ON_BN_CLICKED(SHORTCUT_LIST_PRINT, &CShortcutListDlg::OnPrint)
END_MESSAGE_MAP()

CShortcutListDlg::CShortcutListDlg(CWnd* parent) : CSizeGripDlg(SHORTCUT_LIST_TEMPLATE, parent) {}

BOOL CShortcutListDlg::OnInitDialog() {
  CSizeGripDlg::OnInitDialog();
  const HCURSOR old = SetCursor(LoadCursorA(0, IDC_WAIT));
  // Until this call m_list has no window, and OnSize leaves the layout alone; the measurements
  // below need the attached list.
  m_list.SubclassDlgItem(SHORTCUT_LIST, this);
  RECT window, list, help;
  GetWindowRect(&window);
  // The dialog may shrink 10 pixels each way below its opening size: one that opens at 400 by 300
  // stops at 390 by 290.
  m_minSize = {window.right - window.left - 10, window.bottom - window.top - 10};
  ::GetWindowRect(m_list.m_hWnd, &list);
  ::GetWindowRect(::GetDlgItem(m_hWnd, IDHELP), &help);
  // Both edges are in screen coordinates here; their distance holds in client coordinates too,
  // where PlaceButtons subtracts it.
  m_rightMargin = list.right - help.right;
  // Sizes are measured from the one the dialog opens with.
  RECT client;
  GetClientRect(&client);
  m_lastSize = {client.right - client.left, client.bottom - client.top};
  ::MapWindowPoints(0, m_hWnd, reinterpret_cast<POINT*>(&list), 2);
  PlaceButtons(list);
  const int stop = TAB_STOP;
  // With a count of 1 the list box repeats the stop at each multiple of the given distance, so one
  // value serves both tabs of a line.
  m_list.SendMessage(LB_SETTABSTOPS, 1, LPARAM(&stop));
  ShortcutListFill(&m_list);
  SetCursor(old);
  return TRUE;
}

void CShortcutListDlg::OnSize(UINT, int cx, int cy) {
  // The list grows by the difference from the last size: a client width going from 400 to 430
  // moves its right edge by 30. The new size is stored before the early return, so the next
  // difference starts from it.
  const int dx = cx - m_lastSize.cx, dy = cy - m_lastSize.cy;
  m_lastSize = {cx, cy};
  if ((dx == 0 && dy == 0) || m_list.m_hWnd == 0) return;
  RECT list;
  ::GetWindowRect(m_list.m_hWnd, &list);
  ::MapWindowPoints(0, m_hWnd, reinterpret_cast<POINT*>(&list), 2);
  list.right += dx;
  list.bottom += dy;
  ::MoveWindow(m_list.m_hWnd, list.left, list.top, list.right - list.left,
               list.bottom - list.top, TRUE);
  PlaceButtons(list);
}

void CShortcutListDlg::PlaceButtons(const RECT& list) {
  // Below the list, from the right: help, OK, print, save.
  int right = list.right - m_rightMargin;
  // Each button keeps its own size and `right` moves left past it. With `right` at 300 and buttons
  // 75 wide, help takes 225 to 300 and OK starts at 142, as 300 - 75 - 8 = 217 is its right edge.
  // An absent button leaves no gap.
  for (int id : {int(IDHELP), int(IDOK), int(SHORTCUT_LIST_PRINT), int(SHORTCUT_LIST_SAVE)}) {
    const HWND button = ::GetDlgItem(m_hWnd, id);
    if (button == 0) continue;
    RECT r;
    ::GetWindowRect(button, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    ::MoveWindow(button, right - w, list.bottom + BUTTON_DROP, w, h, FALSE);
    ::InvalidateRect(button, nullptr, TRUE);
    ::UpdateWindow(button);
    right -= w + BUTTON_GAP;
  }
  // The buttons were moved without repainting what they uncovered; this clears their old places
  // and brings the WM_PAINT that redraws the grip.
  Invalidate();
}

void CShortcutListDlg::OnGetMinMaxInfo(MINMAXINFO* info) {
  // Windows can send this message while the dialog is being created, before OnInitDialog has
  // measured it; the system's own limits then stand.
  if (m_minSize.cx > 0) info->ptMinTrackSize = {m_minSize.cx, m_minSize.cy};
}

void ShortcutListFill(CListBox* list) {
  CUIManager* manager = GetUIManager();
  if (manager == nullptr) return;
  // A separate copy of the menu is loaded for reading and destroyed at the end, so the menus in
  // use are not touched.
  const HMENU menu = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(manager->defaultMenuResource));
  // The batch lets all the lookups below share one command index. No path may leave the function
  // before UiEndBatch.
  manager->UiBeginBatch();
  // Only popups are followed; a command placed directly on the menu bar is not listed.
  for (int i = 0; menu && i < GetMenuItemCount(menu); ++i)
    if (const HMENU popup = GetSubMenu(menu, i)) ShortcutListAddMenu(popup, list);
  UserCommandTable* table = UiGetUserCommands();
  for (size_t position = table ? table->GetFirstProvider() : 0; position;) {
    CCommandProvider* provider = table->GetNextProvider(position);
    if (provider == nullptr || provider->IsListed() <= 0) continue;
    for (HANDLE handle = provider->FindFirst(); handle;) {
      // FindNext hands out the current item and moves `handle` on, so it has to run before any
      // `continue`, or the loop would not advance.
      const CString item = provider->FindNext(handle);
      CString keys;
      manager->UiGetUserShortcutText(provider->GetName(), item, &keys);
      keys.Trim();
      if (keys.IsEmpty()) continue;
      const CString line = item + "\t" + keys + "\t" + CString(provider->GetDescription(item));
      AddLine(list, line, false);
    }
  }
  manager->UiEndBatch();
  if (menu) DestroyMenu(menu);
}

void ShortcutListAddMenu(HMENU menu, CListBox* list) {
  CUIManager* manager = GetUIManager();
  for (int i = 0; manager && i < GetMenuItemCount(menu); ++i) {
    const UINT id = GetMenuItemID(menu, i);
    if (const HMENU sub = GetSubMenu(menu, i)) {
      ShortcutListAddMenu(sub, list);
      continue;
    }
    // Separators have the id 0.
    if (id == 0) continue;
    CString keys;
    manager->UiGetShortcutText(id, &keys);
    keys.Trim();
    if (keys.IsEmpty()) continue;
    CString text;
    text.LoadString(id);
    // The command's string resource holds the description, a newline and the short name: "Save the
    // document\nSave" gives the name "Save". Without a newline the whole text is the description
    // and the name stays empty.
    const int newline = text.Find('\n');
    const CString name = newline < 0 ? CString() : text.Mid(newline + 1);
    const CString description = newline < 0 ? text : text.Left(newline);
    AddLine(list, name + "\t" + keys + "\t" + description, true);
  }
}

CString ShortcutListTextLine(const char* line) {
  const std::string text(line);
  if (text.empty()) return CString();
  const size_t tab = text.find('\t');
  // Without a tab, find answers npos and substr takes the whole text as the name, leaving keys and
  // description empty.
  std::string name = text.substr(0, tab), keys, description;
  if (tab != std::string::npos) {
    const std::string rest = text.substr(tab + 1);
    const size_t next = rest.find('\t');
    keys = rest.substr(0, next);
    if (next != std::string::npos) description = rest.substr(next + 1);
  }
  // Padding only lengthens: "Save" gets 31 spaces and "Ctrl+S" 14, so the description starts after
  // 55 characters. A longer name or key text is kept whole and pushes the rest to the right.
  if (name.size() < size_t(SHORTCUT_LIST_NAME_COLUMN)) name.resize(SHORTCUT_LIST_NAME_COLUMN, ' ');
  if (keys.size() < size_t(SHORTCUT_LIST_KEYS_COLUMN)) keys.resize(SHORTCUT_LIST_KEYS_COLUMN, ' ');
  return CString((name + keys + description).c_str());
}

bool WriteTextLine(FILE* file, const char* text) {
  const size_t length = std::strlen(text);
  // Flushing after each line brings a full disk to light at the line that met it, not only at the
  // close. The file stays open for the caller to close.
  if (std::fwrite(text, 1, length, file) == length && std::fflush(file) == 0) return true;
  AfxMessageBox(WRITE_FAILED, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

bool CShortcutListDlg::WriteList(const char* path) {
  // Binary mode writes the "\n" after each line as a single byte, without a carriage return.
  FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    AfxMessageBox(WRITE_FAILED, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  bool written = true;
  for (int i = 0; written && i < m_list.GetCount(); ++i) {
    CString line;
    m_list.GetText(i, line);
    written = WriteTextLine(file, ShortcutListTextLine(line) + "\n");
  }
  // fclose comes first in the condition so that the file is closed on failure too; the second test
  // keeps the user from getting two messages for one failed save.
  if (std::fclose(file) != 0 && written) {
    AfxMessageBox(WRITE_FAILED, MB_OK | MB_ICONEXCLAMATION);
    written = false;
  }
  return written;
}

void CShortcutListDlg::OnPrint() {
  CListBoxPrintJob job(ResLoadString(SHORTCUT_LIST_STR_TITLE), &m_list);
  job.Print();
}

void CShortcutListDlg::OnSave() {
  // The dialog expects pairs of strings ended by an extra null. The nulls are appended as
  // characters, because a C string would end at the first one; `filter` must live until the dialog
  // returns.
  std::string filter = std::string(ResLoadString(SHORTCUT_LIST_STR_FILE_TYPE)) + '\0' +
                       ResLoadString(SHORTCUT_LIST_STR_FILE_PATTERN) + '\0' + '\0';
  char file[MAX_PATH] = "";
  OPENFILENAMEA block = {};
  block.lStructSize = sizeof block;
  block.hwndOwner = m_hWnd;
  block.hInstance = AfxGetResourceHandle();
  block.lpstrFilter = filter.c_str();
  block.lpstrFile = file;
  block.nMaxFile = sizeof file;
  block.lpstrDefExt = DEFAULT_EXTENSION;
  block.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  // Cancelling answers zero and writes nothing. WriteList reports its own failures, so its result
  // is not needed here.
  if (GetSaveFileNameA(&block)) WriteList(file);
}
