// The colour picker's records: the set-up record a caller hands to the mode set-up, and the
// state each picker window keeps (zero-filled at creation, pointer in window long 4), with the
// picker's modes, messages and tracking states. Only the picker's own modules touch the state.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"

struct ColorContext;
struct DisplayContext;
struct DrawContext;
struct ImageHeader;

// The picker's window long that holds its state.
inline constexpr int PICKER_STATE_LONG = 4;

// Messages the picker handles and sends (the notification 2024 is posted to the parent).
enum : UINT {
  PICKER_NOTIFY_CHANGE = 2024,
  PICKER_DROP = 2025,
  PICKER_GET_COLOR = 2026,
  PICKER_LIST_LAYOUT_CLICKED = 2031,
  PICKER_GET_SETTINGS = 2034,
  PICKER_LAB_MARKER = 2035,
  PICKER_NONE = 2045,
  PICKER_SET_CORNER = 2050,
  PICKER_GET_CORNER = 2051,
  PICKER_SET_GRID_SIZE = 2052,
  PICKER_GET_GRID_SIZE = 2053,
  PICKER_GRID_ROWS = 2054,
  PICKER_GRID_COLUMNS = 2055,
  PICKER_SELECT_CELL = 2056,
  PICKER_FIND_CELL = 2057,
  PICKER_REBUILD_GRID = 2058,
  PICKER_TOGGLE_LIVE = 2059,
  PICKER_GET_LIVE = 2060,
  PICKER_SET_BLEND_MODEL = 2061,
  PICKER_GET_BLEND_MODEL = 2062,
  PICKER_APPEND_GRID = 2063,
  PICKER_SET_DISPLAY_OPTION = 2064,
  PICKER_CUSTOM_COLOR = 2065,  // to the parent: a custom palette entry was pressed
  PICKER_APPEND_COLOR = 2027,
  PICKER_DELETE_ENTRY = 2028,
  PICKER_ASK_COLOR = 2029,  // to the parent: fill lParam's colour and name
  PICKER_REPLACE_ENTRY = 2030,
  PICKER_SELECT_ENTRY = 2032,
  PICKER_GET_SELECTION = 2033,
  PICKER_REPAINT = 2037,
  PICKER_SET_SCROLL_INDEX = 2038,
  PICKER_LINE_BACK = 2039,
  PICKER_LINE_FORWARD = 2040,
  PICKER_PAGE_BACK = 2041,
  PICKER_PAGE_FORWARD = 2042,
  PICKER_MOVED_OVER = 2043,  // to the parent: the pointer moved over the view, off the arrows
  PICKER_ENTRY_UNDER_POINTER = 2044,
  PICKER_GET_SCROLL_INDEX = 2049,
  PICKER_APPEND_TINT = 2066,
};

// A colour and its name, as 2029, 2044 and 2066 pass them.
struct PickerNamedColor {
  ColorRec color;
  char name[32];
};

// The strip arrows' auto-repeat timer.
inline constexpr UINT_PTR PICKER_REPEAT_TIMER = 920;

// The display option that draws the plane modes through the owner's colour-management table.
inline constexpr int PICKER_DISPLAY_CORRECTED = 8;

// Cursors of the resource module.
inline constexpr int CURSOR_PALETTE_DRAG = 14336;
inline constexpr int CURSOR_PICKER_DRAG = 14337;
inline constexpr int CURSOR_PICKER_PICK = 14338;

// The caller's set-up record (the palette fields serve the palette view of mode 4).
struct PickerSetup {
  ColorContext* context;  // palette kind 5: the context whose custom palette is shown
  int32_t kind;
  int32_t across;
  int32_t down;
  int32_t listLayout;
  int32_t noSelectionFrame;
  int32_t appendCount;
  const ColorRec* appendColors;
  int32_t selection;
  int32_t firstVisible;
  ColorRec firstEnd;   // mode 8: the bottom of the grey ramp
  ColorRec secondEnd;  // mode 8: the top
  int32_t noScrollBar;
  int32_t scrollAcross;
  int32_t checkBox;
  int32_t scrollStrip;
  int32_t stripAlongBottom;
};

