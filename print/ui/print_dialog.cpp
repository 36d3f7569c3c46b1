/*
 * Runs the print dialog and edits the job in place while the dialog is open. OnInit stores the job
 * pointer in the window, loads the printers and their capabilities, settles the caller's option
 * bits and only then arranges and fills the controls from them. From then on PrintDlgProc finds
 * the job through the window and hands messages to handlers that write into it; PrintDlgSetCopies
 * brings the copies field and collate box back in line afterwards. OnFinish builds the page list,
 * takes the file flags from their boxes and closes with the button's id as the result, and
 * OnDestroy stops the status timer.
 */
#include "print/ui/print_dialog.h"

#include <cmath>
#include <cstdio>

#include "color/cms_context.h"
#include "color/cms_state.h"
#include "foundation/app_handles.h"
#include "foundation/memory/mem_block.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/units.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/print/dev_mode.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "print/page_table.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/print_strings.h"
#include "print/printer_caps.h"
#include "print/printer_list.h"
#include "print/ui/dialog_items.h"
#include "print/ui/print_options_dialog.h"
#include "print/ui/print_output_file.h"
#include "print/ui/print_range.h"
#include "print/ui/print_run.h"
#include "print/ui/print_style_combo.h"
#include "print/ui/print_setup_dialog.h"
#include "print/ui/printer_info_dialog.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr UINT_PTR STATUS_TIMER = 1;
constexpr UINT STATUS_INTERVAL = 5000;
constexpr int ID_HELP_BUTTON = 9;
// Appended to the system menu and returned as WM_SYSCOMMAND ids, so they must stay below 0xF000,
// where the system's own commands begin.
constexpr UINT_PTR SYS_PRINTER_INFO = 1, SYS_HELP = 2;
constexpr UINT PRN_STR_PRINTER_INFO_ITEM = 13312;
constexpr UINT PRN_KEY_ALT_PROFILE = 12504;
constexpr UINT PRN_STR_PROFILE_BOX = 12488;
// First of five consecutive strings, one for each source kind from 0 to 4; the pages captions
// below are laid out the same way.
constexpr UINT PRN_STR_CURRENT_CAPTIONS = 12976;
constexpr UINT PRN_STR_PAGES_CAPTIONS = 12984;
constexpr int MAX_COPIES = 999;
constexpr uint32_t COPIES_FIELD_STYLE = 2065;
constexpr int PROFILE_BOX_RISE = 24;  // dialog units
constexpr UINT PRN_BITMAP_UNCOLLATED = 12295, PRN_BITMAP_COLLATED = 12296;
constexpr int PICTURE_WIDTH = 98, PICTURE_HEIGHT = 36;
constexpr COLORREF PICTURE_CLEAR = RGB(0, 0, 255);

char g_helpFile[MAX_PATH];

// The owner gets the dialog's handle with the context; a context of 0 is what OnDestroy sends when
// the dialog goes away.
void TellOwner(HWND dialog, LPARAM context) {
  SendMessageA(GetParent(dialog), UI_MSG_HELP_CONTEXT, WPARAM(dialog), context);
}



// Shown controls are enabled, hidden ones disabled.
void Show(HWND dialog, int id, bool on) {
  // Hiding alone is not enough: the dialog manager still acts on the access key of a control that
  // is hidden but enabled.
  const HWND item = GetDlgItem(dialog, id);
  ShowWindow(item, on ? SW_SHOW : SW_HIDE);
  EnableWindow(item, on);
}

// MapDialogRect scales by the dialog's font, eight vertical units to one character height, so 24
// units are 48 pixels with a base height of 16.
int DialogUnitsDown(HWND dialog, int units) {
  RECT r = {0, 0, 0, units};
  MapDialogRect(dialog, &r);
  return r.bottom;
}

