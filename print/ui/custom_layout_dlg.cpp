/*
 * Edits a job's layout grid: its size, gaps, two-sidedness and the page and turn of each cell.
 * Changes go straight into job->gridRecord; OnInit keeps a copy, which OnOk drops and OnCancel
 * puts back. The dialog and its grid control share the selection in g_editor, so one editor can be
 * open at a time. The control finds the job through its parent's DWLP_USER. Painting and hit
 * testing take their geometry from the same function, so a click lands on the cell drawn there.
 */
#include "print/ui/custom_layout_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/app_handles.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/units.h"
#include "platform/base/codepage.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/metrics.h"
#include "platform/user/window.h"
#include "print/impose.h"
#include "print/layout_grid.h"
#include "print/paper_store.h"
#include "print/print_job.h"
#include "print/print_strings.h"
#include "print/ui/dialog_help.h"
#include "print/ui/dialog_items.h"
#include "print/ui/length_units.h"
#include "print/ui/store_name_dialog.h"
#include "print/ui/sunken_frame.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr char kGridClass[] = "LimnerLayoutGrid";
constexpr int ID_HELP_BUTTON = 9;
enum : UINT {
  STR_DELETE_LAYOUT = 12858,
  STR_TURN_NONE = 13009,
  STR_TURN_HALF = 13010,
  STR_FRONT = 13011,
  STR_BACK = 13012,
  STR_REPLACE_LAYOUT = 13015,
};
constexpr int32_t kLengthMax = 457200000;
constexpr int32_t kLengthStep = 2540;
constexpr int kAreaLeft = 40, kAreaTop = 20, kAreaRight = 40, kAreaBottom = 40;
// The turn glyph: its place from the cell's top-right corner and its size.
constexpr int kGlyphWidth = 10, kGlyphHeight = 14, kGlyphRight = 5, kGlyphTop = 3;
constexpr int kNameChars = 29;

struct EditorState {
  int column = -1, row = -1;  // the selected cell, -1 for none
  int side = 0;               // 0 the front, 1 the back
  bool changed = false;
  bool overGlyph = false;
  char helpFile[MAX_PATH] = "";
};
EditorState g_editor;

// Fields answer in doubles: a length shown in another unit comes back a hair off its value.
int32_t FieldValue(HWND dialog, int id, int unit) { return int32_t(std::lround(VfGetValue(dialog, id, unit))); }

