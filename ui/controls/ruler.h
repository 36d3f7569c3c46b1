// The ruler control: a pair of measuring rulers (one horizontal, one vertical) and the corner
// box where they meet, three windows of one class that share a RulerState. The host owns the
// record (RulerCreate, RulerFree), creates the windows, feeds units, resolution, scale and
// origin, forwards the pointer so that a dotted indicator follows it, and answers the
// notifications (message RULER_NOTIFY_MSG) by starting drags or acting on their ends. Only the
// plain style is drawn; columns are kept and handed back but not laid out. GUI thread only.
#pragma once
#include <cstdint>

#include "platform/user/window.h"

inline constexpr char RULER_CLASS[] = "LimnerRuler";

// Window kinds, the creation parameter's second word.
enum : int32_t { RULER_VERT = 0, RULER_HORZ = 1, RULER_CORNER = 2 };
// What a ruler window is created with (CREATESTRUCT's parameter).
struct RulerState;
struct RulerCreateParam {
  RulerState* state;
  int32_t kind;
};
// Flag arguments: bit 1 the horizontal ruler, bit 2 the vertical ruler.
enum : int { RULER_FLAG_HORZ = 1, RULER_FLAG_VERT = 2, RULER_FLAG_BOTH = 3 };
// Drag kinds of RulerBeginDrag.
enum : int { RULER_DRAG_LINE = 0, RULER_DRAG_MOVE = 1, RULER_DRAG_CROSS = 7 };

// The notification: wParam = (code << 16) | (ctrlId & 0xFFFF), lParam = the notified window.
inline constexpr UINT RULER_NOTIFY_MSG = 0x5500;
enum : int {
  RULER_N_MOVE = 1127,
  RULER_N_PRESS_SHIFT = 1131,
  RULER_N_PRESS = 1132,
  RULER_N_MOVE_END = 1133,
  RULER_N_LINE_END = 1134,
  RULER_N_DBLCLK = 1135,
  RULER_N_CORNER_DBLCLK = 1138,
  RULER_N_CTRL_DBLCLK = 1139,
  RULER_N_SHIFT_DBLCLK = 1140,
  RULER_N_MENU_1 = 1148,
  RULER_N_MENU_3 = 1149,
  RULER_N_MENU_2 = 1150,
  RULER_N_NO_MENU = 1153,
  RULER_N_PRESS_ALT = 1155,
  RULER_N_CROSS_END = 1156,
};
// The context menus of the resource module (the second while the record's menu variant is
// set) and their commands.
inline constexpr UINT RULER_MENU = 21772;
inline constexpr UINT RULER_MENU_VARIANT = 21774;
inline constexpr UINT RULER_CMD_1 = 0xD011;
inline constexpr UINT RULER_CMD_2 = 0xD016;
inline constexpr UINT RULER_CMD_3 = 0xD017;
// Glyph strips of the resource module: 8, 12 and 17 pixels an image.
inline constexpr UINT RULER_BMP_8 = 21774;
inline constexpr UINT RULER_BMP_12 = 21775;
inline constexpr UINT RULER_BMP_17 = 21776;

inline constexpr int RULER_MAX_COLUMNS = 32;
inline constexpr int RULER_COPY_COLUMNS = 8;

// Columns along a ruler, widths and gutters in the internal length unit.
struct RulerColumns {
  int32_t count;
  int32_t equalWidths;
  int32_t pairs[RULER_MAX_COLUMNS][2];  // width, gutter
};
// The short copy: the first RULER_COPY_COLUMNS pairs, `count` at most that many.
struct RulerColumnsCopy {
  int32_t count;
  int32_t equalWidths;
  int32_t pairs[RULER_COPY_COLUMNS][2];
};
// What the setters take: `count` pairs at `pairs`.
struct RulerColumnsIn {
  int32_t count;
  int32_t equalWidths;
  const int32_t (*pairs)[2];
};

// Adjusts a point during a drag: in place with a null result, else into the result.
using RulerPointFilter = void (*)(POINT* point, POINT* result);

