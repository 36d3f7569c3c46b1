// Dialog placement: dialogs and property sheets reopen where the user left them, with the page
// that was active, stored scaled to a 640 x 480 screen in the settings file of the dialog's
// module under its template id (or a text key), while saving is on for the module. The main
// window's placement (a rectangle and two flags) is kept in the program's settings file. GUI
// thread only.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

inline constexpr char PLACEMENT_SECTION[] = "Placement";       // the placements of a module
inline constexpr char PLACEMENT_ENABLED_KEY[] = "SavePlacement";  // in the module's section
inline constexpr UINT PLACEMENT_STR_MAIN_SECTION = 34400;  // ID_STR_MAIN_PLACEMENT_SECTION
// The section of earlier runs (named by the text of string 2), read once when the main
// window's section has nothing yet.
inline constexpr UINT PLACEMENT_STR_OLD_MAIN_SECTION = 2;
inline constexpr UINT PLACEMENT_STR_MAIN_KEY = 22;
inline constexpr char PLACEMENT_MAIN_DEFAULT[] = "default";

// One record per registered module, in registration order.
struct PlacementModule {
  int enabled;
  HINSTANCE module;
  char* file;     // owned
  char* section;  // owned
  PlacementModule* next;
};

// Registers `module` once, its flag read from `section` of `file` (default 0); a module
// registered before keeps its record.
void PlacementAddModule(HINSTANCE module, LPCSTR file, LPCSTR section);
// Stores the module's flag ("1" or "0") under the enabled key of `section` in `file` and drops
// its record; the write's result, 0 for a module without a record.
BOOL PlacementRemoveModule(HINSTANCE module, LPCSTR file, LPCSTR section);
// 1, or 0 for a module without a record.
int PlacementEnable(HINSTANCE module, int on);
int PlacementIsEnabled(HINSTANCE module);
PlacementModule* PlacementFindModule(HINSTANCE module);

// Writes "x;y;page;title" (x, y the window's top left scaled to 640 x 480, page the property
// sheet's selected tab or -1, the title cut to 39 bytes) under the key, whether or not saving
// is on; the write's result, 0 for an unregistered module.
BOOL DlgSavePlacement(HINSTANCE module, HWND window, int templateId);
BOOL DlgSavePlacementText(HINSTANCE module, HWND window, LPCSTR key);
// With saving on and a value stored: moves the window there, scaled to this screen (to the
// place nearest the origin that saves as the same value, so that a place saved and restored
// stays put), keeping its size, Z order and activation, and answers 1. Otherwise centres it on
// its parent and answers 0.
int DlgRestorePlacement(HINSTANCE module, HWND window, int templateId);
int DlgRestorePlacementText(HINSTANCE module, HWND window, LPCSTR key);
// The stored page; -1 when nothing is stored, 0 for an unregistered module.
int DlgGetSavedPage(HINSTANCE module, int templateId);
int DlgGetSavedPageText(HINSTANCE module, LPCSTR key);

// The integer (atoi) of field n (from 0) of a ';'-separated text, which is cut at the end of
// that field; 0 for a missing field.
int PlacementField(LPSTR text, int n);

// The main window: the restored rectangle in screen pixels and two flags.
struct MainPlacement {
  int32_t left;
  int32_t top;
  int32_t width;
  int32_t height;
  int32_t maximised;
  int32_t secondFlag;
};
// Writes the six values; the write's result.
BOOL IniSaveMainPlacement(const MainPlacement* placement);
// Reads them; nothing stored (or no six integers), or a window wholly off the screen, gives
// (20, 20) with the screen's size less 40. A flag is 1 exactly when 1 was stored.
void IniLoadMainPlacement(MainPlacement* placement);
