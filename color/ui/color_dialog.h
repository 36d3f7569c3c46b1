// The colour selection dialog: the program's one modal colour chooser, over a colour context
// whose palette lists, palette path and view come back unchanged when the user cancels. The
// caller's colour (and screen record) is replaced on OK only. GUI thread only.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "color/pal_list.h"
#include "platform/base/types.h"

struct ColorContext;
struct CalSession;

inline constexpr int COLOR_DIALOG_TEMPLATE = 14337;
// The help request the dialog sends its parent, with the context number (0 at destruction).
inline constexpr UINT COLOR_DIALOG_HELP_CONTEXT = 20624;
inline constexpr int COLOR_DIALOG_DEFAULT_CONTEXT = 270480;

// The halftone screen that goes with a colour.
struct ScreenRec {
  int16_t kind;  // 0 default, 1 and 2 built in, 3 of the screen list
  int16_t spare;
  int32_t value;
  int32_t angle;  // millionths of a degree
  uint16_t frequency;
  uint16_t screenId;
};

// The dialog's state, copied into the dialog's window data block.
struct ColorDlgState {
  ColorRec* colour;
  ColorRec reference;
  ScreenRec* screen;
  int32_t hasScreen;
  int32_t noColorManagement;
  char name[33];
  char previousName[33];
  char paletteFile[264];
  double values[8];
  int32_t edited;
  HWND dialog;
  const char* caption;
  int32_t contextNumber;
  int32_t customIndex;
  HWND customStrip;
  HWND picker;
  HMENU optionsMenu;
  HMENU paletteMenu;
  ColorContext* context;
  int32_t style;
  int32_t cmykStyle;
  int32_t parkedStyle;
  int32_t pickerMode;
  int32_t mixingTool;
  int32_t modeButton;
  int32_t lastModelView;
  int32_t lastPaletteView;
  int32_t displayFlag;
  HWND helpWindow;
  int32_t helpPoint;
  uint8_t stripSettings[84];
  int32_t addNamedColor;
  int32_t alternateNameDisplay;
  int32_t instrumentKind;
  int32_t spare1;
  CalSession* instrumentLink;
  int32_t readoutModels[4];
  void* resultBlock;
  HWND tooltip;
  int32_t spare2;
};

// What Cancel gives back to a colour context: its three palette lists with storage of their
// own, the custom palette's path, the current kind, the view byte and the progress flag.
struct ColorContextBackup {
  PalList customList;
  PalList sharedList;
  PalList kind4List;
  char palettePath[MAX_PATH];
  uint8_t currentKind;
  uint8_t colorView;
  bool progressHook;
};

// Runs the dialog for `colour` (and an optional screen) with the context protected; true on OK
// with the colour replaced. Context number 0 stands for 270480.
bool ColorDialogRun(ColorContext* context, HWND owner, const char* caption, ColorRec* colour,
                    ScreenRec* screen, int contextNumber);
bool ColorDialogRunEx(ColorContext* context, HWND owner, const char* caption, ColorRec* colour,
                      ScreenRec* screen, int contextNumber, int protect, int reserved1,
                      int reserved2);
// Fills the state, runs the modal dialog and copies the result out; the dialog's result (1 OK).
INT_PTR ColorDialogModal(ColorContext* context, HWND owner, ColorRec* colour, ScreenRec* screen,
                         int* outIndex, char* name, const char* caption, int a, int b,
                         int contextNumber, int reserved);
INT_PTR ColorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The index of the colour OK chose in the palette of its own kind; -1 when it has none.
extern int g_colorDialogLastIndex;
