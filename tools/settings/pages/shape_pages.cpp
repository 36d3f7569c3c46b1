/*
 * Runs the line, curve and shape pages, which share the tool state and the handlers for the join
 * and as-object controls. A message goes to ToolPageRun with the page's table, and on the line and
 * shape pages WithPreview then redraws the preview if the message could have altered it. The shape
 * page adds the fill: fillOn in the tool state says whether there is one, while its kind lives in
 * the current fill settings, so the pressed button is worked out from both.
 */
#include "tools/settings/pages/shape_pages.h"

#include "document/docclass/shell_hooks.h"
#include "document/tool_ids.h"
#include "foundation/res_string.h"
#include "foundation/ui/dlg_items.h"
#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/pages/glyph_buttons.h"
#include "tools/settings/pages/page_previews.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/settings/rollup_tips.h"
#include "tools/tool_state.h"
#include "ui/controls/value_field_api.h"

HWND g_page12076 = 0, g_page12078 = 0, g_page12072 = 0;

namespace {

constexpr int COLOR_MODE_4 = 4, COLOR_MODE_6 = 6, SHAPE_WIDTH_MAX = 100, TOOL_CURVE_2 = 34520;

void Refresh() { ShellHooksOf().refreshCurrentTool(); }

// The line and shape pages draw their preview in its disabled form where the image rule limits
// them.
bool PreviewDisabled() { return ToolImageIsOneBit() || ToolDocumentInMode(COLOR_MODE_4); }

// The preview is drawn again for a new page (the wells outlive the tool whose shape they
// show) and after a change of the settings or the document.
bool ChangesPreview(UINT message) {
  // Matches by message and not by effect: any WM_COMMAND redraws the preview, even one that
  // changed nothing.
  return message == WM_INITDIALOG || message == WM_COMMAND || message == PAGE_OBJECTS_CHANGED ||
         message == PAGE_DOCUMENT_CHANGED || message == PAGE_SETTINGS_CHANGED ||
         message == PAGE_FILL_CHANGED || message == PAGE_REDRAW_PREVIEW;
}

// The page's answer to `message`, with the preview painted and redrawn after changes.
template <typename Paint>
INT_PTR WithPreview(HWND page, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR answer,
                    Paint paint) {
  // `answer` is already worked out when this runs, so a redraw asked for below finds the new
  // settings in place. A request to paint the preview itself gets TRUE in its stead.
  if (message == WM_DRAWITEM && wParam == WPARAM(PAGE_PREVIEW)) {
    paint(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return TRUE;
  }
  if (ChangesPreview(message)) {
    // Called before the well is invalidated, so the repaint comes after the previews have been
    // told of the change.
    PreviewsChanged();
    InvalidateRect(GetDlgItem(page, PAGE_PREVIEW), nullptr, FALSE);
  }
  return answer;
}

// The join choice and the as-object box, which the line and shape pages share.
void InitJoins(HWND page) {
  // The row number stands for the string id less STR_JOIN_FIRST, so the ids have to stay
  // consecutive and the rows in this order.
  for (UINT id = STR_JOIN_FIRST; id <= STR_JOIN_LAST; ++id)
    SendDlgItemMessageA(page, PAGE_JOIN, CB_ADDSTRING, 0, LPARAM(ResLoadString(id)));
}

void ReadJoins(HWND page, const ToolState* state) {
  SendDlgItemMessageA(page, PAGE_JOIN, CB_SETCURSEL, WPARAM(state->joinStyle - STR_JOIN_FIRST), 0);
  CheckDlgButton(page, PAGE_AS_OBJECT, state->asObject ? BST_CHECKED : BST_UNCHECKED);
}

// joinStyle holds the string id itself: row 1 stores STR_JOIN_FIRST + 1, and ReadJoins subtracts
// the base again. False means that the control is neither of the two, which leaves the command to
// others.
bool JoinCommand(HWND page, WPARAM wParam, ToolState* state, bool* changed) {
  switch (LOWORD(wParam)) {
    case PAGE_JOIN: {
      const int at = ToolPageComboChoice(page, wParam);
      if (at < 0) return true;
      state->joinStyle = int16_t(STR_JOIN_FIRST + UINT(at));
      break;
    }
    case PAGE_AS_OBJECT:
      state->asObject = IsDlgButtonChecked(page, PAGE_AS_OBJECT) == BST_CHECKED;
      break;
    default:
      return false;
  }
  *changed = true;
  Refresh();
  return true;
}

// 12076, the line.
const ToolPageSpec kLine = {PAGE_LINE, PAGE_LINE, PAGE_LINE, &g_page12076, PageStore::kEveryChange,
                            COLOR_MODE_4, 5, [](HWND page, ToolState*) { InitJoins(page); },
                            JoinCommand, ReadJoins, nullptr};

// 12078, the curve: 112 for 34519 only, the merge mode for 34519 and 34520.
void CurveInit(HWND page, ToolState*) {
  // What is visible is settled here from the tool that is current when the page is set up.
  const bool curve = g_currentToolId == TOOL_CURVE;
  DlgItemShow(page, PAGE_AS_OBJECT, curve);
  for (int id : {PAGE_MERGE, PAGE_MERGE_LABEL})
    DlgItemShow(page, id, curve || g_currentToolId == TOOL_CURVE_2);
}
const ToolPageSpec kCurve = {PAGE_CURVE, PAGE_CURVE, PAGE_CURVE, &g_page12078,
                             PageStore::kEveryChange, COLOR_MODE_6, 5, CurveInit, JoinCommand,
                             ReadJoins, nullptr};

// 12072, the shapes: no fill and the fill kinds.
constexpr PageGlyph kFillGlyphs[] = {
    {PAGE_NO_FILL, GLYPHS_TOOL_TABS, FILL_FACE_NONE_X, 0, TAB_FACE_SIZE},
    FillKindGlyph(PAGE_SHAPE_KIND_FIRST, 0),
    FillKindGlyph(PAGE_SHAPE_KIND_FIRST + 1, 1),
    FillKindGlyph(PAGE_SHAPE_KIND_FIRST + 2, 2),
    FillKindGlyph(PAGE_SHAPE_KIND_FIRST + 3, 3),
};
UiKit* g_shapeKit = nullptr;
// Filled by AttachTips; the page's procedure detaches them before they are filled again and when
// the page goes.
CWnd* g_tipSlots[FILL_KINDS] = {};

void AttachTips(HWND page) { AttachFillKindTips(page, PAGE_SHAPE_KIND_FIRST, g_tipSlots); }

void ShowFill(HWND page, const ToolState* state) {
  PageGlyphsRedraw(page, kFillGlyphs);
  // There is no fill to edit while the shape is outline only.
  EnableWindow(GetDlgItem(page, PAGE_SHAPE_EDIT_FILL), state->fillOn != 0);
}

// An outline-only shape always has an outline.
void KeepOutline(HWND page, ToolState* state) {
  // With no fill and size 0 nothing would be drawn, so the size becomes 1 in the state and in the
  // field. A filled shape may keep size 0.
  if (state->fillOn || ToolStateGetSize(state) >= 1) return;
  ToolStateSetSize(state, 1);
  ToolPageShowValue(page, PAGE_SIZE, 1);
}

void ShapeInit(HWND page, ToolState* state) {
  InitJoins(page);
  AttachTips(page);
  // The least width is 0 because a filled shape can do without an outline; KeepOutline raises it
  // to 1 when there is no fill.
  VfSetLimits(page, PAGE_SIZE, 0, SHAPE_WIDTH_MAX, ToolStateGetSize(state), nullptr,
              UNIT_COUNT_WHOLE, 0, 1, UNIT_COUNT_WHOLE);
  ToolPageField(page, PAGE_CORNER, 0, 100, state->cornerRoundness, 3, 1);
  const bool rectangle = g_currentToolId == TOOL_RECTANGLE;
  // Corners concern the rectangle and joins the polygon; for other shapes both pairs of controls
  // are hidden.
  for (int id : {PAGE_CORNER, PAGE_CORNER_LABEL}) DlgItemShow(page, id, rectangle);
  for (int id : {PAGE_JOIN, PAGE_JOIN_LABEL}) DlgItemShow(page, id, g_currentToolId == TOOL_POLYGON);
}

void ShapeRead(HWND page, const ToolState* state) {
  ReadJoins(page, state);
  ToolPageShowValue(page, PAGE_CORNER, state->cornerRoundness);
  ShowFill(page, state);
}

bool ShapeCommand(HWND page, WPARAM wParam, ToolState* state, bool* changed) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == PAGE_NO_FILL) {
    // fillOn has to be cleared first, because KeepOutline does nothing while a fill is on.
    state->fillOn = 0;
    KeepOutline(page, state);
  } else if (id >= PAGE_SHAPE_KIND_FIRST && id <= PAGE_SHAPE_KIND_LAST) {
    // Kinds count from 1 and buttons from PAGE_SHAPE_KIND_FIRST: the third button gives kind 3,
    // and ShapePagePressedButton takes the same step back.
    const int kind = id - PAGE_SHAPE_KIND_FIRST + 1;
    // A click on the pressed kind does not set it again or send the notice. For another kind both
    // fillOn and the kind are stored before NotifyFillChanged, so whoever reads them on the notice
    // finds the new fill.
    if (ShapePagePressedButton(state) != id) {
      state->fillOn = 1;
      CurrentFillSettings().SetKind(kind);
      NotifyFillChanged();
    }
  } else if (id == PAGE_SHAPE_EDIT_FILL) {
    EditCurrentFill();
    return true;
  } else if (id == PAGE_CORNER) {
    if (code != VFN_COMMITTED && code != VFN_EDITED) return true;
    state->cornerRoundness = int16_t(ToolPageFieldValue(page, id));
  } else if (id == PAGE_SIZE) {
    if (code != VFN_COMMITTED && code != VFN_EDITED) return true;
    ToolStateSetSize(state, ToolPageFieldValue(page, id));
    // Runs after the new size is stored, so a 0 entered for an unfilled shape turns into 1.
    KeepOutline(page, state);
  } else {
    // The join and as-object controls are left to the shared handler, which raises `changed` and
    // refreshes the tool itself.
    return JoinCommand(page, wParam, state, changed);
  }
  ShowFill(page, state);
  *changed = true;
  Refresh();  // the shapes' page refreshes the tool on every notice
  return true;
}

