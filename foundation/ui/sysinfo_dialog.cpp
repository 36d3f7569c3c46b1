/*
 * Shows system information in a modal dialog, one page at a time, and writes the pages to a text
 * file. The combo box picks the page and ShowPage fills the list box with its lines. The report is
 * read back from these controls: SysInfoSaveReport selects each page in turn, WritePage copies
 * what the list then holds, and the page shown before is selected again. The combo box index is
 * the page number throughout.
 */
#include "foundation/ui/sysinfo_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/app_handles.h"
#include "foundation/install.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/sysinfo_pages.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/ui/wait_cursor.h"
#include "foundation/ui/window_helpers.h"
#include "platform/base/msgbox_codes.h"
#include "platform/comdlg/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/mmio/mmio.h"
#include "platform/resource/resource.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace {

constexpr int ID_PAGES = 100, ID_LINES = 101, ID_SAVE = 102;
// The page names have consecutive ids from STR_FIRST_PAGE, in page order.
constexpr UINT STR_FIRST_PAGE = 20919, STR_WRITTEN = 20971, STR_NOT_WRITTEN = 20972;
constexpr UINT STR_REPORT_TYPE = 39401;
// Lines longer than this are left out of the report.
constexpr size_t REPORT_LINE_MAX = 260;
constexpr char REPORT_FILE[] = "sysinfo.txt";
constexpr char REPORT_SEPARATOR[] = "\n";

// Lives on SysInfoRun's stack, which is enough because the dialog is modal. `data` goes to the
// parent when the dialog opens.
struct SysInfoPair {
  LPARAM value, data;
};

void TellParent(HWND dialog, LPARAM data) {
  // Sent with the pair's data on opening and with 0 on closing; a dialog without a parent tells no
  // one.
  if (HWND parent = GetParent(dialog)) SendMessageA(parent, UI_MSG_HELP_CONTEXT, WPARAM(dialog), data);
}

std::string ListText(HWND list, int index) {
  const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, WPARAM(index), 0);
  // Covers both an empty line and LB_ERR, which is negative.
  if (length <= 0) return "";
  std::string text(size_t(length) + 1, '\0');
  SendMessageA(list, LB_GETTEXT, WPARAM(index), LPARAM(text.data()));
  // Drops the terminator's place, and any surplus if the reported length was larger than the text.
  text.resize(std::strlen(text.c_str()));
  return text;
}

// Fills the line list with the page, its tab stops and its horizontal extent set.
void ShowPage(HWND dialog, int page) {
  WaitCursorBegin();
  const HWND list = GetDlgItem(dialog, ID_LINES);
  // Keeps the list from repainting for every line; turning it on again paints nothing by itself,
  // hence the RedrawWindow below.
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  const int* stops = nullptr;
  const int count = SysInfoTabStops(page, &stops);
  SendMessageA(list, LB_SETTABSTOPS, WPARAM(count), LPARAM(stops));
  // Returns the width needed for the horizontal scroll range, so the extent can be set only after
  // filling.
  const int width = SysInfoFillPage(list, page);
  SendMessageA(list, LB_SETHORIZONTALEXTENT, WPARAM(width), 0);
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  // The frame too: the scroll bars follow the lines.
  RedrawWindow(list, nullptr, 0, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
  WaitCursorEnd();
}

void SelectPage(HWND dialog, int page) {
  SendDlgItemMessageA(dialog, ID_PAGES, CB_SETCURSEL, WPARAM(page), 0);
  // CB_SETCURSEL sends no CBN_SELCHANGE, so the list has to be filled here.
  ShowPage(dialog, page);
}

std::string PageName(HWND dialog, int page) {
  const HWND pages = GetDlgItem(dialog, ID_PAGES);
  const LRESULT length = SendMessageA(pages, CB_GETLBTEXTLEN, WPARAM(page), 0);
  if (length <= 0) return "";
  std::string text(size_t(length) + 1, '\0');
  SendMessageA(pages, CB_GETLBTEXT, WPARAM(page), LPARAM(text.data()));
  text.resize(std::strlen(text.c_str()));
  return text;
}

// The shown page written out: its name underlined with dashes, its lines, the separator.
bool WritePage(HMMIO file, HWND dialog, int page) {
  std::string text = PageName(dialog, page);
  // The right side is built before anything is appended, so the dashes match the name alone: six
  // characters get six dashes.
  text += '\n' + std::string(text.size(), '-') + '\n';
  // Holds the right lines only if SelectPage has just run for this page.
  const HWND list = GetDlgItem(dialog, ID_LINES);
  const int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const std::string line = ListText(list, i);
    // 260 characters are kept, 261 are left out; an empty line stays as a blank one.
    if (line.size() <= REPORT_LINE_MAX) text += line + '\n';
  }
  text += REPORT_SEPARATOR;
  // A short write counts as a failure, just like the -1 of an error.
  return mmioWrite(file, text.data(), LONG(text.size())) == LONG(text.size());
}

void Tell(HWND dialog, UINT format, LPCSTR path) {
  char caption[256] = "", text[1024];
  GetWindowTextA(dialog, caption, sizeof caption);
  // The resource string is the format and takes the path as its one argument; a longer result is
  // cut to the buffer.
  std::snprintf(text, sizeof text, ResLoadString(format), path);
  ReportMessageBox(dialog, text, caption, MB_OK | MB_ICONINFORMATION);
}

