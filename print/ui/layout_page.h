// The layout page of the print options: the layout kind, the paper, tiling with its overlap,
// the bleed, and the image's position, size and scale with centring, fitting and proportions.
// Every change goes into the job at once; the job belongs to the dialog that holds the page.
#pragma once
#include "platform/base/types.h"

struct PrintJob;

inline constexpr int PRN_LAYOUT_PAGE = 12291;

// The page's controls.
enum : int {
  LAYOUT_ID_OVERLAP = 1000,
  LAYOUT_ID_OVERLAP_PERCENT = 1001,
  LAYOUT_ID_BLEED = 1003,
  LAYOUT_ID_BLEED_ON = 1004,
  LAYOUT_ID_SAME_FOR_ALL = 5210,
  LAYOUT_ID_TOP = 5211,
  LAYOUT_ID_UNITS = 5213,
  LAYOUT_ID_LEFT = 5215,
  LAYOUT_ID_WIDTH = 5219,
  LAYOUT_ID_HEIGHT = 5223,
  LAYOUT_ID_SCALE_X = 5227,
  LAYOUT_ID_SCALE_Y = 5231,
  LAYOUT_ID_CENTRE = 5241,
  LAYOUT_ID_FIT = 5242,
  LAYOUT_ID_KEEP = 5243,
  LAYOUT_ID_TILE = 5244,
  LAYOUT_ID_LAYOUT = 5245,
  LAYOUT_ID_LAYOUT_EDIT = 5258,
  LAYOUT_ID_PER_SHEET_LABEL = 5259,
  LAYOUT_ID_PER_SHEET = 5260,
  LAYOUT_ID_UNIT_NAME = 5261,  // and the next two
  LAYOUT_ID_PAPER = 5265,
  LAYOUT_ID_PAPER_EDIT = 5266,
  LAYOUT_ID_PAPER_LABEL = 5267,
  LAYOUT_ID_REPEAT = 5268,
};

INT_PTR CALLBACK LayoutPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// Takes the page's placement into the job (its flags and scales) before the dialog closes or a
// style is saved; 1.
int LayoutReadBack(HWND page, PrintJob* job);
// Shows the job again after another page changed it; 1.
int PrnLoadLayoutPage(HWND page, PrintJob* job);
