/*
 * Handles the page where separations are set up: SeparationsPageProc looks up the job for a
 * message and passes commands on to a handler for the control. A typical handler stores its box in
 * the job's flag words, then brings the enabling, the plate list or the preview into line and
 * notes the changed setting. The trap values and the black overprint box are just noted on a
 * change; they reach the job in StoreSeparationsPage, which ValidateSeparationsPage runs before it
 * checks anything. The window data holds a PageState from OnInit to OnDestroy, and its saved
 * screens let the custom screens box be cleared and ticked again without losing them.
 */
#include "print/ui/separations_page.h"

#include <cstring>

#include "color/cms_context.h"
#include "foundation/app_handles.h"
#include "foundation/memory/mem_block.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/ui_kit.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/units.h"
#include "platform/base/msgbox_codes.h"
#include "platform/base/codepage.h"
#include "platform/comctl/header.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "print/plate_list.h"
#include "print/plate_options.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/print_strings.h"
#include "print/printer_caps.h"
#include "print/style_notes.h"
#include "print/ui/dialog_items.h"
#include "print/ui/plate_list_box.h"
#include "print/ui/preview_repaint.h"
#include "print/ui/options_page.h"
#include "print/ui/print_options_dialog.h"
#include "print/ui/screens_dialog.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr UINT PRN_STR_TRAP_LABEL = 12315;  // 12316 with a fixed trap width
constexpr UINT PRN_STR_NO_PLATE = 12455;
// The colour engine's output mode of six-colour separation.
constexpr uint32_t MARK_SIX_COLOUR_OUTPUT = 1u << 1;
// The marks the separations bring along.
constexpr uint32_t SEPARATION_MARKS = MARK_CROP | MARK_FILE_INFO | MARK_PAGE_NUMBER | MARK_REGISTRATION;
// The spot plates follow the others in the list, so a count must exceed the index of the first
// one: if that index were n, n + 1 entries are needed for one spot plate.
constexpr int kSpotPlatesFrom = PLATE_FIRST_SPOT + 1;  // plate counts with spot plates
// Upper limits and steps of the two trap fields, handed to VfSetLimits with UNIT_POINT; both
// fields start at 0.
constexpr double kTrapWidthMax = 10, kTrapWidthStep = 0.1, kTrapSizeMax = 200, kTrapSizeStep = 1;

// The page's drawing kit and the custom screens as they were when the page was made (or when
// the screens dialog last ended with OK).
struct PageState {
  // Null when UiKitCreate fails; the plate list's messages are then passed on with no kit.
  UiKit* kit;
  // Owned by the page: freed on IDOK, IDCANCEL and WM_DESTROY, and replaced after the screens
  // dialog ends with OK.
  SavedScreens saved;
};

// Filled in OnInit and read by the two help messages.
char g_helpFile[MAX_PATH];

// Null before OnInit has stored the state, when its allocation failed, and after OnDestroy, so
// callers test it.
PageState* StateOf(HWND page) { return reinterpret_cast<PageState*>(GetWindowLongPtrA(page, DWLP_USER)); }


// Makes one flag of a job word follow its check box. The box is the source here, so it must
// already show the wanted state.
void StoreBox(HWND page, int id, uint32_t* word, uint32_t bit) { PrnSetBits(word, bit, ItemChecked(page, id)); }

bool Separations(const PrintJob* job) { return job->outputFlags & OUT_SEPARATIONS; }
bool SixColour(const PrintJob* job) { return job->markFlags & MARK_SIX_COLOUR; }

// Counts every entry of the plate list, printing or not, unlike job->plateCount, which comes from
// the list box selection. A job without output state or plate list, or a list that cannot be
// locked, counts as 0.
int PlateCount(PrintJob* job) {
  MemBlock* block = job->outputState ? job->outputState->plateList : nullptr;
  const auto* d = block ? static_cast<const PlateListData*>(MemBlockLock(block)) : nullptr;
  if (!d) return 0;
  const int count = int(d->count);
  MemBlockUnlock(block);
  return count;
}

void Note(PrintJob* job, HWND page, int32_t option) { PrnNoteSettingChanged(job, page, option); }
void Repaint(HWND page, PrintJob* job) { PrnPreviewInvalidate(page, job, 0); }

