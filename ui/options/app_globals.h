// The shared UI state of the options: the values reset at start-up (the UI flags, the command
// the palette kind answers to, two rectangles and two index words of the view code, a second
// flag word, the object option kept in the settings file), the active document's record as the
// shell gives it, plain dialogs, the help file path and the preview images of the option pages.
#pragma once
#include "platform/base/types.h"
#include "platform/user/dialog.h"
#include "raster/rect.h"

struct DocRecord;

// Key 4 of section 2604, default 1.
extern int g_objectOption;
// The palette-kind command in force (33388 at every start).
extern UINT g_paletteKindCommand;
// Bit 1: dialogs give their controls the shared UI font.
extern DWORD g_uiFlags;
extern DWORD g_uiFlags2;
// The view code's two rectangles and two index words, -1 everywhere at start-up.
extern RectL g_uiViewRects[2];
extern int g_uiViewIndexes[2];

// Resets the values above and reads the object option.
void UiStateInit();
// Writes the object option.
void UiStateSave();
// Sets the bits of the UI flags when `on`, clears them otherwise.
void UiSetFlags(DWORD bits, int on);

// The record of the active document, or null; it comes from the shell, which installs its
// answer at start-up (none: no document).
DocRecord* CurrentDocRecord();
void UiSetCurrentDocHook(DocRecord* (*activeRecord)());

// Runs the dialog `templateId` of the resource module modally with the procedure: the value it
// ended with; 0 without a procedure or when the dialog cannot be made.
INT_PTR RunDialog(int templateId, HWND parent, DLGPROC proc, LPARAM param);

// Builds the help file path into `helpFile` (MAX_PATH characters); 1 when there is one.
int UiMakeHelpPath(char* helpFile);
// Tells the help that the program is done with its help file.
void UiHelpQuit(HWND frame, const char* helpFile);

// The preview images of the adjustment pages: there are none to free yet.
void PreviewImageFree();
