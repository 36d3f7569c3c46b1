// The general preferences (section 2604 of the settings file), read at start-up and written at
// exit, and the current colours: the paper (background) and paint (foreground) colours every
// painting operation uses, kept in section 6156. The save writes only what changed since the
// load, so that two runs on one settings folder keep each other's changes.
#pragma once
#include "color/color_rec.h"
#include "framework/core/object.h"
#include "platform/base/types.h"

class CAppPreferences : public CFwObject {
 public:
  CAppPreferences();

  void Load();
  void Save();

  int m_option2639;
  int m_option2640;
  int m_cursorFlag;
  int m_defaultUnit;
  int m_cursorKind;  // 1 or 2: the tool cursors
  int m_backgroundJobs;
  int m_markersOn;
  int m_warnReadOnly;
  int m_snapDistance;
  ColorRec m_markerColor;
  ColorRec m_gridColor;
  int m_gridStyle;
  int m_outlineMode;
  int m_paletteOption;
  double m_screenResolutionX;  // unit code 9; stored as an integer
  double m_screenResolutionY;
  int m_pluginFilters;
  int m_option67;
  int m_option66;

 private:
  struct Stored;
  void Exchange(bool save);
  // The values as loaded, in their stored form, to tell what changed.
  int m_loadedInts[17] = {};
  ColorRec m_loadedColors[2] = {};
};

// The colour selectors.
inline constexpr int CURRENT_PAPER = 0;
inline constexpr int CURRENT_PAINT = 1;

extern ColorRec g_paperColor;
extern ColorRec g_paintColor;
// The colour panel's skip-once and changed flags.
extern int g_colorPanelSkipOnce;
extern int g_colorPanelChanged;

// Both colours (defaults white paper and black paint); 1.
int LoadCurrentColors();
// Writes the colours this run changed; 1.
int SaveCurrentColors();
// Copies the colour of `which`; any other selector copies nothing.
void GetCurrentColor(int which, ColorRec* out);
// Sets it without notifying anyone.
void StoreCurrentColor(int which, const ColorRec* colour);
// Sets it and tells the status bar, the active view and the panels.
void SetCurrentColor(int which, const ColorRec* colour);
// SetCurrentColor, then the colour panel when it is open; 1.
int SelectCurrentColor(int which, const ColorRec* colour);
// What ColorPanelNotify refreshes: the swatches of the current colours, the pickers that show
// a palette (the palette's kind or entries changed), the picker drawn through the display's
// settings.
enum : int { COLOR_PANEL_SWATCHES = 176, COLOR_PANEL_PALETTE = 177, COLOR_PANEL_DISPLAY = 230 };
// Refreshes that part of the open colour panel; 0 (also without an open panel).
int ColorPanelNotify(int code);

// The colour in the model of an image type; other types leave `out` as it was.
void ClrToImageModel(ColorRec* out, int imageType, const ColorRec* in);

// What the colour panel shows: its model, its display model and the channel it shows a swatch
// for.
struct ColorPanelView {
  int model;
  int displayModel;
  int channel;  // 166 to 172: red, green, blue, cyan, magenta, yellow, grey
};
// The colour of a channel swatch of the panel.
void ChannelDisplayColor(const ColorPanelView* panel, ColorRec* out, const ColorRec* in);
// The four slider values of a colour on a panel of `model`; the colour may be replaced by the
// form the panel keeps (models 2 and 12). 0 for a model without sliders (left as they were).
int ColorSliderValues(int model, ColorRec* colour, int sliders[4]);
// Whether channel swatches show in colour (the display setting); off until the display
// settings come.
extern int g_coloredChannels;

// Both corners from the window's client coordinates to the screen.
void RectClientToScreen(RECT* rect, HWND window);
