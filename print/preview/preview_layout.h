// The print preview's zoom and scroll state: maps the sheet's layout space (254000 units an
// inch, y up, origin at the sheet's centre) onto the client window's pixels, fits the view to
// the sheet, the selection or the content, and keeps the earlier views that zooming out returns
// to. The layout owns its history of zoom steps.
#pragma once
#include <cstdint>

#include "framework/core/list.h"
#include "framework/core/object.h"
#include "platform/base/types.h"
#include "print/print_rect.h"

struct SCROLLINFO;

// Fit modes that stay in force while the window changes size.
enum : int {
  PVZ_FREE = 0,          // the view was set explicitly
  PVZ_SHEET = 1,         // the whole sheet and the fit margin
  PVZ_SHEET_WIDTH = 2,   // the sheet's width and the fit margin
  PVZ_SHEET_HEIGHT = 3,  // the sheet's height and the fit margin
  PVZ_SELECTION = 4,     // the selected items, no margin
  PVZ_CONTENT = 5,       // everything placed on the sheet, no margin
};

// Scroll axes: the horizontal and the vertical bar.
enum : int { PVL_AXIS_VERT = 0, PVL_AXIS_HORZ = 1 };
// Scroll steps: a line or a page back, a line or a page on.
enum : int { PVL_LINE_BACK = 0, PVL_PAGE_BACK = 1, PVL_LINE_ON = 2, PVL_PAGE_ON = 3 };

inline constexpr int PVL_FIT_MARGIN = 6;
inline constexpr double PVL_MAX_ZOOM = 20.0;
// Sheet widths (and heights) that the preview lets the view travel past each edge.
inline constexpr int PVL_LIMIT_SHEETS = 32;
inline constexpr double PVL_ZOOM_IN_STEP = 2.0;

// One earlier view: its rectangle and the fit mode then in force.
class CPreviewZoomStep : public CFwObject {
 public:
  CPreviewZoomStep(const PrnRect& view, int zoomMode) : view(view), zoomMode(zoomMode) {}
  PrnRect view;
  int zoomMode;
};

// The history of earlier views, most recent first; it owns its steps.
class CPreviewLayoutList : public CPtrList {
 public:
  CPreviewLayoutList() : CPtrList(10) {}
  ~CPreviewLayoutList() override { DeleteAll(); }
  void Push(CPreviewZoomStep* step) { AddHead(step); }
  // The most recent step, taken off the list (the caller deletes it); null when empty.
  CPreviewZoomStep* Pop();
  void DeleteAll();
};

class CPreviewLayout : public CFwObject {
 public:
  CPreviewLayout() = default;
  CPreviewLayout(const CPreviewLayout&) = delete;
  CPreviewLayout& operator=(const CPreviewLayout&) = delete;
  ~CPreviewLayout() override = default;

  // Conversions between layout units and client pixels, truncated toward zero. While the
  // client area or the view is empty nothing is mapped: points land on the client's corner.
  POINT LayoutToWindow(double x, double y) const;
  RECT LayoutRectToWindow(const PrnRect& rect) const;
  POINT WindowToLayout(int x, int y) const;
  POINT WindowSizeToLayout(int dx, int dy) const;
  // |client width / view width / baseScale|; 0 while nothing is mapped.
  double GetZoom() const;
  // Whether the client area and the view both have an extent on each axis.
  bool IsMapped() const;

  // First set-up: the client rectangle, the display's pixels per inch from `dc`, the limit of
  // the view and the largest zoom.
  void Init(const RECT& client, HDC dc, const PrnRect& limit, double maxZoom);
  // The limit the preview gives a sheet: 32 sheet widths and heights past each edge.
  static PrnRect SheetLimit(const PrnRect& sheet);
  // A new client rectangle: the zoom stays, then the current fit mode is applied again.
  void SetClientRect(const RECT& client);
  void SetMirrored(int mirrored);
  // Every field but the history; its own history is emptied.
  void CopyFrom(const CPreviewLayout& other);

  // Fits; 1 when done, 0 when the target is all zero (only the mode is stored then). Each
  // empties the history.
  int FitSheet();
  int FitSheetWidth();
  int FitSheetHeight();
  int FitSelection();
  int FitContent();
  // The fit of the current mode; mode 0 does nothing and answers 1.
  int Refit();
  int FitMode(int mode);

  // Zooming: a factor (the history is emptied), a step in (about `at`, in layout units, when
  // given), back to the previous view or half the zoom, and a dragged pixel rectangle.
  void SetZoom(double factor);
  void ZoomIn(const POINT* at);
  int ZoomOut();
  void ZoomToWindowRect(const RECT& rect);

  // The client window's scroll bars.
  void GetScrollInfo(int axis, SCROLLINFO* info) const;
  void ScrollTo(int axis, int position);
  void ScrollStep(int axis, int step);
  void GetScrollRange(PrnRect* out) const;
  int GetScrollDivisor(int axis) const;

  // The view becomes `rect` widened or heightened to the client's aspect ratio; mode 0.
  void SetViewRect(const PrnRect& rect);
  // Holds the zoom to maxZoom and the view inside limitRect; 1 when nothing had to change.
  int Constrain();
  void PushHistory();

  int valid = 0;
  PrnRect view = {};
  RECT client = {};
  int mirrored = 0;
  int zoomMode = PVZ_FREE;
  double baseScale = 1.0;  // pixels per layout unit at 100 %
  PrnRect sheetRect = {};
  PrnRect contentRect = {};
  PrnRect selectionRect = {};
  PrnRect limitRect = {};
  double maxZoom = 1.0;
  int32_t fitMargin = PVL_FIT_MARGIN;
  CPreviewLayoutList history;

 private:
  int FitTarget(const PrnRect& target, int mode, bool margin);
  void FitWithMargin(const PrnRect& rect, int margin);
  PrnRect GrownByMargin(const PrnRect& rect, int margin) const;
  void ApplyZoom(double factor);
  int KeepInScrollRange();
  void ScaleView(double ratio, bool atLeast);
  void MoveView(int64_t dx, int64_t dy);
};