void ShowTrapLabel(HWND page) {
  SetDlgItemTextA(page, SEP_ID_TRAP_LABEL,
                  ResLoadString(PRN_STR_TRAP_LABEL + (ItemChecked(page, SEP_ID_FIXED_TRAP) ? 1 : 0)));
}

// The fixed trap box belongs to the group too, so it goes grey together with the two fields and
// their labels.
void EnableTrapFields(HWND page, bool on) {
  for (int id : {SEP_ID_TRAP_WIDTH, SEP_ID_TRAP_LABEL, SEP_ID_TRAP_SIZE, SEP_ID_TRAP_SIZE_LABEL, SEP_ID_FIXED_TRAP})
    EnableItem(page, id, on);
}

// Filling comes first because the selection is read back from the list box; that keeps
// job->plateCount in step with what the list shows.
void RefillPlates(HWND page, PrintJob* job) {
  PrnFillPlateListBox(page, SEP_ID_PLATES, job);
  job->plateCount = ReadPlateSelection(page, SEP_ID_PLATES, job);
}

// The options page follows the separations: while they print, its colour output is theirs.
void FollowOnOptionsPage(HWND page, PrintJob* job) {
  // The flags go before the options page is loaded, since LoadDisplayOptions gets the job and has
  // to see them already cleared.
  if (Separations(job)) job->colorFlags &= ~(COLOR_GREY | COLOR_ALL_BLACK);
  if (const HWND options = PageWindowOfKind(GetParent(page), PRN_PAGE_OPTIONS)) LoadDisplayOptions(options, job);
}

// The order matters: the flag is stored first because the enabling, the marks and the options page
// all read it back from the job.
void OnSeparations(HWND page, PrintJob* job) {
  StoreBox(page, SEP_ID_SEPARATIONS, &job->outputFlags, OUT_SEPARATIONS);
  EnableSeparationsControls(page, job);
  // All four marks move together: turning separations off clears them as well, including one that
  // was set separately.
  PrnSetBits(&job->markFlags, SEPARATION_MARKS, Separations(job));
  FollowOnOptionsPage(page, job);
  PrnUpdateColorOutput(job);
  Repaint(page, job);
  Note(job, page, 24);
}

void OnSpotsAsProcess(HWND page, PrintJob* job) {
  StoreBox(page, SEP_ID_SPOTS_AS_PROCESS, &job->outputFlags, OUT_PROCESS_PLATES);
  // The job's plates change first; refilling the list before this would show the plates as they
  // were.
  PrnPlatesSpotToProcess(job);
  RefillPlates(page, job);
  Repaint(page, job);
  Note(job, page, 26);
}

// Ticking the box brings back the screens held in the page state; clearing it puts the job back to
// no preset, screen type 0 and reset plates. The page's copy is left alone, so ticking the box
// again restores the same screens.
void OnCustomScreens(HWND page, PrintJob* job) {
  StoreBox(page, SEP_ID_CUSTOM_SCREENS, &job->outputFlags, OUT_KEEP_SCREENS);
  if (job->outputFlags & OUT_KEEP_SCREENS) {
    if (PageState* state = StateOf(page)) SavedScreensRestore(&state->saved, job);
  } else {
    job->screenPreset = job->screenResolution = job->screenRuling = 0;
    job->screenType = 0;
    PrnPlateResetScreens(job);
    MemBlock* block = job->outputState ? job->outputState->plateList : nullptr;
    if (auto* d = block ? static_cast<PlateListData*>(MemBlockLock(block)) : nullptr) {
      // The two overprint flags go too, because OpenScreensDialog counts either of them on a plate
      // as custom screens.
      for (uint32_t k = 0; k < d->count; ++k) d->entries[k].flags &= ~(PLATE_OVERPRINT_A | PLATE_OVERPRINT_B);
      MemBlockUnlock(block);
    }
  }
  RefillPlates(page, job);
}

