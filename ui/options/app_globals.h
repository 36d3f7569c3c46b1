// Program-wide state of the options: the globals reset at start-up, the object option kept in
// the settings file, the UI flags word, plain dialogs, the help file path and the preview
// images of the option pages.
#pragma once
#include "platform/base/types.h"
#include "platform/user/dialog.h"

// Key 4 of section 2604, default 1.
extern int g_objectOption;
// The palette-kind command in force (33388 at every start).
extern UINT g_paletteKindCommand;
// Bit 1: dialogs give their controls the shared UI font.
extern DWORD g_uiFlags;

// Clears the main window, the current tool, the in-place owner and the palette state, and reads
// the object option.
void AppGlobalsReset();
// Writes the object option.
void AppGlobalsSave();
void UiFlagsSet(DWORD bits);

// Runs the dialog `templateId` of the resource module modally with the procedure.
INT_PTR RunDialog(int templateId, HWND parent, DLGPROC proc, LPARAM param);

// Builds the help file path into `helpFile` (MAX_PATH characters); 1 when there is one.
int HelpPathInit(char* helpFile);
// Closes the help window opened for the frame.
void HelpQuit(HWND frame, const char* helpFile);

// The preview images of the adjustment and tool pages: there are none to free yet.
void PreviewImageFree();
void FreeToolPageImages();
