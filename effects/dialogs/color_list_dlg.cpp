// Mask by Colour List: initialisation, the controls, menus and grid, the entries and presets,
// the delayed result and the dialog's end.
#include "effects/dialogs/color_list_dlg.h"

#include <algorithm>
#include <new>
#include <vector>

#include "color/convert.h"
#include "color/ui/color_dialog.h"
#include "document/commands/floating_commands.h"
#include "document/commands/undo_commands.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "document/render.h"
#include "effects/dialogs/image_view_ctl.h"
#include "effects/grid_columns.h"
#include "foundation/report.h"
#include "foundation/res_module.h"
#include "foundation/res_string.h"
#include "foundation/ui/dlg_items.h"
#include "foundation/ui/owner_button.h"
#include "foundation/ui/slider.h"
#include "foundation/units.h"
#include "foundation/ui/push_button.h"
#include "framework/wnd/msg_map.h"
#include "framework/wnd/wm_entries.h"
#include "platform/controls/controls.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/painting/paint_rect.h"
#include "ui/controls/control_classes.h"
#include "ui/controls/grid_check_column.h"
#include "ui/options/combo_ids.h"
#include "ui/shell/image_app.h"
#include "ui/shell/image_view.h"
#include "ui/shell/view_paint.h"

namespace {

// Edits a fixed set of colour entries with tolerances and previews the mask they select over a
// rendered copy of the document. The command object is the shared state: the controls write
// straight into its slots and parameters. Most edits then clear resultCurrent and restart a timer,
// and when it fires ColorListSchedule recomputes the result if it is being shown and hands the
// view the right image. The model decides which tolerance columns exist, so changing it rebuilds
// the grid. The images and menus must exist before ColorListRefreshAll runs, because that call
// brings every control into line with the command.
constexpr UINT MSG_CELL_EDITED = WM_APP + 0x120;
constexpr int ENTRIES = COLOR_LIST_SLOTS;
constexpr int GLYPH = 20;
constexpr UINT BMP_SHOW = 2909, BMP_PAN = 2910, BMP_ZOOM = 2911, BMP_PICK = 2913;
constexpr UINT MENU_BUTTON_STATE = 52;
// The order is the meaning of displayMode, which is the combo's index: 0 lays the mask overlay
// colour over unselected pixels, 1 shows the mask itself, 2 covers the unselected pixels with
// black and 3 with white.
constexpr UINT STR_DISPLAY[4] = {6059, 6592, 6060, 6061};
// The first and last ids span ten strings, for combo indexes 0 to 9. Index 0 fills no entry, and 1
// to 9 pick PRESETS[index - 1]. The gamut string is added after them, at index 10, and only for
// some image types.
constexpr UINT STR_PRESET_FIRST = 6062, STR_PRESET_LAST = 6071, STR_PRESET_GAMUT = 6072;
// Indexed by modelChoice, so the order has to match MODEL_COLUMNS.
constexpr UINT STR_MODELS[5] = {6350, 6119, 6360, 6361, 6056};
constexpr UINT STR_LOAD = 6053, STR_SAVE = 6054, STR_TO_CHANNEL = 6073, STR_LISTED = 6050,
               STR_OTHERS = 6051, STR_MODEL_MENU = 6075, STR_EDIT_COLOUR = 6052, STR_HELP = 6057,
               STR_DELETE = 6201;
constexpr UINT STR_TOLERANCE_ALL = 6074, STR_HUE = 6104, STR_SATURATION = 6105,
               STR_BRIGHTNESS = 6106;
constexpr UINT COLOUR_HELP = 8586;
constexpr DWORD GRID_STYLE = 0x19;

// The presets that fill an entry: the colour (components in stored order) and the tolerance.
struct PresetRow {
  int16_t model;
  uint8_t comp[3];
  // Copied into all four of the entry's tolerances, whichever the current model shows.
  int32_t tolerance;
};
constexpr PresetRow PRESETS[9] = {
    {CLR_RGB, {255, 0, 0}, 46}, {CLR_CMY, {0, 0, 255}, 45},   {CLR_RGB, {0, 255, 0}, 50},
    {CLR_CMY, {255, 0, 0}, 27}, {CLR_RGB, {0, 0, 255}, 50},   {CLR_CMY, {0, 255, 0}, 21},
    {CLR_GRAY, {255, 0, 0}, 25}, {CLR_GRAY, {127, 0, 0}, 25}, {CLR_GRAY, {0, 0, 0}, 25},
};

// The tolerances a model shows, in their column order (indexes into the entry's four).
struct ModelColumns {
  // At most 3, the size of the arrays below; RebuildGrid's five column descriptions also rely on
  // this limit.
  int count;
  int tolerance[3];
  UINT title[3];
};
// Model 1 shows three columns for tolerances 1, 2 and 3. The other models show one column each,
// and model 0 is the one that uses tolerance 0.
constexpr ModelColumns MODEL_COLUMNS[5] = {
    {1, {0}, {STR_TOLERANCE_ALL}},
    {3, {1, 2, 3}, {STR_HUE, STR_SATURATION, STR_BRIGHTNESS}},
    {1, {1}, {STR_HUE}},
    {1, {2}, {STR_SATURATION}},
    {1, {3}, {STR_BRIGHTNESS}},
};
constexpr int FIRST_TOLERANCE_COLUMN = 2;

// Clamping keeps the table lookup in range even for a model number that did not pass through
// SetModel.
const ModelColumns& ColumnsOf(int32_t model) { return MODEL_COLUMNS[std::clamp(model, 0, 4)]; }

void RepaintItem(HWND dialog, int id) {
  if (const HWND item = ::GetDlgItem(dialog, id)) ::InvalidateRect(item, nullptr, FALSE);
}

ColorRec WhiteGrey() { return ClrPlain(CLR_GRAY, 255, 0, 0, 0); }

}  // namespace