void OnSixColour(HWND page, PrintJob* job) {
  StoreBox(page, SEP_ID_SIX_COLOUR, &job->markFlags, MARK_SIX_COLOUR);
  // Enabling reads MARK_SIX_COLOUR from the job, so it has to follow the store above.
  EnableSeparationsControls(page, job);
  PrnUpdateColorOutput(job);
  // Six-colour output cannot outlast six-colour separation. Flag and box are cleared together, as
  // StoreSeparationsPage never touches this flag and the enabling only greys the box.
  if (!SixColour(job)) {
    job->markFlags &= ~MARK_SIX_COLOUR_OUTPUT;
    CheckItem(page, SEP_ID_SIX_COLOUR_OUTPUT, false);
  }
  // Worked out after the clearing above, so switching six colours off always gives mode 0. The
  // engine is called only when its mode differs.
  const int mode = (job->markFlags & MARK_SIX_COLOUR_OUTPUT) ? 1 : 0;
  if (job->colorContext && CmsGetOutputMode(job->colorContext) != mode) CmsSetOutputMode(job->colorContext, mode);
  PrnPlatesSixColour(job);
  RefillPlates(page, job);
  Repaint(page, job);
  Note(job, page, 27);
}

void OnSixColourOutput(HWND page, PrintJob* job) {
  StoreBox(page, SEP_ID_SIX_COLOUR_OUTPUT, &job->markFlags, MARK_SIX_COLOUR_OUTPUT);
  // Without a colour context just the flag is kept; OnSixColour derives the mode from that flag
  // when it runs.
  if (job->colorContext) CmsSetOutputMode(job->colorContext, (job->markFlags & MARK_SIX_COLOUR_OUTPUT) ? 1 : 0);
  Note(job, page, 28);
}

void OpenScreensDialog(HWND page, PrintJob* job) {
  if (ScreensDialogRun(page, job) == IDOK) {
    // Decides whether the job now has custom screens: a preset or a screen type other than 0 is
    // enough, otherwise one plate with an overprint flag. With preset 0, type 0 and no such plate
    // the box is cleared.
    bool custom = job->screenPreset != 0 || job->screenType != 0;
    MemBlock* block = job->outputState ? job->outputState->plateList : nullptr;
    if (auto* d = block ? static_cast<const PlateListData*>(MemBlockLock(block)) : nullptr) {
      // Stops at the first plate that settles the question, and is skipped when the preset or type
      // already did.
      for (uint32_t k = 0; k < d->count && !custom; ++k)
        custom = d->entries[k].flags & (PLATE_OVERPRINT_A | PLATE_OVERPRINT_B);
      MemBlockUnlock(block);
    }
    PrnSetBits(&job->outputFlags, OUT_KEEP_SCREENS, custom);
    CheckItem(page, SEP_ID_CUSTOM_SCREENS, custom);
    if (PageState* state = StateOf(page)) {
      // The old copy is freed before the new one is taken, since the record owns its plate list.
      // From here on the custom screens box restores the screens just accepted.
      SavedScreensFree(&state->saved);
      SavedScreensTake(&state->saved, job);
    }
  }
  // Done after Cancel as well, because the dialog works on the job's own plates while it is up.
  InvalidateRect(GetDlgItem(page, SEP_ID_PLATES), nullptr, TRUE);
  // Names this page as the help context again once the dialog is gone.
  SendMessageA(GetParent(page), UI_MSG_HELP_CONTEXT, WPARAM(page), PRN_HELP_SEPARATIONS_PAGE);
}

