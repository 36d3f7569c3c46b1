// The curve editor of the tone-curve dialogs: a static control subclassed into a graph of
// control-point curves on a grid, where the user adds, drags and removes points, draws freehand
// runs or bends a power curve, and the parent hears of every change. The curves belong to the
// dialog; the editor's state and bitmaps are its own. One editor is active at a time.
#pragma once
#include "foundation/curve.h"
#include "platform/base/types.h"

// Messages to the editor (after CurveEditSubclass).
inline constexpr UINT CURVE_MSG_START = 2027;        // wParam: count, lParam: CurveRec*[count]
inline constexpr UINT CURVE_MSG_SELECT = 2028;       // lParam: the curve to edit
inline constexpr UINT CURVE_MSG_FINE_GRID = 2029;    // wParam: 10 divisions when set, else 4
inline constexpr UINT CURVE_MSG_REPAINT = 2030;
inline constexpr UINT CURVE_MSG_SHOW_OTHERS = 2031;  // the other curves behind the current one
inline constexpr UINT CURVE_MSG_HIDE_OTHERS = 2032;
inline constexpr UINT CURVE_MSG_REVERSE = 2033;      // both axes run the other way
inline constexpr UINT CURVE_MSG_UNREVERSE = 2034;
// Notices to the parent (sent).
inline constexpr UINT CURVE_MSG_CHANGED = 2025;      // the button went up after a change
inline constexpr UINT CURVE_MSG_DRAGGING = 2026;     // wParam: a power curve's parameter, else 0

inline constexpr int CURVE_EDIT_CURSOR = 21;  // over a control point (resource module)

// Where a mouse point lies against the graph.
enum : int { CURVE_AT_INSIDE = 0, CURVE_AT_OUT_X = 1, CURVE_AT_OUT_Y = 2, CURVE_AT_CTRL = 3 };

struct CurveEditState {
  HBITMAP background;  // the frame, the grid and the other curves
  HBITMAP work;        // the composed picture
  int width, height;   // of both bitmaps, the client size at the start
  bool fineGrid;
  bool dragging;
  bool changed;  // since the last release
  bool showOthers;
  bool reversed;
  CurveNode* dragPoint;
  bool parked;  // the dragged point left the graph sideways and is out of the point list
  int runLastX, runLastY;
  int count;
  CurveRec** curves;
  CurveRec* current;
  HCURSOR pointCursor;
};

// The curve coordinates of client point `mouse` in a graph of that client size, held to
// 0 .. n - 1, and where it lies (CURVE_AT_CTRL whenever `ctrl`).
int CurveMapPoint(const CurveRec& curve, bool reversed, int width, int height, POINT mouse, bool ctrl,
                  POINT* out);
// The client point of curve coordinates (x, y).
POINT CurveClientPoint(const CurveRec& curve, bool reversed, int width, int height, int x, int y);

// The power parameter, in hundredths, of the power curve through (x, y) in a table of n.
int CurvePowerFromPoint(int n, int x, int y);

// The curve's table as one line in its colour, and its visible control points for the kinds
// with points.
void CurveDraw(HDC dc, const CurveRec& curve, int width, int height, bool reversed, bool points);
// Redraws the state's background bitmap for the window.
void CurveDrawBackground(HWND window, CurveEditState* state);

LRESULT CurveEditWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Installs the editor over the control's own procedure (kept in its user-data word); the
// control then waits for CURVE_MSG_START.
bool CurveEditSubclass(HWND window);
