/*
 * Runs a property sheet: a dialog holding a tab control, one child dialog per page and a row of
 * buttons. PropertySheetA copies the caller's header and pages into a heap Sheet and hands it to
 * SheetProc, which keeps it in DWLP_USER until WM_NCDESTROY. WM_INITDIALOG builds the controls and
 * selects the start page; from then on tab clicks, buttons and PSM_ messages act on that Sheet. A
 * page's window is made when the page is first selected. Page order and tab order must stay the
 * same, since one index serves both.
 */
#include "platform/comctl/property_sheet.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/comctl/tab.h"
#include "platform/resource/dialog_template.h"
#include "platform/resource/format.h"
#include "platform/resource/resource.h"
#include "platform/user/input.h"
#include "platform/user/msgbox.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"

namespace {

// The buttons' size and the margins, in dialog units of the sheet's font.
constexpr int MARGIN = 7;
constexpr int BUTTON_CX = 50, BUTTON_CY = 14, BUTTON_GAP = 4;
constexpr DWORD BUTTON_DEFAULT = 0x1;  // BS_DEFPUSHBUTTON
constexpr int ID_TAB = 0x3020;
// WS_VISIBLE is absent, so the sheet can be laid out before it is seen. DS_SETFONT obliges the
// template to carry a point size and a face name.
constexpr DWORD SHEET_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT |
                              DS_3DLOOK | WS_CLIPCHILDREN;
constexpr char SHEET_FONT[] = "DejaVu Sans";
constexpr WORD SHEET_POINTS = 8;

struct Page {
  PROPSHEETPAGEA desc;
  std::string title;
  // 0 until the page is first selected; Notify passes over such pages.
  HWND window = 0;
};

struct Sheet {
  // Its ppsp and pszCaption are nulled once copied; use `pages` and `caption` instead.
  PROPSHEETHEADERA header;
  std::string caption;
  std::vector<Page> pages;
  HWND tab = 0;
  // Index into `pages`, or -1 while no page is active.
  int current = -1;
  bool modal = false;
};

// Null before WM_NCCREATE has stored the record and again after WM_NCDESTROY.
Sheet* Of(HWND sheet) { return reinterpret_cast<Sheet*>(GetWindowLongPtrA(sheet, DWLP_USER)); }

// An empty dialog template of the sheet's style and font; the sheet lays itself out.
std::vector<BYTE> SheetTemplate() {
  // Of the fixed header only the style is filled in. The zeros left mean no extended style, no
  // controls and no size; Layout creates the controls and sets the size later.
  std::vector<BYTE> t(RES_DLG_HEADER_BYTES, 0);
  const DWORD style = SHEET_STYLE;
  for (int i = 0; i < 4; ++i) t[size_t(i)] = BYTE(style >> (8 * i));
  auto word = [&t](WORD w) {
    t.push_back(BYTE(w));
    t.push_back(BYTE(w >> 8));
  };
  word(0);  // no menu
  word(0);  // the dialog class
  word(0);  // the caption, set at initialisation
  word(SHEET_POINTS);
  for (const char* c = SHEET_FONT; *c; ++c) word(WORD(*c));
  word(0);
  return t;
}

// The page's template; false when its module has none.
bool PageTemplate(const PROPSHEETPAGEA& desc, const void** data, DWORD* bytes) {
  // Templates are found by integer id only; one named by a string counts as none.
  if (!IS_INTRESOURCE(desc.pszTemplate)) return false;
  const HRSRC res = FindResourceA(desc.hInstance, (UINT)(ULONG_PTR)desc.pszTemplate, RT_DIALOG);
  if (res == 0) return false;
  *data = LockResource(LoadResource(desc.hInstance, res));
  *bytes = SizeofResource(desc.hInstance, res);
  return *data != nullptr;
}

Page MakePage(const PROPSHEETPAGEA& desc) {
  Page page{desc, {}, 0};
  const void* data = nullptr;
  DWORD bytes = 0;
  DlgTemplate t;
  // An explicit title wins, even an empty or null one. Otherwise the caption of the page's
  // template is used, and the title stays empty if that cannot be read.
  if (desc.dwFlags & PSP_USETITLE)
    page.title = desc.pszTitle ? desc.pszTitle : "";
  else if (PageTemplate(desc, &data, &bytes) && DlgTemplateParse(data, bytes, &t))
    page.title = t.caption;
  page.desc.pszTitle = nullptr;  // the sheet's copy of the title is `title`
  return page;
}

// The area pages are shown in, in sheet client coordinates.
RECT PageArea(const Sheet& s) {
  RECT r;
  GetClientRect(s.tab, &r);
  // FALSE asks for the display area inside a given tab window rectangle; Layout uses TRUE for the
  // opposite conversion.
  SendMessageA(s.tab, TCM_ADJUSTRECT, FALSE, (LPARAM)&r);
  MapWindowPoints(s.tab, GetParent(s.tab), (LPPOINT)&r, 2);
  return r;
}

LRESULT Notify(HWND sheet, HWND page, UINT code) {
  // A page without a window answers 0, which callers take as consent to PSN_KILLACTIVE and as
  // success for PSN_APPLY.
  if (page == 0 || !IsWindow(page)) return 0;
  PSHNOTIFY n = {{sheet, 0, code}, 0};
  return SendMessageA(page, WM_NOTIFY, 0, (LPARAM)&n);
}

HWND CurrentWindow(const Sheet& s) {
  return s.current >= 0 && s.current < (int)s.pages.size() ? s.pages[size_t(s.current)].window : 0;
}

// Makes page `index` active: the current one is asked to let go (false when it refuses) unless
// it has agreed already (`ask` false), the new one made on first use, placed in the page area,
// shown and told. Keys that went to the tabs stay there, though a new page focuses a control
// of its own; keys that went to the page left go to the one shown.
bool SelectPage(HWND sheet, Sheet& s, int index, bool ask = true) {
  if (index < 0 || index >= (int)s.pages.size()) return false;
  if (index == s.current) return true;
  const HWND old = CurrentWindow(s);
  // Read before any page is told or made, because both can move the focus.
  const HWND focus = GetFocus();
  const bool keysOnTabs = s.tab && focus == s.tab;
  const bool keysInPage = old && focus && (focus == old || IsChild(old, focus));
  if (ask && Notify(sheet, old, PSN_KILLACTIVE) != 0) return false;
  Page& page = s.pages[size_t(index)];
  if (page.window == 0) {
    const void* data = nullptr;
    DWORD bytes = 0;
    if (!PageTemplate(page.desc, &data, &bytes)) return false;
    page.window = CreateDialogIndirectParamA(page.desc.hInstance, data, bytes, sheet,
                                             page.desc.pfnDlgProc, (LPARAM)&page.desc);
    // A failure up to here leaves `current` and the old page's window as they were, so the caller
    // can put the tab selection back.
    if (page.window == 0) return false;
  }
  const RECT area = PageArea(s);
  // Pages are children of the sheet and so siblings of the tab control. HWND_TOP puts the page
  // above it, and the tab control's WS_CLIPSIBLINGS keeps it from painting over the page.
  SetWindowPos(page.window, HWND_TOP, area.left, area.top, area.right - area.left,
               area.bottom - area.top, SWP_NOACTIVATE);
  // Set before PSN_SETACTIVE, so that a page asking for the current page from its handler gets
  // itself.
  s.current = index;
  // TCM_SETCURSEL sends no TCN_SELCHANGING or TCN_SELCHANGE, so this does not lead back into
  // SelectPage.
  SendMessageA(s.tab, TCM_SETCURSEL, (WPARAM)index, 0);
  Notify(sheet, page.window, PSN_SETACTIVE);
  ShowWindow(page.window, SW_SHOWNA);
  // Checked again because the handlers called since may have destroyed the old window.
  if (old && IsWindow(old)) ShowWindow(old, SW_HIDE);
  if (keysOnTabs && GetFocus() != s.tab)
    SetFocus(s.tab);
  else if (keysInPage)
    TabFocusPage(s.tab, page.window);
  return true;
}

bool InsertTab(const Sheet& s, int index) {
  TCITEMA item = {};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPSTR>(s.pages[size_t(index)].title.c_str());
  return SendMessageA(s.tab, TCM_INSERTITEMA, (WPARAM)index, (LPARAM)&item) >= 0;
}

// The largest page template in pixels of the sheet's font (at least one dialog unit).
SIZE LargestPage(HWND sheet, const Sheet& s) {
  RECT largest = {0, 0, 1, 1};
  for (const Page& page : s.pages) {
    const void* data = nullptr;
    DWORD bytes = 0;
    DlgTemplate t;
    // A page whose template cannot be read does not count towards the size.
    if (!PageTemplate(page.desc, &data, &bytes) || !DlgTemplateParse(data, bytes, &t)) continue;
    largest.right = std::max<LONG>(largest.right, t.cx);
    largest.bottom = std::max<LONG>(largest.bottom, t.cy);
  }
  MapDialogRect(sheet, &largest);
  return {largest.right, largest.bottom};
}

// Made with no size; Layout places it. For a child window the menu argument carries the control
// id, by which GetDlgItem and WM_COMMAND know the button.
HWND MakeButton(HWND sheet, int id, LPCSTR text, DWORD style) {
  const HWND button = CreateWindowExA(0, "Button", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style,
                                      0, 0, 0, 0, sheet, (HMENU)(INT_PTR)id, 0, nullptr);
  if (button) SendMessageA(button, WM_SETFONT, SendMessageA(sheet, WM_GETFONT, 0, 0), FALSE);
  return button;
}

// The tab control round the largest page, the buttons in a row below it at the right, and
// the sheet sized round both and kept inside the work area.
bool Layout(HWND sheet, Sheet& s) {
  RECT units = {MARGIN, BUTTON_CX, BUTTON_CY, BUTTON_GAP};
  MapDialogRect(sheet, &units);
  const int margin = units.left, bcx = units.top, bcy = units.right, gap = units.bottom;
  s.tab = CreateWindowExA(0, WC_TABCONTROLA, "",
                          WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, 0, 0, 0, 0, sheet,
                          (HMENU)(INT_PTR)ID_TAB, 0, nullptr);
  if (s.tab == 0) return false;
  SendMessageA(s.tab, WM_SETFONT, SendMessageA(sheet, WM_GETFONT, 0, 0), FALSE);
  // Inserted in page order, which makes tab index i stand for pages[i].
  for (int i = 0; i < (int)s.pages.size(); ++i) InsertTab(s, i);

  std::vector<std::pair<int, LPCSTR>> buttons = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
  if (!(s.header.dwFlags & PSH_NOAPPLYNOW)) buttons.push_back({ID_APPLY_NOW, "&Apply"});
  if (s.header.dwFlags & PSH_HASHELP) buttons.push_back({IDHELP, "Help"});
  // One gap fewer than buttons: three buttons of 75 pixels with gaps of 6 take 3 * 75 + 2 * 6 =
  // 237.
  const int rowWidth = int(buttons.size()) * bcx + int(buttons.size() - 1) * gap;

  const SIZE page = LargestPage(sheet, s);
  RECT tabRect = {0, 0, page.cx, page.cy};
  // TRUE grows the page area to the tab window round it. The left and top may turn negative, so
  // only the differences are used below.
  SendMessageA(s.tab, TCM_ADJUSTRECT, TRUE, (LPARAM)&tabRect);
  const int tabCx = std::max<int>(tabRect.right - tabRect.left, rowWidth);
  const int tabCy = tabRect.bottom - tabRect.top;
  SetWindowPos(s.tab, 0, margin, margin, tabCx, tabCy, SWP_NOZORDER | SWP_NOACTIVATE);

  const int clientCx = tabCx + 2 * margin;
  const int buttonY = margin + tabCy + margin;
  // Lines the row up with the tab control's right edge. With a margin of 10, a tab width of 300
  // and a row of 237, clientCx is 320 and x is 73, so the row ends at 310.
  int x = clientCx - margin - rowWidth;
  for (const auto& [id, text] : buttons) {
    const HWND button = MakeButton(sheet, id, text, id == IDOK ? BUTTON_DEFAULT : 0);
    if (button == 0) return false;
    SetWindowPos(button, 0, x, buttonY, bcx, bcy, SWP_NOZORDER | SWP_NOACTIVATE);
    x += bcx + gap;
  }
  // Disabled until a page sends PSM_CHANGED. With PSH_NOAPPLYNOW there is no such button and
  // GetDlgItem gives 0.
  if (const HWND apply = GetDlgItem(sheet, ID_APPLY_NOW)) EnableWindow(apply, FALSE);

  RECT window, client;
  GetWindowRect(sheet, &window);
  GetClientRect(sheet, &client);
  // What the frame and caption add to the client area; the client rectangle starts at 0, so its
  // right is its width.
  const int extraCx = (window.right - window.left) - client.right;
  const int extraCy = (window.bottom - window.top) - client.bottom;
  SetWindowPos(sheet, 0, 0, 0, clientCx + extraCx, buttonY + bcy + margin + extraCy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Grown round its pages, the sheet may now reach past the work area.
  SendMessageA(sheet, DM_REPOSITION, 0, 0);
  return true;
}

// OK and Apply: the current page lets go, then each page made so far applies; a page that
// answers PSNRET_INVALID becomes active and stops it. True when every page applied.
bool ApplyAll(HWND sheet, Sheet& s) {
  if (Notify(sheet, CurrentWindow(s), PSN_KILLACTIVE) != 0) return false;
  // Pages that were not opened have no window and pass. Pages applied before one that refuses stay
  // applied, and the Apply button keeps its state.
  for (int i = 0; i < (int)s.pages.size(); ++i) {
    if (Notify(sheet, s.pages[size_t(i)].window, PSN_APPLY) == PSNRET_INVALID) {
      SelectPage(sheet, s, i);
      return false;
    }
  }
  if (const HWND apply = GetDlgItem(sheet, ID_APPLY_NOW)) EnableWindow(apply, FALSE);
  return true;
}

// For a modeless sheet DestroyWindow brings WM_NCDESTROY, which deletes `s`, so callers must not
// touch the sheet or its record afterwards.
void Finish(HWND sheet, const Sheet& s, INT_PTR result) {
  if (s.modal)
    EndDialog(sheet, result);
  else
    DestroyWindow(sheet);
}

void RemovePage(HWND sheet, Sheet& s, int index) {
  if (index < 0 || index >= (int)s.pages.size()) return;
  if (index == s.current) {
    // The page after it takes over, or the one before when the last page goes; -1 when it was the
    // only one.
    const int next = index + 1 < (int)s.pages.size() ? index + 1 : index - 1;
    // The page goes whatever it answers.
    Notify(sheet, CurrentWindow(s), PSN_KILLACTIVE);
    // With no current page, SelectPage does not ask the leaving page a second time.
    s.current = -1;
    if (next >= 0) SelectPage(sheet, s, next);
  }
  // Must come before the erase, which drops the only handle to the window.
  if (s.pages[size_t(index)].window) DestroyWindow(s.pages[size_t(index)].window);
  s.pages.erase(s.pages.begin() + index);
  SendMessageA(s.tab, TCM_DELETEITEM, (WPARAM)index, 0);
  // Pages behind the removed one move down by one. Removing current page 1 of 0 to 2 selects page
  // 2, which becomes 1 here.
  if (s.current > index) s.current--;
  if (s.current >= 0) SendMessageA(s.tab, TCM_SETCURSEL, (WPARAM)s.current, 0);
}

// What PropertySheetA hands the sheet's window: the window takes the record at its first
// message and frees it after its last.
struct Launch {
  Sheet* sheet;
  // Tells PropertySheetA whether the Sheet is still its own to delete.
  bool taken;
};

void OnCreate(HWND sheet, Launch* launch) {
  launch->taken = true;
  Sheet* s = launch->sheet;
  SetWindowLongPtrA(sheet, DWLP_USER, (LONG_PTR)s);
  // The callback runs before Layout, so neither the tab control nor a page exists yet.
  if ((s->header.dwFlags & PSH_USECALLBACK) && s->header.pfnCallback)
    s->header.pfnCallback(sheet, PSCB_INITIALIZED, 0);
}

BOOL OnInit(HWND sheet, Sheet* s) {
  SetWindowTextA(sheet, s->caption.c_str());
  if (!Layout(sheet, *s)) return FALSE;
  // A start page out of range falls back to the first.
  const UINT start = s->header.nStartPage < s->pages.size() ? s->header.nStartPage : 0;
  SelectPage(sheet, *s, (int)start);
  return FALSE;
}

INT_PTR SheetProc(HWND sheet, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    OnCreate(sheet, static_cast<Launch*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    return FALSE;
  }
  Sheet* s = Of(sheet);
  if (s == nullptr) return FALSE;
  switch (message) {
    case WM_INITDIALOG: return OnInit(sheet, s);
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          // When a page refuses, the sheet stays open.
          if (ApplyAll(sheet, *s)) Finish(sheet, *s, 1);
          return TRUE;
        case IDCANCEL:
          // Cancel tells the pages but does not ask them, so none can keep the sheet open.
          for (const Page& page : s->pages) Notify(sheet, page.window, PSN_RESET);
          Finish(sheet, *s, 0);
          return TRUE;
        case ID_APPLY_NOW: ApplyAll(sheet, *s); return TRUE;
        case IDHELP: Notify(sheet, CurrentWindow(*s), PSN_HELP); return TRUE;
        default: return FALSE;
      }
    case WM_NOTIFY: {
      const auto* n = reinterpret_cast<const NMHDR*>(lParam);
      if (n->hwndFrom != s->tab) return FALSE;
      if (n->code == TCN_SELCHANGING) {
        // A nonzero answer to TCN_SELCHANGING keeps the tab where it is, so the page's refusal is
        // passed on unchanged.
        SetWindowLongPtrA(sheet, DWLP_MSGRESULT, Notify(sheet, CurrentWindow(*s), PSN_KILLACTIVE));
        return TRUE;
      }
      if (n->code == TCN_SELCHANGE) {
        // The current page has already agreed to go.
        const int wanted = (int)SendMessageA(s->tab, TCM_GETCURSEL, 0, 0);
        // The tab control has already moved its selection, so a failed switch must set it back to
        // the page still shown.
        if (!SelectPage(sheet, *s, wanted, false))
          SendMessageA(s->tab, TCM_SETCURSEL, (WPARAM)s->current, 0);
        return TRUE;
      }
      return FALSE;
    }
    case PSM_SETCURSEL:
      // A dialog procedure's return value only says whether it handled the message; the answer
      // itself goes through DWLP_MSGRESULT.
      SetWindowLongPtrA(sheet, DWLP_MSGRESULT, SelectPage(sheet, *s, (int)wParam));
      return TRUE;
    case PSM_ADDPAGE: {
      const auto* desc = reinterpret_cast<const PROPSHEETPAGEA*>(lParam);
      if (desc == nullptr) return TRUE;
      s->pages.push_back(MakePage(*desc));
      const bool added = InsertTab(*s, (int)s->pages.size() - 1);
      // A page added to a sheet with none active makes the first page active.
      if (s->current < 0) SelectPage(sheet, *s, 0);
      // Stored after SelectPage, because a page's handler may send the sheet messages that write
      // the same slot.
      SetWindowLongPtrA(sheet, DWLP_MSGRESULT, added);
      return TRUE;
    }
    case PSM_REMOVEPAGE: RemovePage(sheet, *s, (int)wParam); return TRUE;
    case PSM_CHANGED:
      if (const HWND apply = GetDlgItem(sheet, ID_APPLY_NOW)) EnableWindow(apply, TRUE);
      return TRUE;
    case PSM_GETTABCONTROL: SetWindowLongPtrA(sheet, DWLP_MSGRESULT, (LONG_PTR)s->tab); return TRUE;
    case PSM_GETCURRENTPAGEHWND:
      SetWindowLongPtrA(sheet, DWLP_MSGRESULT, (LONG_PTR)CurrentWindow(*s));
      return TRUE;
    case WM_NCDESTROY:
      SetWindowLongPtrA(sheet, DWLP_USER, 0);
      delete s;
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

HWND PropSheetOfPage(HWND page) {
  const HWND sheet = page ? GetParent(page) : 0;
  // The dialog procedure is compared first, since another dialog may keep anything in DWLP_USER.
  if (sheet == 0 || (DLGPROC)GetWindowLongPtrA(sheet, DWLP_DLGPROC) != SheetProc) return 0;
  const Sheet* s = Of(sheet);
  if (s == nullptr) return 0;
  // The sheet's other children, such as its buttons, have the same parent but are not pages, and
  // give 0.
  for (const Page& p : s->pages)
    if (p.window == page) return sheet;
  return 0;
}

INT_PTR PropertySheetA(const PROPSHEETHEADERA* header) {
  const bool modeless = header->dwFlags & PSH_MODELESS;
  // Failure is 0 for a modeless sheet, where a window is expected, and -1 for a modal one, where 0
  // means cancelled.
  if (!TabRegisterClass()) return modeless ? 0 : -1;
  Launch launch = {new Sheet{*header, header->pszCaption ? header->pszCaption : "", {}, 0, -1,
                             !modeless},
                   false};
  Sheet* s = launch.sheet;
  if (header->dwFlags & PSH_PROPSHEETPAGE)
    for (UINT i = 0; i < header->nPages; ++i) s->pages.push_back(MakePage(header->ppsp[i]));
  // The caller's page array and caption need not outlive this call, so no pointer to them is kept.
  s->header.ppsp = nullptr;
  s->header.pszCaption = nullptr;
  const std::vector<BYTE> t = SheetTemplate();
  INT_PTR result = 0;
  if (modeless) {
    // The launch record lives on this stack; the window reads it only at WM_NCCREATE and keeps
    // just the Sheet.
    const HWND sheet = CreateDialogIndirectParamA(header->hInstance, t.data(), (DWORD)t.size(),
                                                  header->hwndParent, SheetProc, (LPARAM)&launch);
    if (sheet) ShowWindow(sheet, SW_SHOWNORMAL);
    result = (INT_PTR)sheet;
  } else {
    result = DialogBoxIndirectParamA(header->hInstance, t.data(), (DWORD)t.size(),
                                     header->hwndParent, SheetProc, (LPARAM)&launch);
  }
  // Once taken, the Sheet belongs to the window and may already be freed, so the flag is asked and
  // `s` is not touched.
  if (!launch.taken) delete s;
  return result;
}
