/*
 * Holds the rows of a grid column and runs the edit of one cell at a time through an editor window
 * that is moved over the cell. CreateEditor makes that window once, BeginEdit fills and shows it,
 * SaveEdit reads it back into the row named by `editRecord`, and EndEditNotify and HideEditor
 * close the edit. The value column keeps a ValueItem beside the base's flag word for each row, and
 * both vectors must stay equally long because HasRow looks at the flags alone. Return, Escape and
 * a lost focus travel from the edit part through its field to the grid, which decides what
 * happens.
 */
#include "ui/controls/grid_column.h"

#include <algorithm>
#include <cstdio>

#include "foundation/units.h"
#include "framework/wnd/wm_entries.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/cursor.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "ui/controls/grid_wnd.h"

IMPLEMENT_DYNCREATE(CGridColumn, CFwObject)
IMPLEMENT_DYNCREATE(CValueColumn, CGridColumn)
IMPLEMENT_DYNAMIC(CGridValueEdit, CValueField)

namespace {

constexpr int DEFAULT_WIDTH = 50;
constexpr int EDITOR_ID_BASE = 2000;

// Font height + half of it - 1: a row that holds a line of the grid's font with room.
int FontRowHeight(CGridWnd* grid) {
  if (!grid || !grid->m_hWnd) return 0;
  const HDC dc = GetDC(grid->m_hWnd);
  const HGDIOBJ old = SelectObject(dc, grid->font ? HGDIOBJ(grid->font) : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(grid->m_hWnd, dc);
  // A font height of 13 gives 13 + 6 - 1 = 18.
  return tm.tmHeight + tm.tmHeight / 2 - 1;
}

}  // namespace

// The base column.

CGridColumn::~CGridColumn() { DestroyEditor(); }

int CGridColumn::AddRows(int count) {
  if (count < 0) return 0;
  rowFlags.insert(rowFlags.end(), size_t(count), GRF_SHOWN);
  return 1;
}

int CGridColumn::InsertRow(int index) {
  if (!HasRow(index)) return 0;
  rowFlags.insert(rowFlags.begin() + index, GRF_SHOWN);
  return 1;
}

int CGridColumn::DeleteRow(int index) {
  if (!HasRow(index)) return 0;
  rowFlags.erase(rowFlags.begin() + index);
  return 1;
}

// The 0 is no refusal here, unlike in DeleteRow.
int CGridColumn::DeleteAllRows() {
  rowFlags.clear();
  return 0;
}

// A count above the number of rows is cut to it, which hides them all.
int CGridColumn::SetHiddenTail(int count) {
  if (count < 0) return 0;
  hiddenTail = std::min(count, RowCount());
  return 1;
}

void CGridColumn::Init(CGridWnd* owner, const GridColumnDesc* desc, int index) {
  grid = owner;
  editRecord.column = index;
  rowHeight = 15;
  minWidth = desc->minWidth > 0 ? desc->minWidth : DEFAULT_WIDTH;
  // The width is compared with the descriptor's raw minimum, then raised to the final one: minimum
  // 80 and width 60 give 50, then 80; minimum 0 and width 20 give 20, then 50.
  width = desc->width < desc->minWidth ? DEFAULT_WIDTH : desc->width;
  width = std::max(width, minWidth);
  flags = desc->flags;
  flags2 = desc->flags2;
  // Both calls are virtual, so a derived column's own storage is cleared and sized along with the
  // flags. A negative row count is refused by AddRows and leaves the column empty.
  DeleteAllRows();
  AddRows(desc->rowCount);
}

void CGridColumn::NotifyGrid(uint32_t code, bool withRecord) {
  if (!grid) return;
  // The record is a member that the next notification with a record overwrites; a receiver that
  // needs it longer must copy it. An editor without a window is reported with handle and id 0.
  if (withRecord) {
    editRecord.editor = editor ? editor->m_hWnd : 0;
    editRecord.editorId = editor && editor->m_hWnd ? uint32_t(GetDlgCtrlID(editor->m_hWnd)) : 0;
    editRecord.code = code;
  }
  // The creation of the editor belongs to no row, so row 0 is passed for it.
  grid->Notify(int(code), editRecord.column, code == GN_EDITORCREATED ? 0 : editRecord.row,
               withRecord ? &editRecord : nullptr);
}

void CGridColumn::CreateEditor() {
  editorCreated = 1;
  NotifyGrid(GN_EDITORCREATED, editor != nullptr);
}

int CGridColumn::BeginEdit(int row, int x, int y) {
  // Set before anything is sent: the notifications and the later SaveEdit take the row from the
  // record.
  editRecord.row = row;
  if (!editor || !editor->m_hWnd) {
    NotifyGrid(GN_BEGINEDIT, false);
    return 1;
  }
  // Sent while the editor is not yet placed, so the parent can still adjust it through the handle
  // in the record.
  NotifyGrid(GN_BEGINEDIT, true);
  const DWORD style = grid ? grid->GetStyle() : 0;
  // The editor leaves the grid lines uncovered: a cell 50 by 15 with both kinds of line gets an
  // editor of 49 by 14.
  const int w = width - ((style & GS_VLINES) && !(flags2 & GCF_NOVLINE) ? 1 : 0);
  const int h = RowHeight() - ((style & GS_HLINES) ? 1 : 0);
  ::SetWindowPos(editor->m_hWnd, 0, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  ::SetFocus(editor->m_hWnd);
  editing = 1;
  return 0;
}

// A column with an editor reports the end only while that editor is visible, so this has to run
// before HideEditor.
void CGridColumn::EndEditNotify() {
  if (!editor) NotifyGrid(GN_ENDEDIT, false);
  else if (editor->m_hWnd && ::IsWindowVisible(editor->m_hWnd)) NotifyGrid(GN_ENDEDIT, true);
}

void CGridColumn::HideEditor() {
  if (editing && editor && editor->m_hWnd) ::ShowWindow(editor->m_hWnd, SW_HIDE);
  editing = 0;
}

void CGridColumn::DestroyEditor() {
  // The column deletes an editor only once CreateEditor has run. The window goes first, while its
  // object can still handle the messages of its destruction.
  if (!editorCreated || !editor) return;
  if (editor->m_hWnd) editor->DestroyWindow();
  delete editor;
  editor = nullptr;
  editing = 0;
}

void CGridColumn::DrawCell(HDC, int, int, int) {}

void CGridColumn::DrawFocus(HDC dc, const RECT& rect) { ::DrawFocusRect(dc, &rect); }

void CGridColumn::CellRect(int x, int y, RECT* out) { *out = RECT{x, y, x + width, y + RowHeight()}; }

// The bottom is not inset, so the top margin alone places a line of text.
void CGridColumn::TextRect(int x, int y, RECT* out) {
  CellRect(x, y, out);
  out->left += marginX;
  out->top += marginY;
  out->right -= marginX;
}

uint16_t CGridColumn::GetRowFlags(int row) { return HasRow(row) ? rowFlags[size_t(row)] : 0; }

// Replaces the whole word: passing GRF_DISABLED alone also drops GRF_SHOWN and hides the row.
int CGridColumn::SetRowFlags(int row, uint16_t value) {
  if (!HasRow(row)) return 0;
  rowFlags[size_t(row)] = value;
  return 1;
}

bool CGridColumn::IsRowShown(int row) {
  // With 10 rows and a hidden tail of 2, rows 0 to 7 can be shown.
  return HasRow(row) && row < RowCount() - hiddenTail && (rowFlags[size_t(row)] & GRF_SHOWN);
}

bool CGridColumn::IsRowSelectable(int row) {
  // GRF_SHOWN plays no part here; a disabled row, in turn, may still be shown.
  return HasRow(row) && row < RowCount() - hiddenTail && !(rowFlags[size_t(row)] & GRF_DISABLED);
}

void CGridColumn::SetWidth(int w) { width = std::max(w, minWidth); }

// Not below both side margins, 4 with the default of 2, where the text rect is just 0 wide. The
// present width stays as it is until SetWidth.
void CGridColumn::SetMinWidth(int w) { minWidth = std::max(w, 2 * marginX); }

// The value field of a value column.

BEGIN_MESSAGE_MAP(CGridValueEditPart, CValueFieldEdit)
  ON_WM_KEYDOWN()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CGridValueEditPart::CGridValueEditPart(CGridValueEdit* owner)
    : CValueFieldEdit(owner), field_(owner) {}

void CGridValueEditPart::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // Return and Escape go to the grid and not on to the base edit.
  if (key == VK_RETURN) field_->SendToGrid(GEN_ENTER);
  else if (key == VK_ESCAPE) field_->SendToGrid(GEN_ESCAPE);
  else CValueFieldEdit::OnKeyDown(key, repeat, flags);
}

void CGridValueEditPart::OnKillFocus(CWnd* newWnd) {
  CValueFieldEdit::OnKillFocus(newWnd);
  const HWND to = newWnd ? newWnd->m_hWnd : 0;
  const HWND fieldWnd = field_->m_hWnd;
  // Focus that moves to the field, its children or the grid keeps the edit going. Any other window
  // ends it, another column's editor included, and so does a null window.
  if (to && (to == fieldWnd || to == ::GetParent(fieldWnd) || ::IsChild(fieldWnd, to))) return;
  field_->SendToGrid(GEN_FOCUSLOST);
}

CGridValueEdit::CGridValueEdit() : m_gridPart(this) { m_edit = &m_gridPart; }

CGridValueEdit::~CGridValueEdit() {
  // Members are destroyed before the base class, so the part's window has to go here, while the
  // part still exists.
  if (m_gridPart.m_hWnd) m_gridPart.DestroyWindow();
}

BOOL CGridValueEdit::CreateEdit(DWORD style) {
  if (!m_gridPart.Create(style | WS_BORDER, m_editRect, this, 1)) return FALSE;
  m_gridPart.SetOwnerFont();
  if (m_textLimit) m_gridPart.SetLimitText(UINT(m_textLimit));
  return TRUE;
}

void CGridValueEdit::SendToGrid(int code) {
  // The permanent lookup finds just windows that already have an object, and the class test makes
  // the cast below valid.
  CWnd* parent = m_hWnd ? CWnd::FromHandlePermanent(::GetParent(m_hWnd)) : nullptr;
  if (parent && parent->IsKindOf(RUNTIME_CLASS(CGridWnd)))
    static_cast<CGridWnd*>(parent)->OnEditorMessage(code);
}

// The value column.

int CValueColumn::AddRows(int count) {
  if (count < 0) return 0;
  // Added before the base's flags; the other row methods keep the same order, and their HasRow
  // test must come before the base changes the count.
  values.insert(values.end(), size_t(count), ValueItem{0, VF_INTERNAL, 0});
  return CGridColumn::AddRows(count);
}

int CValueColumn::InsertRow(int index) {
  if (!HasRow(index)) return 0;
  values.insert(values.begin() + index, ValueItem{0, VF_INTERNAL, 0});
  return CGridColumn::InsertRow(index);
}

int CValueColumn::DeleteRow(int index) {
  if (!HasRow(index)) return 0;
  values.erase(values.begin() + index);
  return CGridColumn::DeleteRow(index);
}

int CValueColumn::DeleteAllRows() {
  values.clear();
  return CGridColumn::DeleteAllRows();
}

void CValueColumn::Init(CGridWnd* owner, const GridColumnDesc* desc, int index) {
  CGridColumn::Init(owner, desc, index);
  const auto* items = static_cast<const ValueItem*>(desc->items);
  // Base Init has sized `values` by now, so the descriptor must supply that many records.
  if (items) std::copy(items, items + values.size(), values.begin());
}

void CValueColumn::CreateEditor() {
  if (!editor && grid && grid->m_hWnd) {
    auto* field = new (std::nothrow) CGridValueEdit;
    const LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(0, IDC_ARROW));
    const RECT r = {0, 0, width, RowHeight()};
    // The qualified call makes the plain window, and the field's own Create then sets it up. The
    // column's flags double as the window's style bits, where Format later looks for
    // VF_DISPLAY_FACTOR. Without WS_VISIBLE the field stays hidden until BeginEdit. Column 3 gets
    // id 2003.
    if (field && field->CWnd::Create(cls, "", WS_CHILD | flags, r, grid,
                                     UINT(EDITOR_ID_BASE + editRecord.column)) &&
        field->Create(flags, 0, 0, 0, nullptr)) {
      field->SendMessage(WM_SETFONT, WPARAM(grid->font), FALSE);
      editor = valueField = field;
    } else if (field) {
      // On failure `editor` and `valueField` stay null, and the column goes on without an editor.
      if (field->m_hWnd) field->DestroyWindow();
      delete field;
    }
  }
  CGridColumn::CreateEditor();
}

