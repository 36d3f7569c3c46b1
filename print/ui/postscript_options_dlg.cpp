/*
 * Runs the PostScript options dialog, which loads a job's settings into controls and writes them
 * back only on OK. The job pointer travels through DialogBoxParamA into the dialog's user data,
 * where later messages find it. Tables tie most check boxes to job flags, so loading, comparing
 * and writing walk the same entries. On OK the changes are noted first and applied second, because
 * noting compares the controls with the job's old values. A job whose caller set CALLER_OWN_RECTS
 * gets a reduced template, and the fields missing there are neither read nor written.
 */
#include "print/ui/postscript_options_dlg.h"

#include <cmath>

#include "foundation/app_handles.h"
#include "foundation/memory/mem_block.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/units.h"
#include "platform/comctl/trackbar.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "print/font_list.h"
#include "print/print_job.h"
#include "print/print_strings.h"
#include "print/style_notes.h"
#include "print/ui/dialog_help.h"
#include "print/ui/dialog_items.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr int ID_HELP_BUTTON = 9;
constexpr uint32_t PATH_FIELD_STYLE = 2065, FLATNESS_FIELD_STYLE = 2128;
constexpr int PATH_LIMIT_MIN = 20, PATH_LIMIT_MAX = 20000, PATH_LIMIT_STEP = 100;
constexpr double FLATNESS_MIN = 0.2, FLATNESS_MAX = 100;
constexpr int FLATNESS_DECIMALS = 2;
constexpr int QUALITY_MIN = 2, QUALITY_MAX = 255;
constexpr int STYLE_FLATNESS = 47, STYLE_PATH_LIMIT = 46, STYLE_JPEG = 55, STYLE_QUALITY = 56;

// A check box and the job flag it shows, with the style setting that holds the flag.
struct FlagBox {
  // The control's id in the dialog template.
  int id;
  bool output;  // outputFlags, else colorFlags
  uint32_t bit;
  // The number handed to PrnNoteSettingChanged when the box differs from the job.
  int setting;
};

// The boxes of the full template, in the order they are compared and written.
constexpr FlagBox kFullBoxes[] = {
    {PSO_ID_LEVEL_2, true, OUT_PS_OPTION_28, 48},
    {PSO_ID_DOWNLOAD_FONTS, false, COLOR_OPTION_3, 52},
    {PSO_ID_TRUETYPE_AS_TYPE1, false, COLOR_OPTION_2, 53},
    {PSO_ID_OPI, false, 1u << 11, 61},
    {PSO_ID_CHECK_PATHS, false, 1u << 13, 49},
    {PSO_ID_CHECK_FOUNTAINS, false, 1u << 14, 59},
    {PSO_ID_ASK_SPOTS, false, COLOR_ASK_SPOTS, 50},
    {PSO_ID_ASK_FONTS, false, 1u << 16, 51},
    {PSO_ID_GREY_LEVELS, false, 1u << 18, 57},
    {PSO_ID_ERROR_HANDLER, false, 1u << 19, 58},
};
// The boxes of both templates.
constexpr FlagBox kImageBoxes[] = {
    {PSO_ID_COMPRESSED, false, COLOR_EXT_49, 54},
    {PSO_ID_RGB_IMAGES, false, COLOR_NO_MONITOR_PROFILE, 60},
};

// Shared by all runs of the dialog; OnInit fills it before the help button or a help message reads
// it.
char g_helpFile[MAX_PATH];

