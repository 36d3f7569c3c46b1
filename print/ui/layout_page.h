// The layout page of the print options: the layout kind, the paper, tiling with its overlap,
// the bleed, and the image's position, size and scale with centring, fitting and proportions.
// Every change goes into the job at once; the job belongs to the dialog that holds the page.
#pragma once
#include "platform/base/types.h"

struct PrintJob;

inline constexpr int PRN_LAYOUT_PAGE = 12291;

INT_PTR CALLBACK LayoutPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// Takes the page's placement into the job (its flags and scales) before the dialog closes or a
// style is saved; 1.
int LayoutReadBack(HWND page, PrintJob* job);
// Shows the job again after another page changed it; 1.
int PrnLoadLayoutPage(HWND page, PrintJob* job);
