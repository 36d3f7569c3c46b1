// The plate list of the separations page and of the screens dialog: an owner-drawn list box
// under a header control, one row a plate (its item data the plate's index) showing the plate's
// colour, name, screen frequency and angle and its custom-screen marks; and the trapping fields
// of the separations page. The list box and the header belong to their dialog.
#pragma once
#include "foundation/ui/ui_kit.h"
#include "platform/base/types.h"
#include "platform/user/messages.h"

struct PrintJob;

inline constexpr int PRN_ID_SEPARATION_PLATES = 6022;
inline constexpr int PRN_ID_SEPARATION_HEADER = 6026;
inline constexpr int PRN_ID_SCREEN_PLATES = 6241;
inline constexpr int PRN_ID_SCREEN_HEADER = 6237;
inline constexpr int PRN_ID_TRAP_WIDTH = 6017;
inline constexpr int PRN_ID_TRAP_SIZE = 6020;
// The custom-screen marks: two 20 x 12 glyphs side by side, their disabled look 24 pixels lower.
inline constexpr UINT PRN_BITMAP_SCREEN_MARKS = 12297;
inline constexpr UINT PRN_STR_PLATE_COLUMNS = 12444;  // then frequency, angle, custom marks

// Fills the list with the plates the job shows (PrnListedPlates); list 6241 selects its first
// row, any other list the rows whose plates print. 1, also when the plates cannot be read.
int PrnFillPlateListBox(HWND dialog, int listId, PrintJob* job);
// The five columns of header 6026 or 6237; 0 for another header.
int PrnPlateHeaderInit(HWND dialog, int headerId);
// Each listed plate prints when its row is selected; the number of printing plates.
int ReadPlateSelection(HWND dialog, int listId, PrintJob* job);
// One row of the list; the marks come from bitmap 12297 of `kit`.
void DrawPlateItem(HWND dialog, const DRAWITEMSTRUCT* item, PrintJob* job, int listId, UiKit* kit);
// WM_MEASUREITEM (the shared character height and 2 pixels) and WM_DRAWITEM of list `listId`
// of the dialog; TRUE when the message was the list's.
BOOL PlateListItemMessage(HWND dialog, UINT message, LPARAM lParam, int listId, PrintJob* job, UiKit* kit);
// The job's trap width into field 6017 and its smallest trapped size into field 6020, when the
// field is there.
void PrnShowTrapWidth(HWND dialog, PrintJob* job);
void PrnShowTrapThreshold(HWND dialog, PrintJob* job);
