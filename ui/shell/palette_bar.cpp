/*
 * Shows the colour context's current palette kind as swatches and turns a chosen one into the
 * paint, paper or fill colour. Mouse and keyboard choices come in through OnCellNotify, the entry
 * commands through PaletteBarCommandRun, and the colours they set come from EntryColor, which
 * answers with grey levels for a grey document. The free functions reach the bar through
 * g_paletteBar, which PaletteBarCreate sets and the two settings functions clear, so
 * PaletteBarLoadSettings has to run before PaletteBarCreate. The palette commands in force and to
 * come back to are shared with palette_kind.cpp.
 */
#include "ui/shell/palette_bar.h"

#include <cstdio>

#include "color/cms_context.h"
#include "color/pal_kind.h"
#include "color/pal_custom.h"
#include "color/pal_lookup.h"
#include "color/cms_screen.h"
#include "color/ui/color_swatch.h"
#include "color/ui/pal_custom_file.h"
#include "document/doc_record.h"
#include "document/edit_modes.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "framework/doc/frame.h"
#include "framework/wnd/cmd_ui.h"
#include "framework/wnd/menu.h"
#include "framework/wnd/wm_entries.h"
#include "platform/backend/keys.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/menu.h"
#include "platform/user/msgbox.h"
#include "raster/palettes/palette.h"
#include "tools/settings/fill_settings.h"
#include "ui/menus/ui_manager.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"
#include "ui/shell/palette_kind.h"
#include "ui/shell/preferences.h"

IMPLEMENT_DYNAMIC(CAppPaletteBar, PaletteCellBar)

BEGIN_MESSAGE_MAP(CAppPaletteBar, PaletteCellBar)
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CAppPaletteBar* g_paletteBar = nullptr;

namespace {

constexpr UINT STR_PALETTE_SECTION = 39, STR_PALETTE_KEY = 40;
constexpr UINT STR_ENTRY_NAME = 457;  // an entry's name by its number
constexpr int PALETTE_BAR_NOTIFY = 0xE804;
constexpr int GREY_MODE = 6;
constexpr UINT STR_DELETE_QUESTION = 1348, STR_WARNING_CAPTION = 1302;
constexpr int CONTEXT_MENU = 21;
constexpr DWORD HELP_PALETTE_BAR = 2636;
constexpr UINT HELP_POPUP = 8;

// The visibility last asked for, kept even without a bar so that PaletteBarCreate can start the
// new bar with it.
bool g_shownWithoutBar = false;
// The swatch count last handed to the bar; -1 matches no real count, so the first refresh after
// creation hands one over.
int g_lastCount = -1;

// An active document in image edit mode with a palette of its own.
bool ActiveDocumentPaletted() {
  const DocRecord* record = GetActiveDocRecord();
  return record && record->editMode == DOC_EDIT_IMAGE && record->palette;
}

// An active document of colour mode 6 in image edit mode.
bool GreyDocument() {
  const DocRecord* record = GetActiveDocRecord();
  return record && record->colorMode == GREY_MODE && record->editMode == DOC_EDIT_IMAGE;
}

int CurrentKind() { return g_colorContext ? g_colorContext->currentKind : 0; }
// g_paletteBar is set even when creating the window failed, so both are tested.
bool HasWindow() { return g_paletteBar && g_paletteBar->m_hWnd; }

}  // namespace

BOOL CAppPaletteBar::EntryColor(int n, ColorRec* color) const {
  if (GreyDocument()) {
    // Grey levels run from 0 to 255: swatch 128 is grey 128, while 256 and the -1 of CurrentCell
    // are refused.
    if (n < 0 || n > 255) return FALSE;
    *color = ClrPlain(CLR_GRAY, n, 0, 0, 0);
    return TRUE;
  }
  return PalKindEntry(g_colorContext, CurrentKind(), n, color, nullptr);
}

namespace {

// Swatch n of a grey document is grey level n.
class CAppPaletteCellList : public CPaletteCellList {
 public:
  explicit CAppPaletteCellList(const CAppPaletteBar* bar) : m_bar(bar) {}
  void DrawCell(HDC dc, int index, int left, int top, int right, int bottom) override {
    if (!GreyDocument()) {
      CPaletteCellList::DrawCell(dc, index, left, top, right, bottom);
      return;
    }
    ColorRec grey;
    const RECT r = {left, top, right, bottom};
    // A swatch past 255 has no grey level, so nothing is drawn for it here.
    if (m_bar->EntryColor(index, &grey)) ColorSwatchDraw(m_context, dc, &r, &grey);
  }
  // Borrowed, not owned: the list must not outlive the bar that made it.
  const CAppPaletteBar* m_bar;
};

}  // namespace

