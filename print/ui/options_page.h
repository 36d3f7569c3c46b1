// The options page of the print options dialog (template 12293): fountain steps, the screen
// frequency, the further settings shown one at a time, what the preview draws, the colour output
// and the layout lock. Changes go into the job at once; the settings list goes back to the print
// settings when the page is stored. The page finds its job through the dialog it sits in.
#pragma once
#include "platform/base/types.h"

struct PrintJob;

inline constexpr int PRN_OPTIONS_PAGE = 12293;

inline constexpr int OPT_ID_FOUNTAIN_STEPS = 7002;
inline constexpr int OPT_ID_JOB_SUMMARY = 7003;
inline constexpr int OPT_ID_FREQUENCY = 7007;
inline constexpr int OPT_ID_POSTSCRIPT = 7008;
inline constexpr int OPT_ID_SETTING = 7009;
inline constexpr int OPT_ID_SETTING_CHOICE = 7010;
inline constexpr int OPT_ID_SETTING_CHECK = 7011;
inline constexpr int OPT_ID_SETTING_VALUE = 7012;
inline constexpr int OPT_ID_SHOW_IMAGES = 7013;
inline constexpr int OPT_ID_SHOW_GRAPHICS = 7014;
inline constexpr int OPT_ID_SHOW_TEXT = 7015;
inline constexpr int OPT_ID_BLACK_AND_WHITE = 7016;
inline constexpr int OPT_ID_GREY = 7017;
inline constexpr int OPT_ID_COLOUR = 7019;
inline constexpr int OPT_ID_LAYOUT_LOCK = 7024;
inline constexpr int OPT_ID_JOB_SUMMARY_DIALOG = 7038;
inline constexpr int OPT_ID_TEXT_IN_BLACK = 7039;
inline constexpr int OPT_ID_MARKS = 7042;

// The layout lock (markFlags).
inline constexpr uint32_t MARK_LAYOUT_LOCK = 1u << 19;

// The further settings: entry 11 lives in the installation's engine setting, entry 13 also
// sets the preview's page pictures (markFlags bits 21 and 22).
enum : int { OPT_SETTING_KIND_SWITCH = 0, OPT_SETTING_KIND_CHOICE = 1, OPT_SETTING_KIND_NUMBER = 2 };
inline constexpr int OPT_SETTING_CHOICES = 7;
struct OptionSetting {
  uint16_t name;
  uint16_t choices[OPT_SETTING_CHOICES];  // ended by 0; a switch's first is its box's text
  int32_t kind;
  int32_t def, min, max;
  uint16_t key;  // the print setting; 0 for entry 11
};
inline constexpr int OPT_SETTING_ENGINE = 11;
inline constexpr int OPT_SETTING_PAGE_PICTURES = 13;
const OptionSetting* OptionSettingAt(int index);
// The job's settings from the print settings (and the engine setting), kept in their limits.
void OptionSettingsLoad(PrintJob* job);
// The job's settings written back.
void OptionSettingsSave(const PrintJob* job);

// The marks and sheet dialog button 7042 runs, modal over `owner` on the job. The preview's
// library installs it; without one the button stays disabled.
typedef INT_PTR (*PrnMarksDialogRunner)(HWND owner, PrintJob* job);
void PrnSetMarksDialogRunner(PrnMarksDialogRunner runner);

INT_PTR CALLBACK OptionsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// Takes every control into the job and saves the settings; 0, after saying why, when the
// fountain steps or the screen frequency cannot be taken (the job's frequency then stays).
int StoreOptionsPage(HWND page, PrintJob* job);
int LoadDisplayOptions(HWND page, PrintJob* job);
int LoadScreenFrequencyText(HWND page, PrintJob* job);
// Keeps the fountain steps within what the printer takes and gives the field its limits.
int SetFountainStepLimits(HWND page, PrintJob* job);
// The layout lock is off and cannot be switched on while the job tiles.
int EnableLayoutLock(HWND page, PrintJob* job);