// Null until OnInit has stored the job, which callers have to allow for.
PrintJob* JobOf(HWND dialog) { return reinterpret_cast<PrintJob*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

int32_t CellCount(const LayoutGrid& g) { return g.columns * g.rows; }
// The highest page number a cell may take: 3 by 2 cells go up to 6, or to 12 when two-sided.
int32_t PageMost(const LayoutGrid& g) { return CellCount(g) * (g.twoSided ? 2 : 1); }

// A one-sided grid answers its front cells for either side. The result can be null.
ImposeSlot* SideCells(const LayoutGrid& g, int side) {
  return side == 1 && g.twoSided ? g.backCells : g.frontCells;
}

// Cells are stored row by row: with 3 columns, column 2 of row 1 is index 5. Null means no
// selection, a selection outside the grid or a side without cells.
ImposeSlot* SelectedCell(const PrintJob* job) {
  const LayoutGrid& g = job->gridRecord;
  if (g_editor.column < 0 || g_editor.row < 0 || g_editor.column >= g.columns || g_editor.row >= g.rows) return nullptr;
  ImposeSlot* cells = SideCells(g, g_editor.side);
  return cells ? &cells[g_editor.row * g.columns + g_editor.column] : nullptr;
}

// The grid as the editor found it, with its own cells, for Cancel; while the editor is up.
struct GridBackup {
  bool held = false;
  LayoutGrid grid = {};
};
GridBackup g_backup;

// Cells that cannot be copied stay null: Cancel then gives back only what was copied.
void TakeBackup(const LayoutGrid& g) {
  g_backup.grid = g;
  // The pointers copied with the struct still lead to the job's cells. Left in place after a
  // failed allocation, they would make FreeBackup free cells the job uses.
  g_backup.grid.frontCells = g_backup.grid.backCells = nullptr;
  const size_t bytes = sizeof(ImposeSlot) * size_t(std::max(CellCount(g), 0));
  for (auto [from, to] : {std::pair{g.frontCells, &g_backup.grid.frontCells}, {g.backCells, &g_backup.grid.backCells}}) {
    if (!from || !(*to = static_cast<ImposeSlot*>(MemAlloc(bytes)))) continue;
    std::memcpy(*to, from, bytes);
  }
  g_backup.held = true;
}

// Does nothing when no copy is held, so WM_DESTROY can call it after OnOk or OnCancel has already
// dealt with the copy.
void FreeBackup() {
  if (!g_backup.held) return;
  MemFree(g_backup.grid.frontCells);
  MemFree(g_backup.grid.backCells);
  g_backup = GridBackup{};
}

// Gives an empty name when nothing is selected or the name does not fit.
void LayoutsText(HWND dialog, char (&name)[kNameChars + 1]) {
  name[0] = 0;
  const HWND combo = GetDlgItem(dialog, GRID_ID_LAYOUTS);
  const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  // CB_GETLBTEXT does not know the buffer's size, so the length is checked first: 29 characters
  // and the terminating zero just fit in 30 bytes.
  if (index != CB_ERR && SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(index), 0) < LRESULT(sizeof name))
    SendMessageA(combo, CB_GETLBTEXT, WPARAM(index), LPARAM(name));
}

void EnableDelete(HWND dialog) {
  char name[kNameChars + 1];
  LayoutsText(dialog, name);
  EnableItem(dialog, GRID_ID_DELETE, name[0] != 0);
}

void FillLayouts(HWND dialog, PrintJob* job, const char* select) {
  const HWND combo = GetDlgItem(dialog, GRID_ID_LAYOUTS);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  CustomLayoutEnum(job, reinterpret_cast<void*>(uintptr_t(combo)), [](void* context, const char* name) {
    SendMessageA(HWND(uintptr_t(context)), CB_ADDSTRING, 0, LPARAM(name));
    return 1;
  });
  // Starting at -1 searches the list from the top. With no name or no match the index is CB_ERR,
  // and selecting that clears the selection.
  const LRESULT index = select && select[0]
                            ? SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(select))
                            : CB_ERR;
  SendMessageA(combo, CB_SETCURSEL, WPARAM(index), 0);
  EnableWindow(combo, SendMessageA(combo, CB_GETCOUNT, 0, 0) > 0);
  EnableDelete(dialog);
}

void RedrawGrid(HWND dialog) { InvalidateRect(GetDlgItem(dialog, GRID_ID_CONTROL), nullptr, FALSE); }

void EnableCellFields(HWND dialog) {
  const bool selected = g_editor.column >= 0;
  VfEnable(dialog, GRID_ID_PAGE, selected);
  EnableItem(dialog, GRID_ID_ROTATION, selected);
}

void ShowCell(HWND dialog, const ImposeSlot& cell) {
  // Values below 0 show as 0, the entry that OnCommand stores as IMPOSE_EMPTY.
  VfSetValue(dialog, GRID_ID_PAGE, std::max(cell.page, 0), UNIT_COUNT_WHOLE);
  SendDlgItemMessageA(dialog, GRID_ID_ROTATION, CB_SETCURSEL, cell.rotation == 180 ? 1 : 0, 0);
}

void ShowSide(HWND dialog, const PrintJob* job, int side) {
  g_editor.side = side;
  const bool twoSided = job->gridRecord.twoSided;
  CheckItem(dialog, GRID_ID_FRONT, side == 0);
  CheckItem(dialog, GRID_ID_BACK, side == 1);
  EnableItem(dialog, GRID_ID_FRONT, twoSided);
  EnableItem(dialog, GRID_ID_BACK, twoSided);
}

