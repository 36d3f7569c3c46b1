// Rows of toolbars on a frame's dock sides. After loading, every toolbar is docked again at its
// stored place row by row (rows ordered across the side, bars along it), floating ones floated
// at their stored points; after a size change, a bar that overhangs its dock bar by all but
// fewer than 20 pixels moves to the start of a new row under its own. Left and right sides are
// handled transposed, as if horizontal. A frame may have one lead bar that stays first on its
// side: wrapped rows and dragged bars keep out of it.
#pragma once
#include <vector>

#include "ui/frame/toolbars/app_toolbar.h"
#include "ui/frame/toolbars/frame_bar_list.h"

class CFrameWnd;

// One row of a side: its bars in order along the side and its thickness across it.
class CDockRow {
 public:
  explicit CDockRow(bool horizontal) : horizontal(horizontal) {}
  // Inserted before the first bar further along the side.
  void AddBar(CAppToolbar* bar, bool useStored);
  // 1 while bars remain.
  int RemoveBar(CAppToolbar* bar);
  // The top of the row's first bar (transposed for a vertical side).
  int Top(bool useStored) const;

  bool horizontal;
  int thickness = 0;
  std::vector<CAppToolbar*> rowBars;
};

// What the layout does with the bars of one dock side or of the floating ones.
class CBarPlacementList {
 public:
  virtual ~CBarPlacementList() = default;
  virtual int Add(CAppToolbar* bar, bool useStored) = 0;
  virtual void ApplyStored() = 0;
  virtual void WrapOverflow() = 0;
  virtual void Clear() = 0;

  CFrameWnd* frame = nullptr;
};

class CDockSideRows : public CBarPlacementList {
 public:
  ~CDockSideRows() override { Clear(); }
  int Add(CAppToolbar* bar, bool useStored) override;
  void ApplyStored() override;
  void WrapOverflow() override;
  void Clear() override;

  std::vector<CDockRow*> rows;
  UINT dockBarId = 0;
};

class CFloatBarList : public CBarPlacementList {
 public:
  int Add(CAppToolbar* bar, bool) override;
  void ApplyStored() override;
  void WrapOverflow() override {}
  void Clear() override { floatBars.clear(); }

  std::vector<CAppToolbar*> floatBars;
};

class CDockLayout {
 public:
  void Init(CFrameWnd* frame, FrameBarList* list);
  // Every bar back at its stored place.
  void ApplyStored();
  // Every bar that overhangs its dock bar onto a new row.
  void WrapOverflow();
  // The listed toolbars sorted into the sides and the floating list.
  void Collect(bool useStored);

  CDockSideRows sides[4];  // top, bottom, left, right
  CFloatBarList floating;
  FrameBarList* list = nullptr;
  int layoutBusy = 0;

 private:
  void ClearAll();
};

// The stored dock bar id, or that of the bar's current side.
UINT BarDockBarId(CAppToolbar* bar, bool useStored);
// The stored docked rectangle, or the bar's window in its dock bar's client coordinates.
void BarDockRect(CAppToolbar* bar, RECT* rect, bool useStored);
bool IsHorizontalDockBar(UINT dockBarId);
void TransposeRect(RECT* rect);

void FrameLeadBarRegister(CAppToolbar* bar);
// The frame's lead bar while its window is visible, else null.
CAppToolbar* FrameLeadBar(CFrameWnd* frame);
CAppToolbar* FrameLeadBarOn(CFrameWnd* frame, UINT dockBarId);
CAppToolbar* FrameLeadBarOnSide(CFrameWnd* frame, int side);
void RegisterLeadBarAndRedock(CAppToolbar* bar);
// A rectangle (screen) that meets the lead bar on dock bar `dockBarId` moved just past it.
void AvoidLeadBar(CAppToolbar* bar, RECT* rect, UINT dockBarId);
// Toolbars that overhang their rows wrapped; nothing while arranging or already running.
void ReDockRows(CFrameWnd* frame);