struct PickerSwatchSlot {
  RECT rect;
  ColorRec color;
};

// Swatch slots.
enum : int { PICKER_SWATCH_NEW = 0, PICKER_SWATCH_OLD = 1, PICKER_SWATCH_GAMUT = 2 };

inline constexpr int PICKER_GRID_SIZES = 11;
inline constexpr int PICKER_GRID_DEFAULT = 6;
// Rows and columns of the blend grid by size index.
extern const int g_mixerGridSizes[PICKER_GRID_SIZES][2];

struct PickerState {
  HMODULE resources;
  HWND window;
  HCURSOR pickCursor;  // 14338
  HCURSOR dragCursor;  // 14337: over a draggable part
  RECT layout;         // in the parent's client coordinates
  int32_t builtMode;   // the mode the field image was built for; 0 none
  int32_t pixelKind;   // of the field image's colour space: 1 RGB, 3 CMYK, 11 Lab, -1 none
  DisplayContext* display;  // borrowed
  DrawContext* fieldCtx;
  ImageHeader* field;
  ColorRec background;  // the button face the field was cleared with
  ColorRec grayEnds[2];
  ColorRec table[256];
  PickerSetup settings;
  bool attached;
  bool painted;
  bool convert;  // incoming colours become the mode's model
  int32_t mode;
  int32_t tracking;
  ColorRec color;
  ColorRec previous;  // what was last drawn
  // Cube geometry: the centre vertex, the axis ends and the far corners of the faces.
  POINT p0, p1, p2, p3, c12, c13, c23;
  int32_t cx, cy, r;
  RECT sideSlider;
  RECT graySlider;
  PickerSwatchSlot swatches[3];
  int32_t width, height;  // of the field
  int32_t blendModel;
  HWND checkBox;  // the list layout's check box, owned
  int32_t displayOption;
  ColorContext* owner;
  // The blend grid.
  int32_t gridSize;
  int32_t rows, columns, cells;
  int32_t cellWidth, cellHeight;
  int32_t selectedCell;
  bool live;
  ColorRec corners[4];
  ColorRec* cellColors;  // rows x columns, row by row
  // The palette view of mode 4: entries run row by row, or column by column when it scrolls
  // across; a line is a row, or a column.
  ColorContext* shown;  // the context whose palette is shown
  int32_t shownKind;
  int32_t across, down;
  int32_t viewCellWidth, viewCellHeight;
  int32_t entryCount;
  int32_t selection;  // -1 none
  int32_t firstLine;
  int32_t scrollMax;
  int32_t thumb;  // the entry count less the first visible entry
  int32_t thumbDrawn;
  int32_t pressed;  // the entry a press chose
  RECT strip;       // the scroll strip, along the right edge or the bottom
  int32_t repeatDelay;  // of the strip arrows' auto-repeat: 0, then 400 and 50 ms
  ColorContext* privateContext;  // the palettes the picker loads for itself, owned
  ImageHeader* cellImages[3];    // one cell each: RGB, CMYK, Lab
  DrawContext* cellCtx;
  // A drop-down palette window's: the entry chosen, the mouse button that chose it (1 left, 2
  // right) and whether a press of its own is under way.
  int32_t chosen;
  int32_t chosenButton;
  bool popupPressed;
};

// Kinds of modes: the colour cubes, the grey ramps, the planes and wheels with a side slider.
inline bool PickerIsCube(int mode) { return mode == 1 || mode == 2 || mode == 5; }
inline bool PickerIsGray(int mode) { return mode == 6 || mode == 8 || mode == 15; }
inline bool PickerIsWheel(int mode) { return mode == 10 || mode == 20; }
inline bool PickerIsPlane(int mode) {
  return mode == 3 || mode == 7 || mode == 9 || mode == 10 || (mode >= 16 && mode <= 20);
}

// The state of a picker window or of a drop-down palette window (a picker in palette mode);
// null for any other window.
PickerState* PickerFromWindow(HWND window);