void ShowGrid(HWND dialog, const PrintJob* job) {
  const LayoutGrid& g = job->gridRecord;
  VfSetValue(dialog, GRID_ID_GAP_X, g.gapX, VF_INTERNAL);
  VfSetValue(dialog, GRID_ID_GAP_Y, g.gapY, VF_INTERNAL);
  VfSetValue(dialog, GRID_ID_COLUMNS, g.columns, UNIT_COUNT_WHOLE);
  VfSetValue(dialog, GRID_ID_ROWS, g.rows, UNIT_COUNT_WHOLE);
  CheckItem(dialog, GRID_ID_TWO_SIDED, g.twoSided);
  VfSetMax(dialog, GRID_ID_PAGE, PageMost(g), UNIT_COUNT_WHOLE);
}

// The grid made columns x rows; a selected cell outside it is forgotten.
void Resize(HWND dialog, PrintJob* job, int32_t columns, int32_t rows) {
  LayoutGrid& g = job->gridRecord;
  LayoutGridResize(&g, columns, rows);
  VfSetMax(dialog, GRID_ID_PAGE, PageMost(g), UNIT_COUNT_WHOLE);
  // A shown page above the new limit is brought down to it: going from 4 by 4 to 3 by 3 one-sided
  // cells turns a shown 16 into 9.
  if (VfGetValue(dialog, GRID_ID_PAGE, UNIT_COUNT_WHOLE) > PageMost(g))
    VfSetValue(dialog, GRID_ID_PAGE, PageMost(g), UNIT_COUNT_WHOLE);
  if (g_editor.column >= g.columns || g_editor.row >= g.rows) g_editor.column = g_editor.row = -1;
  EnableCellFields(dialog);
}

void OnLayoutChosen(HWND dialog, PrintJob* job) {
  char name[kNameChars + 1];
  LayoutsText(dialog, name);
  if (!name[0] || !CustomLayoutLoad(job, name)) return;
  ShowSide(dialog, job, 0);
  ShowGrid(dialog, job);
  g_editor.column = g_editor.row = -1;
  EnableCellFields(dialog);
  RedrawGrid(dialog);
  EnableDelete(dialog);
}

void OnSave(HWND dialog, PrintJob* job) {
  char start[kNameChars + 1];
  LayoutsText(dialog, start);
  StoreNameRequest request = {job, start, CustomLayoutExists, CustomLayoutSave, STR_REPLACE_LAYOUT,
                              job->layoutName, int(sizeof job->layoutName)};
  PrnStoreNameDialogRun(dialog, &request);
  FillLayouts(dialog, job, job->layoutName);
}

