// The colour swatches of the bars: panes that show the current paint colour, paper colour or
// fill as a small image beside their label, rendered in the pixel type of the active document,
// rendered again in the update cycle after a change of what they show; a press picks the colour.
#pragma once
#include "ui/frame/toolbars/text_pane_item.h"

struct ImageHeader;

// The swatch kinds, and their commands (res/ids.lrc).
inline constexpr int SWATCH_PAINT = 0, SWATCH_PAPER = 1, SWATCH_FILL = 2;
inline constexpr UINT ID_PANE_PAINT_SWATCH = 34789;
inline constexpr UINT ID_PANE_PAPER_SWATCH = 34744;
inline constexpr UINT ID_PANE_FILL_SWATCH = 34745;

// A text pane that owns an engine image.
class CImageItem : public CWideButtonItem {
 public:
  ImageHeader* m_image = nullptr;

 protected:
  ~CImageItem() override;
};

class CSwatchItem : public CImageItem {
 public:
  explicit CSwatchItem(int kind);
  // As long as the label and the swatch.
  void Attach(CAppToolbar* bar, HFONT font) override;
  void Draw(CDC* dc) override;
  int OnButtonDown(UINT flags, int x, int y) override;
  // The refresh cycle: a raised flag of the kind renders every swatch of the kind again in one
  // cycle, and the first of them clears it in the next; a busy document postpones it. The fill
  // swatch also renders again when its rectangle changed.
  void Refresh() override;
  // The swatch's place in the item's rectangle of its own orientation.
  RECT SwatchRect() const;

  int m_kind;
  int m_holdsToken = 0;
  RECT m_lastRect = {0, 0, 0, 0};

 protected:
  ~CSwatchItem() override;
};

class CPaintSwatchItem : public CSwatchItem {
 public:
  CPaintSwatchItem() : CSwatchItem(SWATCH_PAINT) {}
};

class CPaperSwatchItem : public CSwatchItem {
 public:
  CPaperSwatchItem() : CSwatchItem(SWATCH_PAPER) {}
};

class CFillSwatchItem : public CSwatchItem {
 public:
  CFillSwatchItem() : CSwatchItem(SWATCH_FILL) {}
};

// A new image of the rectangle's size showing the swatch of the kind, in the active document's
// pixel type (owning its palette) or 24-bit; null for an empty rectangle or without memory
// (reported).
ImageHeader* SwatchRenderImage(int kind, int left, int top, int right, int bottom);
// Lets the user choose the paint or paper colour in the colour dialog, opened on the colour as
// the active document's image holds it; OK makes the choice current. The fill opens the fill kind
// dialog.
void SwatchPickColor(int kind);

// Set while a swatch of the kind finishes a refresh cycle.
extern int g_paintSwatchToken, g_paperSwatchToken, g_fillSwatchToken;
