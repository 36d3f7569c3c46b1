// Colour contexts: what a window that shows or picks colours holds — its palette lists, its
// profile table with the user's correction choices, and what it knows of the screen. The first
// context starts the colour-management module and becomes the current one; freeing the last
// stops the module. A context lives in a movable block of its own and is freed with
// CmsContextFree.
#pragma once
#include <cstdint>

#include "color/cms_table.h"
#include "color/engine/cms_abi.h"
#include "color/pal_list.h"
#include "foundation/memory/mem_block.h"
#include "platform/base/types.h"

struct DisplayContext;

// The part of a colour dialog's record that its context keeps up to date.
struct CmsDialogLink {
  CmsProfileTable* table;
};

// Correction flags of CmsSetCorrection.
enum : int {
  CMS_CORRECT_FAST = 1,
  CMS_CORRECT_EXACT = 2,
  CMS_CORRECT_SIMULATE = 4,
  CMS_CORRECT_GAMUT_WARNING = 8,
  CMS_CORRECT_ALL = 15,
  // In the high 16 bits: the owner is not told.
  CMS_CORRECT_QUIET = static_cast<int>(0xFFFF0000u),
};

struct ColorUiFields;
struct DisplayContext;

struct ColorContext {
  PalList customList;  // palette kind 5
  PalList sharedList;  // the last loaded of kinds 1-3 and 6-16
  PalList kind4List;
  char* settingsFile;  // points to settingsPath
  char settingsPath[MAX_PATH];
  char* dataFolder;  // points to folderText
  char folderText[MAX_PATH];
  HWND owner;  // receives the context's notifications
  uint8_t currentKind;
  bool paletteDevice;
  HPALETTE screenPalette;
  bool screenPalettePrepared;
  bool screenPaletteInForce;
  int32_t correctionFlags;  // the flags CmsSetCorrection accepted last
  CmsProfileTable* table;
  CmsDialogLink* dialog;  // the colour dialog attached, if any
  MemBlock* ownBlock;
  int32_t printerTableSwitch;  // nonzero: the printer kinds use the module's printer table
  CmsHandle engine;
  // The colour controls' part, kept by color/ui: the colour dialog's view, whether conversions
  // show the progress display, the display record that draws images into windows, the rest.
  uint8_t colorView;
  bool progressHook;
  DisplayContext* display;
  ColorUiFields* ui;
};

// The context on a palette device whose own screen palette is made and in force: what the
// monitor shows needs no conversion.
bool CmsContextUsesScreenPalette(const ColorContext* context);

// A new context for the colour settings file at settingsPath and its owner window, or null. The
// first starts the module and loads its message texts.
ColorContext* CmsContextCreate(const char* settingsPath, HWND owner, int firstPaletteKind);
void CmsContextFree(ColorContext* context);
// The first context created, while it lives.
ColorContext* CmsCurrentContext();
int CmsContextCount();

// Sets up a new context in its block: its table, then its settings. Null on failure, with
// everything freed again.
ColorContext* CmsContextInit(const char* settingsPath, HWND owner, int firstPaletteKind);
// A new table with set selector 0; printer-table switch 2, correction off, no screen palette,
// output mode 0. 1, or 0 when the table cannot be made.
int CmsContextSetupTable(ColorContext* context);
// The settings file, the data folder, the owner and the palette kind; the custom palette's path
// from the settings file (a bare name in the data folder). Returns 1.
int CmsContextLoadSettings(ColorContext* context, const char* settingsPath, HWND owner,
                           int firstPaletteKind);

// Takes the correction flags the screen allows and switches the table's slots to match; the
// accepted flags (CMS_CORRECT_QUIET in the high bits: the owner is not told).
int CmsSetCorrection(ColorContext* context, int flags);
// The accepted flags, 0 without a context.
int CmsIsCorrecting(const ColorContext* context);
// The correction flags the screen and the installation allow: 0, 3 or 15.
int CmsDeviceCaps(const ColorContext* context);
// Sets the table's set selector; whether it was 1 (0 without a context).
int CmsEnableTable(ColorContext* context, int on);
// Stores the printer-table switch; the old one (0 without a context).
int CmsSetAltProfile(ColorContext* context, int value);
// The module's output variant (which six-ink device prints).
int CmsGetOutputMode(const ColorContext* context);
void CmsSetOutputMode(ColorContext* context, int value);