void OnDelete(HWND dialog, PrintJob* job) {
  char name[kNameChars + 1];
  LayoutsText(dialog, name);
  if (!name[0]) return;
  char question[RES_STRING_MAX + sizeof name];
  std::snprintf(question, sizeof question, ResLoadString(STR_DELETE_LAYOUT), name);
  if (ReportMessageBox(dialog, question, job->title, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  CustomLayoutDelete(job, name);
  FillLayouts(dialog, job, nullptr);
}

BOOL OnInit(HWND dialog, PrintJob* job) {
  // Stored first, because JobOf is how the grid control and later messages reach the job.
  SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(job));
  g_editor = EditorState{};
  AppGetHelpPath(g_editor.helpFile, sizeof g_editor.helpFile);
  LayoutGrid& g = job->gridRecord;
  // A job without cells edits a grid of one.
  if (!g.frontCells || g.columns < 1 || g.rows < 1)
    LayoutGridResize(&g, std::clamp(g.columns, 1, PRN_PAPER_MAX_CELLS), std::clamp(g.rows, 1, PRN_PAPER_MAX_CELLS));
  FreeBackup();
  // Taken once the grid has been given cells but before OnLayoutChosen below can load over them,
  // so Cancel undoes that load too.
  TakeBackup(g);

  const int unit = PrnUiLengthUnit(job);
  for (int id : {GRID_ID_GAP_X, GRID_ID_GAP_Y}) {
    VfAttach(dialog, id, 0, 0, 0, 0, nullptr);
    // Limits and values are in internal units while the field shows the job's unit, so a change of
    // unit leaves the stored gaps alone.
    VfSetLimits(dialog, id, 0, kLengthMax, 0, nullptr, unit, 0, kLengthStep, VF_INTERNAL);
    VfSetUnitRes(dialog, id, unit, PrnUiResolution(job));
  }
  for (int id : {GRID_ID_COLUMNS, GRID_ID_ROWS}) {
    VfAttach(dialog, id, VF_NO_UNIT_MENU, 0, 0, 0, nullptr);
    VfSetLimits(dialog, id, 1, PRN_PAPER_MAX_CELLS, 1, nullptr, UNIT_COUNT_WHOLE, 0, 1, UNIT_COUNT_WHOLE);
    VfLimitText(dialog, id, 2);
    VfSetRounding(dialog, id, 0);
  }
  VfAttach(dialog, GRID_ID_PAGE, VF_NO_UNIT_MENU, 0, 0, 0, nullptr);
  VfSetLimits(dialog, GRID_ID_PAGE, 0, PageMost(g), 0, nullptr, UNIT_COUNT_WHOLE, 0, 1, UNIT_COUNT_WHOLE);
  VfSetRounding(dialog, GRID_ID_PAGE, 0);
  PrnUiFillUnits(dialog, GRID_ID_UNITS, unit);
  ShowGrid(dialog, job);
  // The job's custom layout by its name: a grid changed since it was loaded has none, and is not
  // replaced by the stored one it came from.
  FillLayouts(dialog, job, job->layoutKind == PRN_LAYOUT_CUSTOM ? job->layoutName : nullptr);
  const HWND turns = GetDlgItem(dialog, GRID_ID_ROTATION);
  // The order is relied on: ShowCell and OnCommand take index 1 as the half turn. The entries also
  // have to exist before ShowCell selects one.
  for (UINT text : {STR_TURN_NONE, STR_TURN_HALF}) SendMessageA(turns, CB_ADDSTRING, 0, LPARAM(ResLoadString(text)));
  ShowSide(dialog, job, 0);
  ShowCell(dialog, g.frontCells ? g.frontCells[0] : ImposeSlot{0, 0});

  SendDlgItemMessageA(dialog, GRID_ID_CONTROL, GRID_MSG_JOB, 0, LPARAM(job));
  // Reloads the layout FillLayouts has selected. When none is selected this does nothing, and the
  // job's own cells stay.
  OnLayoutChosen(dialog, job);
  PrnAddHelpToSystemMenu(dialog);
  UiSetFontAll(dialog);
  EnableCellFields(dialog);
  EnableDelete(dialog);
  return TRUE;
}

// The job already holds the edited grid, so accepting only drops the copy and records the name.
// The name is empty when the grid was edited after its last load or save, as an edit clears the
// selection.
void OnOk(HWND dialog, PrintJob* job) {
  FreeBackup();
  char name[kNameChars + 1];
  LayoutsText(dialog, name);
  lstrcpynA(job->layoutName, name, sizeof job->layoutName);
  job->layoutKind = PRN_LAYOUT_CUSTOM;
  g_editor.side = 0;
  EndDialog(dialog, 1);
}

void OnCancel(HWND dialog, PrintJob* job) {
  if (g_backup.held) {
    LayoutGrid& g = job->gridRecord;
    MemFree(g.frontCells);
    MemFree(g.backCells);
    g = g_backup.grid;
    // The job now owns the copied cells. Emptying the record without freeing them keeps
    // WM_DESTROY's FreeBackup from freeing cells in use.
    g_backup = GridBackup{};
  }
  g_editor.side = 0;
  EndDialog(dialog, 2);
}

BOOL OnCommand(HWND dialog, PrintJob* job, int id, UINT code) {
  const bool field = VfFromItem(dialog, id) != nullptr;
  // Value fields are read once an entry is committed or stepped; their other notices end here.
  if (field && code != VFN_COMMITTED && code != VFN_STEPPED) return TRUE;
  LayoutGrid& g = job->gridRecord;
  // Cases that edit the grid break out to the common tail, which redraws it and clears the chosen
  // layout; the others return and skip that.
  switch (id) {
    case IDOK: OnOk(dialog, job); return TRUE;
    case IDCANCEL: OnCancel(dialog, job); return TRUE;
    case ID_HELP_BUTTON: HelpShowTopic(g_editor.helpFile, dialog, PRN_CUSTOM_LAYOUT_DIALOG); return TRUE;
    case GRID_ID_UNITS:
      if (code == CBN_SELCHANGE) {
        // Unit numbers start at 1 and list entries at 0, so entry 2 is unit 3. The gaps themselves
        // do not change.
        const LRESULT index = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
        if (index != CB_ERR)
          for (int gap : {GRID_ID_GAP_X, GRID_ID_GAP_Y}) VfSetUnitRes(dialog, gap, int(index) + 1, PrnUiResolution(job));
      }
      return TRUE;
    case GRID_ID_LAYOUTS:
      if (code == CBN_SELCHANGE) OnLayoutChosen(dialog, job);
      return TRUE;
    case GRID_ID_SAVE: OnSave(dialog, job); return TRUE;
    case GRID_ID_DELETE: OnDelete(dialog, job); return TRUE;
    case GRID_ID_FRONT:
    case GRID_ID_BACK:
      g_editor.side = id == GRID_ID_BACK && g.twoSided ? 1 : 0;
      if (ImposeSlot* cell = SelectedCell(job)) ShowCell(dialog, *cell);
      RedrawGrid(dialog);
      return TRUE;
    case GRID_ID_GAP_X: g.gapX = FieldValue(dialog, id, VF_INTERNAL); break;
    case GRID_ID_GAP_Y: g.gapY = FieldValue(dialog, id, VF_INTERNAL); break;
    case GRID_ID_COLUMNS:
    case GRID_ID_ROWS: {
      const int32_t value = std::clamp(FieldValue(dialog, id, UNIT_COUNT_WHOLE), 1, PRN_PAPER_MAX_CELLS);
      Resize(dialog, job, id == GRID_ID_COLUMNS ? value : g.columns, id == GRID_ID_ROWS ? value : g.rows);
      break;
    }
    case GRID_ID_TWO_SIDED:
      g.twoSided = ItemChecked(dialog, id) ? 1 : 0;
      // The size stays, but the highest page follows the flag: 3 by 2 cells go from 6 to 12. The
      // front is then shown, as a grid made one-sided has no back to stay on.
      Resize(dialog, job, g.columns, g.rows);
      ShowSide(dialog, job, 0);
      break;
    case GRID_ID_PAGE: {
      ImposeSlot* cell = SelectedCell(job);
      if (!cell) return TRUE;
      const int32_t page = std::clamp(FieldValue(dialog, id, UNIT_COUNT_WHOLE), 0, PageMost(g));
      cell->page = page == 0 ? IMPOSE_EMPTY : page;
      break;
    }
    case GRID_ID_ROTATION: {
      ImposeSlot* cell = SelectedCell(job);
      if (code != CBN_SELCHANGE || !cell) return TRUE;
      cell->rotation = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0) == 1 ? 180 : 0;
      break;
    }
    default: return FALSE;
  }
  // The grid no longer equals a stored one.
  RedrawGrid(dialog);
  g_editor.changed = true;
  // With nothing selected OnOk stores an empty name, so the next opening finds no stored layout to
  // load over these cells.
  SendDlgItemMessageA(dialog, GRID_ID_LAYOUTS, CB_SETCURSEL, WPARAM(-1), 0);
  EnableDelete(dialog);
  return TRUE;
}

