/*
 * Runs the options page of the print dialog: display choices, screen frequency, fountain steps,
 * job summary and a list of advanced settings edited one at a time. Opening the page fills the
 * controls from the job and the stored settings. Clicks and selections then go mostly straight
 * into the job and are noted as style changes, while the final store checks the steps and the
 * frequency, reads the setting still on show and writes the settings out. The job is shared by all
 * these steps, and its index of the shown setting tells which entry the visible control belongs
 * to.
 */
#include "print/ui/options_page.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/app_handles.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/units.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "print/plate_list.h"
#include "print/print_job.h"
#include "print/style_notes.h"
#include "print/ui/dialog_items.h"
#include "print/ui/job_summary_dialog.h"
#include "print/ui/postscript_options_dlg.h"
#include "print/ui/print_options_dialog.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr UINT STR_PRINTER_DEFAULT = 12290, STR_CUSTOM_SCREENS = 12460;
constexpr UINT STR_TOO_MANY_STEPS = 12456, STR_NO_SUMMARY = 12617;
constexpr int STEPS_MIN = 2, STEPS_MAX = 250, STEPS_MAX_POSTSCRIPT = 2000;
constexpr int STEPS_DEFAULT = 64, STEPS_DEFAULT_POSTSCRIPT = 128;
constexpr uint32_t FIELD_STYLE = 2065;
constexpr int FREQUENCY_TEXT = 64;
constexpr int kFrequencies[] = {53, 60, 65, 75, 85, 100, 110, 120, 133, 150};
// The printer's own fonts and bitmaps, read with its capabilities, allow the job summary.
constexpr uint32_t DEV_SUMMARY_ALLOWED = DEV_COPIES | DEV_POSTSCRIPT;
constexpr int ITEM_HEIGHT_UNITS = 9;
constexpr int STYLE_SUMMARY = 35, STYLE_FOUNTAIN_STEPS = 38, STYLE_FREQUENCY = 39;

// Filled when the page opens and read by the two help messages.
char g_helpFile[MAX_PATH];
// Null until a runner is registered; the marks button is disabled without one.
PrnMarksDialogRunner g_marksRunner = nullptr;


void Message(const PrintJob* job, const char* text) {
  ReportMessageBox(0, text, job->title, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

// PostScript devices allow up to 2000 steps, others 250. Both the field's limits and the check on
// storing use this, so they agree.
int StepsMax(const PrintJob* job) {
  return job->deviceFlags & DEV_POSTSCRIPT ? STEPS_MAX_POSTSCRIPT : STEPS_MAX;
}

// The printer's default comes first, so combo index n stands for kFrequencies[n - 1]. OnFrequency
// relies on this order.
void FillFrequencies(HWND page) {
  const HWND combo = GetDlgItem(page, OPT_ID_FREQUENCY);
  SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(ResLoadString(STR_PRINTER_DEFAULT)));
  for (int f : kFrequencies) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", f);
    SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(text));
  }
}

// Shows the entry chosen in 7009 in the one control of its kind.
void ShowSetting(HWND page, PrintJob* job) {
  // With no selection the index is -1, the lookup gives null and the page stays as it was.
  const int index = int(SendDlgItemMessageA(page, OPT_ID_SETTING, CB_GETCURSEL, 0, 0));
  const OptionSetting* s = OptionSettingAt(index);
  if (s == nullptr) return;
  const int32_t value = job->optionValues[index];
  if (s->kind == OPT_SETTING_KIND_SWITCH) {
    SetDlgItemTextA(page, OPT_ID_SETTING_CHECK, ResLoadString(s->choices[0]));
    CheckItem(page, OPT_ID_SETTING_CHECK, value != 0);
  } else if (s->kind == OPT_SETTING_KIND_CHOICE) {
    const HWND list = GetDlgItem(page, OPT_ID_SETTING_CHOICE);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (int c = 0; c < OPT_SETTING_CHOICES && s->choices[c]; ++c)
      SendMessageA(list, CB_ADDSTRING, 0, LPARAM(ResLoadString(s->choices[c])));
    SendMessageA(list, CB_SETCURSEL, WPARAM(value), 0);
  } else {
    VfSetLimits(page, OPT_ID_SETTING_VALUE, s->min, s->max, value, nullptr, UNIT_PLAIN, 1, 1, UNIT_PLAIN);
  }
  // From here on ReadSetting writes to this entry, so the previous entry must be read before this
  // method runs.
  job->optionShown = index;
  // The position in this array is the kind's number: switch, choice and number must stay 0, 1 and
  // 2 in that order, or the wrong control would appear.
  const int ids[3] = {OPT_ID_SETTING_CHECK, OPT_ID_SETTING_CHOICE, OPT_ID_SETTING_VALUE};
  for (int kind = 0; kind < 3; ++kind) {
    const HWND item = GetDlgItem(page, ids[kind]);
    ShowWindow(item, kind == s->kind ? SW_SHOW : SW_HIDE);
    EnableWindow(item, kind == s->kind);
  }
}