const ToolPageSpec kShape = {PAGE_SHAPE, PAGE_SHAPE, PAGE_SHAPE, &g_page12072,
                             PageStore::kRefreshEach, COLOR_MODE_4, 5, ShapeInit, ShapeCommand,
                             ShapeRead, nullptr};

}  // namespace

int ShapePagePressedButton(const ToolState* state) {
  // With no fill the kind in the fill settings is not consulted.
  return state->fillOn ? PAGE_SHAPE_KIND_FIRST + CurrentFillSettings().GetKind() - 1 : PAGE_NO_FILL;
}

INT_PTR ToolPage12076Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // ToolPageRun comes first so that the state is up to date before WithPreview asks for a repaint.
  const INT_PTR answer = ToolPageRun(page, message, wParam, lParam, kLine);
  return WithPreview(page, message, wParam, lParam, answer, [](const DRAWITEMSTRUCT* item) {
    PaintLinePreview(item, GetToolState(), PreviewDisabled());
  });
}

INT_PTR ToolPage12078Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return ToolPageRun(page, message, wParam, lParam, kCurve);
}

INT_PTR ToolPage12072Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (PageGlyphButtons(message, lParam, &g_shapeKit, kFillGlyphs,
                       [](int id) { return id == ShapePagePressedButton(GetToolState()); }))
    return TRUE;
  // The detach serves both messages and stands before AttachTips, which reuses the slots.
  if (message == PAGE_DOCUMENT_CHANGED || message == WM_DESTROY)
    RollUpDetachControls(g_tipSlots, FILL_KINDS);
  if (message == PAGE_DOCUMENT_CHANGED) AttachTips(page);
  INT_PTR answer = TRUE;
  // This message and PAGE_REDRAW_PREVIEW do not go to ToolPageRun; they are answered with TRUE,
  // and WithPreview still redraws the preview for both.
  if (message == PAGE_FILL_CHANGED) {
    // A fill chosen elsewhere fills the shape.
    GetToolState()->fillOn = 1;
    ShowFill(page, GetToolState());
  } else if (message != PAGE_REDRAW_PREVIEW) {
    answer = ToolPageRun(page, message, wParam, lParam, kShape);
  }
  return WithPreview(page, message, wParam, lParam, answer, [](const DRAWITEMSTRUCT* item) {
    PaintShapePreview(item, GetToolState(), g_currentToolId, PreviewDisabled());
  });
}