std::unique_ptr<CPaletteCellList> CAppPaletteBar::NewList() {
  return std::make_unique<CAppPaletteCellList>(this);
}

// The list's index is checked against the present count, which may have shrunk: index 20 with 16
// swatches left gives -1, as does a bar without a list.
int CAppPaletteBar::CurrentCell() const {
  const int current = m_cellList ? m_cellList->GetCurrent() : -1;
  return current >= 0 && current < GetCellCount() ? current : -1;
}

void CAppPaletteBar::SetCurrentCell(int index) {
  if (m_cellList) m_cellList->SetCurrent(index);
}

// How 1 or 4 (a left click, Enter): the paint colour, with Shift the fill colour, with Ctrl the
// paper colour; how 2 or 8 (a right click, Shift+Enter): the fill colour.
void CAppPaletteBar::OnCellNotify(int index, int how) {
  ColorRec color;
  if (index < 0 || !EntryColor(index, &color)) return;
  if (how & (CELL_HOW_LEFT | CELL_HOW_KEY)) {
    // A negative GetKeyState means the key is down. Shift is tested first, so Shift and Ctrl
    // together set the fill colour. The first argument of SelectCurrentColor is 0 for paper and 1
    // for paint.
    if (GetKeyState(VK_SHIFT) < 0)
      SetCurrentFillColor(&color);
    else
      SelectCurrentColor(GetKeyState(VK_CONTROL) < 0 ? 0 : 1, &color);
  } else if (how & (CELL_HOW_RIGHT | CELL_HOW_SHIFTKEY)) {
    SetCurrentFillColor(&color);
  }
}

void CAppPaletteBar::OnMenuButton() {
  CRect r = MenuRect();
  // OnContextMenu takes screen coordinates, as WM_CONTEXTMENU delivers them, so the button's
  // rectangle is converted first.
  ClientToScreen(r);
  OnContextMenu(this, r.TopLeft());
}

void CAppPaletteBar::OnContextMenu(CWnd*, CPoint point) {
  CUIManager* ui = GetUIManager();
  if (ui == nullptr) return;
  if (CMenu* menu = ui->UiGetContextMenu(CONTEXT_MENU)) {
    // The active frame owns the popup, so the chosen command is sent there and not to the bar.
    menu->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, GetActiveFrame());
    ui->UiReleaseContextMenu();
  }
}

void CAppPaletteBar::CurrentToPaint() {
  ColorRec color;
  // Without a current swatch CurrentCell gives -1, EntryColor fails and the paint colour stays;
  // the paper and fill versions work the same way.
  if (EntryColor(CurrentCell(), &color)) SelectCurrentColor(1, &color);
}

void CAppPaletteBar::CurrentToPaper() {
  ColorRec color;
  if (EntryColor(CurrentCell(), &color)) SelectCurrentColor(0, &color);
}

void CAppPaletteBar::CurrentToFill() {
  ColorRec color;
  if (EntryColor(CurrentCell(), &color)) SetCurrentFillColor(&color);
}

void CAppPaletteBar::ScrollBack() { ScrollCells(-1); }

void CAppPaletteBar::ScrollForward() { ScrollCells(1); }

void CAppPaletteBar::EditEntry() {
  CWnd* frame = GetActiveFrame();
  // The active frame owns the dialog, or the bar itself when there is no frame. A false answer
  // skips both the notification and the repaint.
  if (!PalCustomEditEntry(g_colorContext, frame ? frame->m_hWnd : m_hWnd, CurrentCell())) return;
  CmsNotifyOwner(g_colorContext);
  Redraw();
}