BOOL OnCommand(HWND page, PrintJob* job, int id, UINT code) {
  switch (id) {
    case IDOK:
    case IDCANCEL:
      // The dialog tells its pages that it ends; the custom screens kept for the box go.
      if (PageState* state = StateOf(page)) SavedScreensFree(&state->saved);
      return TRUE;
    case SEP_ID_SEPARATIONS: OnSeparations(page, job); return TRUE;
    case SEP_ID_OPTION_17:
      StoreBox(page, id, &job->outputFlags, OUT_COLOR_OPTION);
      PrnUpdateColorOutput(job);
      Repaint(page, job);
      Note(job, page, 25);
      return TRUE;
    case SEP_ID_SPOTS_AS_PROCESS: OnSpotsAsProcess(page, job); return TRUE;
    case SEP_ID_CUSTOM_SCREENS: OnCustomScreens(page, job); return TRUE;
    case SEP_ID_SCREENS: OpenScreensDialog(page, job); return TRUE;
    // Only the change is noted here; the flag itself is written by StoreSeparationsPage.
    case SEP_ID_OVERPRINT_BLACK: Note(job, page, 30); return TRUE;
    case SEP_ID_TRAPPING:
      StoreBox(page, id, &job->markFlags, MARK_TRAPPING);
      // The fields follow the box directly; EnableSeparationsControls would reach the same state
      // through MARK_TRAPPING.
      EnableTrapFields(page, ItemChecked(page, id));
      Note(job, page, 31);
      return TRUE;
    case SEP_ID_TRAP_WIDTH:
    case SEP_ID_TRAP_SIZE:
      // Only a committed or stepped value counts as a change, so other notifications from the
      // field leave no note. The number itself is read in StoreSeparationsPage.
      if (code == VFN_COMMITTED || code == VFN_STEPPED) Note(job, page, id == SEP_ID_TRAP_WIDTH ? 32 : 33);
      return TRUE;
    case SEP_ID_FIXED_TRAP:
      StoreBox(page, id, &job->markFlags, MARK_FIXED_TRAP);
      ShowTrapLabel(page);
      Note(job, page, 34);
      return TRUE;
    case SEP_ID_PLATES:
      // The job takes over the selection before the preview is invalidated, so the repaint uses
      // the new set of plates.
      job->plateCount = ReadPlateSelection(page, id, job);
      Repaint(page, job);
      return TRUE;
    case SEP_ID_EVERY_PLATE:
      StoreBox(page, id, &job->outputFlags, OUT_EVERY_PLATE);
      Note(job, page, 29);
      return TRUE;
    case SEP_ID_SIX_COLOUR: OnSixColour(page, job); return TRUE;
    case SEP_ID_SIX_COLOUR_OUTPUT: OnSixColourOutput(page, job); return TRUE;
    default: return FALSE;
  }
}

BOOL OnInit(HWND page, PrintJob* job) {
  // Zeroed memory, so the kit is null and the saved record empty until they are filled below.
  auto* state = static_cast<PageState*>(MemCalloc(1, sizeof(PageState)));
  if (!state) {
    ReportMessageBox(0, ResLoadString(PRN_STR_NO_MEMORY), job->title, MB_OK | MB_TASKMODAL);
    // The page stays up without a state; the handlers that use it check for null, and its controls
    // are left as the template made them.
    return TRUE;
  }
  SetWindowLongPtrA(page, DWLP_USER, LONG_PTR(state));
  const int32_t* units = PrnAllowedUnits();
  // Both fields are attached first, then given their limits, and only then shown with the job's
  // values.
  VfAttach(page, SEP_ID_TRAP_WIDTH, 0, 0, 0, 0, nullptr);
  VfAttach(page, SEP_ID_TRAP_SIZE, 0, 0, 0, 0, nullptr);
  VfSetLimits(page, SEP_ID_TRAP_WIDTH, 0, kTrapWidthMax, 0, units, UNIT_POINT, 0, kTrapWidthStep, UNIT_POINT);
  VfSetLimits(page, SEP_ID_TRAP_SIZE, 0, kTrapSizeMax, 0, units, UNIT_POINT, 0, kTrapSizeStep, UNIT_POINT);
  PrnShowTrapWidth(page, job);
  PrnShowTrapThreshold(page, job);
  UiSetFontAll(page);
  CheckItem(page, SEP_ID_SEPARATIONS, job->outputFlags & OUT_SEPARATIONS);
  CheckItem(page, SEP_ID_CUSTOM_SCREENS, job->outputFlags & OUT_KEEP_SCREENS);
  CheckItem(page, SEP_ID_OVERPRINT_BLACK, job->markFlags & MARK_OVERPRINT_BLACK);
  CheckItem(page, SEP_ID_TRAPPING, job->markFlags & MARK_TRAPPING);
  CheckItem(page, SEP_ID_FIXED_TRAP, job->markFlags & MARK_FIXED_TRAP);
  CheckItem(page, SEP_ID_SPOTS_AS_PROCESS, job->outputFlags & OUT_PROCESS_PLATES);
  CheckItem(page, SEP_ID_EVERY_PLATE, job->outputFlags & OUT_EVERY_PLATE);
  CheckItem(page, SEP_ID_SIX_COLOUR, job->markFlags & MARK_SIX_COLOUR);
  CheckItem(page, SEP_ID_SIX_COLOUR_OUTPUT, job->markFlags & MARK_SIX_COLOUR_OUTPUT);
  // Also sets the SEP_ID_OPTION_17 box, which is why that box is missing from the list above. It
  // disables controls by the job's flags, not by the boxes.
  EnableSeparationsControls(page, job);
  ShowTrapLabel(page);
  state->kit = UiKitCreate(AppGetResourceModule());
  if (state->kit) UiKitLoadBitmap(state->kit, PRN_BITMAP_SCREEN_MARKS);
  PrnPlateHeaderInit(page, SEP_ID_PLATES_HEADER);
  PrnFillPlateListBox(page, SEP_ID_PLATES, job);
  // This is the copy the custom screens box goes back to until the screens dialog ends with OK. On
  // failure the error is reported and the page carries on with an empty record.
  if (!SavedScreensTake(&state->saved, job))
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 1);
  AppGetHelpPath(g_helpFile, sizeof g_helpFile);
  return TRUE;
}