int CValueColumn::BeginEdit(int row, int x, int y) {
  if (valueField && HasRow(row)) {
    // Values go in and come back in the internal unit, whatever unit the row has. A unit of 0 or
    // less is not passed to the field.
    valueField->SetValue(values[size_t(row)].value, VF_INTERNAL);
    if (values[size_t(row)].unit > 0) valueField->SetUnit(values[size_t(row)].unit);
  }
  return CGridColumn::BeginEdit(row, x, y);
}

void CValueColumn::SaveEdit() {
  const int row = editRecord.row;
  if (!valueField || !HasRow(row)) return;
  ValueItem& item = values[size_t(row)];
  item.value = valueField->GetValue(VF_INTERNAL);
  // With VCF_KEEP_UNIT and VCF_UNIT_ALL both set, the row's own unit is the one spread to all
  // rows.
  if (!(flags & VCF_KEEP_UNIT)) item.unit = valueField->m_unit;
  if (flags & VCF_UNIT_ALL) SetUnitAll(item.unit);
}

void CValueColumn::SetUnitAll(int unit) {
  bool changed = false;
  for (ValueItem& item : values) {
    // Only units change, not the stored values. The row just saved already matches, so the column
    // is repainted only when another row differed.
    if (item.unit == unit) continue;
    item.unit = unit;
    changed = true;
  }
  if (changed && grid) grid->InvalidateColumn(editRecord.column, TRUE);
}