BEGIN_MESSAGE_MAP(CColorListDlg, CAppDialog)
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_ACTIVATE()
  ON_WM_CANCELMODE()
  ON_MESSAGE(WM_DRAWITEM, &CColorListDlg::OnDrawItem)
  ON_MESSAGE(MSG_CELL_EDITED, &CColorListDlg::OnCellEdited)
END_MESSAGE_MAP()

CColorListDlg::CColorListDlg(CImageView* v, CColorListMaskCommand* c, CWnd* parent)
    : CAppDialog(CLD_TEMPLATE, parent), view(v), command(c) {}

// The images are freed here and not in OnDestroy: a dialog gets WM_DESTROY before its child
// windows do, so at that point the view control still exists and may still refer to composite or
// result.
CColorListDlg::~CColorListDlg() {
  ImgFree(composite);
  ImgFree(coverage);
  ImgFree(result);
  ImgFree(rangeMask);
}

// Null when there is no command, document or record; OnInitDialog tests it once before MakeImages
// dereferences it.
DocRecord* CColorListDlg::Record() const {
  return command && command->document ? command->document->record : nullptr;
}

// Initialisation.

BOOL CColorListDlg::OnInitDialog() {
  CAppDialog::OnInitDialog();
  DocRecord* record = Record();
  if (!record) return FALSE;
  // A floating object goes into the image first, as a step of its own that Cancel takes back.
  if (record->floating) {
    auto* merge = new (std::nothrow) CMergeFloatingCommand(command->document);
    if (!merge) {
      DocNoMemory();
      EndDialog(IDCANCEL);
      return FALSE;
    }
    // After a successful run the command is not deleted here, only after a failed one. The flag
    // makes OnCancel run one undo to bring the floating object back.
    if (merge->Run(RUN_COMMIT)) floatingMerged = 1;
    else delete merge;
  }
  if (command->selectKind == COLOR_LIST_OUT_OF_GAMUT) preset = CLD_PRESET_GAMUT;
  ColorListLoadSettings();
  if (!MakeImages()) {
    EndDialog(IDCANCEL);
    return FALSE;
  }
  uiKit = UiKitCreate(g_resModule);
  // The menus come before ColorListRefreshAll, which sets check marks and greyed items in them.
  BuildMenus();
  DlgSetButtonState(m_hWnd, CLD_MENU, MENU_BUTTON_STATE);
  SliderSetRange(m_hWnd, CLD_RANGE, 0, 100, 25, 0);
  ::SendDlgItemMessageA(m_hWnd, CLD_DISPLAY, CB_RESETCONTENT, 0, 0);
  for (UINT id : STR_DISPLAY)
    ::SendDlgItemMessageA(m_hWnd, CLD_DISPLAY, CB_ADDSTRING, 0, LPARAM(ResLoadString(id)));
  // Out-of-gamut pixels are known for RGB and Lab copies only.
  const bool gamut = composite->type == IMG_RGB24 || composite->type == IMG_LAB24;
  ComboFillIds(m_hWnd, CLD_PRESET, STR_PRESET_FIRST, STR_PRESET_LAST, STR_PRESET_FIRST);
  if (gamut)
    ::SendDlgItemMessageA(m_hWnd, CLD_PRESET, CB_ADDSTRING, 0,
                          LPARAM(ResLoadString(STR_PRESET_GAMUT)));
  // The preset number doubles as the combo index, so a gamut preset without its item in the list
  // would select nothing; it falls back to 0, which leaves the entries as they are.
  if (preset == CLD_PRESET_GAMUT && !gamut) preset = 0;
  // With composite already in the view, the first ColorListSchedule finds nothing to swap and the
  // fitted zoom is kept.
  ImageViewSetImage(m_hWnd, CLD_VIEW, composite, ShellDisplay());
  ImageViewZoomToFit(m_hWnd, CLD_VIEW);
  ColorListRefreshAll();
  return TRUE;
}