// The grid control.

PrintJob* GridJob(HWND window) { return JobOf(GetParent(window)); }

void DrawGlyph(HDC dc, int x, int y, bool turned) {
  // An arrow pointing up for an upright page, down for a turned one.
  const int mid = x + kGlyphWidth / 2;
  // With y at 0 the upright head runs from base 8 up to tip 0, the turned one from base 5 down to
  // tip 13, so both are equally high.
  const int tip = turned ? y + kGlyphHeight - 1 : y, base = turned ? y + 5 : y + kGlyphHeight - 6;
  const POINT head[3] = {{x, base}, {x + kGlyphWidth, base}, {mid, tip}};
  const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Polygon(dc, head, 3);
  SelectObject(dc, oldBrush);
  MoveToEx(dc, mid, turned ? y : y + kGlyphHeight - 1, nullptr);
  LineTo(dc, mid, base);
}

void DrawGrid(HDC dc, const PrintJob* job, const RECT& client) {
  DrawSunkenFrame(dc, &client);
  const GridGeometry geo = GridGeometryOf(job, client.right, client.bottom);
  const RECT area = {kAreaLeft, kAreaTop, client.right - kAreaRight, client.bottom - kAreaBottom};
  SetBkMode(dc, TRANSPARENT);
  // Set before SaveDC, so RestoreDC does not undo it and the old alignment is put back by hand at
  // the end.
  const UINT align = SetTextAlign(dc, TA_CENTER | TA_TOP);
  const char* title = ResLoadString(g_editor.side == 1 ? STR_BACK : STR_FRONT);
  // Half the right edge plus 20 is the middle of an area that starts at 40: from 40 to 240 that is
  // 140. The title lies below the area, so it is drawn before clipping starts.
  TextOutA(dc, area.right / 2 + 20, area.bottom + 15, title, int(std::strlen(title)));
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  FillRect(dc, &area, HBRUSH(GetStockObject(GRAY_BRUSH)));
  const LayoutGrid& g = job->gridRecord;
  const ImposeSlot* cells = SideCells(g, g_editor.side);
  const HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  const HGDIOBJ oldPen = SelectObject(dc, pen);
  const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  for (int r = 0; cells && r < g.rows; ++r)
    for (int c = 0; c < g.columns; ++c) {
      const int x = geo.left + c * (geo.cellWidth + geo.gapX), y = geo.top + r * (geo.cellHeight + geo.gapY);
      const int right = x + geo.cellWidth, bottom = y + geo.cellHeight;
      const POINT corners[4] = {{x, bottom}, {x, y}, {right, y}, {right, bottom}};
      Polygon(dc, corners, 4);
      const ImposeSlot& cell = cells[r * g.columns + c];
      if (cell.page != IMPOSE_EMPTY) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", cell.page);
        TextOutA(dc, x + geo.cellWidth / 2, y + geo.cellHeight / 2 - 6, number, int(std::strlen(number)));
      }
      if (geo.cellWidth >= kGlyphWidth + 7 && geo.cellHeight >= kGlyphHeight + 7)
        DrawGlyph(dc, right - kGlyphWidth - kGlyphRight, y + kGlyphTop, cell.rotation == 180);
    }
  if (cells && g_editor.column >= 0 && g_editor.row >= 0) {
    const int x = geo.left + g_editor.column * (geo.cellWidth + geo.gapX);
    const int y = geo.top + g_editor.row * (geo.cellHeight + geo.gapY);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    // With a black pen this mode inverts what is under it, so the frame shows on white cells and
    // black marks alike. The empty brush keeps the cell's number visible.
    const int rop = SetROP2(dc, R2_NOTXORPEN);
    Rectangle(dc, x + 2, y + 2, x + geo.cellWidth - 1, y + geo.cellHeight - 1);
    SetROP2(dc, rop);
  }
  // A pen still selected into a device context cannot be deleted, so the old objects go back
  // first.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  RestoreDC(dc, saved);
  SetTextAlign(dc, align);
}

