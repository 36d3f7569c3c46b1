// The application's colour palette bar: swatches of the colour context's current palette kind
// along the bottom of the main frame, following the active document (a paletted one shows its
// own palette). A left click (or Enter) makes the swatch the paint colour (Shift: the fill
// colour, Ctrl: the paper colour), a right click (or Shift+Enter) the fill colour; in a document of colour mode 6 swatch n is
// grey level n. Its context menu and the entry commands give the swatch clicked last to a
// colour, scroll, edit or delete an entry of the custom palette, and start, open and save that
// palette's file. The palette command in force is kept in the settings file when the frame
// goes, so a bar hidden at exit comes back hidden.
#pragma once
#include "color/color_rec.h"
#include "ui/frame/palette_cell_bar.h"

class CCmdUI;
class CFrameWnd;

// The entry commands (res/ids.lrc names them ID_CMD_PALBAR_*).
inline constexpr UINT ID_PALBAR_TO_PAINT = 34940;
inline constexpr UINT ID_PALBAR_TO_PAPER = 34941;
inline constexpr UINT ID_PALBAR_TO_FILL = 34942;
inline constexpr UINT ID_PALBAR_SCROLL_BACK = 34943;
inline constexpr UINT ID_PALBAR_SCROLL_FORWARD = 34944;
inline constexpr UINT ID_PALBAR_DELETE_ENTRY = 34945;
inline constexpr UINT ID_PALBAR_OPEN_CUSTOM = 34946;
inline constexpr UINT ID_PALBAR_SAVE_CUSTOM = 34947;
inline constexpr UINT ID_PALBAR_SAVE_CUSTOM_AS = 34948;
inline constexpr UINT ID_PALBAR_HELP = 34949;
inline constexpr UINT ID_PALBAR_FIRST = ID_PALBAR_TO_PAINT, ID_PALBAR_LAST = ID_PALBAR_HELP;
inline constexpr UINT ID_PALBAR_EDIT_ENTRY = 35820;

class CAppPaletteBar : public PaletteCellBar {
  DECLARE_DYNAMIC(CAppPaletteBar)
 public:
  // The colour of swatch n; FALSE when the kind has no entry n.
  BOOL EntryColor(int n, ColorRec* color) const;
  // The list's current swatch, or -1.
  int CurrentCell() const;

  // The current swatch's colour made the paint, paper or uniform fill colour.
  void CurrentToPaint();
  void CurrentToPaper();
  void CurrentToFill();
  void ScrollBack();
  void ScrollForward();
  // The current swatch's entry of the custom palette edited in the colour dialog; written
  // only when the dialog is left with OK.
  void EditEntry();
  // Asks, then removes the current swatch's entry from the custom palette.
  void DeleteEntry();
  // A custom palette opened from a file of any of its types; the bar shows its count.
  void NewOrOpenCustom();
  void SaveCustom();
  void SaveCustomAs();
  void ShowHelp();

 protected:
  std::unique_ptr<CPaletteCellList> NewList() override;
  void OnCellNotify(int index, int how) override;
  // The bar's menu under the menu button.
  void OnMenuButton() override;
  void OnContextMenu(CWnd* window, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void SetCurrentCell(int index);
};

// The palette bar of the active frame, or null.
extern CAppPaletteBar* g_paletteBar;

// At a frame's creation: no bar yet, the remembered command read, no palette in force.
int PaletteBarLoadSettings();
// At a frame's destruction: the command in force written, the bar forgotten.
void PaletteBarSaveSettings();
// Makes `bar` in `frame` (its settings under `name`) and the bar of the active frame.
BOOL PaletteBarCreate(CAppPaletteBar* bar, CFrameWnd* frame, int options, const char* name);
// Whether the bar's grid has the frame-mode bit 4; false without a bar.
bool PaletteBarModeBit4();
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
// The entry commands, run on the bar of the active frame (nothing without its window); false
// for another command.
bool PaletteBarCommandRun(UINT id);
// Enabled while no modal dialog runs; deleting and the custom palette's file commands only
// while the custom palette shows.
bool PaletteBarCommandUpdate(CCmdUI* ui);
// While a palette shows: the document's palette for a paletted active document, else the
// palette chosen last.
void ReapplyViewMode();
