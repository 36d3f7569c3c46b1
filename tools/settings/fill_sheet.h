// The sheet Edit Fill asks in (12191): the fill pane (12192) chooses what to fill with (the
// current fill, whose kind its buttons set and whose dialog it opens, or the paint or paper
// colour) and the merge mode; the transparency pane (12193) the transparency type and its start
// and end levels; the preview beside them shows the fill over the document and places the
// transparency gradient. Both panes edit the command's block in place, so Cancel keeps what
// they stored. The fill pane can also take the current fill's colour from a pixel of the
// document's view (pick mode). GUI thread only.
#pragma once
#include <cstdint>

#include "foundation/ui/ui_kit.h"
#include "tools/settings/fill_preview.h"
#include "ui/controls/help_sheet.h"

class CImageDocument;
struct ColorRec;
struct FillRec;
struct FillSheetBlock;
struct ImageHeader;

inline constexpr UINT FILL_SHEET_HELP = 12191, FILL_PANE = 12192, TRANSPARENCY_PANE = 12193;
enum : int {
  FSP_KIND_FIRST = 1013,  // uniform, fountain, bitmap, texture
  FSP_KIND_LAST = 1016,
  FSP_MERGE = 1017,
  FSP_PICK = 1018,
  FSP_SWATCH = 1020,
  FSP_EDIT = 1021,
  TSP_TYPE = 1023,
  TSP_START = 1024,
  TSP_END = 1025,
  TSP_SWATCH = 1026,
  FS_RESET = 1031,
};
// The names of the transparency types the pane offers, from type 0.
inline constexpr UINT STR_TRANSPARENCY_FIRST = 7800;
inline constexpr int32_t TRANSPARENCY_TYPES_OFFERED = 8;

class CFillSheet;

class CFillPane : public CHelpPage {
  DECLARE_DYNAMIC(CFillPane)
 public:
  CFillPane(FillSheetBlock* block, CFillSheet* sheet);

  // The source's radio button, the kind of the current fill, the merge modes the document's
  // image allows (a mode it does not allow becomes 6350 in the block).
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The controls shown from the block.
  void Show();
  // The swatch of the source, the kind and pick buttons' glyphs, and the mouse in pick mode.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Pick mode: the pane holds the mouse, the current fill is uniform, and a release over an
  // object of the document's view takes the object's pixel as its colour. A click elsewhere in
  // the sheet ends it and goes on where it was meant; a release outside the program's windows,
  // or losing the mouse, ends it.
  void SetPicking(bool on);

  FillSheetBlock* m_block;
  CFillSheet* m_sheet;
  int32_t m_picking = 0;  // the pick button is drawn pressed
  int m_highlighted = FSP_KIND_FIRST;  // the kind button drawn pressed, the current fill's; 0 none

 private:
  void ShowSource();
  // The kind button of the current fill's kind highlighted.
  void ShowKind();
  // The colour of the document's object under a screen point of its active view, and the
  // image point; false off the objects or off the view.
  bool DocumentColourAt(POINT screen, ColorRec* colour, POINT* image) const;
  // The mouse messages of pick mode, at screen points.
  void PickMove(POINT screen);
  void PickPress(UINT flags, POINT screen);
  void PickRelease(POINT screen);

  HCURSOR m_pickCursor = 0;
  HCURSOR m_previousCursor = 0;
  UiKit* m_kit = nullptr;  // draws the kind and pick buttons
};

class CTransparencyPane : public CHelpPage {
  DECLARE_DYNAMIC(CTransparencyPane)
 public:
  CTransparencyPane(FillSheetBlock* block, CFillSheet* sheet);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The type and the levels shown from the block.
  void Show();
  // The swatch of the transparency: a crossed well for none, else the type's gradient.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  FillSheetBlock* m_block;
  CFillSheet* m_sheet;

 private:
  // The level fields the type uses enabled.
  void EnableLevels();
};

class CFillSheet : public CHelpSheet {
  DECLARE_DYNAMIC(CFillSheet)
 public:
  CFillSheet(CImageDocument* document, LPCSTR caption, CWnd* parent, int startPage,
             FillSheetBlock* block);
  // The sheet without panes, for ApplyFill alone.
  CFillSheet(CImageDocument* document, FillSheetBlock* block);
  ~CFillSheet() override;

  // The preview (1028) right of the tabs and the Reset button (1031) left of the buttons,
  // disabled until a choice changes.
  BOOL OnInitDialog() override;
  // OK: the transparency mask made and the type and handles kept in the block (none for type
  // 0). Cancel: the preview's mask freed. Reset: merge mode, levels and type back to their
  // defaults.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // A choice Reset takes back was made.
  void EnableReset();

  // The transparency mask of the fill area made anew into the block: with `replay` from the
  // block's type, levels, handles and fill, else from the preview's handles. The mask, or null
  // when none could be made (the block's then null too).
  ImageHeader* ApplyFill(int replay);

  // The block's transparency type, one the sheet knows (0..9), else none.
  int32_t TransparencyType() const;
  // The type chosen from the preview: stored, the pane shown again, the mask out of date.
  void SetTransparencyType(int32_t type);
  // The fill the preview shows was chosen anew (source, kind, colours): repainted.
  void FillChanged();

  CFillPane* m_fillPane;
  CTransparencyPane* m_transparencyPane;
  FillSheetBlock* m_block;
  CFillPreviewWnd m_preview;
  int32_t m_keepsFill = 0;  // the preview shows the sheet's colour fill, not the current fill
  int32_t m_maskStale = 0;  // the preview's transparency mask is rendered again when next needed
  CImageDocument* m_document;

 private:
  FillRec* m_colourFill = nullptr;  // the colour source's uniform fill, owned
};

// Runs the sheet modally over the active window: 1 for OK, 0 for Cancel.
int RunFillSheet(CImageDocument* document, FillSheetBlock* block);
// The sheet without panes making the block's transparency mask from its words: 1 when made.
int ApplyFillSheet(CImageDocument* document, FillSheetBlock* block);