// Null until OnInit has stored the job.
PrintJob* JobOf(HWND dialog) { return reinterpret_cast<PrintJob*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

// A job without a request gets the full template.
bool Full(const PrintJob* job) { return !(job->request && (job->request->callerOptions & CALLER_OWN_RECTS)); }
int TemplateOf(const PrintJob* job) { return Full(job) ? PRN_PS_OPTIONS_DIALOG : PRN_PS_OPTIONS_REDUCED; }

// Points into the job itself, so the same lookup serves for testing a bit and for setting it.
uint32_t* WordOf(PrintJob* job, const FlagBox& box) { return box.output ? &job->outputFlags : &job->colorFlags; }
bool HasBit(PrintJob* job, const FlagBox& box) { return *WordOf(job, box) & box.bit; }

// The flatness as the job keeps it; the field's two decimals are taken as typed.
int32_t FlatnessOf(HWND dialog) {
  // Division can land just below a whole number; rounding turns 2.9999999 into 3 where a plain
  // cast would give 2.
  return int32_t(std::lround(VfGetValue(dialog, PSO_ID_FLATNESS, UNIT_PLAIN) / PSO_FLATNESS_FACTOR));
}
int32_t PathLimitOf(HWND dialog) { return int32_t(VfGetValue(dialog, PSO_ID_PATH_LIMIT, UNIT_COUNT_WHOLE)); }
int32_t QualityOf(HWND dialog) { return int32_t(SendDlgItemMessageA(dialog, PSO_ID_JPEG_QUALITY, TBM_GETPOS, 0, 0)); }
// JPEG data is written only for compressed images.
bool JpegOf(HWND dialog) { return ItemChecked(dialog, PSO_ID_COMPRESSED) && ItemChecked(dialog, PSO_ID_JPEG); }

// The JPEG box is open with compressed images; the quality slider and its labels follow it.
void EnableJpeg(HWND dialog) {
  // Both box states are read afresh. The JPEG tick stays while its box is disabled, so ticking
  // compression again brings the earlier choice back; JpegOf ignores it meanwhile.
  const bool compressed = ItemChecked(dialog, PSO_ID_COMPRESSED);
  EnableItem(dialog, PSO_ID_JPEG, compressed);
  PrnPsOptionsEnableJpeg(dialog, compressed && ItemChecked(dialog, PSO_ID_JPEG));
}

// 1 when the job refers to image files, 0 when it refers to none, -1 when its list cannot be read.
int HasFileNames(PrintJob* job) {
  MemBlock* list = job->outputState ? job->outputState->fileList : nullptr;
  if (!list) return 0;
  const auto* data = static_cast<const FileNameData*>(MemBlockLock(list));
  if (!data) return -1;
  // Taken before the unlock, as the data may be read only while the block is locked.
  const int has = data->used > 0;
  MemBlockUnlock(list);
  return has;
}

void InitFull(HWND dialog, PrintJob* job) {
  VfAttach(dialog, PSO_ID_FLATNESS, FLATNESS_FIELD_STYLE, 0, 0, 0, nullptr);
  // Shown as the job's value times the factor; FlatnessOf divides by the same factor, so the two
  // must change together.
  VfSetLimits(dialog, PSO_ID_FLATNESS, FLATNESS_MIN, FLATNESS_MAX, job->jobParameter * PSO_FLATNESS_FACTOR,
              UnitGetList(4), UNIT_PLAIN, 1, 1, UNIT_PLAIN);
  VfSetRounding(dialog, PSO_ID_FLATNESS, FLATNESS_DECIMALS);
  VfAttach(dialog, PSO_ID_PATH_LIMIT, PATH_FIELD_STYLE, 0, 0, 0, nullptr);
  VfSetLimits(dialog, PSO_ID_PATH_LIMIT, PATH_LIMIT_MIN, PATH_LIMIT_MAX, job->psPathLimit, nullptr,
              UNIT_COUNT_WHOLE, 1, PATH_LIMIT_STEP, UNIT_COUNT_WHOLE);
  VfSetRounding(dialog, PSO_ID_PATH_LIMIT, 0);
  for (const FlagBox& box : kFullBoxes) CheckItem(dialog, box.id, HasBit(job, box));
  const bool download = ItemChecked(dialog, PSO_ID_DOWNLOAD_FONTS);
  // Without downloaded fonts this choice starts off even when the job has its bit set; OK then
  // notes the change and clears the bit.
  if (!download) CheckItem(dialog, PSO_ID_TRUETYPE_AS_TYPE1, false);
  EnableItem(dialog, PSO_ID_TRUETYPE_AS_TYPE1, download);
  const int files = HasFileNames(job);
  // An unreadable list is reported and then treated like an empty one, so the dialog still opens.
  if (files < 0) ReportError(REPORT_CODE_BLOCK_LOCK, __FILE__, __LINE__, nullptr, 1);
  // Image references are offered only for jobs that place image files.
  if (files <= 0) CheckItem(dialog, PSO_ID_OPI, false);
  // The box was unticked above when there are no files, so OK also clears the job's bit for it.
  EnableItem(dialog, PSO_ID_OPI, files > 0);
}

BOOL OnInit(HWND dialog, PrintJob* job) {
  // Stored first, because the procedure ignores every later message until it finds a job here.
  SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(job));
  // Only the full template has these controls.
  if (Full(job)) InitFull(dialog, job);
  for (const FlagBox& box : kImageBoxes) CheckItem(dialog, box.id, HasBit(job, box));
  CheckItem(dialog, PSO_ID_JPEG, job->colorFlags & COLOR_EXT_50);
  const HWND slider = GetDlgItem(dialog, PSO_ID_JPEG_QUALITY);
  // The range must come before the position: a trackbar clamps its position to the current range,
  // and the default of 0 to 100 would cut 200 down to 100.
  SendMessageA(slider, TBM_SETRANGE, FALSE, MAKELPARAM(QUALITY_MIN, QUALITY_MAX));
  SendMessageA(slider, TBM_SETPAGESIZE, 0, 1);
  // A job value outside 2 to 255 is clamped as well: 0 shows as 2, and OK then notes and stores 2.
  SendMessageA(slider, TBM_SETPOS, TRUE, job->deviceValue);
  // Runs after the compression and JPEG ticks are set, since it reads both.
  EnableJpeg(dialog);
  UiSetFontAll(dialog);
  DlgRestorePlacement(AppGetInstance(), dialog, TemplateOf(job));
  PrnAddHelpToSystemMenu(dialog);
  AppGetHelpPath(g_helpFile, sizeof g_helpFile);
  return TRUE;
}