// Asks where the report goes, starting at the user's settings folder.
void SaveReport(HWND dialog) {
  char file[MAX_PATH] = "", folder[MAX_PATH] = "";
  // Without a settings folder, or when the joined path can't be made, the file dialog starts with
  // the bare file name.
  if (InstGetConfigDir(folder, sizeof folder) == 0 ||
      InstMakePath(folder, REPORT_FILE, file, sizeof file) == 0)
    std::snprintf(file, sizeof file, "%s", REPORT_FILE);
  const std::string type = ResLoadString(STR_REPORT_TYPE);
  // The filter is a pair of null-terminated strings closed by one more null. The nulls are added
  // as characters, since a literal with nulls inside would be cut at the first.
  const std::string filter = type + '\0' + "*.txt" + '\0' + '\0';
  OPENFILENAMEA block = {};
  block.lStructSize = sizeof block;
  block.hwndOwner = dialog;
  block.hInstance = AppGetResourceModule();
  block.lpstrFilter = filter.c_str();
  // Both the suggested name and the buffer that receives the chosen path.
  block.lpstrFile = file;
  block.nMaxFile = sizeof file;
  block.lpstrDefExt = "txt";
  block.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  // Cancelling returns zero, and nothing is written or reported.
  if (GetSaveFileNameA(&block)) SysInfoSaveReport(dialog, file);
}

INT_PTR CALLBACK SysInfoDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const auto* pair = reinterpret_cast<const SysInfoPair*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(pair));
      TellParent(dialog, pair->data);
      UiSetFontAll(dialog);
      // Added in page order, because the index is later used as the page number; a sorting combo
      // box would break that.
      for (int page = 0; page < SYSINFO_PAGE_COUNT; ++page)
        SendDlgItemMessageA(dialog, ID_PAGES, CB_ADDSTRING, 0,
                            LPARAM(ResLoadString(STR_FIRST_PAGE + UINT(page))));
      SelectPage(dialog, SYSINFO_SYSTEM);
      DlgRestorePlacement(AppGetResourceModule(), dialog, SYSINFO_TEMPLATE);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case ID_PAGES:
          if (HIWORD(wParam) == CBN_SELCHANGE) {
            const LRESULT page = SendDlgItemMessageA(dialog, ID_PAGES, CB_GETCURSEL, 0, 0);
            // CB_ERR, when nothing is selected, is negative.
            if (page >= 0) ShowPage(dialog, int(page));
          }
          return TRUE;
        case ID_SAVE: SaveReport(dialog); return TRUE;
        case IDOK:
        case IDCANCEL:
          // Withdraws the help context while the dialog still exists.
          TellParent(dialog, 0);
          EndDialog(dialog, LOWORD(wParam) == IDOK ? 1 : 0);
          return TRUE;
        default: return FALSE;
      }
    // Saved here because the window still has its position, whichever way it was closed.
    case WM_DESTROY: DlgSavePlacement(AppGetResourceModule(), dialog, SYSINFO_TEMPLATE); return FALSE;
    case WM_HELP: {
      char helpFile[MAX_PATH];
      AppGetHelpPath(helpFile, sizeof helpFile);
      return HelpWhatsThis(AppGetResourceModule(), helpFile, wParam,
                           reinterpret_cast<const HELPINFO*>(lParam), SYSINFO_TEMPLATE);
    }
    case WM_CONTEXTMENU: {
      char helpFile[MAX_PATH];
      AppGetHelpPath(helpFile, sizeof helpFile);
      return HelpContextMenu(AppGetResourceModule(), helpFile, dialog, lParam, SYSINFO_TEMPLATE);
    }
    // For these messages the dialog procedure's own return value is the result, so the brush is
    // returned directly.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORLISTBOX: return UiNoHandler(dialog, message, wParam, lParam);
    default: return FALSE;
  }
}

}  // namespace

bool SysInfoSaveReport(HWND dialog, LPCSTR path) {
  // Remembered so that the user gets the same page back after the run through all of them.
  const LRESULT shown = SendDlgItemMessageA(dialog, ID_PAGES, CB_GETCURSEL, 0, 0);
  // Hides the changing pages while the report is made.
  SendMessageA(dialog, WM_SETREDRAW, FALSE, 0);
  char name[MAX_PATH];
  // mmioOpenA takes a writable name, so the constant path is copied.
  std::snprintf(name, sizeof name, "%s", path);
  MMIOINFO info = {};
  // MMIO_CREATE empties a file that already exists.
  HMMIO file = mmioOpenA(name, &info, MMIO_CREATE | MMIO_WRITE);
  bool written = file != 0;
  // The first failed write ends the loop, and later pages are not tried.
  for (int page = 0; written && page < SYSINFO_PAGE_COUNT; ++page) {
    SelectPage(dialog, page);
    written = WritePage(file, dialog, page);
  }
  // A failed close also makes the report count as not written.
  if (file && mmioClose(file, 0) != 0) written = false;
  // With no earlier selection the system page is shown.
  SelectPage(dialog, shown >= 0 ? int(shown) : SYSINFO_SYSTEM);
  SendMessageA(dialog, WM_SETREDRAW, TRUE, 0);
  // The child controls are included, as they were not painted in the meantime.
  RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
  Tell(dialog, written ? STR_WRITTEN : STR_NOT_WRITTEN, path);
  return written;
}

INT_PTR SysInfoRun(HWND parent, LPARAM value, LPARAM data) {
  // Comes before the dialog is made, since a template can create only controls whose classes are
  // registered.
  ControlsRegisterClasses();
  SysInfoPair pair = {value, data};
  DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(SYSINFO_TEMPLATE), parent,
                  SysInfoDlgProc, LPARAM(&pair));
  // Returns 1 however the dialog ended; its own result is not passed on.
  return 1;
}