void OnDestroy(HWND page) {
  PageState* state = StateOf(page);
  if (!state) return;
  // Cleared before anything is freed, so a later message finds no state instead of a freed one.
  SetWindowLongPtrA(page, DWLP_USER, 0);
  SavedScreensFree(&state->saved);
  if (state->kit) UiKitDestroy(state->kit);
  MemFree(state);
}

}  // namespace

// Reads the controls into the job in one go, including those whose handlers just note a change.
// MARK_SIX_COLOUR_OUTPUT is not among them: its own handlers keep it current.
int StoreSeparationsPage(HWND page, PrintJob* job) {
  StoreBox(page, SEP_ID_SEPARATIONS, &job->outputFlags, OUT_SEPARATIONS);
  StoreBox(page, SEP_ID_OPTION_17, &job->outputFlags, OUT_COLOR_OPTION);
  StoreBox(page, SEP_ID_EVERY_PLATE, &job->outputFlags, OUT_EVERY_PLATE);
  StoreBox(page, SEP_ID_SPOTS_AS_PROCESS, &job->outputFlags, OUT_PROCESS_PLATES);
  StoreBox(page, SEP_ID_CUSTOM_SCREENS, &job->outputFlags, OUT_KEEP_SCREENS);
  job->plateCount = ReadPlateSelection(page, SEP_ID_PLATES, job);
  StoreBox(page, SEP_ID_SIX_COLOUR, &job->markFlags, MARK_SIX_COLOUR);
  StoreBox(page, SEP_ID_OVERPRINT_BLACK, &job->markFlags, MARK_OVERPRINT_BLACK);
  StoreBox(page, SEP_ID_TRAPPING, &job->markFlags, MARK_TRAPPING);
  if (job->markFlags & MARK_TRAPPING) {
    // Adding 0.5 before the cast rounds a positive value to the nearest whole number: 2.6 becomes
    // 3.1 and is stored as 3, while 2.4 becomes 2.9 and is stored as 2.
    job->trapWidth = int32_t(VfGetValue(page, SEP_ID_TRAP_WIDTH, -1) + 0.5);
    job->trapMinSize = int32_t(VfGetValue(page, SEP_ID_TRAP_SIZE, -1) + 0.5);
    StoreBox(page, SEP_ID_FIXED_TRAP, &job->markFlags, MARK_FIXED_TRAP);
  } else {
    // With trapping off the fixed trap flag goes as well, whatever its box shows; the stored width
    // and size keep their last values.
    job->markFlags &= ~MARK_FIXED_TRAP;
  }
  // Repeats the rule of FollowOnOptionsPage, so it also holds when the separations box was never
  // clicked.
  if (Separations(job)) job->colorFlags &= ~(COLOR_GREY | COLOR_ALL_BLACK);
  return 1;
}