void PaintGrid(HWND window) {
  const PrintJob* job = GridJob(window);
  if (job == nullptr) return PaintBuffered(window, nullptr);
  PaintBuffered(window, [job](HDC dc, const RECT& client) { DrawGrid(dc, job, client); });
}

GridHit HitAt(HWND window, const PrintJob* job, int x, int y) {
  RECT client;
  GetClientRect(window, &client);
  return GridHitTest(job, GridGeometryOf(job, client.right, client.bottom), x, y);
}

void OnButtonDown(HWND window, int x, int y) {
  PrintJob* job = GridJob(window);
  if (!job) return;
  const HWND dialog = GetParent(window);
  const GridHit hit = HitAt(window, job, x, y);
  g_editor.column = hit.column;
  g_editor.row = hit.row;
  if (ImposeSlot* cell = SelectedCell(job)) {
    // Only a click on the arrow edits the cell; elsewhere in the cell it just selects, and the
    // chosen layout stays.
    if (hit.onGlyph) {
      cell->rotation = cell->rotation == 180 ? 0 : 180;
      g_editor.changed = true;
      SendDlgItemMessageA(dialog, GRID_ID_LAYOUTS, CB_SETCURSEL, WPARAM(-1), 0);
      EnableDelete(dialog);
    }
    ShowCell(dialog, *cell);
  } else {
    g_editor.column = g_editor.row = -1;
  }
  EnableCellFields(dialog);
  // Focus moves after EnableCellFields, because a disabled window cannot take it.
  if (g_editor.column >= 0) SetFocus(GetDlgItem(dialog, hit.onGlyph ? GRID_ID_ROTATION : GRID_ID_PAGE));
  InvalidateRect(window, nullptr, FALSE);
}

}  // namespace

