// The PostScript options dialog: font download, image compression, RGB images, OPI references,
// the prolog variants, the path limit and the curve flatness of a print job, run modally with
// the job. A job whose pages are placed by their own rectangles gets the reduced template with
// the image settings only. OK notes every changed style setting and writes the controls into
// the job; Cancel leaves the job as it was.
#pragma once
#include "platform/base/types.h"

struct PrintJob;

inline constexpr int PRN_PS_OPTIONS_DIALOG = 12302;
inline constexpr int PRN_PS_OPTIONS_REDUCED = 12313;

inline constexpr int PSO_ID_PATH_LIMIT = 1000;
inline constexpr int PSO_ID_COMPRESSED = 1001;
inline constexpr int PSO_ID_DOWNLOAD_FONTS = 1002;
inline constexpr int PSO_ID_TRUETYPE_AS_TYPE1 = 1003;
inline constexpr int PSO_ID_FLATNESS = 1004;
inline constexpr int PSO_ID_LEVEL_2 = 1005;
inline constexpr int PSO_ID_CHECK_PATHS = 1007;
inline constexpr int PSO_ID_CHECK_FOUNTAINS = 1008;
inline constexpr int PSO_ID_ASK_SPOTS = 1009;
inline constexpr int PSO_ID_ASK_FONTS = 1010;
inline constexpr int PSO_ID_OPI = 1011;
inline constexpr int PSO_ID_RGB_IMAGES = 1012;
inline constexpr int PSO_ID_GREY_LEVELS = 1013;
inline constexpr int PSO_ID_ERROR_HANDLER = 1014;
inline constexpr int PSO_ID_JPEG = 1017;
inline constexpr int PSO_ID_JPEG_QUALITY = 1018;
inline constexpr int PSO_ID_JPEG_LABELS = 1019;  // 1019 to 1021

// The job's flatness value in hundredths of the field's number.
inline constexpr double PSO_FLATNESS_FACTOR = 0.01;

// 1 for OK, 2 for Cancel or when the dialog cannot be made.
INT_PTR PrnPsOptionsDialogRun(HWND owner, PrintJob* job);
INT_PTR CALLBACK PrnPsOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Enables the JPEG quality slider and its labels.
void PrnPsOptionsEnableJpeg(HWND dialog, bool on);
// Notes every setting whose control differs from the job (PrnNoteSettingChanged).
void PrnPsOptionsNote(HWND dialog, PrintJob* job);
// Writes the controls into the job.
void PrnPsOptionsApply(HWND dialog, PrintJob* job);