struct RulerState {
  HWND ownerWnd;      // every point is in its client coordinates
  HWND notifyWnd;
  HWND referenceWnd;  // its client area sets the rulers' lengths and room
  int32_t ctrlId;
  RulerColumns vertColumns;
  RulerColumns horzColumns;
  HWND vertWnd, horzWnd, cornerWnd;
  double resolutionX, resolutionY;
  double scaleX, scaleY;
  int32_t dragState;   // 0 none attached, 1 idle, 3/2 line, 5/4 move, 17/16 cross
  int32_t dragSource;  // 1 horizontal, 2 vertical, 3 corner
  int32_t notifyValue;
  int32_t unitV, unitH;
  POINT crossing;  // the corner's top-left in the reference window
  double originX, originY;  // owner position of the value 0
  POINT trackPt;      // -1: none
  POINT drawnTrackPt;
  POINT dropPt, rawDropPt;
  POINT pressPt;
  RulerPointFilter pointFilter;
  int32_t labelStyle;          // 0 decimal with the unit's suffix, 1 fractions, 2 by subdivisions
  int32_t fixedSubdivisions;   // 0: by unit
  int32_t menuVariant;         // 1: the context menu is RULER_MENU_VARIANT
};

// The window class for the program module and, when it differs, the resource module; its
// metrics are measured after registering. RulerUnregisterClass undoes one registration.
BOOL RulerRegisterClass(HINSTANCE instance, HMODULE resources);
void RulerUnregisterClass(HINSTANCE instance, HMODULE resources);
// The glyph strips, the feedback pen and the sizes; 0 (sizes 0) when a strip or the font is
// missing. RulerFreeMetrics does nothing while a record lives.
int RulerInitMetrics();
void RulerFreeMetrics();

// A record with the defaults, counted alive; null without memory.
RulerState* RulerCreate();
void RulerFree(RulerState* state);

// Every operation takes null and does nothing (answering 0).
RulerState* RulerSetOwnerWnd(RulerState* state, HWND window);
RulerState* RulerSetReferenceWnd(RulerState* state, HWND window);
void RulerSetNotify(RulerState* state, HWND window, int id);
void RulerSetUnits(RulerState* state, int unit, int flags);
// A resolution below 1.0 becomes 300 dots per inch.
void RulerSetResolution(RulerState* state, double x, double y);
void RulerSetScale(RulerState* state, double x, double y);
void RulerSetOrigin(RulerState* state, double x, double y, int flags);
// Bit 1 (a line from the horizontal ruler) sets the y origin, bit 2 the x origin.
void RulerSetOriginFromDrop(RulerState* state, POINT point, int flags);
// Rounded half away from zero.
void RulerGetOrigin(const RulerState* state, POINT* out);
void RulerGetOriginExact(const RulerState* state, double* x, double* y);
void RulerSetLabelStyle(RulerState* state, int style);
int RulerGetLabelStyle(const RulerState* state);
void RulerSetSubdivisions(RulerState* state, int count);
int RulerGetSubdivisions(const RulerState* state);
// 1 shows the second context menu; answers the record.
RulerState* RulerSetMenuVariant(RulerState* state, int variant);
// The columns are kept for the host (there is no column layout to draw): counts above 32 keep
// 32, below 0 none; the short copies hand back at most 8.
void RulerSetHorzColumns(RulerState* state, const RulerColumnsIn& columns);
void RulerSetVertColumns(RulerState* state, const RulerColumnsIn& columns);
RulerColumnsCopy RulerCopyHorzColumns(const RulerState* state);
RulerColumnsCopy RulerCopyVertColumns(const RulerState* state);

void RulerInvalidate(RulerState* state, int flags);
void RulerRedraw(RulerState* state, int flags, BOOL erase);
// 1 when a window was shown or hidden; with none at all the record goes idle (0).
int RulerShow(RulerState* state, int flags, BOOL show);
void RulerDestroyWindows(RulerState* state, int flags);
// 0 the vertical ruler's screen rect, 1 the horizontal's, 2 the corner's size.
void RulerGetWindowRect(const RulerState* state, int which, RECT* out);
// The rulers sized to the reference window, then laid out at the present crossing.
void RulerResize(RulerState* state, int flags);
// The rulers placed to cross at the point, held inside the reference window.
void RulerLayout(RulerState* state, POINT point, int flags);
void RulerGetCrossing(const RulerState* state, POINT* out, int flags);
void RulerTrackPoint(RulerState* state, POINT point);
// Arms a drag from the source window (1, 2, 3) at the point (null: the cursor).
void RulerBeginDrag(RulerState* state, int kind, int source, const POINT* point);
void RulerGetDropPoint(const RulerState* state, POINT* out);
void RulerGetRawDropPoint(const RulerState* state, POINT* out);
int RulerGetNotifyValue(const RulerState* state);

// The ruler windows' procedure.
LRESULT RulerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
