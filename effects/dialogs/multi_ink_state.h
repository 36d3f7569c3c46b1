// What the inks dialog (12027), its three pages and its subclassed controls share: the one
// dialog's state, the working set and the palettes, and the update every change ends in.
#pragma once
#include <cstdint>

#include "color/tone_curves.h"
#include "platform/base/types.h"
#include "platform/gdi/gdi_types.h"

struct DocRecord;
struct ImageHeader;
struct PaletteRec;

// Pages and controls.
inline constexpr int INK_PAGE_INKS = 12049, INK_PAGE_CURVES = 12050, INK_PAGE_OVERPRINTS = 12051;
inline constexpr int INK_ID_TABS = 1000, INK_ID_PREVIEW = 1001, INK_ID_SHOW_NEW = 1002;
inline constexpr int INK_ID_LOAD = 1010, INK_ID_SAVE = 1011, INK_ID_GRAPH = 1012;
inline constexpr int INK_ID_RAMP = 1013, INK_ID_RAMP_DOWN = 1014;
inline constexpr int INK_ID_COUNT = 1021, INK_ID_INKS = 1022, INK_ID_HEADER = 1023;
inline constexpr int INK_ID_POINTS = 1024, INK_ID_RESET_CURVE = 1025, INK_ID_BUTTON_FIRST = 1030;
inline constexpr int INK_ID_OVERPRINTS = 1040, INK_ID_EDIT_OVERPRINT = 1041;
inline constexpr int INK_ID_USE_OVERPRINTS = 1042, INK_ID_RESET_ALL = 1043;
inline constexpr int INK_ID_RESET_OVERPRINT = 1044;
// Told to every page before the dialog ends.
inline constexpr UINT INK_MSG_OK = 1045, INK_MSG_CANCEL = 1046;
inline constexpr UINT INK_STR_COUNT_FIRST = 7630;  // 7630 + n - 1 names n inks
inline constexpr UINT INK_STR_OVERPRINT_FIRST = 7634;
inline constexpr UINT INK_STR_LEVEL = 7645, INK_STR_COVERAGE = 7646, INK_STR_OFF = 7647;
inline constexpr int INK_NEAR_PIXELS = 3;  // the plot lies inside the control by this much

// The causes of an update.
enum : int {
  INK_SET_LOADED = 1,
  INK_CURVE_LOADED = 2,
  INK_COLOUR_CHANGED = 3,
  INK_OVERPRINT_EDITED = 4,
  INK_POINT_EDITED = 5,
  INK_CURRENT_CHANGED = 6,
  INK_COUNT_CHANGED = 7,
  INK_CURVE_RESET = 8,
  INK_POINT_DELETED = 9,
  INK_DRAG_ENDED = 10,
  INK_OVERPRINT_RESET = 11,
  INK_OVERPRINTS_RESET = 12,
  INK_USE_OVERPRINTS = 13,
};

struct MultiInkState {
  HWND dialog;
  HWND inkPage, curvePage, overprintPage;
  int currentTab;
  int currentInk;        // 0 .. inkCount - 1
  int currentOverprint;  // 0..10
  int previewOn;
  ToneCurvePoint* currentPoint[TONE_MAX_INKS];
};

struct MultiInkModule {
  MultiInkState* state;  // null while no dialog runs
  DocRecord* record;
  ToneCurveSet* set;  // the working set
  PaletteRec* before;
  PaletteRec* after;
  ImageHeader* preview;  // grey levels read through one of the palettes
  ImageHeader* ramp;     // the 256 levels, drawn through the after palette
  HBITMAP grid;
  int gridWidth, gridHeight;
  HWND edit;     // the in-place edit of the point list
  int editMode;  // 0 none, 1 x, 2 y
  bool dragging;
  bool paletteStale;
  bool pressing, pressInside;
  int pressedInk;
};
extern MultiInkModule g_multiInk;

// Recomputes what the change invalidates and repaints what shows it.
void MultiInkUpdate(int code, int argument);
// Rebuilds the after palette from the working set (and the preview while it shows it).
void MultiInkRebuildAfter();
// The current ink's channel.
ToneCurveChannel* MultiInkChannel();
// Makes `point` the current ink's current point, its list selection following.
void MultiInkSetCurrentPoint(ToneCurvePoint* point);
// Takes the current ink's current point out and puts it in again at level x when that place
// takes it (ToneCurveCanInsert), else at its old level, with coverage y; it stays current and
// the point list is refilled.
void MultiInkReinsertPoint(int x, int y);
// Refills the inks list, the point list, the overprint list; shows the ink buttons in use.
void MultiInkFillInks();
void MultiInkFillPoints();
void MultiInkFillOverprints();
void MultiInkShowInkButtons();
// The RGB colour of a colour record, for drawing.
COLORREF MultiInkRgbOf(const ColorRec& colour);

// The colour dialog on ink `ink`'s colour; on OK the colour is stored and update 3 follows.
bool MultiInkEditInkColour(HWND owner, int ink);

// The subclassed controls: the curve graph (1012 of both curve-showing pages), the ramps
// (1013, 1014) and the ink buttons (1030..1033).
bool MultiInkSubclassGraph(HWND window);
bool MultiInkSubclassRamp(HWND window);
bool MultiInkSubclassInkButton(HWND window);
// The grid bitmap of a graph of that client size.
HBITMAP MultiInkMakeGrid(int width, int height);

// The curve coordinates of a client point of a plot (the client inset by 3): x held to
// 0..255, y not held.
POINT MultiInkPlotPoint(const RECT& plot, POINT mouse);

INT_PTR CALLBACK MultiInkInksPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK MultiInkCurvePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK MultiInkOverprintPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// The page messages shared by the three pages: help, the colour messages, 1 and 2 to the
// dialog, OK and Cancel told by the dialog; true when handled, the answer in *result.
bool MultiInkPageCommon(HWND page, UINT message, WPARAM wParam, LPARAM lParam, int templateId,
                        INT_PTR* result);

// The platform's open (load) or save dialog for one of the files: a whole set (curve false)
// or one ink's curve; the chosen path in `path` (MAX_PATH). The folder is remembered.
bool MultiInkFileDialog(HWND owner, bool save, bool curve, char* path);