// Storing first makes the test use the selection now on screen. A job without separations passes
// even with no plate selected.
int ValidateSeparationsPage(HWND page, PrintJob* job) {
  StoreSeparationsPage(page, job);
  if (!Separations(job) || job->plateCount > 0) return 1;
  ReportMessageBox(0, ResLoadString(PRN_STR_NO_PLATE), job->title, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
  return 0;
}

int EnableSeparationsControls(HWND page, PrintJob* job) {
  // Starts from everything off and switches on what the job allows. The loop relies on the ids
  // from 6011 to 6021 being consecutive, so an id added in that range is covered too.
  for (int id = SEP_ID_OPTION_17; id <= SEP_ID_TRAP_SIZE_LABEL; ++id) EnableItem(page, id, false);
  const bool six = SixColour(job);
  if (Separations(job)) {
    for (int id : {SEP_ID_PLATES, SEP_ID_PLATES_HEADER, SEP_ID_EVERY_PLATE, SEP_ID_SIX_COLOUR}) EnableItem(page, id, true);
    const bool colourOption = (job->deviceFlags & DEV_COLOR_PRINTER) && !six && !(job->outputFlags & OUT_NEGATIVE);
    EnableItem(page, SEP_ID_OPTION_17, colourOption);
    // An option that is not available is also unchecked, and as StoreSeparationsPage reads the
    // box, the next store drops OUT_COLOR_OPTION from the job.
    CheckItem(page, SEP_ID_OPTION_17, colourOption && (job->outputFlags & OUT_COLOR_OPTION));
    EnableItem(page, SEP_ID_SIX_COLOUR_OUTPUT, six);
    // Needs at least one spot plate in the list, and is ruled out by six-colour separation.
    EnableItem(page, SEP_ID_SPOTS_AS_PROCESS, PlateCount(job) >= kSpotPlatesFrom && !six);
    // Screens, black overprint and trapping stay off for other devices, because the loop at the
    // top disabled them.
    if (job->deviceFlags & DEV_POSTSCRIPT) {
      for (int id : {SEP_ID_CUSTOM_SCREENS, SEP_ID_SCREENS, SEP_ID_OVERPRINT_BLACK, SEP_ID_TRAPPING})
        EnableItem(page, id, true);
      EnableTrapFields(page, job->markFlags & MARK_TRAPPING);
    }
  } else {
    for (int id : {SEP_ID_PLATES, SEP_ID_EVERY_PLATE, SEP_ID_SIX_COLOUR, SEP_ID_SIX_COLOUR_OUTPUT})
      EnableItem(page, id, false);
  }
  InvalidateRect(GetDlgItem(page, SEP_ID_PLATES), nullptr, TRUE);
  return 1;
}

INT_PTR CALLBACK SeparationsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // Handled before the job is looked up, so the state is released even when no job can be found
  // any more.
  if (message == WM_DESTROY) {
    OnDestroy(page);
    return FALSE;
  }
  PrintJob* job = PrnOptionsJob(page);
  if (!job) return FALSE;
  switch (message) {
    case WM_INITDIALOG: return OnInit(page, job);
    case WM_COMMAND: return OnCommand(page, job, LOWORD(wParam), HIWORD(wParam));
    case WM_MEASUREITEM:
    case WM_DRAWITEM: {
      PageState* state = StateOf(page);
      // A list box can ask for its item height before WM_INITDIALOG, when there is no state yet;
      // the kit is then passed as null.
      return PlateListItemMessage(page, message, lParam, SEP_ID_PLATES, job, state ? state->kit : nullptr);
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // When a header column has been dragged to a new width, the list is redrawn to line up with
      // it.
      if (header->idFrom == UINT_PTR(SEP_ID_PLATES_HEADER) && header->code == HDN_ENDTRACKA)
        InvalidateRect(GetDlgItem(page, SEP_ID_PLATES), nullptr, TRUE);
      return FALSE;
    }
    case UI_MSG_HELP_CONTEXT:
      SendMessageA(GetParent(page), UI_MSG_HELP_CONTEXT, wParam, lParam);
      return TRUE;
    case WM_HELP:
      return HelpWhatsThis(AppGetResourceModule(), g_helpFile, wParam,
                           reinterpret_cast<const HELPINFO*>(lParam), PRN_SEPARATIONS_PAGE);
    case WM_CONTEXTMENU:
      return HelpContextMenu(AppGetResourceModule(), g_helpFile, HWND(wParam), lParam, PRN_SEPARATIONS_PAGE);
    default: return FALSE;
  }
}
