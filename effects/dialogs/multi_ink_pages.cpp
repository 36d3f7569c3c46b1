// The three pages of the inks dialog: the inks with their count and files, the curve of the
// current ink with its point list, and the overprint colours.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "color/pal_kind.h"
#include "color/tone_curve_files.h"
#include "color/ui/color_dialog.h"
#include "document/dialogs/dialog_help.h"
#include "effects/dialogs/multi_ink_state.h"
#include "foundation/res_string.h"
#include "foundation/ui/ui_resources.h"
#include "platform/base/codepage.h"
#include "platform/comctl/header.h"
#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "ui/options/combo_ids.h"
#include "ui/shell/image_app.h"

namespace {

// Room for the 12 pixel swatch with 2 pixels above and below it, as DrawSwatchItem places it.
constexpr int ITEM_HEIGHT = 16;
constexpr int SWATCH = 12;
constexpr int COLUMN_WIDTH = 60;
// Sets both the typing limit of the in-place edit and the buffer CommitEdit reads it into, so the
// two stay in step.
constexpr int EDIT_CHARS = 5;
constexpr int ID_IN_PLACE = 1026;

// Overprint entries listed for each ink count.
constexpr int TWO_INKS[] = {0};
// One entry from each group that MultiInkFillOverprints folds the selection into; change the two
// together, or the selected entry may have no row.
constexpr int THREE_INKS[] = {0, 1, 3, 6};

MultiInkModule& G() { return g_multiInk; }

// For changes to the current ink, whose index goes along as the argument. Call it after currentInk
// has its new value.
void RebuildAndUpdate(int code) { MultiInkUpdate(code, G().state->currentInk); }

// The swatch of a colour at the left of an item and its text after it.
void DrawSwatchItem(const DRAWITEMSTRUCT* item, COLORREF colour, const char* text) {
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  FillRect(item->hDC, &item->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // An item at left 0, top 32 gets its swatch at 2..14 by 34..46, and its text starts at 18.
  RECT swatch = {item->rcItem.left + 2, item->rcItem.top + 2, item->rcItem.left + 2 + SWATCH,
                 item->rcItem.top + 2 + SWATCH};
  // A brush is made for each item drawn and must be deleted here, or every repaint would leak a
  // GDI object. The stock brush of the frame is not ours to delete.
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(item->hDC, &swatch, brush);
  DeleteObject(brush);
  FrameRect(item->hDC, &swatch, GetStockObject(BLACK_BRUSH));
  SetBkMode(item->hDC, TRANSPARENT);
  SetTextColor(item->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT words = item->rcItem;
  words.left = swatch.right + 4;
  DrawTextA(item->hDC, text, -1, &words, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

// The colour is edited in place, so a caller that wants to keep the old value until OK has to pass
// a copy.
bool EditColour(HWND owner, ColorRec* colour) {
  return ColorDialogRun(g_colorContext, owner, nullptr, colour, nullptr, 0);
}

// Loading and saving through the platform's file dialogs.
void SetFile(HWND page, bool save) {
  MultiInkModule& g = G();
  char path[MAX_PATH];
  if (!MultiInkFileDialog(page, save, false, path)) return;
  if (save) {
    ToneCurvesWrite(g.set, path);
    return;
  }
  if (!ToneCurvesRead(g.set, path)) return;
  MultiInkState* s = g.state;
  // Current points are pointers into the channels' lists, so a newly read set needs new ones. All
  // the channels get theirs, also those beyond the loaded ink count, because raising the count
  // later makes them selectable.
  for (int i = 0; i < TONE_MAX_INKS; ++i) s->currentPoint[i] = g.set->channels[i].first;
  s->currentOverprint = 0;
  // Ink 0 exists whatever count the loaded set has, while the old index might lie beyond it.
  s->currentInk = 0;
  MultiInkUpdate(INK_SET_LOADED, 0);
}

void CurveFile(HWND page, bool save) {
  MultiInkModule& g = G();
  char path[MAX_PATH];
  if (!MultiInkFileDialog(page, save, true, path)) return;
  // Only the current ink's curve is written or replaced, so after a load just this ink's current
  // point has to be set again; the other inks keep theirs.
  ToneCurveChannel* channel = MultiInkChannel();
  if (save) {
    ToneCurveWrite(channel, path);
    return;
  }
  if (!ToneCurveRead(channel, path)) return;
  g.state->currentPoint[g.state->currentInk] = channel->first;
  RebuildAndUpdate(INK_CURVE_LOADED);
}

void MeasureItem(LPARAM lParam) {
  reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = ITEM_HEIGHT;
}

// Inks page.

void DrawInk(const DRAWITEMSTRUCT* item) {
  // Rows stand for inks in order, so the row number is the index. The unsigned compare also
  // refuses the item number -1 that Windows sends for an empty list with the focus.
  if (item->itemID >= UINT(TONE_MAX_INKS) || !G().set) return;
  const ColorRec& colour = G().set->channels[item->itemID].inkColor;
  DrawSwatchItem(item, MultiInkRgbOf(colour), PalColorName(g_colorContext, colour.kind, &colour));
}

void InksCommand(HWND page, WPARAM wParam) {
  MultiInkModule& g = G();
  MultiInkState* s = g.state;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == INK_ID_COUNT && code == CBN_SELCHANGE) {
    // Zero means that nothing is chosen, and the set then keeps its count.
    const UINT chosen = ComboGetSelectedId(page, INK_ID_COUNT, INK_STR_COUNT_FIRST,
                                           INK_STR_COUNT_FIRST + TONE_MAX_INKS - 1);
    if (!chosen) return;
    // String 7630 names one ink, so a choice of 7632 gives 7632 - 7630 + 1 = 3.
    g.set->inkCount = uint8_t(chosen - INK_STR_COUNT_FIRST + 1);
    // Keeps the current ink inside the new count before the update uses it: ink 3 with the count
    // lowered to 2 becomes ink 1.
    s->currentInk = std::min(s->currentInk, g.set->inkCount - 1);
    RebuildAndUpdate(INK_COUNT_CHANGED);
  } else if (id == INK_ID_INKS && code == LBN_SELCHANGE) {
    const int row = int(SendDlgItemMessageA(page, INK_ID_INKS, LB_GETCURSEL, 0, 0));
    if (row < 0 || row >= g.set->inkCount) return;
    s->currentInk = row;
    RebuildAndUpdate(INK_CURRENT_CHANGED);
  } else if (id == INK_ID_INKS && code == LBN_DBLCLK) {
    // The first click of the pair has already moved currentInk through LBN_SELCHANGE, so this is
    // the ink under the mouse.
    MultiInkEditInkColour(page, s->currentInk);
  } else if (id == INK_ID_LOAD || id == INK_ID_SAVE) {
    // The curve page has buttons with these same ids; here they act on the whole set, there on one
    // curve.
    SetFile(page, id == INK_ID_SAVE);
  }
}

// Curve page: the point list and its in-place edit.

int ColumnStart(HWND page, int column) {
  // Asked from the header on each call, so that cells and clicks follow a column the user has
  // widened. If the header gives no answer the start is 0.
  RECT rect = {};
  SendDlgItemMessageA(page, INK_ID_HEADER, HDM_GETITEMRECT, WPARAM(column), LPARAM(&rect));
  return rect.left;
}

void DrawPoint(HWND page, const DRAWITEMSTRUCT* item) {
  // The item data is the point itself, as MultiInkFillPoints stored it, so a row must not outlive
  // its point.
  const auto* point = reinterpret_cast<const ToneCurvePoint*>(item->itemData);
  if (!point) return;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  FillRect(item->hDC, &item->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  SetBkMode(item->hDC, TRANSPARENT);
  SetTextColor(item->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  char x[16], y[16];
  std::snprintf(x, sizeof x, "%d", point->x);
  // A coverage outside 0..TONE_MAX_Y is legal in the list and is shown as a word instead of a
  // number.
  if (point->y >= 0 && point->y <= TONE_MAX_Y)
    std::snprintf(y, sizeof y, "%d", point->y);
  else
    std::snprintf(y, sizeof y, "%s", ResLoadString(INK_STR_OFF));
  RECT cell = item->rcItem;
  cell.left = item->rcItem.left + ColumnStart(page, 0) + 2;
  DrawTextA(item->hDC, x, -1, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  cell.left = item->rcItem.left + ColumnStart(page, 1) + 2;
  DrawTextA(item->hDC, y, -1, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void CloseEdit() {
  MultiInkModule& g = G();
  HWND edit = g.edit;
  // Cleared before the window goes: destroying it takes the focus away, and EditProc would set the
  // focus back to an edit that g.edit still names.
  g.edit = 0;
  g.editMode = 0;
  if (edit) DestroyWindow(edit);
}

// The first and last points bound the curve. They can be neither deleted nor moved to another
// level, only given another coverage.
bool IsInner(const ToneCurveChannel* channel, const ToneCurvePoint* point) {
  return point && point != channel->first && point != channel->last;
}

void DeleteCurrentPoint() {
  MultiInkState* s = G().state;
  ToneCurveChannel* channel = MultiInkChannel();
  ToneCurvePoint* point = s->currentPoint[s->currentInk];
  if (!IsInner(channel, point)) return;
  // An inner point has a predecessor, if only the first point, so the selection steps back to it.
  // This comes before the removal, after which the point must not be read.
  s->currentPoint[s->currentInk] = point->prev;
  ToneCurveRemovePoint(channel, point);
  RebuildAndUpdate(INK_POINT_DELETED);
}

void CommitEdit() {
  MultiInkModule& g = G();
  MultiInkState* s = g.state;
  char text[EDIT_CHARS + 1] = "";
  // Text and mode are both taken before CloseEdit, which destroys the window and sets the mode to
  // 0.
  GetWindowTextA(g.edit, text, sizeof text);
  const int mode = g.editMode;
  CloseEdit();
  ToneCurveChannel* channel = MultiInkChannel();
  ToneCurvePoint* point = s->currentPoint[s->currentInk];
  if (!point) return;
  // Committing an empty field, in either column, deletes the point. For an end point
  // DeleteCurrentPoint does nothing.
  if (text[0] == '\0') {
    DeleteCurrentPoint();
    return;
  }
  // Text that is no number reads as 0. Five characters can still give 99999, so each branch holds
  // the value to its range before it is narrowed to 16 bits.
  const int value = std::atoi(text);
  if (mode == 1 && IsInner(channel, point)) {
    // The point moves to the new level when that place takes it, else it stays.
    MultiInkReinsertPoint(std::clamp(value, TONE_NEAR_X, TONE_MAX_X - TONE_NEAR_X), point->y);
  } else if (mode == 2) {
    // Only the level decides a point's place in the list, so a new coverage is written straight
    // into the point, the ends included.
    point->y = int16_t(std::clamp(value, 0, TONE_MAX_Y));
  }
  RebuildAndUpdate(INK_POINT_EDITED);
}

LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  // OpenEdit put the edit's own procedure here; what is not handled below goes on to it.
  const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(edit, GWLP_USERDATA));
  if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    // The edit is destroyed during this call, so the message must not be passed on to its old
    // procedure afterwards.
    CommitEdit();
    return 0;
  }
  if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
    CloseEdit();
    return 0;
  }
  // Without this answer the dialog manager would take Enter and Escape for the dialog's buttons
  // before the edit sees them.
  if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
  const LRESULT answer = CallWindowProcA(previous, edit, message, wParam, lParam);
  // While it is open the edit keeps the keyboard.
  if (message == WM_KILLFOCUS && G().edit == edit) SetFocus(edit);
  return answer;
}

void OpenEdit(HWND page, POINT click) {
  MultiInkModule& g = G();
  MultiInkState* s = g.state;
  ToneCurveChannel* channel = MultiInkChannel();
  ToneCurvePoint* point = s->currentPoint[s->currentInk];
  const int row = int(SendDlgItemMessageA(page, INK_ID_POINTS, LB_GETCURSEL, 0, 0));
  if (!point || row < 0) return;
  // The click is in the list's coordinates. With the first columns of 60 pixels, x = 45 edits the
  // level (mode 1) and x = 75 the coverage (mode 2).
  const int mode = click.x >= ColumnStart(page, 1) ? 2 : 1;
  if (mode == 1 && !IsInner(channel, point)) return;  // the ends keep their levels
  // An edit that is still open is dropped without its text being taken.
  CloseEdit();
  HWND list = GetDlgItem(page, INK_ID_POINTS);
  RECT item = {};
  // The edit becomes a child of the list, so the item's rectangle places it without any
  // conversion.
  SendMessageA(list, LB_GETITEMRECT, WPARAM(row), LPARAM(&item));
  const int left = ColumnStart(page, mode - 1);
  char value[16];
  // A coverage listed as a word opens as its raw number: -1 shows as -1, and committing it
  // unchanged stores 0.
  std::snprintf(value, sizeof value, "%d", mode == 1 ? point->x : point->y);
  g.edit = CreateWindowExA(0, "Edit", value, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                           left, item.top, COLUMN_WIDTH, item.bottom - item.top, list,
                           HMENU(INT_PTR(ID_IN_PLACE)), 0, nullptr);
  // The mode is still 0 here, so a failed creation leaves the same state as no edit at all.
  if (!g.edit) return;
  g.editMode = mode;
  SendMessageA(g.edit, WM_SETFONT, SendMessageA(list, WM_GETFONT, 0, 0), 0);
  SendMessageA(g.edit, EM_LIMITTEXT, EDIT_CHARS, 0);
  // The old procedure is stored before EditProc takes over, since EditProc calls whatever it finds
  // there from its first message on.
  SetWindowLongPtrA(g.edit, GWLP_USERDATA, GetWindowLongPtrA(g.edit, GWLP_WNDPROC));
  SetWindowLongPtrA(g.edit, GWLP_WNDPROC, LONG_PTR(&EditProc));
  SendMessageA(g.edit, EM_SETSEL, 0, -1);
  // Comes last, when g.edit and EditProc are in place, because keeping the focus depends on both.
  SetFocus(g.edit);
}

LRESULT CALLBACK PointListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(list, GWLP_USERDATA));
  // Refused while an edit is open: deleting moves the current point back by one, and the edit
  // would then be committed to a different point.
  if (message == WM_KEYUP && wParam == VK_DELETE && !G().edit) {
    DeleteCurrentPoint();
    return 0;
  }
  if (message == WM_LBUTTONDBLCLK) {
    // The list handles the double click first, so its selection is settled when OpenEdit asks for
    // the selected row.
    const LRESULT answer = CallWindowProcA(previous, list, message, wParam, lParam);
    // The casts to short keep the sign of coordinates left of or above the list.
    OpenEdit(GetParent(list), {short(LOWORD(lParam)), short(HIWORD(lParam))});
    return answer;
  }
  return CallWindowProcA(previous, list, message, wParam, lParam);
}

void InitCurvePage(HWND page) {
  const UINT captions[2] = {INK_STR_LEVEL, INK_STR_COVERAGE};
  for (int i = 0; i < 2; ++i) {
    char text[64];
    // The header item wants a writable buffer, so the caption is copied, cut to 63 characters if
    // longer.
    lstrcpynA(text, ResLoadString(captions[i]), sizeof text);
    HDITEMA column = {HDI_WIDTH | HDI_TEXT | HDI_FORMAT, COLUMN_WIDTH, text, 0, HDF_LEFT, 0};
    SendDlgItemMessageA(page, INK_ID_HEADER, HDM_INSERTITEMA, WPARAM(i), LPARAM(&column));
  }
  HWND list = GetDlgItem(page, INK_ID_POINTS);
  // Same order as for the in-place edit: the old procedure is saved first, then replaced.
  SetWindowLongPtrA(list, GWLP_USERDATA, GetWindowLongPtrA(list, GWLP_WNDPROC));
  SetWindowLongPtrA(list, GWLP_WNDPROC, LONG_PTR(&PointListProc));
  MultiInkSubclassGraph(GetDlgItem(page, INK_ID_GRAPH));
  MultiInkSubclassRamp(GetDlgItem(page, INK_ID_RAMP));
  // All the ink buttons are subclassed once, whatever the count; MultiInkShowInkButtons later
  // hides those not in use.
  for (int i = 0; i < TONE_MAX_INKS; ++i)
    MultiInkSubclassInkButton(GetDlgItem(page, INK_ID_BUTTON_FIRST + i));
}

void ResetCurve() {
  MultiInkState* s = G().state;
  // The point after the first is taken out until the two ends are neighbours, which leaves a
  // straight line from coverage 0 to TONE_MAX_Y. The ends keep their levels.
  ToneCurveChannel* channel = MultiInkChannel();
  while (channel->first->next != channel->last) ToneCurveRemovePoint(channel, channel->first->next);
  channel->first->y = 0;
  channel->last->y = TONE_MAX_Y;
  // The point that was current may be among those just removed.
  s->currentPoint[s->currentInk] = channel->first;
  RebuildAndUpdate(INK_CURVE_RESET);
}

void CurveCommand(HWND page, WPARAM wParam) {
  MultiInkState* s = G().state;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == INK_ID_POINTS && code == LBN_SELCHANGE) {
    const int row = int(SendDlgItemMessageA(page, INK_ID_POINTS, LB_GETCURSEL, 0, 0));
    const LRESULT data = SendDlgItemMessageA(page, INK_ID_POINTS, LB_GETITEMDATA, WPARAM(row), 0);
    // With no selection the row is -1 and the data is LB_ERR, which is not zero, so the row has to
    // be tested as well.
    if (row < 0 || !data) return;
    s->currentPoint[s->currentInk] = reinterpret_cast<ToneCurvePoint*>(data);
    // Choosing a point alters no curve, so a repaint of the graph is enough and no update is run.
    InvalidateRect(GetDlgItem(page, INK_ID_GRAPH), nullptr, FALSE);
  } else if (id == INK_ID_RESET_CURVE) {
    ResetCurve();
  } else if (id == INK_ID_LOAD || id == INK_ID_SAVE) {
    CurveFile(page, id == INK_ID_SAVE);
  }
}

// Overprint page.

void DrawOverprint(const DRAWITEMSTRUCT* item) {
  // The entry comes from the item data, not from the row: with three inks row 3 holds entry 6,
  // named by string 7634 + 6 = 7640.
  const int entry = int(item->itemData);
  if (entry < 0 || entry >= TONE_OVERPRINTS || !G().set) return;
  ColorRec colour = {};
  ToneCurveOverprintToColor(G().set->overprints[entry], &colour);
  char text[128];
  std::snprintf(text, sizeof text, "%s  %s", ResLoadString(INK_STR_OVERPRINT_FIRST + UINT(entry)),
                PalColorName(g_colorContext, colour.kind, &colour));
  DrawSwatchItem(item, MultiInkRgbOf(colour), text);
}

void EditOverprint(HWND page) {
  MultiInkModule& g = G();
  InkOverprint& entry = g.set->overprints[g.state->currentOverprint];
  // Edited as a converted copy, so Cancel leaves the stored entry untouched.
  ColorRec colour = {};
  ToneCurveOverprintToColor(entry, &colour);
  if (!EditColour(page, &colour)) return;
  ToneCurveColorToOverprint(colour, &entry);
  MultiInkUpdate(INK_OVERPRINT_EDITED, g.state->currentOverprint);
}

void OverprintCommand(HWND page, WPARAM wParam) {
  MultiInkModule& g = G();
  MultiInkState* s = g.state;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == INK_ID_OVERPRINTS && code == LBN_SELCHANGE) {
    const int row = int(SendDlgItemMessageA(page, INK_ID_OVERPRINTS, LB_GETCURSEL, 0, 0));
    // The entry of the row is stored, not the row number, because the two differ with three inks.
    if (row >= 0)
      s->currentOverprint =
          int(SendDlgItemMessageA(page, INK_ID_OVERPRINTS, LB_GETITEMDATA, WPARAM(row), 0));
  } else if ((id == INK_ID_OVERPRINTS && code == LBN_DBLCLK) || id == INK_ID_EDIT_OVERPRINT) {
    // A single ink has nothing to overprint. The list is disabled then, but the button arrives
    // here too.
    if (g.set->inkCount > 1) EditOverprint(page);
  } else if (id == INK_ID_USE_OVERPRINTS) {
    g.set->useOverprints = IsDlgButtonChecked(page, INK_ID_USE_OVERPRINTS) == BST_CHECKED;
    MultiInkUpdate(INK_USE_OVERPRINTS, 0);
  } else if (id == INK_ID_RESET_ALL) {
    // Both reset buttons change nothing here themselves; they pass a code, and for a single entry
    // its index, to MultiInkUpdate.
    MultiInkUpdate(INK_OVERPRINTS_RESET, TONE_MAX_INKS);
  } else if (id == INK_ID_RESET_OVERPRINT) {
    MultiInkUpdate(INK_OVERPRINT_RESET, s->currentOverprint);
  }
}

// One page procedure over its own handlers.
using DrawFn = void (*)(HWND page, const DRAWITEMSTRUCT* item);
using CommandFn = void (*)(HWND page, WPARAM wParam);

INT_PTR PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam, int templateId,
                 void (*init)(HWND page), DrawFn draw, CommandFn command) {
  INT_PTR result = FALSE;
  // The shared messages come first, and what is answered there never reaches the page's own
  // handlers.
  if (MultiInkPageCommon(page, message, wParam, lParam, templateId, &result)) return result;
  switch (message) {
    case WM_INITDIALOG:
      UiSetFontAll(page);
      init(page);
      return TRUE;
    case WM_MEASUREITEM: MeasureItem(lParam); return TRUE;
    case WM_DRAWITEM: draw(page, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_COMMAND:
      // Controls can send notifications while the page is being made or filled. The handlers use
      // state and set without testing them, so the test for both stands here.
      if (G().state && G().set) command(page, wParam);
      return TRUE;
    case WM_NOTIFY:
      // A column drag of the point list's header ended.
      if (reinterpret_cast<const NMHDR*>(lParam)->code != UINT(HDN_ENDTRACKA)) return FALSE;
      // DrawPoint asks the header for the column starts, so a repaint with erasing moves the text
      // to the new ones.
      InvalidateRect(GetDlgItem(page, INK_ID_POINTS), nullptr, TRUE);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

bool MultiInkEditInkColour(HWND owner, int ink) {
  MultiInkModule& g = G();
  // The colour lies in the working set and is edited in place. The index is not checked, so it
  // must be below TONE_MAX_INKS.
  if (!EditColour(owner, &g.set->channels[ink].inkColor)) return false;
  MultiInkUpdate(INK_COLOUR_CHANGED, ink);
  return true;
}

void MultiInkSetCurrentPoint(ToneCurvePoint* point) {
  MultiInkState* s = G().state;
  s->currentPoint[s->currentInk] = point;
  // Without a curve page the list is null, the count comes back as 0 and only the state changes.
  HWND list = s->curvePage ? GetDlgItem(s->curvePage, INK_ID_POINTS) : 0;
  const int rows = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    // Rows are matched by the pointer in their data, so the list must already be filled with the
    // present points. LB_SETCURSEL sends no LBN_SELCHANGE, so CurveCommand is not entered again.
    if (SendMessageA(list, LB_GETITEMDATA, WPARAM(row), 0) == LRESULT(point)) {
      SendMessageA(list, LB_SETCURSEL, WPARAM(row), 0);
      break;
    }
  }
}

void MultiInkReinsertPoint(int x, int y) {
  MultiInkState* s = G().state;
  ToneCurveChannel* channel = MultiInkChannel();
  // A reference to the slot in the state, so that the assignment below stores the new point. The
  // slot must hold an inner point on entry.
  ToneCurvePoint*& current = s->currentPoint[s->currentInk];
  const int16_t oldX = current->x;
  // Taken out before the new place is tested, so that the point does not stand in its own way;
  // oldX is saved first because the point must not be read after this.
  ToneCurveRemovePoint(channel, current);
  const ToneCurvePoint there = {int16_t(x), int16_t(std::clamp(y, 0, TONE_MAX_Y)), nullptr, nullptr};
  // A point at level 100 sent to 120 returns to 100 when 120 is refused, but still gets the new
  // coverage.
  const int16_t newX = ToneCurveCanInsert(channel, there) ? int16_t(x) : oldX;
  // Only the test uses a held coverage. The point is stored with y as given, so a value outside
  // the range survives a move.
  ToneCurvePoint* point = ToneCurveInsertPoint(channel, {newX, int16_t(y), nullptr, nullptr});
  // If no point comes back the old one is gone all the same, so the first point becomes current.
  current = point ? point : channel->first;
  MultiInkFillPoints();
}

void MultiInkFillInks() {
  MultiInkModule& g = G();
  MultiInkState* s = g.state;
  // The update may run before this page has been made; the other fill functions test for their
  // page in the same way.
  if (!s->inkPage) return;
  ComboSelectStringId(s->inkPage, INK_ID_COUNT, INK_STR_COUNT_FIRST + g.set->inkCount - 1);
  HWND list = GetDlgItem(s->inkPage, INK_ID_INKS);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < g.set->inkCount; ++i) SendMessageA(list, LB_ADDSTRING, 0, LPARAM(i));
  SendMessageA(list, LB_SETCURSEL, WPARAM(s->currentInk), 0);
}

void MultiInkFillPoints() {
  MultiInkState* s = G().state;
  if (!s->curvePage) return;
  HWND list = GetDlgItem(s->curvePage, INK_ID_POINTS);
  // The rows hold bare pointers to points, so this refill has to follow each insertion or removal
  // in the current channel.
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (ToneCurvePoint* p = MultiInkChannel()->first; p; p = p->next)
    SendMessageA(list, LB_ADDSTRING, 0, LPARAM(p));
  MultiInkSetCurrentPoint(s->currentPoint[s->currentInk]);
}

void MultiInkFillOverprints() {
  MultiInkModule& g = G();
  MultiInkState* s = g.state;
  if (!s->overprintPage) return;
  HWND list = GetDlgItem(s->overprintPage, INK_ID_OVERPRINTS);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  const int inks = g.set->inkCount;
  // With three inks the selection keeps its group: 1 and 2 go to 1, 3..5 to 3, 6..10 to 6.
  int& current = s->currentOverprint;
  if (inks == 2) current = 0;
  if (inks == 3) current = current == 0 ? 0 : current <= 2 ? 1 : current <= 5 ? 3 : 6;
  int row = 0;
  // Works only with an owner-drawn list that has neither LBS_HASSTRINGS nor LBS_SORT: the entry is
  // then kept as item data and the rows stay in the order added. With three inks, entry 4 has
  // become 3 and row 2 is selected.
  auto add = [&](int entry) {
    SendMessageA(list, LB_ADDSTRING, 0, LPARAM(entry));
    if (entry == current) SendMessageA(list, LB_SETCURSEL, WPARAM(row), 0);
    ++row;
  };
  if (inks == 2) {
    for (int entry : TWO_INKS) add(entry);
  } else if (inks == 3) {
    for (int entry : THREE_INKS) add(entry);
  } else if (inks == 4) {
    for (int entry = 0; entry < TONE_OVERPRINTS; ++entry) add(entry);
  }
  // With one ink the list stays empty and disabled, while currentOverprint is left alone for a
  // later return to more inks.
  EnableWindow(list, inks > 1);
  CheckDlgButton(s->overprintPage, INK_ID_USE_OVERPRINTS,
                 g.set->useOverprints ? BST_CHECKED : BST_UNCHECKED);
}

void MultiInkShowInkButtons() {
  MultiInkModule& g = G();
  if (!g.state->curvePage) return;
  // Starts at 1, as the first ink is present at every count.
  for (int i = 1; i < TONE_MAX_INKS; ++i)
    ShowWindow(GetDlgItem(g.state->curvePage, INK_ID_BUTTON_FIRST + i),
               i < g.set->inkCount ? SW_SHOW : SW_HIDE);
}

bool MultiInkPageCommon(HWND page, UINT message, WPARAM wParam, LPARAM lParam, int templateId,
                        INT_PTR* result) {
  if (message == INK_MSG_OK || message == INK_MSG_CANCEL) {
    // Text still in the edit is dropped here, on OK as well as on Cancel; only Enter commits it.
    if (templateId == INK_PAGE_CURVES) CloseEdit();
    *result = message == INK_MSG_OK;
    return true;
  }
  // Enter and Escape on a page arrive as its own OK and Cancel, which mean the whole dialog, so
  // the parent decides and its answer is returned.
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    *result = SendMessageA(GetParent(page), message, wParam, lParam);
    return true;
  }
  // Pages keep no placement of their own.
  if (message == WM_INITDIALOG || message == WM_DESTROY) return false;
  bool handled = false;
  *result = DialogCommonMessage(page, message, wParam, lParam, templateId, &handled);
  return handled;
}