// Takes the shown control's state as the value of the entry shown.
void ReadSetting(HWND page, PrintJob* job) {
  // Uses the remembered index and not the combo's selection, which has already moved to the new
  // entry when the user picks another setting.
  const int index = job->optionShown;
  const OptionSetting* s = OptionSettingAt(index);
  if (s == nullptr) return;
  int32_t value = job->optionValues[index];
  if (s->kind == OPT_SETTING_KIND_SWITCH) {
    value = ItemChecked(page, OPT_ID_SETTING_CHECK);
  } else if (s->kind == OPT_SETTING_KIND_CHOICE) {
    const LRESULT choice = SendDlgItemMessageA(page, OPT_ID_SETTING_CHOICE, CB_GETCURSEL, 0, 0);
    // A list with nothing selected leaves the old value in place.
    if (choice != CB_ERR) value = int32_t(choice);
  } else {
    value = int32_t(VfGetValue(page, OPT_ID_SETTING_VALUE, UNIT_PLAIN));
    value = value < s->min ? s->min : value > s->max ? s->max : value;
  }
  job->optionValues[index] = value;
  // This entry is also mirrored in two mark flags: 0 clears both, 1 sets only the first, 2 sets
  // both.
  if (index == OPT_SETTING_PAGE_PICTURES) {
    PrnSetBits(&job->markFlags, MARK_SETTING_21, value != 0);
    PrnSetBits(&job->markFlags, MARK_SETTING_22, value == 2);
  }
}

// Copies the display controls into the job's flags. The three show boxes are stored reversed, as
// hide flags, and grey and all-black exclude each other: choosing one clears the other, and colour
// clears both. With no radio button checked the colour mode stays as it was.
void StoreDisplayOptions(HWND page, PrintJob* job) {
  PrnSetBits(&job->markFlags, MARK_LAYOUT_LOCK, ItemChecked(page, OPT_ID_LAYOUT_LOCK));
  PrnSetBits(&job->colorFlags, COLOR_HIDE_IMAGES, !ItemChecked(page, OPT_ID_SHOW_IMAGES));
  PrnSetBits(&job->colorFlags, COLOR_HIDE_GRAPHICS, !ItemChecked(page, OPT_ID_SHOW_GRAPHICS));
  PrnSetBits(&job->colorFlags, COLOR_HIDE_TEXT, !ItemChecked(page, OPT_ID_SHOW_TEXT));
  PrnSetBits(&job->colorFlags, COLOR_TEXT_IN_BLACK, ItemChecked(page, OPT_ID_TEXT_IN_BLACK));
  if (ItemChecked(page, OPT_ID_COLOUR)) {
    job->colorFlags &= ~(COLOR_GREY | COLOR_ALL_BLACK);
  } else if (ItemChecked(page, OPT_ID_GREY)) {
    job->colorFlags = (job->colorFlags | COLOR_GREY) & ~COLOR_ALL_BLACK;
  } else if (ItemChecked(page, OPT_ID_BLACK_AND_WHITE)) {
    job->colorFlags = (job->colorFlags | COLOR_ALL_BLACK) & ~COLOR_GREY;
  }
}

// 1 with the frequency the combo's text names; 0 for a text that names none.
int ReadFrequency(HWND page, int32_t* frequency) {
  char text[FREQUENCY_TEXT] = "";
  GetDlgItemTextA(page, OPT_ID_FREQUENCY, text, sizeof text);
  char* end = nullptr;
  const long typed = std::strtol(text, &end, 10);
  // Only a text that is a number to its very end counts: "85" gives 85, while "85x" and an empty
  // text go on to the comparison with the two names.
  if (end != text && *end == 0) {
    // The job keeps the frequency in 16 bits, so 70000 is refused here and would otherwise be cut
    // to 4464. The output is left untouched in this case.
    if (typed < 0 || typed > 0xFFFF) return 0;
    *frequency = int32_t(typed);
    return 1;
  }
  *frequency = 0;
  // Both names give frequency 0 and succeed, so a caller that needs a real number must also test
  // for 0.
  return std::strcmp(text, ResLoadString(STR_CUSTOM_SCREENS)) == 0 ||
         std::strcmp(text, ResLoadString(STR_PRINTER_DEFAULT)) == 0;
}