CString CValueColumn::Format(const ValueItem& item) {
  char plain[64];
  if (!valueField || item.unit <= 0) {
    // Six significant digits: 0.5 gives "0.5", 1234567 gives "1.23457e+06".
    std::snprintf(plain, sizeof plain, "%g", item.value);
    return CString(plain);
  }
  // The factor applies to the display alone: a stored 2 with a factor of 1.5 is shown as 3.
  const double shown =
      item.value * ((valueField->GetStyle() & VF_DISPLAY_FACTOR) ? valueField->m_factor : 1.0);
  const LPCSTR text = UnitFormat(shown, item.unit, valueField->m_resolution, valueField->m_rounding);
  CString result(text ? text : "");
  if (flags & VCF_SHOW_UNIT) {
    const LPCSTR name = UnitGetName(item.unit, 4);
    if (name && *name) {
      result += " ";
      result += name;
    }
  }
  return result;
}

void CValueColumn::DrawCell(HDC dc, int row, int x, int y) {
  if (!HasRow(row)) return;
  RECT r;
  TextRect(x, y, &r);
  const CString text = Format(values[size_t(row)]);
  ::DrawTextA(dc, text, -1, &r, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT);
}

int CValueColumn::PreferredRowHeight() { return valueField ? FontRowHeight(grid) : rowHeight; }