// Gaps are scaled from the paper to the drawing area, and the cells share what is left. In a
// client 280 wide the area is 200; a gap of 100 on paper 2000 wide becomes 10 pixels, so 4 columns
// are (200 - 30) / 4 = 42 wide and 2 pixels remain. A paper size of 0 leaves the gap at 0 instead
// of being divided by.
GridGeometry GridGeometryOf(const PrintJob* job, int clientWidth, int clientHeight) {
  const LayoutGrid& g = job->gridRecord;
  const int w = std::max(clientWidth - kAreaLeft - kAreaRight, 0);
  const int h = std::max(clientHeight - kAreaTop - kAreaBottom, 0);
  GridGeometry geo = {kAreaLeft, kAreaTop, 0, 0, 0, 0};
  if (job->paperWidth > 0) geo.gapX = int(double(g.gapX) * w / job->paperWidth);
  if (job->paperHeight > 0) geo.gapY = int(double(g.gapY) * h / job->paperHeight);
  const int columns = std::max(g.columns, 1), rows = std::max(g.rows, 1);
  geo.cellWidth = std::max((w - (columns - 1) * geo.gapX) / columns, 0);
  geo.cellHeight = std::max((h - (rows - 1) * geo.gapY) / rows, 0);
  return geo;
}

GridHit GridHitTest(const PrintJob* job, const GridGeometry& geo, int x, int y) {
  GridHit hit = {-1, -1, false};
  const int stepX = geo.cellWidth + geo.gapX, stepY = geo.cellHeight + geo.gapY;
  // Points left of or above the grid have to go first: division truncates towards zero, so -1 / 52
  // would give column 0. A step of 0 would divide by zero.
  if (x < geo.left || y < geo.top || stepX <= 0 || stepY <= 0) return hit;
  const int c = (x - geo.left) / stepX, r = (y - geo.top) / stepY;
  const int dx = (x - geo.left) % stepX, dy = (y - geo.top) % stepY;
  // Past the cell's own size the point lies in the gap. With cells of 42 and gaps of 10, x 100 is
  // 60 into the grid, column 1 at offset 8, while x 85 is 45 into it and hits the gap.
  if (dx >= geo.cellWidth || dy >= geo.cellHeight) return hit;
  if (c >= job->gridRecord.columns || r >= job->gridRecord.rows) return hit;
  hit.column = c;
  hit.row = r;
  // The same box DrawGrid gives to DrawGlyph: in a cell 42 wide, horizontal offsets 27 to 36.
  hit.onGlyph = dx >= geo.cellWidth - kGlyphWidth - kGlyphRight && dx < geo.cellWidth - kGlyphRight &&
                dy > kGlyphTop && dy < kGlyphTop + kGlyphHeight;
  return hit;
}