// The style settings the page's check boxes and radio buttons change when clicked.
int StyleSettingOf(int id) {
  // The three colour mode buttons share one setting, since they are one choice. The -1 for other
  // controls also tells OnCommand that the id is not one of these buttons.
  switch (id) {
    case OPT_ID_SHOW_GRAPHICS: return 40;
    case OPT_ID_SHOW_IMAGES: return 41;
    case OPT_ID_SHOW_TEXT: return 42;
    case OPT_ID_TEXT_IN_BLACK: return 43;
    case OPT_ID_BLACK_AND_WHITE:
    case OPT_ID_GREY:
    case OPT_ID_COLOUR: return 44;
    case OPT_ID_LAYOUT_LOCK: return 45;
    default: return -1;
  }
}

BOOL OnInit(HWND page, PrintJob* job) {
  VfAttach(page, OPT_ID_SETTING_VALUE, FIELD_STYLE, 0, 0, 0, nullptr);
  VfSetRounding(page, OPT_ID_SETTING_VALUE, 0);
  // The steps are checked when the page is stored, with their own message.
  VfAttach(page, OPT_ID_FOUNTAIN_STEPS, FIELD_STYLE | VF_NO_CLAMP, 0, 0, 0, nullptr);
  VfSetRounding(page, OPT_ID_FOUNTAIN_STEPS, 0);
  // Needs the field attached above; it also replaces a step count of 0 in the job with the
  // default.
  SetFountainStepLimits(page, job);
  FillFrequencies(page);
  // Must come before ShowSetting, which shows the value straight from the job's array.
  OptionSettingsLoad(job);
  const HWND names = GetDlgItem(page, OPT_ID_SETTING);
  for (int i = 0; i < PRN_OPTION_SETTINGS; ++i)
    SendMessageA(names, CB_ADDSTRING, 0, LPARAM(ResLoadString(OptionSettingAt(i)->name)));
  // Selecting an entry by message sends no CBN_SELCHANGE, so the first setting has to be shown
  // explicitly.
  SendMessageA(names, CB_SETCURSEL, 0, 0);
  ShowSetting(page, job);
  const bool postscript = job->deviceFlags & DEV_POSTSCRIPT;
  if (!postscript) EnableItem(page, OPT_ID_FREQUENCY, false);
  EnableItem(page, OPT_ID_POSTSCRIPT, postscript);
  EnableItem(page, OPT_ID_MARKS, g_marksRunner != nullptr);
  LoadDisplayOptions(page, job);
  LoadScreenFrequencyText(page, job);
  CheckItem(page, OPT_ID_JOB_SUMMARY, job->markFlags & MARK_SUMMARY);
  UiSetFontAll(page);
  DlgRestorePlacement(AppGetInstance(), page, PRN_OPTIONS_PAGE);
  // Comes after LoadDisplayOptions, which sets the lock box from the flag; with tiling on, this
  // call then clears both again.
  EnableLayoutLock(page, job);
  AppGetHelpPath(g_helpFile, sizeof g_helpFile);
  return TRUE;
}

// A frequency chosen from the list or typed; the combo's other notices change nothing.
void OnFrequency(HWND page, PrintJob* job, UINT code) {
  if (code == CBN_SELCHANGE) {
    const LRESULT index = SendDlgItemMessageA(page, OPT_ID_FREQUENCY, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) return;
    // Index 0 is the printer's default and is kept as 0; index 5 gives kFrequencies[4], which is
    // 85.
    job->screenFrequency = index == 0 ? 0 : uint16_t(kFrequencies[index - 1]);
    // A real frequency goes to all that PrnPlateSetFrequency covers in the job, while the default
    // resets the plates' screens instead.
    if (job->screenFrequency) PrnPlateSetFrequency(job, job->screenFrequency);
    else PrnPlateResetScreens(job);
  } else if (code == CBN_EDITCHANGE) {
    // A typed number reaches the plates at once, but the job's own frequency waits for
    // StoreOptionsPage. Text that is no number yet, a name or 0 leaves the plates alone.
    int32_t typed = 0;
    if (ReadFrequency(page, &typed) && typed) PrnPlateSetFrequency(job, typed);
  } else {
    return;
  }
  PrnNoteSettingChanged(job, page, STYLE_FREQUENCY);
}

