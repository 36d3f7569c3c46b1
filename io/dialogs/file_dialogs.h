// The filter layer's file dialogs: the open dialog (one or several files of the formats that
// can be read) and the save dialog (a name and one of the formats that can write the image,
// with its sub-format), each run on the common file dialog with the format list of the filter
// list file. The folder and format last chosen are kept for the next run.
#pragma once
#include "platform/base/types.h"

struct FilterRequest;
struct OpenDialogSetup;
struct SaveDialogSetup;

// 1 with the chosen name in the request's file name (a new block: the full path of the first
// file, then each further name ended by a zero, the list ended by an empty name), its offset
// of the first name in the setup and the chosen filter's format id in the request; 0 when
// cancelled (the request's error code 0) or failed (the common dialog's code, or a message
// when no format is offered).
int FltOpenDialog(FilterRequest* request, HWND owner, OpenDialogSetup* setup);
// 1 with the chosen path in the request's file name (a new block, the filter's extension
// added to a name without one), the format id, the sub-format index as the format option and
// its text as the sub-format text; FRQ_NO_DIALOG when the format's options are to be taken
// without asking. 0 when cancelled or failed.
int FltSaveDialog(FilterRequest* request, HWND owner, SaveDialogSetup* setup);

// Puts both dialogs into the slots of import and export.
void FileDialogsInstall();