BOOL GridClassRegister() {
  WNDCLASSA c = {};
  c.lpfnWndProc = GridCtrlProc;
  c.cbWndExtra = sizeof(LONG_PTR);
  c.hInstance = AppGetResourceModule();
  c.hCursor = LoadCursorA(0, IDC_ARROW);
  c.hbrBackground = HBRUSH(COLOR_BTNSHADOW);
  c.lpszClassName = kGridClass;
  WNDCLASSA existing;
  // Registering a class twice fails, so a second opening of the dialog takes the existing one.
  if (GetClassInfoA(c.hInstance, kGridClass, &existing)) return TRUE;
  return RegisterClassA(&c) != 0;
}

LRESULT CALLBACK GridCtrlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case GRID_MSG_JOB: return 0;
    case WM_PAINT: PaintGrid(window); return 0;
    case WM_LBUTTONDOWN: OnButtonDown(window, short(LOWORD(lParam)), short(HIWORD(lParam))); return 0;
    case WM_MOUSEMOVE:
      if (const PrintJob* job = GridJob(window))
        g_editor.overGlyph = HitAt(window, job, short(LOWORD(lParam)), short(HIWORD(lParam))).onGlyph;
      return 0;
    case WM_SETCURSOR:
      // Uses the flag from the last mouse move; off the arrow, default handling sets the class
      // cursor.
      if (!g_editor.overGlyph) break;
      SetCursor(LoadCursorA(0, IDC_HAND));
      return TRUE;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

INT_PTR CALLBACK CustomLayoutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Handled before the job is looked up, since this message is what brings it. Messages sent
  // earlier find no job and are left to the default.
  if (message == WM_INITDIALOG) return OnInit(dialog, reinterpret_cast<PrintJob*>(lParam));
  PrintJob* job = JobOf(dialog);
  if (!job) return FALSE;
  if (INT_PTR answer = 0; PrnDialogHelpMessage(dialog, message, wParam, lParam, g_editor.helpFile, PRN_CUSTOM_LAYOUT_DIALOG, &answer))
    return answer;
  switch (message) {
    case WM_COMMAND: return OnCommand(dialog, job, LOWORD(wParam), HIWORD(wParam));
    // Frees the copy when the dialog goes away without OK or Cancel.
    case WM_DESTROY: FreeBackup(); return FALSE;
    default: return FALSE;
  }
}

INT_PTR PrnCustomLayoutRun(HWND owner, PrintJob* job) {
  if (!GridClassRegister()) return 2;
  const INT_PTR answer = DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(PRN_CUSTOM_LAYOUT_DIALOG),
                                         owner, CustomLayoutDlgProc, LPARAM(job));
  // Whatever is not an accepted 1 becomes 2, including the -1 of a dialog that could not be
  // created.
  return answer == 1 ? 1 : 2;
}