BOOL OnCommand(HWND dialog, PrintJob* job, int id, UINT code) {
  switch (id) {
    case IDOK:
      // Must come before the apply step; once the job holds the new values no difference would be
      // found.
      PrnPsOptionsNote(dialog, job);
      PrnPsOptionsApply(dialog, job);
      EndDialog(dialog, 1);
      return TRUE;
    // Escape and the close box arrive here too; nothing has been written to the job, so there is
    // nothing to put back.
    case IDCANCEL: EndDialog(dialog, 2); return TRUE;
    case ID_HELP_BUTTON: HelpShowTopic(g_helpFile, dialog, DWORD(TemplateOf(job))); return TRUE;
    case PSO_ID_DOWNLOAD_FONTS:
      // Only a click matters; other notifications from the box are taken without effect.
      if (code == BN_CLICKED) EnableItem(dialog, PSO_ID_TRUETYPE_AS_TYPE1, ItemChecked(dialog, id));
      return TRUE;
    case PSO_ID_COMPRESSED:
    case PSO_ID_JPEG:
      if (code == BN_CLICKED) EnableJpeg(dialog);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

void PrnPsOptionsEnableJpeg(HWND dialog, bool on) {
  EnableItem(dialog, PSO_ID_JPEG_QUALITY, on);
  // The three labels must have consecutive ids in both templates.
  for (int i = 0; i < 3; ++i) EnableItem(dialog, PSO_ID_JPEG_LABELS + i, on);
}

void PrnPsOptionsNote(HWND dialog, PrintJob* job) {
  if (Full(job)) {
    // Compared in the job's own units, after the same conversion that the apply step uses.
    if (FlatnessOf(dialog) != job->jobParameter) PrnNoteSettingChanged(job, dialog, STYLE_FLATNESS);
    if (PathLimitOf(dialog) != job->psPathLimit) PrnNoteSettingChanged(job, dialog, STYLE_PATH_LIMIT);
    for (const FlagBox& box : kFullBoxes)
      if (ItemChecked(dialog, box.id) != HasBit(job, box)) PrnNoteSettingChanged(job, dialog, box.setting);
  }
  for (const FlagBox& box : kImageBoxes)
    if (ItemChecked(dialog, box.id) != HasBit(job, box)) PrnNoteSettingChanged(job, dialog, box.setting);
  // The masked flag is made a bool first; the raw bit value would not equal true.
  if (JpegOf(dialog) != bool(job->colorFlags & COLOR_EXT_50)) PrnNoteSettingChanged(job, dialog, STYLE_JPEG);
  if (QualityOf(dialog) != job->deviceValue) PrnNoteSettingChanged(job, dialog, STYLE_QUALITY);
}

void PrnPsOptionsApply(HWND dialog, PrintJob* job) {
  if (Full(job)) {
    job->jobParameter = FlatnessOf(dialog);
    job->psPathLimit = PathLimitOf(dialog);
    for (const FlagBox& box : kFullBoxes) PrnSetBits(WordOf(job, box), box.bit, ItemChecked(dialog, box.id));
  }
  for (const FlagBox& box : kImageBoxes) PrnSetBits(WordOf(job, box), box.bit, ItemChecked(dialog, box.id));
  // Goes through JpegOf, so turning compression off also clears the JPEG flag, even with its box
  // still ticked.
  PrnSetBits(&job->colorFlags, COLOR_EXT_50, JpegOf(dialog));
  job->deviceValue = QualityOf(dialog);
}

INT_PTR CALLBACK PrnPsOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Handled before the job is looked up, since this message is the one that brings it.
  if (message == WM_INITDIALOG) return OnInit(dialog, reinterpret_cast<PrintJob*>(lParam));
  PrintJob* job = JobOf(dialog);
  // Windows sends some messages, such as WM_SETFONT, before WM_INITDIALOG; they get default
  // handling.
  if (!job) return FALSE;
  // Help messages are answered first and do not reach the switch below.
  if (INT_PTR answer = 0; PrnDialogHelpMessage(dialog, message, wParam, lParam, g_helpFile, TemplateOf(job), &answer))
    return answer;
  switch (message) {
    case WM_COMMAND: return OnCommand(dialog, job, LOWORD(wParam), HIWORD(wParam));
    // The window still exists at this point, so its position can be read. The template number is
    // the same one OnInit restores by.
    case WM_DESTROY: DlgSavePlacement(AppGetInstance(), dialog, TemplateOf(job)); return FALSE;
    default: return FALSE;
  }
}

INT_PTR PrnPsOptionsDialogRun(HWND owner, PrintJob* job) {
  // The slider's window class must exist before the dialog is created from its template, or
  // creation fails; without it the answer is the one for Cancel.
  if (!TrackbarRegisterClass()) return 2;
  const INT_PTR answer = DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(TemplateOf(job)), owner,
                                         PrnPsOptionsDlgProc, LPARAM(job));
  // DialogBoxParamA gives -1 or 0 when the dialog cannot be shown; both become 2, so callers see a
  // cancel.
  return answer == 1 ? 1 : 2;
}
