// The brush families' option dialog's own controls: the title and the variant's picture (340),
// the named brushes of the variant (422), the brush stored under a new name (102), the amount
// (218) and, on the nib page, the brush library's list (109). Each works on the dialog's copy
// of the settings; a name stored in the family file is taken back when the dialog is
// cancelled. GUI thread only.
#pragma once
#include <string>

#include "platform/base/types.h"
#include "tools/settings/brush_library_list.h"

struct DRAWITEMSTRUCT;
struct ToolState;

inline constexpr int SOD_ICON = 340, SOD_STORE_NAME = 102;

struct BrushOptionControls {
  BrushLibraryListCtx library = {};  // what list 109 draws its cells from
  bool ownsLibrary = false;          // the dialog made the shared library: it deletes it
  bool libraryFailed = false;
  bool fileKept = false;  // the family file as it stood before the first name was stored
  bool fileExisted = false;
  std::string filePath, fileBytes;
  char caption[128] = "";  // the template's, before the brush's name
};

// What a command did to the copy.
enum class BrushOptionAnswer {
  kNone,     // not one of these controls
  kHandled,  // nothing changed
  kEdited,   // a drawing setting changed
  kLoaded,   // another named brush was loaded: the brush is as its name keeps it
  kStored,   // the brush was stored under a name
};

// Before the pages are made: whether the shared library is the dialog's to delete.
void BrushOptionsBegin(BrushOptionControls* c);
// The dialog's field 218 attached and every control shown from the copy.
void BrushOptionsAttach(HWND dialog, BrushOptionControls* c, const ToolState* state);
// List 109 of the nib page over the shared library; false (the dialog ends) when it cannot be
// made.
bool BrushOptionsAttachLibrary(HWND page, BrushOptionControls* c, ToolState* state);
// The title (the caption and the brush's name), the named brush selected and the amount, each
// rewritten only when it shows something else.
void BrushOptionsShow(HWND dialog, const BrushOptionControls* c, const ToolState* state);
BrushOptionAnswer BrushOptionsCommand(HWND window, WPARAM wParam, BrushOptionControls* c,
                                      ToolState* state);
// Message 1230: the library's file read again into list 109.
void BrushOptionsLibraryChanged(HWND page, BrushOptionControls* c);
// Control 340: the variant's picture in a well. False for another control.
bool BrushOptionsDraw(const DRAWITEMSTRUCT* item, const ToolState* state);
// The dialog closes: without `ok` the family file goes back to what it was before a name was
// stored; the library goes when the dialog made it.
void BrushOptionsEnd(BrushOptionControls* c, bool ok);