int CValueColumn::PreferredWidth() {
  if (!valueField || !grid || !grid->m_hWnd) return minWidth;
  // The field's maximum in the first row's unit stands for the widest text; the rows' values are
  // not measured.
  const ValueItem top = {valueField->m_max, values.empty() ? VF_INTERNAL : values[0].unit, 0};
  const CString text = Format(top);
  const HDC dc = GetDC(grid->m_hWnd);
  const HGDIOBJ old = SelectObject(dc, grid->font ? HGDIOBJ(grid->font) : GetStockObject(DEFAULT_GUI_FONT));
  SIZE size = {};
  GetTextExtentPoint32A(dc, text, text.GetLength(), &size);
  SelectObject(dc, old);
  ReleaseDC(grid->m_hWnd, dc);
  // A text 40 wide, margins of 2 and a scroll bar of 17 give 40 + 6 + 17 = 63.
  return size.cx + 3 * marginX + GetSystemMetrics(SM_CXVSCROLL);
}

const ValueItem* CValueColumn::GetItem(int index) {
  if (!HasRow(index)) return nullptr;
  // A pointer into `values` itself could go stale when rows are added or deleted. Two rows cannot
  // be held at once, as both calls return the same address.
  m_item = values[size_t(index)];
  return &m_item;
}

int CValueColumn::SetItem(int index, const void* item) {
  if (!item || !HasRow(index)) return 0;
  // Neither repaints the cell nor notifies the parent.
  values[size_t(index)] = *static_cast<const ValueItem*>(item);
  return 1;
}

double CValueColumn::GetValue(int row) { return HasRow(row) ? values[size_t(row)].value : 0; }

int CValueColumn::GetUnit(int row) { return HasRow(row) ? values[size_t(row)].unit : 0; }