// GetWindowRect answers in screen coordinates while SetWindowPos places a child in its parent's
// client area, hence the conversion between the two.
void MoveItemUp(HWND dialog, int id, int pixels) {
  const HWND item = GetDlgItem(dialog, id);
  RECT r;
  GetWindowRect(item, &r);
  POINT p = {r.left, r.top};
  ScreenToClient(dialog, &p);
  SetWindowPos(item, 0, p.x, p.y - pixels, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The byte-4 box applies to a PostScript printer's print file only.
void UpdateFileSpaces(HWND dialog, const PrintJob* job) {
  if ((job->deviceFlags & DEV_POSTSCRIPT) && ItemChecked(dialog, PRN_ID_TO_FILE)) {
    EnableItem(dialog, PRN_ID_FILE_SPACES, true);
    return;
  }
  // Disabling alone would leave a tick behind, and OnFinish reads the box whether or not it is
  // enabled.
  CheckDlgButton(dialog, PRN_ID_FILE_SPACES, BST_UNCHECKED);
  EnableItem(dialog, PRN_ID_FILE_SPACES, false);
}

// Later steps override earlier ones, so their order matters: the optional controls start hidden,
// the caller's bits bring some back, and the last tests hide what may not stay.
void InitVisibility(HWND dialog, const PrintJob* job) {
  const uint32_t options = job->request->callerOptions;
  for (int id : {PRN_ID_RANGE_ALL_PAGES, PRN_ID_RANGE_LIST, PRN_ID_LIST_TEXT, PRN_ID_PREVIEW, PRN_ID_FILE_LIST})
    Show(dialog, id, false);
  if (options & CALLER_ALL_PAGES_RADIO) {
    Show(dialog, PRN_ID_RANGE_ALL_PAGES, true);
    Show(dialog, PRN_ID_RANGE_ALL, false);
  }
  if (options & CALLER_LIST_RADIO) {
    Show(dialog, PRN_ID_RANGE_LIST, true);
    Show(dialog, PRN_ID_LIST_TEXT, true);
    Show(dialog, PRN_ID_RANGE_SELECTION, false);
  }
  if (options & CALLER_PREVIEW_ROW) {
    // While a preview is already running, the Preview button and the options row are both hidden;
    // FitLayout tests the same pair of flags to close the gap.
    const bool shown = !(job->markFlags & MARK_PREVIEW_RUNNING);
    for (int id : {PRN_ID_PREVIEW, PRN_ID_OPTIONS, PRN_ID_STYLE, PRN_ID_STYLE_LABEL}) Show(dialog, id, shown);
  }
  // Several documents printing together choose their files in place of a range.
  if (options & CALLER_DOCUMENTS) {
    for (int id : {PRN_ID_RANGE_PAGES, PRN_ID_PAGES_TEXT, PRN_ID_SUBSET, PRN_ID_RANGE_ALL, PRN_ID_RANGE_SELECTION,
                   PRN_ID_RANGE_CURRENT})
      Show(dialog, id, false);
    SetDlgItemTextA(dialog, PRN_ID_RANGE_GROUP, ResLoadString(PRN_STR_FILES));
    Show(dialog, PRN_ID_FILE_LIST, true);
  }
  // Has to follow the preview row step, which can show these same three controls even for a caller
  // without CALLER_OPTIONS_ROW.
  if (!(options & CALLER_OPTIONS_ROW))
    for (int id : {PRN_ID_OPTIONS, PRN_ID_STYLE, PRN_ID_STYLE_LABEL}) Show(dialog, id, false);
  if (!(options & CALLER_PROFILE_BOX)) Show(dialog, PRN_ID_PROFILE, false);
  // Without a preview to run there is no Preview button.
  if (!PrnGetPreviewRunner()) Show(dialog, PRN_ID_PREVIEW, false);
}

// Drops the rows that are not shown from the bottom of the dialog.
void FitLayout(HWND dialog, const PrintJob* job) {
  const uint32_t options = job->request->callerOptions;
  const bool noRow = !(options & CALLER_OPTIONS_ROW) ||
                     ((options & CALLER_PREVIEW_ROW) && (job->markFlags & MARK_PREVIEW_RUNNING));
  const bool profile = options & CALLER_PROFILE_BOX;
  // The rise in dialog units is 0 with both rows shown, 13 without the profile box, 32 without the
  // options row and 40 without either.
  int rise = profile ? 0 : 13;
  if (noRow) rise = profile ? 32 : 40;
  // The profile box moves up by its own distance into the place of the missing options row, even
  // when the window keeps its height below.
  if (noRow && profile) MoveItemUp(dialog, PRN_ID_PROFILE, DialogUnitsDown(dialog, PROFILE_BOX_RISE));
  const int pixels = DialogUnitsDown(dialog, rise);
  if ((options & CALLER_EXTRA_PAGE) || pixels == 0) return;
  RECT r;
  GetWindowRect(dialog, &r);
  SetWindowPos(dialog, 0, 0, 0, r.right - r.left, r.bottom - r.top - pixels,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The buttons move by exactly the height taken off the window, which keeps their distance to its
  // bottom edge.
  for (int id : {IDCANCEL, IDOK, ID_HELP_BUTTON}) MoveItemUp(dialog, id, pixels);
}

// The profile box names the printer's profile, or the composite one for separations.
void SetProfileCaption(HWND dialog, const PrintJob* job) {
  char composite[CMS_INFO_BYTES], printer[CMS_INFO_BYTES];
  CmsProfileInfo(nullptr, composite, printer, nullptr);
  char caption[2 * CMS_INFO_BYTES];
  // The resource string is the format itself and has to hold exactly one string placeholder; a
  // caption that is too long is cut at the buffer's size.
  std::snprintf(caption, sizeof caption, ResLoadString(PRN_STR_PROFILE_BOX),
                job->outputFlags & OUT_SEPARATIONS ? composite : printer);
  SetDlgItemTextA(dialog, PRN_ID_PROFILE, caption);
}

// OnInit calls this after the option bits are final and before it tests OUT_DIALOG, which may be
// set here.
void InitControls(HWND dialog, PrintJob* job) {
  CheckDlgButton(dialog, PRN_ID_TO_FILE, job->outputFlags & OUT_TO_FILE ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, PRN_ID_FILE_SPACES, job->outputFlags & OUT_FILE_SPACES ? BST_CHECKED : BST_UNCHECKED);
  EnableItem(dialog, PRN_ID_FILE_SPACES, (job->deviceFlags & DEV_POSTSCRIPT) && (job->outputFlags & OUT_TO_FILE));
  PrintDlgInitRange(dialog, job);
  // The handle is kept in the job so that OnOptions can refill the list; OnDestroy clears it
  // because it dies with the window.
  job->styleCombo = GetDlgItem(dialog, PRN_ID_STYLE);
  if (job->request->callerOptions & CALLER_OPTIONS_ROW) PrintStyleFillCombo(job, dialog, job->styleCombo);
  if (job->request->callerOptions & CALLER_PROFILE_BOX) {
    SetProfileCaption(dialog, job);
    CheckDlgButton(dialog, PRN_ID_PROFILE, PrnGetIntSetting(PRN_KEY_ALT_PROFILE, 1) ? BST_CHECKED : BST_UNCHECKED);
  } else {
    CmsSetAltProfile(job->colorContext, 0);
  }
  if (job->pageListCount == 1) job->outputFlags |= OUT_DIALOG;
  // The field is attached and given its range of 1 to 999 before PrintDlgSetCopies puts the job's
  // number into it.
  VfAttach(dialog, PRN_ID_COPIES, COPIES_FIELD_STYLE, 0, 0, 0, nullptr);
  VfSetLimits(dialog, PRN_ID_COPIES, 1, MAX_COPIES, 1, nullptr, UNIT_PLAIN, 1, 1, UNIT_PLAIN);
  VfSetRounding(dialog, PRN_ID_COPIES, 0);
  PrintDlgSetCopies(dialog, PRN_ID_COPIES, PRN_ID_COLLATE, job, 0);
  PrintDlgEnableRangeFields(dialog, job);
  if (job->request->callerOptions & CALLER_DOCUMENTS) PrintDlgInitFileList(dialog, job);
}

// The printer information report and the help from the system menu.
void ExtendSystemMenu(HWND dialog) {
  // With FALSE the call returns this window's own copy of the system menu, so the added items
  // appear in no other window.
  const HMENU menu = GetSystemMenu(dialog, FALSE);
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, SYS_PRINTER_INFO, ResLoadString(PRN_STR_PRINTER_INFO_ITEM));
  AppendMenuA(menu, MF_STRING, SYS_HELP, ResLoadString(PRN_STR_HELP_ITEM));
}

// Help is sent on as a press of the Help button, so both ways end in the same OnCommand case.
// FALSE leaves moving, closing and the other system commands to the default handling.
BOOL OnSysCommand(HWND dialog, PrintJob* job, WPARAM command) {
  if (command == SYS_PRINTER_INFO) PrintDlgShowPrinterInfo(dialog, job);
  else if (command == SYS_HELP) SendMessageA(dialog, WM_COMMAND, ID_HELP_BUTTON, LPARAM(GetDlgItem(dialog, ID_HELP_BUTTON)));
  else return FALSE;
  return TRUE;
}

BOOL OnInit(HWND dialog, PrintJob* job) {
  // This comes first because PrintDlgProc ignores messages until the pointer is there, including
  // the command sent to the dialog itself further down.
  SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(job));
  UiSetFontAll(dialog);
  DlgRestorePlacement(AppGetInstance(), dialog, PRN_PRINT_DIALOG);
  PrnReadPrinterCaps(job, 0);
  if (!PrintDlgStartPrinters(dialog, job)) return FALSE;
  const HWND combo = GetDlgItem(dialog, PRN_ID_PRINTER_COMBO);
  // Remembering the selected entry lets PrintDlgOnPrinterChange ignore notifications that do not
  // change the printer.
  job->dialogState->currentPrinter = int32_t(SendMessageA(combo, CB_GETCURSEL, 0, 0));
  job->dialogState->statusTimer = SetTimer(dialog, STATUS_TIMER, STATUS_INTERVAL, nullptr);
  // The first timer tick comes only after five seconds, so the status is filled in once by hand.
  PrintDlgUpdateStatus(job, dialog);

  // The source decides which range captions and option bits apply.
  PrintRequest* request = job->request;
  // 0x78 sets bits 3 to 6, among them CALLER_PROFILE_BOX and CALLER_OPTIONS_ROW, which source 10
  // loses instead. The change is made in the request itself, and before InitVisibility, FitLayout
  // and InitControls read it.
  if (job->sourceCode == 1 || job->sourceCode == 2 || job->sourceCode == 3 || job->sourceCode == 5)
    request->callerOptions |= 0x78u;
  else if (job->sourceCode == 10)
    request->callerOptions &= ~(CALLER_PROFILE_BOX | CALLER_OPTIONS_ROW);
  request->callerOptions &= ~CALLER_CLEARED_10;

  InitVisibility(dialog, job);
  FitLayout(dialog, job);
  InitControls(dialog, job);
  ExtendSystemMenu(dialog);
  // Such a job starts with the whole document: a request of 12 pages gives 1 to 12.
  if (job->outputFlags & OUT_DIALOG) {
    job->firstPage = 1;
    job->lastPage = request->pageCount;
  }
  if (job->outputState) job->outputState->pageNumber = job->firstPage;
  // Passing the kind through the dialog's own command sets the captions in OnSourceKind, where its
  // range is checked.
  SendMessageA(dialog, WM_COMMAND, PRN_CMD_SOURCE_KIND, request->sourceKind);
  AppGetHelpPath(g_helpFile, sizeof g_helpFile);
  TellOwner(dialog, PRN_HELP_PRINT);
  return TRUE;
}

// The kind is an offset into two runs of strings: kind 2 loads 12978 and 12986. Anything outside 0
// to 4 is dropped, since it would pick unrelated strings.
void OnSourceKind(HWND dialog, PrintJob* job, LPARAM kind) {
  if (kind < 0 || kind > 4) return;
  job->request->sourceKind = int32_t(kind);
  SetDlgItemTextA(dialog, PRN_ID_RANGE_CURRENT, ResLoadString(PRN_STR_CURRENT_CAPTIONS + UINT(kind)));
  SetDlgItemTextA(dialog, PRN_ID_RANGE_PAGES, ResLoadString(PRN_STR_PAGES_CAPTIONS + UINT(kind)));
}

// Fractions are cut off, so 2.7 gives 2 copies. A result below 1 becomes 1 and is written back to
// the field; otherwise flag 1 leaves the field as typed.
void OnCopies(HWND dialog, PrintJob* job) {
  const double value = VfGetValue(dialog, PRN_ID_COPIES, UNIT_PLAIN);
  job->copies = int32_t(std::trunc(value));
  if (job->copies < 1) {
    job->copies = 1;
    VfSetValue(dialog, PRN_ID_COPIES, 1, UNIT_PLAIN);
    return;
  }
  PrintDlgSetCopies(dialog, PRN_ID_COPIES, PRN_ID_COLLATE, job, 1);
}

void OnCollate(HWND dialog, PrintJob* job) {
  job->outputFlags = (job->outputFlags & ~OUT_OWN_COPIES) | (ItemChecked(dialog, PRN_ID_COLLATE) ? OUT_OWN_COPIES : 0);
  // DrawCollatePicture chooses its bitmap by the flag just written, so the picture has to be drawn
  // again.
  InvalidateRect(GetDlgItem(dialog, PRN_ID_COLLATE_PICTURE), nullptr, FALSE);
}

// The copies picture with its pure blue showing the button face.
void DrawCollatePicture(const PrintJob* job, const DRAWITEMSTRUCT* item) {
  const UINT id = job->outputFlags & OUT_OWN_COPIES ? PRN_BITMAP_COLLATED : PRN_BITMAP_UNCOLLATED;
  const HBITMAP picture = LoadBitmapA(AppGetResourceModule(), id);
  if (!picture) return;
  const HDC image = CreateCompatibleDC(item->hDC);
  const HDC mask = CreateCompatibleDC(item->hDC);
  const HBITMAP maskBits = CreateBitmap(PICTURE_WIDTH, PICTURE_HEIGHT, 1, 1, nullptr);
  const HGDIOBJ oldImage = SelectObject(image, picture);
  const HGDIOBJ oldMask = SelectObject(mask, maskBits);
  // The mask is white where the picture is blue; the blue turns black, then the face colour.
  SetBkColor(image, PICTURE_CLEAR);
  // Copying from colour to monochrome turns pixels of the source's background colour white and the
  // others black, which is why the background was set to the blue first.
  BitBlt(mask, 0, 0, PICTURE_WIDTH, PICTURE_HEIGHT, image, 0, 0, SRCCOPY);
  // Inverted, the mask is black on the blue areas. Drawn in black and white with SRCAND it
  // blackens those and leaves the other pixels unchanged.
  BitBlt(mask, 0, 0, PICTURE_WIDTH, PICTURE_HEIGHT, 0, 0, 0, DSTINVERT);
  SetTextColor(image, RGB(0, 0, 0));
  SetBkColor(image, RGB(255, 255, 255));
  BitBlt(image, 0, 0, PICTURE_WIDTH, PICTURE_HEIGHT, mask, 0, 0, SRCAND);
  // Inverted back, the mask's white areas take the background colour, now the button face.
  // SRCPAINT adds that to the blackened pixels, while black mask areas change nothing: blue (0, 0,
  // 255) goes to 0 and then to the face colour.
  BitBlt(mask, 0, 0, PICTURE_WIDTH, PICTURE_HEIGHT, 0, 0, 0, DSTINVERT);
  SetBkColor(image, GetSysColor(COLOR_BTNFACE));
  BitBlt(image, 0, 0, PICTURE_WIDTH, PICTURE_HEIGHT, mask, 0, 0, SRCPAINT);
  BitBlt(item->hDC, item->rcItem.left, item->rcItem.top, PICTURE_WIDTH, PICTURE_HEIGHT, image, 0, 0, SRCCOPY);
  // A bitmap still selected into a device context cannot be deleted, so the old objects go back in
  // before the clean-up.
  SelectObject(image, oldImage);
  SelectObject(mask, oldMask);
  DeleteDC(image);
  DeleteDC(mask);
  DeleteObject(maskBits);
  DeleteObject(picture);
}

// The printer's own settings; placements are measured again when the paper changed.
void OnPrinterSetup(HWND dialog, PrintJob* job) {
  // The old settings are copied by value because the edit can change the block. The size test
  // keeps the copy from reading past a shorter block, and driver data behind the structure takes
  // no part in the comparison.
  DEVMODEA before{};
  bool hadMode = false;
  if (job->deviceMode && MemBlockSize(job->deviceMode) >= sizeof before) {
    before = *static_cast<const DEVMODEA*>(MemBlockLock(job->deviceMode));
    MemBlockUnlock(job->deviceMode);
    hadMode = true;
  }
  TellOwner(dialog, PRN_HELP_SETUP);
  PrnEditDeviceMode(dialog, job);
  PrnReadPrinterCaps(job, 1);
  // Stays true when there are no complete settings from before and after to compare; the
  // placements are then measured again to be sure.
  bool changed = true;
  if (hadMode && job->deviceMode && MemBlockSize(job->deviceMode) >= sizeof before) {
    changed = DevModeLayoutChanged(&before, static_cast<const DEVMODEA*>(MemBlockLock(job->deviceMode)));
    MemBlockUnlock(job->deviceMode);
  }
  if (changed) PrnPageTableClearItems(job);
  PrintDlgSetCopies(dialog, PRN_ID_COPIES, PRN_ID_COLLATE, job, 0);
  TellOwner(dialog, 0);
}

// The options dialog edits a copy of the job with one copy; OK takes the copy over.
void OnOptions(HWND dialog, PrintJob* job) {
  // A range that gives no page list sends the user back to the range fields, before anything else
  // in the job is touched.
  if (!PrintDlgBuildPageList(dialog, job)) {
    PrintDlgFocusRange(dialog);
    return;
  }
  if (!PrnPrepareLayout(job, 1, dialog, 1)) return;
  const int32_t copies = job->copies;
  // Set before cloning so that the clone carries one copy too. The user's number is put back on
  // both ways out below, also after PrnJobCopy has brought the clone's 1 into the job.
  job->copies = 1;
  PrintJob* clone = PrnJobClone(job);
  if (clone == nullptr) {
    ReportMessageBox(dialog, ResLoadString(PRN_STR_NO_MEMORY), job->title, MB_OK);
    job->copies = copies;
    return;
  }
  if (PrnOptionsDialogRun(clone, dialog) == IDOK) {
    if (!PrnJobCopy(job, clone)) ReportMessageBox(dialog, ResLoadString(PRN_STR_NO_MEMORY), job->title, MB_OK);
    if (job->request->callerOptions & CALLER_PROFILE_BOX) SetProfileCaption(dialog, job);
  }
  PrnJobFree(clone);
  job->copies = copies;
  // Refilled after Cancel as well as OK. With flag 0 the next call shows the restored number, or 1
  // if the options turned tiling on.
  PrintStyleFillCombo(job, dialog, job->styleCombo);
  PrintDlgSetCopies(dialog, PRN_ID_COPIES, PRN_ID_COLLATE, job, 0);
  TellOwner(dialog, PRN_HELP_PRINT);
}

// Only OK asks for the output file; Preview skips that. Each early return leaves the dialog open
// for another try.
void OnFinish(HWND dialog, PrintJob* job, int button) {
  if (button == IDOK && !PrnAskOutputFile(dialog, job, 1)) return;
  if (!PrintDlgBuildPageList(dialog, job)) {
    PrintDlgFocusRange(dialog);
    return;
  }
  job->outputFlags &= ~(OUT_TO_FILE | OUT_FILE_SPACES);
  if (ItemChecked(dialog, PRN_ID_TO_FILE)) job->outputFlags |= OUT_TO_FILE;
  if (ItemChecked(dialog, PRN_ID_FILE_SPACES)) job->outputFlags |= OUT_FILE_SPACES;
  PrnSetIntSetting(PRN_KEY_ALT_PROFILE, ItemChecked(dialog, PRN_ID_PROFILE) ? 1 : 0);
  // The ids double as results: IDOK is 1, PRN_DIALOG_PRINT, and the Preview button's 5022 is
  // PRN_DIALOG_PREVIEW.
  EndDialog(dialog, button);
}

BOOL OnCommand(HWND dialog, PrintJob* job, WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // The range controls get the first look, so an id handled there does not reach the switch.
  if (PrintDlgRangeCommand(dialog, job, id, code)) return TRUE;
  switch (id) {
    case IDOK:
    case PRN_ID_PREVIEW: OnFinish(dialog, job, id); return TRUE;
    // Closes without undoing anything: changes that handlers have already written into the job
    // remain there.
    case IDCANCEL: EndDialog(dialog, PRN_DIALOG_CANCEL); return TRUE;
    case ID_HELP_BUTTON: HelpShowTopic(g_helpFile, dialog, PRN_PRINT_DIALOG); return TRUE;
    case PRN_CMD_SOURCE_KIND: OnSourceKind(dialog, job, lParam); return TRUE;
    case PRN_ID_PRINTER_COMBO: {
      const HWND combo = HWND(lParam);
      const bool dropped = SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
      // Moving through an open list reports each entry passed, so the change waits for the list to
      // close; with a closed list the arrow keys act at once. If both notifications arrive, the
      // second finds the printer already current.
      if (code == CBN_CLOSEUP || (code == CBN_SELCHANGE && !dropped)) PrintDlgOnPrinterChange(dialog, job);
      return TRUE;
    }
    case PRN_ID_STYLE: {
      const bool dropped = SendMessageA(HWND(lParam), CB_GETDROPPEDSTATE, 0, 0) != 0;
      // The notification is tested first, so PrintStyleSelect runs only for a finished choice, and
      // the copies are refreshed only if it returns true.
      if ((code == CBN_CLOSEUP || (code == CBN_SELCHANGE && !dropped)) &&
          PrintStyleSelect(job, dialog, HWND(lParam)))
        PrintDlgSetCopies(dialog, PRN_ID_COPIES, PRN_ID_COLLATE, job, 0);
      return TRUE;
    }
    case PRN_ID_PROPERTIES: OnPrinterSetup(dialog, job); return TRUE;
    case PRN_ID_OPTIONS: OnOptions(dialog, job); return TRUE;
    case PRN_ID_TO_FILE:
      job->outputFlags = (job->outputFlags & ~OUT_TO_FILE) | (ItemChecked(dialog, id) ? OUT_TO_FILE : 0);
      UpdateFileSpaces(dialog, job);
      return TRUE;
    case PRN_ID_FILE_SPACES:
      job->outputFlags = (job->outputFlags & ~OUT_FILE_SPACES) | (ItemChecked(dialog, id) ? OUT_FILE_SPACES : 0);
      return TRUE;
    case PRN_ID_PROFILE:
      // Takes effect in the colour context at once, whereas the stored setting is written in
      // OnFinish and so is not changed by Cancel.
      CmsSetAltProfile(job->colorContext, ItemChecked(dialog, id) ? 1 : 0);
      job->colorFlags &= ~COLOR_MEASURED;
      return TRUE;
    case PRN_ID_COPIES:
      if (code == VFN_COMMITTED || code == VFN_STEPPED) OnCopies(dialog, job);
      return TRUE;
    case PRN_ID_COLLATE: OnCollate(dialog, job); return TRUE;
    default: return FALSE;
  }
}

// Runs on WM_DESTROY and so covers every way of closing, while the window still exists and its
// placement can be read. The dialog state itself stays with the job for the next run.
void OnDestroy(HWND dialog, PrintJob* job) {
  DlgSavePlacement(AppGetInstance(), dialog, PRN_PRINT_DIALOG);
  if (job->dialogState->statusTimer) KillTimer(dialog, job->dialogState->statusTimer);
  job->dialogState->statusTimer = 0;
  job->styleCombo = 0;
  TellOwner(dialog, 0);
}

}  // namespace

