// The interface colour context: a colour context with what the colour controls keep in it (the
// display record, the two mixing images, the swatch cache), and the five colour control classes,
// registered with the first such context and unregistered with the last. GUI thread only.
#pragma once
#include "platform/base/types.h"
#include "platform/user/window.h"

struct ColorContext;
struct DisplayContext;
struct DrawContext;
struct ImageHeader;

inline constexpr char PAL_GRID_CLASS[] = "LimnerPalGrid";
inline constexpr char MIX_AREA_CLASS[] = "LimnerMixArea";
inline constexpr char PAL_BAR_CLASS[] = "LimnerPalBar";
inline constexpr char PAL_POPUP_CLASS[] = "LimnerPalPopup";

// The colour dialog's message to the owner when it closed.
inline constexpr UINT COLOR_DIALOG_CLOSED = 18437;
inline constexpr WPARAM COLOR_CONTEXT_WPARAM = 1026;

// What the colour controls keep in a context; the images belong to it.
struct ColorUiFields {
  ImageHeader* mixA;  // RGB, of the mixing area's first picture
  ImageHeader* mixB;
  ImageHeader* swatchRgb;  // the swatch cache: images of types 1, 3 and 11
  ImageHeader* swatchCmyk;
  ImageHeader* swatchLab;
  RECT swatchRect;  // what the cache images were made for
  DrawContext* swatchCtx;
};

extern int g_colorCtrlRefs;
extern HCURSOR g_paletteDragCursor;
extern WNDPROC g_buttonClassProc;
extern int g_palBarHeight;
extern int g_palBarButtonWidth;

// A colour context over the settings file (owner, path and first palette kind as the colour
// engine takes them) with its interface fields; the first registers the classes. Null when the
// context or a registration fails. The display record becomes the context's (one is made when
// null).
ColorContext* ColorUiContextCreate(HWND owner, const char* settingsPath, int paletteKind,
                                   DisplayContext* display);
// Null-safe; the last context unregisters the classes.
void ColorUiContextFree(ColorContext* context);

// 1 when the classes are registered (at once when they are).
int ColorCtrlRegisterAll();
void ColorCtrlUnregisterAll();
int PickerRegister();
int PalBarRegister();

// The interface fields: 0 when a mixing image cannot be made.
int ColorUiContextInit(ColorContext* context, DisplayContext* display);
void ColorUiContextRelease(ColorContext* context);
// The sizes of the mixing images, 74 x 72 and 90 x 61 dialog units, at the base units given as
// GetDialogBaseUnits gives them.
void ColorUiMixSizes(LONG baseUnits, SIZE* a, SIZE* b);

// Invalidates the dialog item's client area without erasing; 1.
int ColorCtrlRedraw(HWND dialog, int id);
// Tells the owner that the colour dialog closed.
void ColorUiNotifyOwner(ColorContext* context);
// The custom palette file name buffer of the context.
char* PalCustomFileName(ColorContext* context);
