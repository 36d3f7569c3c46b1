// Asking the user for a file to read: the filter layer's open dialog behind a slot that the
// dialog module fills (an open without it is cancelled), the open command's use of it, and the
// dialog that reads the chosen file itself.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct DocRecord;
struct FilterRequest;

// What the open dialog starts from and answers.
struct OpenDialogSetup {
  char title[MAX_PATH];
  char path[MAX_PATH];  // its folder is where the dialog starts
  uint32_t optionFlags;  // OPEN_DLG_* bits
  uint32_t formatMask;   // the format-table bits the offered formats share (0: readable files)
  int32_t nameOffset;    // out: where the (first) file name starts in the request's name
  int32_t resultKind;    // out: 0 a plain open
};
inline constexpr uint32_t OPEN_DLG_ONE_KIND = 0x1;  // the open kinds other than a plain open are not offered
inline constexpr uint32_t OPEN_DLG_SEVERAL = 0x4;   // several files may be chosen
inline constexpr uint32_t OPEN_DLG_NO_KINDS = 0x400;
inline constexpr uint32_t OPEN_DLG_KEEP_SIZE = 0x2000;

// The dialog: 1 with the chosen path in the request's file name (a new block of the program's
// allocator: with several files the full path of the first, then each further name ended by
// a zero, the list ended by an empty name), its format id in the request; 0 when cancelled
// (the request's error code 0) or failed (the code says why).
using FltOpenDialogProc = int (*)(FilterRequest* request, HWND owner, OpenDialogSetup* setup);
void ImportSetOpenDialog(FltOpenDialogProc dialog);
int ImportRunOpenDialog(FilterRequest* request, HWND owner, OpenDialogSetup* setup);

// The caller's description of the dialog.
struct ImportDialogSpec {
  int32_t titleId;
  int32_t setupFlag1;  // OPEN_DLG_ONE_KIND, unless setupFlag400
  int32_t listCategory20000;
  int32_t listCategory8000;
  char initialPath[MAX_PATH];
  int32_t setupFlag400;
  int32_t setupFlag2000;
};

// The open mode of the dialog's result kind: a plain open 0, a crop 4, a resample 2, the
// fourth kind 1 (any other kind opens plainly).
int ImportOpenModeOf(int32_t resultKind);

// The open dialog for one file: 1 with the path (MAX_PATH bytes), the area (left, top, right,
// bottom) and the open mode (0 a plain open); 0 when cancelled or failed. `request` may be
// null; it keeps its error code for the caller's report.
int ImportOpenDialog(FilterRequest* request, const ImportDialogSpec* spec, char* pathOut,
                     int32_t* areaOut, int* modeOut);

// The open dialog (drawings listed too; the format's options are not asked for) and then the
// chosen file read without owner: its record, or null when cancelled or unread (reported).
DocRecord* ImportByDialog(const ImportDialogSpec* spec);
