// The application's colour palette bar: swatches of the colour context's current palette kind
// along the bottom of the main frame, following the active document (a paletted one shows its
// own palette). A left click makes the swatch the paint colour (Ctrl: the
// paper colour); in a document of colour mode 6 swatch n is grey level n. The palette command
// in force is kept in the settings file when the frame goes, so a bar hidden at exit comes
// back hidden.
#pragma once
#include "color/color_rec.h"
#include "ui/frame/cell_list_bar.h"

class CFrameWnd;

class CAppPaletteBar : public CCellListBar {
  DECLARE_DYNAMIC(CAppPaletteBar)
 public:
  // The colour of swatch n; FALSE when the kind has no entry n.
  BOOL EntryColor(int n, ColorRec* color) const;

 protected:
  void DrawCell(CDC* dc, int index, const RECT& rect) override;
  void OnCellNotify(int index, UINT flags) override;
};

// The palette bar of the active frame, or null.
extern CAppPaletteBar* g_paletteBar;

// At a frame's creation: no bar yet, the remembered command read, no palette in force.
int PaletteBarLoadSettings();
// At a frame's destruction: the command in force written, the bar forgotten.
void PaletteBarSaveSettings();
// Makes `bar` in `frame` (its settings under `name`) and the bar of the active frame.
BOOL PaletteBarCreate(CAppPaletteBar* bar, CFrameWnd* frame, int options, const char* name);
// Shows or hides the bar (remembered when there is no bar).
void PaletteBarShow(bool show);
bool PaletteBarShown();
// The current kind made current again and its entries counted anew, the bar repainted.
void PaletteBarReload();
// The caption the current kind's name, a changed count given to the bar, the bar repainted.
void PaletteBarRefresh();
// The active document's palette appended to kind 4, one RGB entry a palette entry.
void PaletteBarLoadDocumentPalette();
// Whether a palette command may be chosen: the document's palette (33398) only for a paletted
// active document, the other kinds only for any other.
bool PaletteCommandEnabled(int command);
// While a palette shows: the document's palette for a paletted active document, else the
// palette chosen last.
void ReapplyViewMode();