INT_PTR CALLBACK MultiInkInksPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // Lambdas without captures convert to the plain function pointers PageProc takes. The one for
  // drawing only drops the page, which DrawInk has no use for.
  return PageProc(
      page, message, wParam, lParam, INK_PAGE_INKS,
      [](HWND p) {
        ComboFillIds(p, INK_ID_COUNT, INK_STR_COUNT_FIRST, INK_STR_COUNT_FIRST + TONE_MAX_INKS - 1,
                     INK_STR_COUNT_FIRST);
        MultiInkSubclassGraph(GetDlgItem(p, INK_ID_GRAPH));
        MultiInkSubclassRamp(GetDlgItem(p, INK_ID_RAMP));
      },
      [](HWND, const DRAWITEMSTRUCT* item) { DrawInk(item); }, InksCommand);
}

INT_PTR CALLBACK MultiInkCurvePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return PageProc(page, message, wParam, lParam, INK_PAGE_CURVES, InitCurvePage, DrawPoint,
                  CurveCommand);
}

INT_PTR CALLBACK MultiInkOverprintPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return PageProc(
      page, message, wParam, lParam, INK_PAGE_OVERPRINTS,
      [](HWND p) { MultiInkSubclassRamp(GetDlgItem(p, INK_ID_RAMP_DOWN)); },
      [](HWND, const DRAWITEMSTRUCT* item) { DrawOverprint(item); }, OverprintCommand);
}