void OnSummary(HWND page, PrintJob* job) {
  // The click has already checked the box by now, so a device that allows no summary gets a
  // message and the box is unchecked again. The summary flag itself is set only when the page is
  // stored.
  if (ItemChecked(page, OPT_ID_JOB_SUMMARY) && !(job->deviceFlags & DEV_SUMMARY_ALLOWED)) {
    Message(job, ResLoadString(STR_NO_SUMMARY));
    CheckItem(page, OPT_ID_JOB_SUMMARY, false);
    return;
  }
  PrnNoteSettingChanged(job, page, STYLE_SUMMARY);
}

BOOL OnCommand(HWND page, PrintJob* job, WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // A button's focus and double-click notices change nothing.
  const int setting = StyleSettingOf(id);
  // The job summary dialog's button is not in this list; its case tests the notice code itself.
  const bool button = setting >= 0 || id == OPT_ID_JOB_SUMMARY || id == OPT_ID_MARKS || id == OPT_ID_POSTSCRIPT;
  if (button && code != BN_CLICKED) return TRUE;
  if (setting >= 0) PrnNoteSettingChanged(job, page, setting);
  switch (id) {
    case IDOK:
    case IDCANCEL:
      // Enter and Esc on the page act on the dialog; the dialog's own OK and Cancel come back
      // from it.
      if (HWND(lParam) != GetParent(page)) SendMessageA(GetParent(page), WM_COMMAND, WPARAM(id), 0);
      return TRUE;
    case OPT_ID_FOUNTAIN_STEPS: {
      const int32_t steps = int32_t(VfGetValue(page, id, UNIT_PLAIN));
      // Notices that bring the same number as before are not counted as a style change. The number
      // may be out of range here, as the field does not clamp; StoreOptionsPage has the last word.
      if (steps != job->fountainSteps) PrnNoteSettingChanged(job, page, STYLE_FOUNTAIN_STEPS);
      job->fountainSteps = steps;
      return TRUE;
    }
    case OPT_ID_JOB_SUMMARY: OnSummary(page, job); return TRUE;
    case OPT_ID_MARKS:
      if (g_marksRunner) g_marksRunner(GetParent(page), job);
      return TRUE;
    case OPT_ID_POSTSCRIPT: PrnPsOptionsDialogRun(GetParent(page), job); return TRUE;
    case OPT_ID_JOB_SUMMARY_DIALOG:
      if (code == BN_CLICKED) JobSummaryDialogRun(page, job);
      return TRUE;
    case OPT_ID_FREQUENCY: OnFrequency(page, job, code); return TRUE;
    case OPT_ID_SETTING:
      if (code == CBN_SELCHANGE) {
        // The order matters: the old entry's control is read while the job still names that entry,
        // then ShowSetting switches to the new one.
        ReadSetting(page, job);
        ShowSetting(page, job);
      }
      return TRUE;
    case OPT_ID_SETTING_CHOICE:
      if (code == CBN_SELCHANGE) ReadSetting(page, job);
      return TRUE;
    case OPT_ID_SHOW_TEXT:
      // Printing text in black has a meaning only while text is printed, so its box follows this
      // one. Disabling keeps the check mark, and the flag is still stored from it.
      EnableItem(page, OPT_ID_TEXT_IN_BLACK, ItemChecked(page, OPT_ID_SHOW_TEXT));
      StoreDisplayOptions(page, job);
      return TRUE;
    case OPT_ID_BLACK_AND_WHITE:
      // With everything in black the separate choice for text adds nothing.
      EnableItem(page, OPT_ID_TEXT_IN_BLACK, false);
      StoreDisplayOptions(page, job);
      return TRUE;
    case OPT_ID_GREY:
    case OPT_ID_COLOUR:
      EnableItem(page, OPT_ID_TEXT_IN_BLACK, ItemChecked(page, OPT_ID_SHOW_TEXT));
      StoreDisplayOptions(page, job);
      return TRUE;
    case OPT_ID_SHOW_IMAGES:
    case OPT_ID_SHOW_GRAPHICS:
    case OPT_ID_TEXT_IN_BLACK:
    case OPT_ID_LAYOUT_LOCK: StoreDisplayOptions(page, job); return TRUE;
    default: return FALSE;
  }
}

