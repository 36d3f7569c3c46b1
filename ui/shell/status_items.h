// The application's panes of the status bar (and of any bar): the status text, the free swap
// and memory read-outs, the nib image's file name, and the indicators of the active document's
// link, frame sequence, mask, mask-making mode and object mode, each a text pane that refreshes
// in every update cycle of its bar and repaints only when what it shows changes.
#pragma once
#include "ui/frame/toolbars/text_pane_item.h"

// The commands of the panes (res/ids.lrc).
inline constexpr UINT ID_PANE_STATUS_TEXT = 34780;
inline constexpr UINT ID_PANE_FREE_SWAP = 34781;
inline constexpr UINT ID_PANE_MEMORY_USE = 34782;
inline constexpr UINT ID_PANE_NIB_FILE = 34783;
inline constexpr UINT ID_PANE_LINK = 34784;
inline constexpr UINT ID_PANE_FRAME_SEQ = 34785;
inline constexpr UINT ID_PANE_MASK = 34786;
inline constexpr UINT ID_PANE_MASK_MODE = 34787;
inline constexpr UINT ID_PANE_OBJECT_MODE = 34788;
inline constexpr UINT ID_PANE_CAPS_LOCK = 34741;
inline constexpr UINT ID_PANE_NUM_LOCK = 34742;
inline constexpr UINT ID_PANE_SCROLL_LOCK = 34743;
inline constexpr UINT ID_PANE_CLOCK = 34746;
inline constexpr UINT ID_PANE_DATE = 34747;

// The glyph strips of the indicators, cells of 14 x 14.
inline constexpr UINT BMP_INDICATOR_LINK = 2540;
inline constexpr UINT BMP_INDICATOR_MASK = 2541;
inline constexpr UINT BMP_INDICATOR_FRAME_SEQ = 2542;
inline constexpr UINT BMP_INDICATOR_MASK_MODE = 2935;
inline constexpr UINT BMP_INDICATOR_OBJECT_MODE = 2936;

// A pane of fixed lengths along horizontal and vertical bars (longer when its text needs it).
class CSizedPaneItem : public CWideButtonItem {
 public:
  CSizedPaneItem(int along, int alongVertical);
  void Attach(CAppToolbar* bar, HFONT font) override;
};

// A read-out: the text each cycle gives it.
class CReadoutItem : public CSizedPaneItem {
 public:
  using CSizedPaneItem::CSizedPaneItem;
  void Refresh() override;
  virtual CString CurrentText() const = 0;
};

// g_statusText, also in the forced updates of group 1.
class CStatusTextItem : public CReadoutItem {
 public:
  CStatusTextItem();
  CString CurrentText() const override;
};

// The free swap space of the last free-space check, in megabytes.
class CFreeSwapItem : public CReadoutItem {
 public:
  CFreeSwapItem() : CReadoutItem(150, 150) {}
  CString CurrentText() const override;
};

// The tile cache's memory, in kilobytes.
class CMemoryUseItem : public CReadoutItem {
 public:
  CMemoryUseItem() : CReadoutItem(150, 150) {}
  CString CurrentText() const override;
};

// The name of the custom nib's image file while the tool of custom nibs is current, else empty.
// A press while that tool is current, and the bar is not being customised, lets the user choose
// another file, as the property bar's browse command does.
class CNibFileItem : public CReadoutItem {
 public:
  CNibFileItem() : CReadoutItem(150, 130) {}
  CString CurrentText() const override;
  int OnButtonDown(UINT flags, int x, int y) override;
};

// An indicator: a state worked out each cycle (a change repaints the pane), drawn as a glyph of
// its strip centred in the pane's sunken frame.
class CIndicatorItem : public CSizedPaneItem {
 public:
  CIndicatorItem(UINT bitmap, int initial);
  // A changed state, or a glyph painted while the document was briefly otherwise, repaints the
  // pane.
  void Refresh() override;
  void Draw(CDC* dc) override;
  virtual int CurrentState() const = 0;

  UINT m_bitmap;
  int m_state;
  int m_drawnCell = -1;  // the cell the last paint showed
};

class CLinkIndicatorItem : public CIndicatorItem {
 public:
  CLinkIndicatorItem() : CIndicatorItem(BMP_INDICATOR_LINK, 0) {}
  int CurrentState() const override;
};

class CFrameSeqIndicatorItem : public CIndicatorItem {
 public:
  CFrameSeqIndicatorItem() : CIndicatorItem(BMP_INDICATOR_FRAME_SEQ, 0) {}
  int CurrentState() const override;
};

// 0 without a mask, 1 with one, 2 with a mask and a floating selection.
class CMaskIndicatorItem : public CIndicatorItem {
 public:
  CMaskIndicatorItem() : CIndicatorItem(BMP_INDICATOR_MASK, 0) {}
  int CurrentState() const override;
};

// The mask-making mode's command; a press is taken and does nothing.
class CMaskModeIndicatorItem : public CIndicatorItem {
 public:
  CMaskModeIndicatorItem() : CIndicatorItem(BMP_INDICATOR_MASK_MODE, -1) {}
  int CurrentState() const override;
  int OnButtonDown(UINT, int, int) override { return 1; }
};

// 4 without a document; else by the document's object-mode flags: 2 when bit 0 is clear, 3 for
// bits 0 and 1, else 1.
class CObjectModeIndicatorItem : public CIndicatorItem {
 public:
  CObjectModeIndicatorItem() : CIndicatorItem(BMP_INDICATOR_OBJECT_MODE, -1) {}
  int CurrentState() const override;
};

// The glyph of the indicator strip `bitmap` for the active document, centred in `rect`, in a
// sunken frame; the frame alone when the indicator shows nothing now, nothing when the strip
// cannot be loaded. Answers the cell it stands for.
int IndicatorDrawGlyph(CDC* dc, UINT bitmap, const RECT& rect);
// The cell of the strip `bitmap` that the active document shows, -1 for none.
int IndicatorGlyphCell(UINT bitmap);

// The panes' kinds for the bars (the swatches' among them) (added to the toolbar module's) and the status bar's list:
// region 1 from the right, -1, region 2 from the left.
void AddStatusItemKinds();
extern const int g_statusBarIds[];
extern const int g_statusBarIdCount;
