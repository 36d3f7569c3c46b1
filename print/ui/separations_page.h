// The separations page of the print options dialog (template 12292): separations on and off,
// the plates that print, six-colour separation, spot colours as process colours, the halftone
// screens and the trapping options, each written into the print job at once. The page finds
// its job through the options dialog it sits in; the job keeps everything it stores.
#pragma once
#include "platform/base/types.h"

struct PrintJob;

inline constexpr int PRN_SEPARATIONS_PAGE = 12292;

inline constexpr int SEP_ID_SEPARATIONS = 6010;
inline constexpr int SEP_ID_OPTION_17 = 6011;
inline constexpr int SEP_ID_SPOTS_AS_PROCESS = 6012;
inline constexpr int SEP_ID_CUSTOM_SCREENS = 6013;
inline constexpr int SEP_ID_SCREENS = 6014;
inline constexpr int SEP_ID_OVERPRINT_BLACK = 6015;
inline constexpr int SEP_ID_TRAPPING = 6016;
inline constexpr int SEP_ID_TRAP_WIDTH = 6017;
inline constexpr int SEP_ID_TRAP_LABEL = 6018;
inline constexpr int SEP_ID_FIXED_TRAP = 6019;
inline constexpr int SEP_ID_TRAP_SIZE = 6020;
inline constexpr int SEP_ID_TRAP_SIZE_LABEL = 6021;
inline constexpr int SEP_ID_PLATES = 6022;
inline constexpr int SEP_ID_EVERY_PLATE = 6023;
inline constexpr int SEP_ID_SIX_COLOUR = 6024;
inline constexpr int SEP_ID_SIX_COLOUR_OUTPUT = 6025;
inline constexpr int SEP_ID_PLATES_HEADER = 6026;

INT_PTR CALLBACK SeparationsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// Writes the page's controls into the job; 1.
int StoreSeparationsPage(HWND page, PrintJob* job);
// Stores the page; 0 (after saying so) when the job prints separations and no plate prints.
int ValidateSeparationsPage(HWND page, PrintJob* job);
// Brings the page's enabling up to date with the job; 1.
int EnableSeparationsControls(HWND page, PrintJob* job);