// The choices of 7010 on the window colour, the selected one highlighted with a focus frame.
void DrawChoice(const DRAWITEMSTRUCT* item) {
  // An item ID of -1 comes from a combo with no selection, where there is no text to fetch.
  if (int(item->itemID) < 0) return;
  const bool selected = item->itemState & ODS_SELECTED;
  const HBRUSH brush = GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  FillRect(item->hDC, &item->rcItem, brush);
  char text[128] = "";
  SendMessageA(item->hwndItem, CB_GETLBTEXT, item->itemID, LPARAM(text));
  SetBkMode(item->hDC, TRANSPARENT);
  SetTextColor(item->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  TextOutA(item->hDC, item->rcItem.left + 1, item->rcItem.top + 1, text, int(std::strlen(text)));
  if (selected) DrawFocusRect(item->hDC, &item->rcItem);
}

// Turns 9 vertical dialog units into pixels of the page's font: with a base height of 16 pixels, 9
// × 16 / 8 gives 18.
int ItemHeight(HWND page) {
  RECT r = {0, 0, 0, ITEM_HEIGHT_UNITS};
  MapDialogRect(page, &r);
  return r.bottom;
}

}  // namespace

INT_PTR CALLBACK OptionsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  PrintJob* job = PrnOptionsJob(page);
  // Messages that come while the page has no job are left to default handling; all the handlers
  // below use the job without testing it.
  if (job == nullptr) return FALSE;
  switch (message) {
    case WM_INITDIALOG: return OnInit(page, job);
    case WM_COMMAND: return OnCommand(page, job, wParam, lParam);
    case WM_DRAWITEM:
      if (wParam != OPT_ID_SETTING_CHOICE) return FALSE;
      DrawChoice(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_MEASUREITEM:
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = UINT(ItemHeight(page));
      return TRUE;
    // The parent dialog answers this request, so it is passed on unchanged.
    case UI_MSG_HELP_CONTEXT: SendMessageA(GetParent(page), message, wParam, lParam); return TRUE;
    case WM_HELP:
      return HelpWhatsThis(AppGetResourceModule(), g_helpFile, wParam,
                           reinterpret_cast<const HELPINFO*>(lParam), PRN_OPTIONS_PAGE);
    case WM_CONTEXTMENU:
      return HelpContextMenu(AppGetResourceModule(), g_helpFile, HWND(wParam), lParam, PRN_OPTIONS_PAGE);
    case WM_DESTROY: DlgSavePlacement(AppGetInstance(), page, PRN_OPTIONS_PAGE); return FALSE;
    default: return FALSE;
  }
}

// Takes the page into the job and saves the settings; 1 on success, 0 when an entry is refused.
// The steps are stored before the frequency is checked, so a refused frequency still leaves the
// new steps in the job, but the settings are written only once both have passed.
int StoreOptionsPage(HWND page, PrintJob* job) {
  const int most = StepsMax(job);
  const int steps = int(VfGetValue(page, OPT_ID_FOUNTAIN_STEPS, UNIT_PLAIN));
  // Too many steps are reported and too few are raised silently: without PostScript, 300 shows the
  // message, puts 250 in the field and returns 0, while 1 simply becomes 2.
  if (steps > most) {
    char text[256];
    std::snprintf(text, sizeof text, ResLoadString(STR_TOO_MANY_STEPS), most);
    Message(job, text);
    VfSetValue(page, OPT_ID_FOUNTAIN_STEPS, most, UNIT_PLAIN);
    return 0;
  }
  job->fountainSteps = steps < STEPS_MIN ? STEPS_MIN : steps;
  int32_t frequency = 0;
  if (!ReadFrequency(page, &frequency)) {
    SetFocus(GetDlgItem(page, OPT_ID_FREQUENCY));
    return 0;
  }
  job->screenFrequency = uint16_t(frequency);
  PrnSetBits(&job->markFlags, MARK_SUMMARY, ItemChecked(page, OPT_ID_JOB_SUMMARY));
  StoreDisplayOptions(page, job);
  // Only the entry on show can still be unread; the others were taken when the selection moved
  // away from them.
  ReadSetting(page, job);
  OptionSettingsSave(job);
  return 1;
}

