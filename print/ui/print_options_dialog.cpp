/*
 * Shows a print job's pages on tabs, as a modal dialog or as the hidden bar of a preview, and
 * carries values between pages and job. WM_INITDIALOG allocates the window data, marks the window
 * with a property and makes the pages; every later message finds its job through that data, so
 * messages that come before it are left unhandled. The kKinds table drives page creation, storing
 * and refreshing, and the registry functions translate between tabs, kinds and page windows.
 * Leaving a tab or pressing OK first makes the current page store its values, and a refusal stops
 * the action.
 */
#include "print/ui/print_options_dialog.h"

#include <cstring>

#include "foundation/app_handles.h"
#include "foundation/memory/mem_block.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/ui/window_data.h"
#include "platform/base/msgbox_codes.h"
#include "platform/comctl/header.h"
#include "platform/comctl/tab.h"
#include "platform/user/dialog.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "print/plate_list.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/print_strings.h"
#include "print/ui/dialog_help.h"
#include "print/ui/layout_page.h"
#include "print/ui/options_page.h"
#include "print/ui/separations_page.h"
#include "ui/controls/tab_pages.h"

namespace {

constexpr int ID_HELP_BUTTON = 9;
constexpr int ID_HIDE_BAR = 5112;
// Marks an options dialog, whose window data is then an OptionsDialogData.
constexpr char OPTIONS_PROPERTY[] = "LimnerPrintOptions";

typedef int (*PageCall)(HWND page, PrintJob* job);

// A page kind: its template, procedure and tab caption; how it stores its values when the dialog
// validates it and how it catches up with the job when its tab comes up.
struct PageKind {
  int kind;
  UINT templateId;
  DLGPROC proc;
  UINT caption;
  PageCall store;
  PageCall refresh;
};

// The kinds in tab order.
const PageKind kKinds[] = {
    {PRN_PAGE_LAYOUT, PRN_LAYOUT_PAGE, LayoutPageProc, 12432, LayoutReadBack, PrnLoadLayoutPage},
    {PRN_PAGE_SEPARATIONS, PRN_SEPARATIONS_PAGE, SeparationsPageProc, 12433, ValidateSeparationsPage,
     EnableSeparationsControls},
    {PRN_PAGE_OPTIONS, PRN_OPTIONS_PAGE, OptionsPageProc, 12434, StoreOptionsPage, LoadScreenFrequencyText},
};

// The dialog's window data: the tab-page set first, as the set's functions want it.
struct OptionsDialogData {
  TabPageSet set;
  PrintJob* job;
  int32_t kinds[PRN_PAGE_SLOTS];  // the kind at each tab, 0 for none
  int32_t currentTab;
};

// Shared by all options dialogs of the process and filled in OnInit, before the help button or a
// help message can use it.
char g_helpFile[MAX_PATH];

// Null for kind 0, which PageKindAt gives for an empty or invalid tab, so callers must test the
// result.
const PageKind* KindRecord(int kind) {
  for (const PageKind& k : kKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

// Every kind but separations is present in any job. A job without a request has no separations
// page.
bool Present(const PageKind* k, const PrintJob* job) {
  return k->kind != PRN_PAGE_SEPARATIONS ||
         (job->request && (job->request->callerOptions & CALLER_SEPARATIONS));
}

// Copies the dialog's data out; false when it has none or is no options dialog.
bool ReadData(HWND dialog, OptionsDialogData* out) {
  // The property is tested before the data is locked: PrnOptionsJob also passes pages and other
  // windows here, and their window data must not be read as an OptionsDialogData.
  if (!dialog || !GetPropA(dialog, OPTIONS_PROPERTY)) return false;
  const auto* data = static_cast<const OptionsDialogData*>(WndDataLock(dialog));
  if (data == nullptr) return false;
  *out = *data;
  // Callers work on a copy, so no lock is held while they call pages or send messages. The copy
  // does not follow later changes; whoever changes the dialog's data has to lock it, as
  // SetCurrentTab and SetPageKind do.
  WndDataUnlock(dialog);
  return true;
}

void SetCurrentTab(HWND dialog, int tab) {
  if (auto* data = GetPropA(dialog, OPTIONS_PROPERTY) ? static_cast<OptionsDialogData*>(WndDataLock(dialog)) : nullptr) {
    data->currentTab = tab;
    WndDataUnlock(dialog);
  }
}

LPARAM HelpContextOf(int kind) {
  switch (kind) {
    case PRN_PAGE_LAYOUT: return PRN_HELP_LAYOUT_PAGE;
    case PRN_PAGE_SEPARATIONS: return PRN_HELP_SEPARATIONS_PAGE;
    case PRN_PAGE_OPTIONS: return PRN_HELP_OPTIONS_PAGE;
    // Context 0 stands for no page; OnDestroy sends the same value to clear the owner's context.
    default: return 0;
  }
}

void TellOwner(HWND dialog, LPARAM context) {
  SendMessageA(GetParent(dialog), UI_MSG_HELP_CONTEXT, WPARAM(dialog), context);
}

// Separations print only spot plates when neither process option is on and no process plate
// prints.
void NoteSpotPlatesOnly(PrintJob* job) {
  bool spotsOnly = false;
  // The block must be large enough for PLATE_FIRST_INK entries before it is locked, and large
  // enough for its own count before an entry is read. A missing or short list leaves spotsOnly
  // false.
  if (!(job->outputFlags & OUT_PROCESS_PLATES) && !(job->markFlags & MARK_SIX_COLOUR) &&
      job->outputState && job->outputState->plateList &&
      MemBlockSize(job->outputState->plateList) >= PlateListBytes(PLATE_FIRST_INK)) {
    const auto* plates = static_cast<const PlateListData*>(MemBlockLock(job->outputState->plateList));
    if (plates && plates->count >= PLATE_FIRST_INK &&
        MemBlockSize(job->outputState->plateList) >= PlateListBytes(plates->count)) {
      spotsOnly = true;
      for (int i = 0; i < PLATE_FIRST_INK; ++i)
        if (plates->entries[i].flags & PLATE_PRINT) spotsOnly = false;
    }
    if (plates) MemBlockUnlock(job->outputState->plateList);
  }
  // The flag is written both ways, so one left from earlier settings is cleared when a process
  // plate prints again.
  job->deviceFlags = spotsOnly ? job->deviceFlags | DEV_SPOT_PLATES_ONLY
                               : job->deviceFlags & ~DEV_SPOT_PLATES_ONLY;
}

// Makes the tab-page set with the pages the request offers, in tab order, and records their
// kinds.
bool MakePages(HWND dialog, PrintJob* job) {
  auto* data = static_cast<OptionsDialogData*>(WndDataAlloc(dialog, sizeof(OptionsDialogData)));
  if (data == nullptr) {
    ReportMessageBox(dialog, ResLoadString(PRN_STR_NO_MEMORY), job->title, MB_OK);
    return false;
  }
  // Zeroing gives every slot kind 0, so a tab counts as empty until SetPageKind fills it, and
  // makes tab 0 the current one.
  std::memset(data, 0, sizeof *data);
  data->set.tabCtrl = GetDlgItem(dialog, PRN_ID_OPTION_TABS);
  data->job = job;
  // From here ReadData accepts the dialog, so the job and the tab control are filled in first.
  SetPropA(dialog, OPTIONS_PROPERTY, 1);
  // Read while the data is still locked, because the pointer must not be used after the unlock
  // below.
  const bool hasTabs = data->set.tabCtrl != 0;
  WndDataUnlock(dialog);
  if (!hasTabs) return false;
  TabPageDesc pages[PRN_PAGE_SLOTS];
  int kinds[PRN_PAGE_SLOTS];
  int count = 0;
  // Tabs close up when a kind is absent: without separations, layout is tab 0 and options tab 1,
  // and the slots hold 1, 3, 0, 0. Code must therefore ask TabIndexOfKind and not derive a tab
  // from a kind.
  for (const PageKind& k : kKinds) {
    if (!Present(&k, job)) continue;
    pages[count] = {k.templateId, k.proc, 0, ""};
    // The empty caption above zero-fills the field and the copy stops one byte short of the limit,
    // so a long caption is cut but still ends in a zero.
    std::strncpy(pages[count].caption, ResLoadString(k.caption), TAB_PAGE_CAPTION_MAX - 1);
    kinds[count++] = k.kind;
  }
  if (!TabPagesCreate(dialog, pages, count, 0, AppGetResourceModule())) return false;
  for (int tab = 0; tab < count; ++tab) SetPageKind(dialog, kinds[tab], tab);
  return true;
}

// The spot plate flag is settled before any page is made, so a page that reads it while starting
// up finds the right value. When the pages cannot be made, what exists of the set is destroyed and
// the dialog ends as cancelled.
BOOL OnInit(HWND dialog, PrintJob* job) {
  NoteSpotPlatesOnly(job);
  if (!MakePages(dialog, job)) {
    TabPagesDestroy(dialog);
    EndDialog(dialog, IDCANCEL);
    return FALSE;
  }
  // TCM_SETCURSEL sends no TCN_SELCHANGE, so OnTabChange does not run here; the page, the recorded
  // tab and the owner's help context are set by the steps below.
  SendDlgItemMessageA(dialog, PRN_ID_OPTION_TABS, TCM_SETCURSEL, 0, 0);
  TabPagesSelect(dialog);
  SetCurrentTab(dialog, 0);
  UiSetFontAll(dialog);
  DlgRestorePlacement(AppGetInstance(), dialog, PRN_OPTIONS_DIALOG);
  PrnAddHelpToSystemMenu(dialog);
  AppGetHelpPath(g_helpFile, sizeof g_helpFile);
  TellOwner(dialog, HelpContextOf(PageKindAt(dialog, 0)));
  return TRUE;
}

void OnTabChange(HWND dialog, PrintJob* job) {
  OptionsDialogData data;
  if (!ReadData(dialog, &data)) return;
  // The control has already moved to the new tab when the notification comes, while
  // data.currentTab still names the one being left.
  const int tab = int(SendDlgItemMessageA(dialog, PRN_ID_OPTION_TABS, TCM_GETCURSEL, 0, 0));
  if (tab == data.currentTab) return;
  if (!ValidatePage(dialog, data.currentTab, job)) {
    // The page refused its values: the tab control goes back to the old tab. This sends no new
    // notification, and the old page is still up because TabPagesSelect has not run.
    SendDlgItemMessageA(dialog, PRN_ID_OPTION_TABS, TCM_SETCURSEL, WPARAM(data.currentTab), 0);
    return;
  }
  TabPagesSelect(dialog);
  SetCurrentTab(dialog, tab);
  const int kind = PageKindAt(dialog, tab);
  TellOwner(dialog, HelpContextOf(kind));
  // The page may have been filled before another page changed the job, so it catches up each time
  // its tab comes up.
  if (const PageKind* k = KindRecord(kind)) k->refresh(PageWindowAt(dialog, tab), job);
}

// The dialog bar of an open preview is hidden, not ended.
bool InPreview(const PrintJob* job) { return job->preview != nullptr; }

// OK stores the pages' values; the dialog bar of a preview is then hidden, the modal dialog ends.
void OnOk(HWND dialog, PrintJob* job) {
  // Only the current page is validated here, since OnTabChange validated the others when they were
  // left. IDOK then goes to all pages.
  OptionsDialogData data;
  if (!ReadData(dialog, &data) || !ValidatePage(dialog, data.currentTab, job)) return;
  TabPagesBroadcast(dialog, WM_COMMAND, IDOK, LPARAM(dialog));
  if (job->dialogState && PrnUnitAllowed(job->dialogState->unitCode))
    PrnSetIntSetting(PRN_SET_UNIT, job->dialogState->unitCode);
  if (InPreview(job))
    ShowWindow(dialog, SW_HIDE);
  else
    EndDialog(dialog, IDOK);
}

BOOL OnCommand(HWND dialog, PrintJob* job, WPARAM wParam) {
  switch (LOWORD(wParam)) {
    case IDOK: OnOk(dialog, job); return TRUE;
    case IDCANCEL:
    case ID_HIDE_BAR:
      // In a preview Cancel only hides the bar: the pages are not told and stay alive, so the bar
      // can be shown again. Without a preview ID_HIDE_BAR counts as unhandled, while IDCANCEL goes
      // to the pages and ends the dialog.
      if (InPreview(job)) {
        ShowWindow(dialog, SW_HIDE);
        return TRUE;
      }
      if (LOWORD(wParam) == ID_HIDE_BAR) return FALSE;
      TabPagesBroadcast(dialog, WM_COMMAND, IDCANCEL, LPARAM(dialog));
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    case ID_HELP_BUTTON: HelpShowTopic(g_helpFile, dialog, PRN_OPTIONS_DIALOG); return TRUE;
    default: return FALSE;
  }
}

// The order matters: the pages must still exist to store their values, and the property must still
// be there because the registry functions read the data through it. The owner's help context is
// cleared last.
void OnDestroy(HWND dialog, PrintJob* job) {
  DlgSavePlacement(AppGetInstance(), dialog, PRN_OPTIONS_DIALOG);
  // The dialog bar of a preview leaves its pages' values in the job.
  if (job->markFlags & MARK_PREVIEW_RUNNING) {
    TabPagesBroadcast(dialog, WM_COMMAND, IDOK, LPARAM(dialog));
    if (job->dialogState && PrnUnitAllowed(job->dialogState->unitCode))
      PrnSetIntSetting(PRN_SET_UNIT, job->dialogState->unitCode);
    // The results are dropped, as a refusal cannot stop the destruction. A kind without a tab
    // gives index -1, which ValidatePage passes over.
    for (const PageKind& k : kKinds)
      if (Present(&k, job)) ValidatePage(dialog, TabIndexOfKind(dialog, k.kind), job);
  }
  TabPagesDestroy(dialog);
  RemovePropA(dialog, OPTIONS_PROPERTY);
  TellOwner(dialog, 0);
}

}  // namespace

// Tries the window itself first and then its parent, so pages can find the job without storing it.
// Null is normal for messages that arrive before WM_INITDIALOG has run.
PrintJob* PrnOptionsJob(HWND dialogOrPage) {
  OptionsDialogData data;
  if (ReadData(dialogOrPage, &data) && data.job) return data.job;
  const HWND parent = WndGetParentSafe(dialogOrPage);
  return parent && ReadData(parent, &data) ? data.job : nullptr;
}

HWND PageWindowAt(HWND dialog, int tab) {
  OptionsDialogData data;
  if (tab < 0 || !ReadData(dialog, &data) || data.set.pages == nullptr || tab >= data.set.pageCount)
    return 0;
  return data.set.pages[tab];
}

HWND PageWindowOfKind(HWND dialog, int kind) { return PageWindowAt(dialog, TabIndexOfKind(dialog, kind)); }

int TabIndexOfKind(HWND dialog, int kind) {
  OptionsDialogData data;
  if (!ReadData(dialog, &data)) return -1;
  // Unused slots hold 0, so asking for kind 0 finds an empty slot and not -1: with three pages it
  // gives tab 3.
  for (int tab = PRN_PAGE_SLOTS - 1; tab >= 0; --tab)
    if (data.kinds[tab] == kind) return tab;
  return -1;
}

int PageKindAt(HWND dialog, int tab) {
  OptionsDialogData data;
  if (tab < 0 || tab >= PRN_PAGE_SLOTS || !ReadData(dialog, &data)) return 0;
  return data.kinds[tab];
}

// The kind comes before the tab. Both are ints, so swapped arguments would still compile.
int SetPageKind(HWND dialog, int kind, int tab) {
  if (tab < 0 || tab >= PRN_PAGE_SLOTS) return 0;
  auto* data = GetPropA(dialog, OPTIONS_PROPERTY) ? static_cast<OptionsDialogData*>(WndDataLock(dialog)) : nullptr;
  if (data == nullptr) return 0;
  data->kinds[tab] = kind;
  WndDataUnlock(dialog);
  return 1;
}

int ValidatePage(HWND dialog, int tab, PrintJob* job) {
  const HWND page = PageWindowAt(dialog, tab);
  const PageKind* k = KindRecord(PageKindAt(dialog, tab));
  if (page == 0 || k == nullptr) return 1;
  return k->store(page, job);
}

// WM_INITDIALOG is handled before the job lookup because it carries the job in lParam and the
// window data does not exist yet. The help messages come next and, when taken, do not reach the
// switch.
INT_PTR CALLBACK PrnOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInit(dialog, reinterpret_cast<PrintJob*>(lParam));
  PrintJob* job = PrnOptionsJob(dialog);
  if (job == nullptr) return FALSE;
  if (INT_PTR answer = 0; PrnDialogHelpMessage(dialog, message, wParam, lParam, g_helpFile, PRN_OPTIONS_DIALOG, &answer))
    return answer;
  switch (message) {
    case WM_NOTIFY: {
      const auto* note = reinterpret_cast<const NMHDR*>(lParam);
      if (note->idFrom != UINT_PTR(PRN_ID_OPTION_TABS) || note->code != UINT(TCN_SELCHANGE)) return FALSE;
      OnTabChange(dialog, job);
      return TRUE;
    }
    case WM_COMMAND: return OnCommand(dialog, job, wParam);
    // A help context sent to the dialog is passed on to its own owner, with the dialog as the
    // sender.
    case UI_MSG_HELP_CONTEXT: TellOwner(dialog, lParam); return TRUE;
    case WM_CLOSE:
      // Outside a preview the default dialog handling turns WM_CLOSE into IDCANCEL, which
      // OnCommand then treats as Cancel.
      if (!InPreview(job)) return FALSE;
      ShowWindow(dialog, SW_HIDE);
      return TRUE;
    case WM_DESTROY: OnDestroy(dialog, job); return FALSE;
    default: return FALSE;
  }
}

INT_PTR PrnOptionsDialogRun(PrintJob* job, HWND owner) {
  // The tabs and the separations page's plate list header.
  if (!TabRegisterClass() || !HeaderRegisterClass()) return IDCANCEL;
  const INT_PTR result = DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(PRN_OPTIONS_DIALOG),
                                         owner, PrnOptionsDlgProc, LPARAM(job));
  // DialogBoxParamA gives 0 or -1 when it fails; both become IDCANCEL, so the caller has just two
  // results to tell apart.
  return result == IDOK ? IDOK : IDCANCEL;
}

HWND PrnOptionsDialogCreate(PrintJob* job, HWND owner) {
  if (!TabRegisterClass() || !HeaderRegisterClass()) return 0;
  const HWND dialog = CreateDialogParamA(AppGetResourceModule(), MAKEINTRESOURCEA(PRN_OPTIONS_DIALOG), owner,
                                         PrnOptionsDlgProc, LPARAM(job));
  if (dialog) ShowWindow(dialog, SW_HIDE);
  return dialog;
}

void PrnOptionsDialogRefresh(HWND dialog, PrintJob* job) {
  // Kinds without a tab have no page window and are skipped. The pages are not asked to store
  // first.
  for (const PageKind& k : kKinds)
    if (const HWND page = PageWindowOfKind(dialog, k.kind)) k.refresh(page, job);
}
