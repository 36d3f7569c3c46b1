// The halftone screens dialog (template 12295): the screen angle and frequency of every plate
// of a print job, typed for each plate or taken from a screen preset (a preset, a device
// resolution, a ruling), and the screen type. It works on the job's plates and puts them back
// on Cancel. Also the copy of a job's screens that the separations page keeps to restore.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct MemBlock;
struct PrintJob;

inline constexpr int PRN_SCREENS_DIALOG = 12295;

inline constexpr int SCR_ID_PRESET = 6222;
inline constexpr int SCR_ID_RESOLUTION = 6224;
inline constexpr int SCR_ID_RULING = 6225;
inline constexpr int SCR_ID_TYPE = 6228;
inline constexpr int SCR_ID_ANGLE = 6242;
inline constexpr int SCR_ID_FREQUENCY = 6243;
inline constexpr int SCR_ID_CUSTOM = 6244;
inline constexpr int SCR_ID_CUSTOM_A = 6245;
inline constexpr int SCR_ID_CUSTOM_B = 6246;
inline constexpr int SCR_ID_PLATE_LABEL = 6247;

// The screens a job has: a copy of its plate list, the preset choices and the screen type. The
// record owns its copy; SavedScreensFree frees it.
struct SavedScreens {
  MemBlock* plates;
  int32_t preset, resolution, ruling;
  int16_t screenType;
  int32_t screenDefinition;
};

// 1, or 0 (the record empty) when the plates cannot be copied.
int SavedScreensTake(SavedScreens* saved, PrintJob* job);
// The saved choices and, for every plate, its flags, angle and frequency come back.
void SavedScreensRestore(const SavedScreens* saved, PrintJob* job);
void SavedScreensFree(SavedScreens* saved);

// Runs the dialog modally over `owner` on the job; IDOK when the user kept the screens.
INT_PTR ScreensDialogRun(HWND owner, PrintJob* job);
INT_PTR CALLBACK ScreensDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