// Builds the working images at the document's size: composite in the format of the first object's
// bitmap, two 8-bit masks and an RGB result. On failure, whatever was created stays in the members
// for the destructor to free.
bool CColorListDlg::MakeImages() {
  DocRecord* record = Record();
  ImageHeader* base = record->objects ? record->objects->bitmap : nullptr;
  if (!base) return false;
  const int32_t w = record->width, h = record->height;
  composite = CreateImageLike(base, w, h);
  coverage = ImgCreate(IMG_MASK8, w, h, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  result = ImgCreate(IMG_RGB24, w, h, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  rangeMask = ImgCreate(IMG_MASK8, w, h, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  if (!composite || !coverage || !result || !rangeMask) {
    // Reports only when composite exists and one of the later images is missing.
    if (composite) DocNoMemory();
    return false;
  }
  return DocRenderObjectsEx(composite, coverage, 0, 0, record, nullptr, DOC_RENDER_VISIBLE, 0) != 0;
}

// Model items get consecutive ids from CLD_MODEL_FIRST, which lets OnCommand turn an id back into
// a model by subtraction. The grid's menu reuses ids of the main menu, so one handler serves both.
void CColorListDlg::BuildMenus() {
  modelMenu.CreatePopupMenu();
  for (UINT m = 0; m < 5; ++m)
    modelMenu.AppendMenu(MF_STRING, CLD_MODEL_FIRST + m, ResLoadString(STR_MODELS[m]));
  mainMenu.CreatePopupMenu();
  mainMenu.AppendMenu(MF_STRING, CLD_LOAD, ResLoadString(STR_LOAD));
  mainMenu.AppendMenu(MF_STRING, CLD_SAVE, ResLoadString(STR_SAVE));
  mainMenu.AppendMenu(MF_STRING, CLD_TO_CHANNEL, ResLoadString(STR_TO_CHANNEL));
  mainMenu.AppendMenu(MF_SEPARATOR);
  mainMenu.AppendMenu(MF_STRING, CLD_SELECT_LISTED, ResLoadString(STR_LISTED));
  mainMenu.AppendMenu(MF_STRING, CLD_SELECT_OTHERS, ResLoadString(STR_OTHERS));
  mainMenu.AppendMenu(MF_SEPARATOR);
  mainMenu.AppendMenu(MF_POPUP, UINT_PTR(modelMenu.m_hMenu), ResLoadString(STR_MODEL_MENU));
  mainMenu.AppendMenu(MF_SEPARATOR);
  mainMenu.AppendMenu(MF_STRING, CLD_EDIT_COLOUR, ResLoadString(STR_EDIT_COLOUR));
  mainMenu.AppendMenu(MF_SEPARATOR);
  mainMenu.AppendMenu(MF_STRING, CLD_HELP, ResLoadString(STR_HELP));
  gridMenu.CreatePopupMenu();
  gridMenu.AppendMenu(MF_STRING, CLD_DELETE_ENTRY, ResLoadString(STR_DELETE));
  gridMenu.AppendMenu(MF_STRING, CLD_HELP, ResLoadString(STR_HELP));
}

void CColorListDlg::OnDestroy() {
  // Picking ends first, while the window and its controls are still there.
  SetPicking(false);
  ::KillTimer(m_hWnd, CLD_TIMER);
  // The control goes while its wrapper object is alive, so its closing messages still reach the
  // subclass; only then is the wrapper released.
  if (grid && grid->m_hWnd) grid->DestroyWindow();
  grid.reset();
  // The model menu lives on as the main menu's submenu: it goes with it.
  modelMenu.Detach();
  mainMenu.DestroyMenu();
  gridMenu.DestroyMenu();
  UiKitDestroy(uiKit);
  uiKit = nullptr;
  CAppDialog::OnDestroy();
}

// The list's view.

void CColorListDlg::ColorListRefreshAll() {
  ::KillTimer(m_hWnd, CLD_TIMER);
  // SetModel comes before RebuildGrid because it clamps modelChoice, which decides the columns.
  SetModel(command->modelChoice);
  SetSelectMode(command->gamutParam);
  SliderSetValue(m_hWnd, CLD_RANGE, command->rangeParam);
  ::SendDlgItemMessageA(m_hWnd, CLD_PRESET, CB_SETCURSEL, WPARAM(preset), 0);
  RebuildGrid();
  // Follows RebuildGrid, since it enables or disables the grid window that was just created.
  ShowPresetState();
  zoomMode = 1;
  ImageViewSetZoomMode(m_hWnd, CLD_VIEW, zoomMode);
  SetPicking(false);
  displayMode = 0;
  ::SendDlgItemMessageA(m_hWnd, CLD_DISPLAY, CB_SETCURSEL, 0, 0);
  // With showResult cleared, the closing ColorListSchedule shows the plain copy and computes no
  // mask.
  showResult = 0;
  resultCurrent = 0;
  RepaintButtons();
  ColorListSchedule(true);
}

// Replaces the grid control with one whose columns suit the current model, then fills it from the
// command's slots. If creation or subclassing fails, grid stays null, which is why the row methods
// and OnNotify test it.
void CColorListDlg::RebuildGrid() {
  RECT place = {7, 7, 100, 100};
  // The new control takes over the position and id of the one that now holds CLD_GRID. The default
  // rectangle serves only when there is none.
  if (const HWND old = ::GetDlgItem(m_hWnd, CLD_GRID)) {
    ::GetWindowRect(old, &place);
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&place.left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&place.right));
    ::DestroyWindow(old);
  }
  grid.reset();
  const HWND control = ::CreateWindowExA(
      WS_EX_CLIENTEDGE, GRID_CLASS, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | GRID_STYLE,
      place.left, place.top, place.right - place.left, place.bottom - place.top, m_hWnd,
      HMENU(UINT_PTR(CLD_GRID)), AfxGetInstanceHandle(), nullptr);
  auto fresh = std::make_unique<CGridWnd>();
  if (!control || !fresh->SubclassItem(CLD_GRID, this)) return;
  grid = std::move(fresh);
  // The rows of the value columns come with their items; every row is then shown from its entry.
  const ModelColumns& shown = ColumnsOf(command->modelChoice);
  // One starting item for each row, with value 10 and limits 0 to 100; the real tolerances are
  // written row by row at the end.
  std::vector<ValueGridItem> tolerances(ENTRIES, ValueGridItem{{10, UNIT_PLAIN, 0}, {0, 100, 1}});
  GridColumnDesc descs[5] = {};
  descs[0] = {"", 0, 18, 18, GridColumnNew<CCheckColumn>, ENTRIES, nullptr, 0, 0};
  descs[1] = {"", 0, 30, 30, GridColumnNew<CColorGridColumn>, ENTRIES, nullptr, 0, 0};
  for (int k = 0; k < shown.count; ++k)
    descs[FIRST_TOLERANCE_COLUMN + k] = {nullptr, shown.title[k], 30, 40,
                                         GridColumnNew<CValueGridColumn>, ENTRIES,
                                         tolerances.data(), 0, 0};
  // Five columns for model 1 (check box, colour and three tolerances), three for the other models.
  const int columns = FIRST_TOLERANCE_COLUMN + shown.count;
  // Stops if any column is missing, because the loop below casts and dereferences the columns it
  // fetches.
  if (grid->AddColumns(columns, descs) != columns) return;
  // Tolerances are whole percentages.
  for (int c = FIRST_TOLERANCE_COLUMN; c < columns; ++c)
    if (CValueField* field = static_cast<CValueGridColumn*>(grid->GetColumn(c))->valueField)
      field->m_rounding = 10000;  // no decimals
  grid->DistributeWidths(0);
  for (int e = 0; e < ENTRIES; ++e) ColorListRefreshRow(e);
  // The fresh grid starts at the first row, and currentEntry is reset with it so that presets,
  // colour editing and deletion act on the row that is marked.
  currentEntry = 0;
  grid->SetCurrentCell(1, 0);
}

// Writes one slot into its grid row: enabled state, colour, and those tolerances the model shows.
// Column 2 + k takes tolerance[shown.tolerance[k]], so for model 2 the single column 2 shows
// tolerance 1.
void CColorListDlg::ColorListRefreshRow(int entry) {
  if (!grid || entry < 0 || entry >= ENTRIES) return;
  const ColorListEntry& slot = command->slots[entry];
  grid->SetCellValue(0, entry, &slot.enabled);
  ShowRowColour(entry, slot.color);
  const ModelColumns& shown = ColumnsOf(command->modelChoice);
  for (int k = 0; k < shown.count; ++k) {
    const ValueGridItem item = {{double(slot.tolerance[shown.tolerance[k]]), UNIT_PLAIN, 0}, {0, 100, 1}};
    grid->SetCellValue(FIRST_TOLERANCE_COLUMN + k, entry, &item);
  }
}

void CColorListDlg::ShowRowColour(int entry, const ColorRec& colour) {
  if (!grid) return;
  const ColorCellItem cell = {colour, 1};
  grid->SetCellValue(1, entry, &cell);
}

// The out-of-gamut preset locks the entries: loading, saving, editing, deleting, the model choice,
// the grid, the range slider and picking are all disabled, and any other preset enables them
// again.
void CColorListDlg::ShowPresetState() {
  const bool editable = preset != CLD_PRESET_GAMUT;
  // Both menus get every id, though not every id is in both; EnableMenuItem changes nothing for an
  // item it cannot find.
  for (UINT id : {UINT(CLD_LOAD), UINT(CLD_SAVE), UINT(CLD_EDIT_COLOUR), UINT(CLD_DELETE_ENTRY)}) {
    mainMenu.EnableMenuItem(id, editable ? MF_ENABLED : MF_GRAYED);
    gridMenu.EnableMenuItem(id, editable ? MF_ENABLED : MF_GRAYED);
  }
  for (UINT m = CLD_MODEL_FIRST; m <= CLD_MODEL_LAST; ++m)
    modelMenu.EnableMenuItem(m, editable ? MF_ENABLED : MF_GRAYED);
  if (grid && grid->m_hWnd) ::EnableWindow(grid->m_hWnd, editable);
  DlgItemEnable(m_hWnd, CLD_RANGE, editable);
  DlgItemEnable(m_hWnd, CLD_PICK, editable);
  // The pick button has just been disabled, so a pick still in progress is ended too.
  if (!editable) SetPicking(false);
}

// Stores the model clamped to 0..4 and checks its menu item alone. It does not touch the grid; a
// caller that changes the model must also call RebuildGrid.
void CColorListDlg::SetModel(int32_t model) {
  command->modelChoice = std::clamp(model, 0, 4);
  for (UINT m = CLD_MODEL_FIRST; m <= CLD_MODEL_LAST; ++m)
    modelMenu.CheckMenuItem(m, m - CLD_MODEL_FIRST == UINT(command->modelChoice) ? MF_CHECKED
                                                                                  : MF_UNCHECKED);
}

void CColorListDlg::SetSelectMode(int32_t mode) {
  // Any nonzero value becomes 1, so OnCommand can compare the stored mode directly with 0 or 1.
  command->gamutParam = mode ? 1 : 0;
  mainMenu.CheckMenuItem(CLD_SELECT_LISTED, command->gamutParam ? MF_CHECKED : MF_UNCHECKED);
  mainMenu.CheckMenuItem(CLD_SELECT_OTHERS, command->gamutParam ? MF_UNCHECKED : MF_CHECKED);
}

// Entries.

void CColorListDlg::ColorListSetEntry(int entry, bool empty, int presetNumber) {
  if (entry < 0 || entry >= ENTRIES) return;
  ColorListEntry& slot = command->slots[entry];
  // An empty entry is disabled, white, and has 10 in all four tolerances; presetNumber is ignored.
  if (empty) {
    slot.enabled = 0;
    slot.color = WhiteGrey();
    for (int32_t& t : slot.tolerance) t = 10;
    return;
  }
  // Numbers outside 1..9 leave the entry untouched. Preset 3, for example, reads PRESETS[2]:
  // components 0, 255, 0 in RGB with tolerance 50.
  if (presetNumber < 1 || presetNumber > 9) return;
  const PresetRow& row = PRESETS[presetNumber - 1];
  slot.enabled = 1;
  slot.color = ClrPlain(row.model, row.comp[0], row.comp[1], row.comp[2], 0);
  for (int32_t& t : slot.tolerance) t = row.tolerance;
}

// Moves the later entries up by one and empties the last slot, so the list keeps its fixed length.
// Deleting entry 2 puts 3 into 2, 4 into 3 and so on, and rows from 2 down are redrawn.
// currentEntry is unchanged and now means the entry that moved up.
void CColorListDlg::DeleteEntry(int entry) {
  if (entry < 0 || entry >= ENTRIES) return;
  for (int e = entry; e + 1 < ENTRIES; ++e) command->slots[e] = command->slots[e + 1];
  ColorListSetEntry(ENTRIES - 1, true, 0);
  for (int e = entry; e < ENTRIES; ++e) ColorListRefreshRow(e);
  MarkChanged();
}

// For edits that may come in quick succession: the result is marked stale and its computation is
// left to the timer.
void CColorListDlg::MarkChanged() {
  resultCurrent = 0;
  ColorListSchedule(false);
}

// The result.

void CColorListDlg::ColorListSchedule(bool now) {
  ::KillTimer(m_hWnd, CLD_TIMER);
  // The old timer was killed above, so each further edit restarts the full delay and a burst of
  // edits ends in a single update.
  if (!now) {
    ::SetTimer(m_hWnd, CLD_TIMER, CLD_DELAY, nullptr);
    return;
  }
  ImageHeader* shown = composite;
  // The mask is computed only if the result is both wanted and stale. If that fails, shown remains
  // composite and the view still has a valid image.
  if (showResult && (resultCurrent || ColorListComputeResult())) shown = result;
  // The view keeps its scale and place while its image changes.
  ImageViewScale scale;
  POINT centre;
  const bool kept = ImageViewGetScale(m_hWnd, CLD_VIEW, &scale) &&
                    ImageViewGetCenter(m_hWnd, CLD_VIEW, &centre);
  // The result is recomputed in place, so its pointer can be the same while its pixels differ; the
  // swap is then skipped and the repaint below is enough.
  if (ImageViewGetImage(m_hWnd, CLD_VIEW) != shown) {
    ImageViewSetImage(m_hWnd, CLD_VIEW, shown, ShellDisplay());
    if (kept) {
      ImageViewSetScale(m_hWnd, CLD_VIEW, &scale);
      ImageViewSetCenter(m_hWnd, CLD_VIEW, &centre);
    }
  }
  RepaintItem(m_hWnd, CLD_VIEW);
}

void CColorListDlg::OnTimer(UINT_PTR id) {
  if (id != CLD_TIMER) {
    Default();
    return;
  }
  // The immediate path kills the timer first, so it fires once per schedule instead of repeating.
  ColorListSchedule(true);
}

// Fills rangeMask from the entries, then builds result from it according to displayMode. Returns
// false after reporting a failure, with resultCurrent still 0, so the next request tries again.
bool CColorListDlg::ColorListComputeResult() {
  DrawContext* ctx = DocNewContext();
  if (!ctx) return false;
  const int32_t w = composite->width, h = composite->height;
  RectL whole;
  RectOfImage(&whole, rangeMask);
  // The range mask: with no enabled entry everything or nothing, as the select mode says.
  int32_t count = 0;
  // A zero return with count still 0 is taken below to mean that no entry is enabled; a zero
  // return with a nonzero count stays a failure.
  int done = ColorListRangeMask(ctx, rangeMask, composite, command->slots, command->modelChoice,
                                command->rangeParam, command->gamutParam,
                                preset == CLD_PRESET_GAMUT ? COLOR_LIST_OUT_OF_GAMUT : 0, &count);
  if (!done && count == 0 && preset != CLD_PRESET_GAMUT) {
    // Selecting the listed colours (gamutParam 1) with none listed gives level 0, nothing
    // selected. Selecting the others (gamutParam 0) gives 255, everything.
    const ColorRec level = ClrPlain(CLR_GRAY, command->gamutParam ? 0 : 255, 0, 0, 0);
    done = ImgPaintRect(ctx, rangeMask, &whole, &level);
  }
  // Mode 1 copies the mask itself into the result as a grey picture.
  if (done && displayMode == 1) {
    done = ImgComposite(ctx, result, 0, 0, w, h, nullptr, rangeMask, 0, 0, w, h, nullptr,
                        COMP_PLAIN);
  } else if (done) {
    // The copy, the overlay colour laid over it, and the selected pixels through the mask again.
    ColorRec overlay = ClrPlain(CLR_GRAY, displayMode == 3 ? 255 : 0, 0, 0, 0);
    if (displayMode == 0) GetMaskOverlayColor(&overlay);
    done = ImgComposite(ctx, result, 0, 0, w, h, nullptr, composite, 0, 0, w, h, nullptr,
                        COMP_PLAIN);
    // The overlay colour goes on at about half strength (128 of 255) so the image shows through;
    // black and white cover fully. The previous opacity is put back before the selected pixels are
    // copied.
    const uint8_t opacity = CtxSetOpacity(ctx, displayMode == 0 ? 128 : 255);
    done = done && ImgPaintRect(ctx, result, &whole, &overlay);
    CtxSetOpacity(ctx, opacity);
    ImageHeader* ownMask;
    RectL ownRect;
    // The range mask is lent to composite as its own mask, so that COMP_SOURCE_MASK restores the
    // selected pixels only. In mode 2, a pixel with mask 255 gets its image colour back and one
    // with mask 0 stays black.
    ImgSetMask(&ownMask, &ownRect, composite, rangeMask, nullptr);
    done = done && ImgComposite(ctx, result, 0, 0, w, h, nullptr, composite, 0, 0, w, h, nullptr,
                                COMP_PLAIN | COMP_SOURCE_MASK);
    // Runs even when a step above failed; otherwise composite would go on carrying rangeMask in
    // place of its own mask and rectangle.
    ImgSetMask(nullptr, nullptr, composite, ownMask, &ownRect);
  }
  CtxFree(ctx);
  if (!done) {
    DocNoMemory();
    return false;
  }
  resultCurrent = 1;
  return true;
}

// Commands.

void CColorListDlg::RepaintButtons() {
  for (int id : {CLD_PAN, CLD_ZOOM, CLD_SHOW_RESULT, CLD_PICK}) RepaintItem(m_hWnd, id);
}

// The dialog is the menu's owner window, so a chosen item arrives in OnCommand just like a button
// press.
void CColorListDlg::ShowMenu(CMenu& menu, HWND owner, POINT screen) {
  menuOwner = owner;
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

BOOL CColorListDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  switch (id) {
    case CLD_DISPLAY:
      // Both codes can arrive for one choice; the comparison with displayMode makes the second do
      // nothing.
      if (code == CBN_SELENDOK || code == CBN_SELCHANGE) {
        const int chosen = int(::SendDlgItemMessageA(m_hWnd, CLD_DISPLAY, CB_GETCURSEL, 0, 0));
        if (chosen >= 0 && chosen <= 3 && chosen != displayMode) {
          displayMode = chosen;
          // The display mode is baked into result's pixels, so a new mode makes them stale even
          // though the mask is the same.
          resultCurrent = 0;
          ColorListSchedule(true);
        }
      }
      return TRUE;
    case CLD_PRESET:
      if (code == CBN_SELCHANGE) {
        const int chosen = int(::SendDlgItemMessageA(m_hWnd, CLD_PRESET, CB_GETCURSEL, 0, 0));
        // CB_GETCURSEL gives a negative value when nothing is selected.
        if (chosen < 0) return TRUE;
        preset = chosen;
        // Only the presets with a table row overwrite the current entry; index 0 and the gamut
        // preset leave it alone.
        if (preset >= 1 && preset <= 9) {
          ColorListSetEntry(currentEntry, false, preset);
          ColorListRefreshRow(currentEntry);
        }
        ShowPresetState();
        MarkChanged();
      }
      return TRUE;
    case CLD_RANGE:
      if (code == 0) {
        const int value = SliderGetValue(m_hWnd, CLD_RANGE);
        // Slider messages that bring no new value do not restart the delay.
        if (value != command->rangeParam) {
          command->rangeParam = value;
          MarkChanged();
        }
      }
      return TRUE;
    case CLD_MENU: {
      RECT r = {};
      ::GetWindowRect(::GetDlgItem(m_hWnd, CLD_MENU), &r);
      ShowMenu(mainMenu, ::GetDlgItem(m_hWnd, CLD_MENU), POINT{r.right, r.top});
      return TRUE;
    }
    case CLD_CLEAR:
      // Back to the starting state: empty entries, range 0, listed colours selected, model 0. The
      // refresh then passes all of it to the controls.
      for (int e = 0; e < ENTRIES; ++e) ColorListSetEntry(e, true, 0);
      command->rangeParam = 0;
      preset = 0;
      command->gamutParam = 1;
      command->modelChoice = 0;
      ColorListRefreshAll();
      return TRUE;
    case CLD_SELECT_LISTED:
    case CLD_SELECT_OTHERS: {
      const int32_t mode = id == CLD_SELECT_LISTED ? 1 : 0;
      if (mode != command->gamutParam) {
        SetSelectMode(mode);
        resultCurrent = 0;
        ColorListSchedule(true);
      }
      return TRUE;
    }
    case CLD_EDIT_COLOUR: {
      ColorListEntry& slot = command->slots[currentEntry];
      // The colour dialog works on a copy, so cancelling it leaves the entry as it was.
      ColorRec chosen = slot.color;
      if (ColorDialogRun(g_colorContext, m_hWnd, nullptr, &chosen, nullptr, COLOUR_HELP)) {
        slot.color = chosen;
        ColorListRefreshRow(currentEntry);
        // A disabled entry takes no part in the selection, so its new colour needs no new result.
        if (slot.enabled) MarkChanged();
      }
      return TRUE;
    }
    case CLD_HELP:
      OnHelp();
      return TRUE;
    case CLD_DELETE_ENTRY:
      DeleteEntry(currentEntry);
      return TRUE;
    case CLD_PAN:
    case CLD_ZOOM:
      // Mode 1 is panning and 2 is zooming. Either one ends picking, as the three share the mouse
      // in the view.
      zoomMode = id == CLD_PAN ? 1 : 2;
      ImageViewSetZoomMode(m_hWnd, CLD_VIEW, zoomMode);
      SetPicking(false);
      RepaintButtons();
      return TRUE;
    case CLD_PICK:
      if (!picking) SetPicking(true);
      return TRUE;
    case CLD_SHOW_RESULT:
      showResult = !showResult;
      RepaintButtons();
      ColorListSchedule(true);
      return TRUE;
    case CLD_LOAD:
    case CLD_SAVE:
      // Only a successful load changes the command's values, so only that refreshes the controls.
      if (FileSettings(id == CLD_SAVE) && id == CLD_LOAD) ColorListRefreshAll();
      return TRUE;
    case CLD_TO_CHANNEL: {
      auto* channel = new (std::nothrow) CColorListChannelCommand(command->document);
      if (!channel) {
        DocNoMemory();
        return TRUE;
      }
      channel->selectKind = preset == CLD_PRESET_GAMUT ? COLOR_LIST_OUT_OF_GAMUT : 0;
      // For an out-of-gamut channel the entries are not copied, since the selection does not come
      // from them.
      if (channel->selectKind == 0)
        std::copy(std::begin(command->slots), std::end(command->slots), channel->slots);
      channel->gamutParam = command->gamutParam;
      channel->modelChoice = command->modelChoice;
      channel->rangeParam = command->rangeParam;
      // Deleted here only when the run fails, the same ownership rule as for the merge in
      // OnInitDialog.
      if (!channel->Run(RUN_INTERACTIVE | RUN_COMMIT)) delete channel;
      return TRUE;
    }
    default:
      if (UINT(id) >= CLD_MODEL_FIRST && UINT(id) <= CLD_MODEL_LAST) {
        const int32_t model = int32_t(UINT(id) - CLD_MODEL_FIRST);
        if (model != command->modelChoice) {
          SetModel(model);
          // The new model may show other tolerances, so the columns are made anew, which also puts
          // currentEntry back to 0.
          RebuildGrid();
          resultCurrent = 0;
          ColorListSchedule(true);
        }
        return TRUE;
      }
      return CAppDialog::OnCommand(wParam, lParam);
  }
}

BOOL CColorListDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* out) {
  const auto* note = reinterpret_cast<const GridNotify*>(lParam);
  // Notifications from other controls go to the base class; the grid's fields are read only after
  // the sender is known to be this grid.
  if (!note || !grid || note->window != grid->m_hWnd) return CAppDialog::OnNotify(wParam, lParam, out);
  *out = 0;
  const int row = note->row;
  if (row < 0 || row >= ENTRIES) return TRUE;
  switch (int(note->code)) {
    case GN_CELLCHANGED:
      if (note->column == 0) {
        command->slots[row].enabled = grid->GetCellValue(0, row) != 0 ? 1 : 0;
        MarkChanged();
      }
      break;
    case GN_CURRENTCELL:
      // Keeps currentEntry on the grid's current row, for the commands that act on a single entry.
      currentEntry = row;
      break;
    case GN_ENDEDIT:
      // The cell holds the edit once the grid has saved it.
      if (note->column >= FIRST_TOLERANCE_COLUMN)
        ::PostMessageA(m_hWnd, MSG_CELL_EDITED, WPARAM(note->column), LPARAM(row));
      break;
    case GN_RBUTTONDOWN: {
      POINT p;
      ::GetCursorPos(&p);
      ShowMenu(gridMenu, grid->m_hWnd, p);
      break;
    }
    default:
      break;
  }
  return TRUE;
}

