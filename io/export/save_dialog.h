// Asking the user for a target name and format: the filter layer's save dialog behind a slot
// that the dialog module fills (a save without it is cancelled), and the save of a record
// under the name chosen there.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct DocRecord;
struct FilterRequest;

// What the save dialog starts from and answers: the title, the formats it offers (the format
// mask), the path, format and option to preselect, the backup choice.
struct SaveDialogSetup {
  char title[MAX_PATH];
  uint32_t formatMask;
  int32_t formatId;
  int32_t option;
  uint32_t optionFlags;  // SAVE_DLG_* bits
  char path[MAX_PATH];
};
// Option flags. The two boxes are shown when asked for and answer in the same bits: set when
// they were ticked at OK.
inline constexpr uint32_t SAVE_DLG_BACKUP = 0x100;        // the box that keeps the old version
inline constexpr uint32_t SAVE_DLG_SECOND_BOX = 0x1000;   // the second box
inline constexpr uint32_t SAVE_DLG_SECOND_TICKED = 0x2000;  // ...ticked at the start
inline constexpr uint32_t SAVE_DLG_NO_REMEMBER = 0x4000;  // the folder and format are not kept
inline constexpr uint32_t SAVE_DLG_NOTE = 0x40000;        // the dialog shows the export note

// The dialog: 1 with the chosen name in the request's file name (a new block of the program's
// allocator), its format, option and option text in the request; 0 when cancelled.
using FltSaveDialogProc = int (*)(FilterRequest* request, HWND owner, SaveDialogSetup* setup);
void ExportSetSaveDialog(FltSaveDialogProc dialog);

// Runs the dialog for a record of the colour mode; 1 with the name in `path` (MAX_PATH bytes),
// the format and option chosen (the option text in the request, when one is given), and the
// backup choice (whether the file's old version is to stay beside it); 0 when cancelled or
// when the name is too long (warned). The caller's values are unchanged on 0.
int ExportSaveDialog(FilterRequest* request, int colorMode, UINT titleId, int frameSequence,
                     int noRemember, char* path, int32_t* formatId, int32_t* option,
                     int32_t* backup);

// Save As of the record: the dialog, then the save; after success the record is not modified
// and has the chosen name, format and option. 1 when saved.
int ExportDocumentAs(DocRecord* record);