void CAppPaletteBar::DeleteEntry() {
  ColorRec color;
  char name[PAL_NAME_BYTES] = {};
  const int current = CurrentCell();
  if (current < 0 || !PalKindEntry(g_colorContext, PAL_KIND_CUSTOM, current, &color, name))
    return;
  char text[RES_STRING_MAX + PAL_NAME_BYTES];
  snprintf(text, sizeof text, ResLoadString(STR_DELETE_QUESTION), name);
  // No is the default button, so a stray Enter deletes nothing.
  if (ReportMessageBox(m_hWnd, text, ResLoadString(STR_WARNING_CAPTION),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  // The index to select next comes from the removal, but it is set only after PaletteBarRefresh
  // has given the bar its new count.
  const int next = PalCustomRemove(g_colorContext, current);
  PaletteBarRefresh();
  SetCurrentCell(next);
}

void CAppPaletteBar::NewOrOpenCustom() {
  int kind = -1;
  PalCustomOpen(g_colorContext, m_hWnd, &kind, 0, 0);
  PaletteBarRefresh();
  SetCurrentCell(-1);
}

void CAppPaletteBar::SaveCustom() { PalCustomSaveAs(g_colorContext, m_hWnd, 0); }

void CAppPaletteBar::SaveCustomAs() { PalCustomSaveAs(g_colorContext, m_hWnd, 1); }

void CAppPaletteBar::ShowHelp() {
  if (g_app) g_app->WinHelp(HELP_PALETTE_BAR, HELP_POPUP);
}

int PaletteBarLoadSettings() {
  g_paletteBar = nullptr;
  // The stored command becomes the one to come back to, not the one in force, so ReapplyViewMode
  // does nothing until a palette has been chosen.
  g_lastPaletteCommand =
      IniGetInt(ResLoadString(STR_PALETTE_SECTION), ResLoadString(STR_PALETTE_KEY), PALETTE_CMD_DEFAULT);
  g_paletteCommand = PALETTE_CMD_NONE;
  return 1;
}

void PaletteBarSaveSettings() {
  IniSetInt(ResLoadString(STR_PALETTE_SECTION), ResLoadString(STR_PALETTE_KEY), g_paletteCommand);
  g_paletteBar = nullptr;
}

BOOL PaletteBarCreate(CAppPaletteBar* bar, CFrameWnd* frame, int options, const char* name) {
  const BOOL made = bar->Create(name, PalKindName(g_colorContext, CurrentKind()), options, frame,
                                PALETTE_BAR_NOTIFY, g_colorContext);
  // Frame mode 5 (the 3D frames win), the right button choosing too, no empty choice.
  if (CCellListCtrl* list = bar->m_cellList.get())
    list->SetStyle((list->style & ~(CELL_ALLOWNONE | 7u)) | CELL_RIGHTSELECT | 5);
  g_paletteBar = bar;
  g_lastCount = -1;
  // Hidden until a palette command shows it.
  if (made) bar->ShowBar(g_shownWithoutBar);
  return made;
}

bool PaletteBarModeBit4() {
  return g_paletteBar && g_paletteBar->m_cellList && (g_paletteBar->m_cellList->GetMode() & 0x4);
}

void PaletteBarShow(bool show) {
  // Recorded with or without a window, so a bar created later follows the latest request.
  g_shownWithoutBar = show;
  if (HasWindow()) g_paletteBar->ShowBar(show);
}

bool PaletteBarShown() {
  return HasWindow() ? g_paletteBar->IsWindowVisible() != FALSE : g_shownWithoutBar;
}

void PaletteBarReload() {
  if (!HasWindow()) return;
  PalSetCurrentKind(g_colorContext, CurrentKind());
  g_lastCount = PalKindCount(g_colorContext, CurrentKind());
  g_paletteBar->SetWindowText(PalKindName(g_colorContext, CurrentKind()));
  // The count is handed over even when it equals the old one, unlike in PaletteBarRefresh, because
  // another kind may have just as many entries.
  g_paletteBar->SetCellCount(g_lastCount);
}

void PaletteBarRefresh() {
  if (!HasWindow()) return;
  g_paletteBar->SetWindowText(PalKindName(g_colorContext, CurrentKind()));
  const int count = PalKindCount(g_colorContext, CurrentKind());
  // After a deletion the count differs and the bar is told; after a mere colour change only the
  // repaint below is needed.
  if (count != g_lastCount) {
    g_paletteBar->SetCellCount(count);
    g_lastCount = count;
  }
  g_paletteBar->Redraw();
}

// Appends without clearing, so kind 4 must be empty beforehand; MainFrameSelectPaletteKind clears
// it first. Otherwise a second load of a 256-entry palette would leave 512 entries.
void PaletteBarLoadDocumentPalette() {
  const DocRecord* record = GetActiveDocRecord();
  if (record == nullptr || record->palette == nullptr) return;
  const uint8_t* entries = PalEntries(record->palette);
  for (int i = 0; i < record->palette->count; ++i) {
    // Entries are packed three bytes each, so entry 2 starts at byte 6.
    const uint8_t* bgr = entries + 3 * i;
    const ColorRec color = ClrPlain(CLR_RGB, bgr[0], bgr[1], bgr[2], 0);  // both blue, green, red
    char name[32];
    snprintf(name, sizeof name, ResLoadString(STR_ENTRY_NAME), i);
    PalKindAppend(g_colorContext, 4, &color, name);
  }
}

bool PaletteCommandEnabled(int command) {
  if (command == PALETTE_CMD_DOCUMENT) return ActiveDocumentPaletted();
  // With a paletted document active 33390 is refused and 33398 allowed; with any other document,
  // or none, it is the other way round.
  const bool kind = command == 33362 || (command >= PALETTE_CMD_DEFAULT && command <= 33397) ||
                    (command >= PALETTE_CMD_CUSTOM && command <= 33425);
  return kind && !ActiveDocumentPaletted();
}

void ReapplyViewMode() {
  // A hidden palette stays hidden when the active document changes.
  if (g_paletteCommand == PALETTE_CMD_NONE) return;
  // The document's palette is chosen again even when already in force, since another paletted
  // document may now be active. Otherwise a choice is made only on a difference: with 33398 in
  // force and 33390 chosen last, 33390 returns.
  if (ActiveDocumentPaletted())
    MainFrameSelectPaletteKind(PALETTE_CMD_DOCUMENT);
  else if (g_paletteCommand != g_lastPaletteCommand)
    MainFrameSelectPaletteKind(g_lastPaletteCommand);
}

namespace {

bool IsEntryCommand(UINT id) {
  return (id >= ID_PALBAR_FIRST && id <= ID_PALBAR_LAST) || id == ID_PALBAR_EDIT_ENTRY;
}

}  // namespace

bool PaletteBarCommandRun(UINT id) {
  if (!IsEntryCommand(id)) return false;
  // The command still counts as handled, so the caller looks no further for it.
  if (!HasWindow()) return true;
  CAppPaletteBar* bar = g_paletteBar;
  switch (id) {
    case ID_PALBAR_EDIT_ENTRY: bar->EditEntry(); break;
    case ID_PALBAR_TO_PAINT: bar->CurrentToPaint(); break;
    case ID_PALBAR_TO_PAPER: bar->CurrentToPaper(); break;
    case ID_PALBAR_TO_FILL: bar->CurrentToFill(); break;
    case ID_PALBAR_SCROLL_BACK: bar->ScrollBack(); break;
    case ID_PALBAR_SCROLL_FORWARD: bar->ScrollForward(); break;
    case ID_PALBAR_DELETE_ENTRY: bar->DeleteEntry(); break;
    case ID_PALBAR_OPEN_CUSTOM: bar->NewOrOpenCustom(); break;
    case ID_PALBAR_SAVE_CUSTOM: bar->SaveCustom(); break;
    case ID_PALBAR_SAVE_CUSTOM_AS: bar->SaveCustomAs(); break;
    // IsEntryCommand lets through just one id without a case, ID_PALBAR_HELP; a new id inside the
    // range needs its own case or it opens the help.
    default: bar->ShowHelp(); break;
  }
  return true;
}

bool PaletteBarCommandUpdate(CCmdUI* ui) {
  const UINT id = ui->m_nID;
  if (!IsEntryCommand(id)) return false;
  // A modal dialog disables the main window.
  const bool notModal = g_hwndMain == 0 || IsWindowEnabled(g_hwndMain);
  // The range test relies on the delete, open and save ids being consecutive. PALETTE_CMD_DEFAULT
  // is the command that palette_kind.cpp maps to kind 5, the custom palette.
  const bool customOnly = (id >= ID_PALBAR_DELETE_ENTRY && id <= ID_PALBAR_SAVE_CUSTOM_AS) ||
                          id == ID_PALBAR_EDIT_ENTRY;
  ui->Enable(notModal && (!customOnly || g_paletteCommand == PALETTE_CMD_DEFAULT));
  return true;
}