// Null until OnInit has stored the pointer, so callers that may run earlier have to test for it.
PrintJob* PrintDlgJobOf(HWND dialog) {
  return reinterpret_cast<PrintJob*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// Flag 0 pushes the job's number into the field; OnCopies passes 1 because the number has just
// come from there. A tiling job is held at one copy, with the field disabled.
void PrintDlgSetCopies(HWND dialog, int copiesId, int collateId, PrintJob* job, int flag) {
  if (flag == 0) {
    if (job->outputFlags & OUT_TILING) job->copies = 1;
    VfSetValue(dialog, copiesId, job->copies, UNIT_PLAIN);
  }
  CheckDlgButton(dialog, collateId, job->outputFlags & OUT_OWN_COPIES ? BST_CHECKED : BST_UNCHECKED);
  VfEnable(dialog, copiesId, !(job->outputFlags & OUT_TILING));
  PrintDlgUpdateCollate(dialog, job);
}

void PrintDlgOnPrinterChange(HWND dialog, PrintJob* job) {
  const HWND combo = GetDlgItem(dialog, PRN_ID_PRINTER_COMBO);
  const int32_t selected = int32_t(SendMessageA(combo, CB_GETCURSEL, 0, 0));
  // A negative index means that nothing is selected.
  if (selected < 0 || selected == job->dialogState->currentPrinter) return;
  job->dialogState->currentPrinter = selected;
  PrnSetDeviceFromEntry(combo, selected, job);
  const uint32_t before = job->deviceFlags;
  PrnReadPrinterCaps(job, 0);
  // The exclusive or leaves the bit set only when the kind of printer changed: from another kind
  // to PostScript gives 128, the reverse 64. Between two PostScript printers the job keeps its
  // value.
  if ((before ^ job->deviceFlags) & DEV_POSTSCRIPT) job->targetValue = job->deviceFlags & DEV_POSTSCRIPT ? 128 : 64;
  PrintDlgSetCopies(dialog, PRN_ID_COPIES, PRN_ID_COLLATE, job, 0);
  // Has to follow PrnReadPrinterCaps, since it tests the new printer's deviceFlags.
  UpdateFileSpaces(dialog, job);
  // The new printer's paper comes as its driver sets it up: turned to the image as before.
  PrnCheckOrientation(job);
  PrintDlgUpdateStatus(job, dialog);
}

INT_PTR PrintDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInit(dialog, reinterpret_cast<PrintJob*>(lParam));
  PrintJob* job = PrintDlgJobOf(dialog);
  // Some messages arrive before WM_INITDIALOG, when no job is attached yet.
  if (job == nullptr) return FALSE;
  switch (message) {
    case WM_TIMER:
      if (wParam == job->dialogState->statusTimer) PrintDlgUpdateStatus(job, dialog);
      return TRUE;
    case WM_COMMAND: return OnCommand(dialog, job, wParam, lParam);
    case WM_SYSCOMMAND: return OnSysCommand(dialog, job, wParam);
    // Pages inside the dialog report their context here, and it goes on to the owner with this
    // dialog as the sender.
    case UI_MSG_HELP_CONTEXT: TellOwner(dialog, lParam); return TRUE;
    case WM_NOTIFY:
      if (wParam != WPARAM(PRN_ID_FILE_LIST)) return FALSE;
      PrintDlgFileListChanged(dialog, job);
      return TRUE;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // The file list draws its own rows.
      if (item->CtlID == UINT(PRN_ID_FILE_LIST)) SendDlgItemMessageA(dialog, PRN_ID_FILE_LIST, message, wParam, lParam);
      else if (item->CtlID == UINT(PRN_ID_STYLE)) PrintStyleDrawItem(item);
      else if (item->CtlID == UINT(PRN_ID_COLLATE_PICTURE)) DrawCollatePicture(job, item);
      else return FALSE;
      return TRUE;
    }
    case WM_HELP:
      return HelpWhatsThis(AppGetResourceModule(), g_helpFile, wParam,
                           reinterpret_cast<const HELPINFO*>(lParam), PRN_PRINT_DIALOG);
    case WM_CONTEXTMENU:
      return HelpContextMenu(AppGetResourceModule(), g_helpFile, HWND(wParam), lParam, PRN_PRINT_DIALOG);
    case WM_DESTROY: OnDestroy(dialog, job); return FALSE;
    default: return FALSE;
  }
}

INT_PTR PrnPrintDialogRun(PrintJob* job, HWND owner) {
  // The state is made once and reused when the same job opens the dialog again; zeroed memory
  // means that no timer is recorded yet.
  if (!job->dialogState) job->dialogState = static_cast<PrintUiState*>(MemCalloc(1, sizeof(PrintUiState)));
  if (!job->dialogState) {
    ReportMessageBox(owner, ResLoadString(PRN_STR_NO_MEMORY), job->title, MB_OK);
    return PRN_DIALOG_CANCEL;
  }
  // The job travels as the lParam of WM_INITDIALOG, from where OnInit stores it in the window.
  return DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(PRN_PRINT_DIALOG), owner,
                         PrintDlgProc, LPARAM(job));
}