// Takes the saved cell value into the entry. Since the message was posted, the model may have
// changed meanwhile, so the column is checked against the current one. With model 1, column 3
// gives k = 1 and so tolerance[2], the saturation.
LRESULT CColorListDlg::OnCellEdited(WPARAM wParam, LPARAM lParam) {
  const int column = int(wParam), row = int(lParam);
  const ModelColumns& shown = ColumnsOf(command->modelChoice);
  const int k = column - FIRST_TOLERANCE_COLUMN;
  if (!grid || k < 0 || k >= shown.count || row < 0 || row >= ENTRIES) return 0;
  const int32_t value = std::clamp(int32_t(grid->GetCellValue(column, row)), 0, 100);
  int32_t& tolerance = command->slots[row].tolerance[shown.tolerance[k]];
  // Leaving a cell without changing its value costs no recomputation.
  if (value == tolerance) return 0;
  tolerance = value;
  MarkChanged();
  return 0;
}

LRESULT CColorListDlg::OnDrawItem(WPARAM, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (!item) return Default();
  switch (item->CtlID) {
    // Pan and zoom are drawn pressed only while not picking, so at most one of the three mouse
    // modes looks active.
    case CLD_PAN: DrawOwnerButton(uiKit, item, BMP_PAN, 0, 0, 0, 0, !picking && zoomMode == 1); break;
    case CLD_ZOOM: DrawOwnerButton(uiKit, item, BMP_ZOOM, 0, 0, 0, 0, !picking && zoomMode == 2); break;
    case CLD_PICK: DrawOwnerButton(uiKit, item, BMP_PICK, 0, 0, 0, 0, picking); break;
    case CLD_SHOW_RESULT:
      DrawOwnerButton(uiKit, item, BMP_SHOW, GLYPH, 0, GLYPH, GLYPH, showResult);
      break;
    default: return Default();
  }
  return TRUE;
}

// The end.

void CColorListDlg::OnOK() {
  SetPicking(false);
  // The preset itself belongs to the dialog; selectKind carries the gamut choice back to the
  // command, and is set before the settings are saved.
  command->selectKind = preset == CLD_PRESET_GAMUT ? COLOR_LIST_OUT_OF_GAMUT : 0;
  ColorListSaveSettings();
  CAppDialog::OnOK();
}

void CColorListDlg::OnCancel() {
  SetPicking(false);
  if (floatingMerged) {
    // Cleared first, so the merge is undone at most once.
    floatingMerged = 0;
    auto* undo = new (std::nothrow) CUndoCommand(command->document);
    if (!undo) DocNoMemory();
    else if (!undo->Run(0)) delete undo;
  }
  CAppDialog::OnCancel();
}

// Runs the dialog on the command, which holds the chosen entries and parameters afterwards.
// Returns 1 for OK, and 0 for Cancel or when there is no document record to work on.
int ColorListDialogRun(CColorListMaskCommand* command) {
  DocRecord* record = command && command->document ? command->document->record : nullptr;
  if (!record) return 0;
  CColorListDlg dialog(DocGetActiveView(record), command, nullptr);
  return dialog.DoModal() == IDOK ? 1 : 0;
}