// Register the runner before the page opens, since the button's state is decided only then.
void PrnSetMarksDialogRunner(PrnMarksDialogRunner runner) { g_marksRunner = runner; }

int LoadDisplayOptions(HWND page, PrintJob* job) {
  CheckItem(page, OPT_ID_LAYOUT_LOCK, job->markFlags & MARK_LAYOUT_LOCK);
  CheckItem(page, OPT_ID_SHOW_IMAGES, !(job->colorFlags & COLOR_HIDE_IMAGES));
  CheckItem(page, OPT_ID_SHOW_GRAPHICS, !(job->colorFlags & COLOR_HIDE_GRAPHICS));
  CheckItem(page, OPT_ID_SHOW_TEXT, !(job->colorFlags & COLOR_HIDE_TEXT));
  CheckItem(page, OPT_ID_TEXT_IN_BLACK, job->colorFlags & COLOR_TEXT_IN_BLACK);
  EnableItem(page, OPT_ID_TEXT_IN_BLACK, !(job->colorFlags & COLOR_HIDE_TEXT));
  const bool separations = job->outputFlags & OUT_SEPARATIONS;
  EnableItem(page, OPT_ID_BLACK_AND_WHITE, !separations);
  EnableItem(page, OPT_ID_GREY, !separations);
  // Separations always show colour and disable the other two buttons. The job's grey and black
  // flags are not changed here, but the next StoreDisplayOptions finds colour checked and clears
  // them. If both flags are set, grey wins.
  const int shown = separations                         ? OPT_ID_COLOUR
                    : job->colorFlags & COLOR_GREY      ? OPT_ID_GREY
                    : job->colorFlags & COLOR_ALL_BLACK ? OPT_ID_BLACK_AND_WHITE
                                                        : OPT_ID_COLOUR;
  CheckRadioButton(page, OPT_ID_BLACK_AND_WHITE, OPT_ID_COLOUR, shown);
  return 1;
}

int LoadScreenFrequencyText(HWND page, PrintJob* job) {
  char text[FREQUENCY_TEXT];
  // Kept screens come before a frequency, so the number is hidden while they are in force. The two
  // names must be the same strings ReadFrequency compares with, or the page's own text would be
  // refused on storing.
  if (job->outputFlags & OUT_KEEP_SCREENS)
    std::snprintf(text, sizeof text, "%s", ResLoadString(STR_CUSTOM_SCREENS));
  else if (job->screenFrequency)
    std::snprintf(text, sizeof text, "%d", int(job->screenFrequency));
  else
    std::snprintf(text, sizeof text, "%s", ResLoadString(STR_PRINTER_DEFAULT));
  SetDlgItemTextA(page, OPT_ID_FREQUENCY, text);
  return 1;
}

int SetFountainStepLimits(HWND page, PrintJob* job) {
  const int most = StepsMax(job);
  // A count of 0 means none was chosen yet and becomes 128 for PostScript, 64 otherwise. A count
  // from a PostScript printer, say 1000, drops to 250 on a device without it.
  if (job->fountainSteps == 0)
    job->fountainSteps = job->deviceFlags & DEV_POSTSCRIPT ? STEPS_DEFAULT_POSTSCRIPT : STEPS_DEFAULT;
  if (job->fountainSteps > most) job->fountainSteps = most;
  VfSetLimits(page, OPT_ID_FOUNTAIN_STEPS, STEPS_MIN, most, job->fountainSteps, nullptr, UNIT_PLAIN, 1, 1,
              UNIT_PLAIN);
  return 1;
}

// Tiling and the layout lock exclude each other: tiling disables the box and drops the flag from
// the job. When tiling ends the box is enabled again, but the lock does not come back by itself.
int EnableLayoutLock(HWND page, PrintJob* job) {
  const bool tiling = job->outputFlags & OUT_TILING;
  EnableItem(page, OPT_ID_LAYOUT_LOCK, !tiling);
  if (tiling && (job->markFlags & MARK_LAYOUT_LOCK)) {
    job->markFlags &= ~MARK_LAYOUT_LOCK;
    CheckItem(page, OPT_ID_LAYOUT_LOCK, false);
  }
  return 1;
}
