/*
 * Runs the five transform pages of the pick tools: move, rotate, scale, size and skew. The numbers
 * typed go from the fields into the ToolState, TransformPageOp turns them into one operation, and
 * ToolApplyTransformPage either runs it as a document command or adds it to the transform the tool
 * has under way. In the other direction ToolShowTransformPage derives the state's values from the
 * selection and fills the fields. Run wraps the common page procedure, which calls Init and
 * Command back through the page's spec. The document counts rows upward from the bottom while the
 * fields count down from the top, so y values are flipped on the way.
 */
#include "tools/settings/pages/transform_pages.h"

#include <algorithm>
#include <cmath>

#include "document/commands/mask_transform_commands.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/doc_info.h"
#include "document/doc_types.h"
#include "document/mask_edit.h"
#include "document/selection.h"
#include "document/tool_ids.h"
#include "document/transform_steps.h"
#include "foundation/res_string.h"
#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "tools/settings/geometry_fields.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/tool_state.h"
#include "tools/transform_tool_base.h"
#include "ui/controls/value_field_api.h"

// One window per page, 0 while the page doesn't exist. The common procedure stores them through
// the spec's `global` pointer, and the code here finds a page or its kind by them.
HWND g_page12065 = 0, g_page12066 = 0, g_page12067 = 0, g_page12068 = 0, g_page12069 = 0;

namespace {

constexpr UINT PAGE_MODE_CHANGED = 1233, PAGE_MASK_CHANGED = 1234, PAGE_ANTI_ALIAS_CHANGED = 1235;
// Limits of the numbers as typed: pixels for positions and sizes, percent for scales, whole
// degrees for the rotation.
constexpr int GEOMETRY_MAX = 30000, SCALE_MAX = 9999, ANGLE_MAX = 360, SKEW_MAX = 75;
constexpr int PERCENT = 100, TENTHS = 10, ROTATE_MODE = 3, FRACTION_DIGITS = 2;

// The order must follow the kind numbers from TRANSFORM_KIND_MOVE on, because PageOf and
// KindOfPage convert between kind and window by position in this array.
HWND* const kPages[TRANSFORM_PAGES] = {&g_page12065, &g_page12066, &g_page12067, &g_page12068,
                                       &g_page12069};
constexpr int kValueFields[] = {PAGE_TRANSFORM_X, PAGE_TRANSFORM_Y, PAGE_CENTRE_X, PAGE_CENTRE_Y};

// Set while showing a page takes its defaults from the selection; never cleared once set.
bool g_firstShow = false;
// The field of the scale or size page edited last, for the proportions box.
int g_lastEdited = PAGE_TRANSFORM_X;
// The size page's width over height, while the page lives.
double g_aspect = 1;

// Run takes the kind from the template id while Command and Init take it from the window; both
// ways must give the same number for a page.
int KindOf(UINT templateId) { return int(templateId) - TRANSFORM_KIND_BASE; }
// `kind` must be one of the five page kinds, as the index is not checked. The result is 0 for a
// page that has not been made.
HWND PageOf(int kind) { return *kPages[kind - TRANSFORM_KIND_MOVE]; }
// The kind of a page of the set, kept in its global from its creation on.
int KindOfPage(HWND page) {
  for (int i = 0; i < TRANSFORM_PAGES; ++i)
    if (*kPages[i] == page) return TRANSFORM_KIND_MOVE + i;
  // A window not yet kept in its global is taken for the move page, so the global has to be set
  // before Init or Command runs.
  return TRANSFORM_KIND_MOVE;
}

// Both edges of the rectangle belong to it, hence the 1: columns 10 to 19 are 10 wide. `top` is
// the larger row number, as rows count upward.
int Width(const RectL& r) { return r.x1 - r.x0 + 1; }
int Height(const RectL& r) { return r.top - r.bottom + 1; }
// The selection's centre, the whole pixel it turns round, with y counted from the image's top
// row.
POINT CentreFromTop(const RectL& sel, int imageHeight) {
  // In an image 100 rows high, row 30 from the bottom is row 69 from the top (100 - 1 - 30). The
  // same formula converts back.
  const POINT pixel = RectTurnCentre(sel);
  return {pixel.x, imageHeight - 1 - pixel.y};
}

DocRecord* ActiveRecord() {
  CImageDocument* doc = ShellHooksOf().activeDocument();
  return doc ? doc->record : nullptr;
}

bool OnMask() { return g_currentToolId == TOOL_MASK_PICK; }

// The current tool when it is a pick tool with a transform under way, else null.
CTransformToolBase* PendingTool() {
  // The class check has to come before the cast, since the current tool can be of another class.
  CCommandTool* tool = ShellHooksOf().currentTool();
  if (!tool || !tool->IsKindOf(RUNTIME_CLASS(CTransformToolBase))) return nullptr;
  auto* pick = static_cast<CTransformToolBase*>(tool);
  return pick->m_pending ? pick : nullptr;
}

// The bounds of what the pick tool works on: the chosen objects, or the mask. With another tool,
// or on the mask tool without a mask, the answer is false. A true answer also means ActiveRecord()
// is not null, which callers rely on when they read the image height.
bool Selection(RectL* sel) {
  const DocRecord* record = ActiveRecord();
  if (record == nullptr) return false;
  if (g_currentToolId == TOOL_OBJECT_PICK) return DocSelectionBounds(sel, record);
  return OnMask() && record->mask && DocGetMaskRect(sel, record);
}

// The page's two values in the state.
int* ValueX(ToolState* s, int kind) {
  // On the rotation page the first field is the angle, not a horizontal value.
  switch (kind) {
    case TRANSFORM_KIND_MOVE: return &s->transformPosX;
    case TRANSFORM_KIND_ROTATE: return &s->transformRotate;
    case TRANSFORM_KIND_SCALE: return &s->transformScaleX;
    case TRANSFORM_KIND_SIZE: return &s->transformSizeX;
    default: return &s->transformSkewX;
  }
}
// The rotation page has no second value of this sort: its kind would fall through to the skew's
// field, so Fill and StoreFields handle rotation before they get here.
int* ValueY(ToolState* s, int kind) {
  switch (kind) {
    case TRANSFORM_KIND_MOVE: return &s->transformPosY;
    case TRANSFORM_KIND_SCALE: return &s->transformScaleY;
    case TRANSFORM_KIND_SIZE: return &s->transformSizeY;
    default: return &s->transformSkewY;
  }
}
// Scale and size share one proportions flag, so ticking the box on one page also holds for the
// other. The skew page has no option to keep, and callers leave it out.
int* OptionOf(ToolState* s, int kind) {
  switch (kind) {
    case TRANSFORM_KIND_MOVE: return &s->transformFlag35178;
    case TRANSFORM_KIND_ROTATE: return &s->transformFlag35180;
    default: return &s->transformProportional;
  }
}

void Check(HWND page, int id, int on) { CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED); }

// The fields of lengths: whole pixels, shown in the document's measuring unit for their
// direction, with the document's resolution.
struct LengthField {
  int kind, id;
  bool horizontal;
  int min;
};
// Fields not listed here are plain numbers: the angle, the scale percentages and the skews. Only
// position, centre and size fields follow the document's unit, and a size can't go below 0.
constexpr LengthField kLengthFields[] = {
    {TRANSFORM_KIND_MOVE, PAGE_TRANSFORM_X, true, -GEOMETRY_MAX},
    {TRANSFORM_KIND_MOVE, PAGE_TRANSFORM_Y, false, -GEOMETRY_MAX},
    {TRANSFORM_KIND_ROTATE, PAGE_CENTRE_X, true, -GEOMETRY_MAX},
    {TRANSFORM_KIND_ROTATE, PAGE_CENTRE_Y, false, -GEOMETRY_MAX},
    {TRANSFORM_KIND_SIZE, PAGE_TRANSFORM_X, true, 0},
    {TRANSFORM_KIND_SIZE, PAGE_TRANSFORM_Y, false, 0},
};

const LengthField* LengthOf(int kind, int id) {
  for (const LengthField& f : kLengthFields)
    if (f.kind == kind && f.id == id) return &f;
  return nullptr;
}

// Lengths are read and written in pixels whatever unit the field displays, so the state holds
// whole pixels throughout.
int UnitOf(int kind, int id) { return LengthOf(kind, id) ? UNIT_PIXEL : UNIT_COUNT_WHOLE; }

// The field's value in pixels (lengths) or as the whole number it shows, rounded half away
// from zero.
int FieldValue(HWND page, int kind, int id) {
  return int(std::lround(VfGetValue(page, id, UnitOf(kind, id))));
}

// A field that already rounds to `value` is left alone, so a typed 10.4 is not replaced by 10 when
// the state holds 10.
void ShowValue(HWND page, int kind, int id, int value) {
  if (FieldValue(page, kind, id) != value) VfSetValue(page, id, value, UnitOf(kind, id));
}

int* ValueOf(ToolState* s, int kind, int id) {
  if (id == PAGE_CENTRE_X) return &s->transformCentreX;
  if (id == PAGE_CENTRE_Y) return &s->transformCentreY;
  return id == PAGE_TRANSFORM_X ? ValueX(s, kind) : ValueY(s, kind);
}

// The length fields of page `kind` in the active document's unit (the preferences' without
// one), with enough decimals that a shown whole pixel reads back as itself.
void SetDocumentUnits(HWND page, int kind, ToolState* s) {
  // Runs at creation and again at every show with a selection, because the active document, and
  // with it unit and resolution, may have changed in between.
  for (const LengthField& f : kLengthFields) {
    if (f.kind != kind) continue;
    const int unit = ToolPageDocumentUnit(f.horizontal);
    const double resolution = ToolPageDocumentResolution(f.horizontal);
    VfSetLimits(page, f.id, f.min, GEOMETRY_MAX, *ValueOf(s, kind, f.id),
                UnitGetList(UNIT_LIST_LENGTHS), unit, resolution, 1, UNIT_PIXEL);
    // ToolPageLengthDecimals gives 0 when the unit is no larger than a pixel; the lower bound of
    // two still lets a fraction be typed there.
    VfSetRounding(page, f.id,
                  std::max(FRACTION_DIGITS, ToolPageLengthDecimals(unit, resolution)));
  }
}

void FieldsOfKind(HWND page, int kind, ToolState* s) {
  // A typed fraction is kept to be rounded as it is read.
  auto field = [&](int id, int min, int max, int value, int chars) {
    ToolPageField(page, id, min, max, value, chars, 1);
    VfSetRounding(page, id, FRACTION_DIGITS);
  };
  switch (kind) {
    case TRANSFORM_KIND_MOVE:
      field(PAGE_TRANSFORM_X, -GEOMETRY_MAX, GEOMETRY_MAX, s->transformPosX, 8);
      field(PAGE_TRANSFORM_Y, -GEOMETRY_MAX, GEOMETRY_MAX, s->transformPosY, 8);
      break;
    case TRANSFORM_KIND_ROTATE:
      field(PAGE_TRANSFORM_X, -ANGLE_MAX, ANGLE_MAX, s->transformRotate, 4);
      field(PAGE_CENTRE_X, -GEOMETRY_MAX, GEOMETRY_MAX, s->transformCentreX, 8);
      field(PAGE_CENTRE_Y, -GEOMETRY_MAX, GEOMETRY_MAX, s->transformCentreY, 8);
      break;
    case TRANSFORM_KIND_SCALE:  // 0 shows no selection; applying it is refused
      field(PAGE_TRANSFORM_X, 0, SCALE_MAX, s->transformScaleX, 4);
      field(PAGE_TRANSFORM_Y, 0, SCALE_MAX, s->transformScaleY, 4);
      break;
    case TRANSFORM_KIND_SIZE:
      field(PAGE_TRANSFORM_X, 0, GEOMETRY_MAX, s->transformSizeX, 8);
      field(PAGE_TRANSFORM_Y, 0, GEOMETRY_MAX, s->transformSizeY, 8);
      break;
    default:
      field(PAGE_TRANSFORM_X, -SKEW_MAX, SKEW_MAX, s->transformSkewX, 3);
      field(PAGE_TRANSFORM_Y, -SKEW_MAX, SKEW_MAX, s->transformSkewY, 3);
  }
  // Must follow the field() calls: these make whole-number fields, and the length fields among
  // them then get their unit, limits and decimals here.
  SetDocumentUnits(page, kind, s);
}

void Fill(HWND page, int kind, ToolState* s) {
  ShowValue(page, kind, PAGE_TRANSFORM_X, *ValueX(s, kind));
  if (kind == TRANSFORM_KIND_ROTATE) {
    ShowValue(page, kind, PAGE_CENTRE_X, s->transformCentreX);
    ShowValue(page, kind, PAGE_CENTRE_Y, s->transformCentreY);
  } else {
    ShowValue(page, kind, PAGE_TRANSFORM_Y, *ValueY(s, kind));
  }
  // On the skew page this control is a button that resets the values, so there is no check mark to
  // set.
  if (kind != TRANSFORM_KIND_SKEW) Check(page, PAGE_TRANSFORM_OPTION, *OptionOf(s, kind));
  if (kind == TRANSFORM_KIND_SCALE) {
    // The flag numbers run against the axes: 35182 mirrors X and 35181 mirrors Y. TransformPageOp
    // pairs them the same way.
    Check(page, PAGE_MIRROR_X, s->transformFlag35182);
    Check(page, PAGE_MIRROR_Y, s->transformFlag35181);
  }
  Check(page, PAGE_ANTI_ALIAS, ToolStateGetAntiAlias(s));
}

// Every field of every page shows 0 and none applies.
void ShowEmpty(HWND page) {
  // Goes through all the pages that exist, not just the one given; `page` serves only to reach the
  // roll-up, its parent, which owns the finish button.
  for (HWND* const each : kPages) {
    if (*each == 0) continue;
    for (int id : kValueFields) {
      // The pages have different subsets of the four fields, so each id is looked up before it is
      // used.
      if (GetDlgItem(*each, id) == 0) continue;
      VfSetValue(*each, id, 0, UNIT_COUNT_WHOLE);
      VfEnable(*each, id, FALSE);
    }
    EnableWindow(GetDlgItem(*each, PAGE_TRANSFORM_APPLY), FALSE);
    EnableWindow(GetDlgItem(*each, PAGE_TRANSFORM_COMMAND), FALSE);
  }
  EnableWindow(GetDlgItem(GetParent(page), PAGE_TRANSFORM_FINISH), FALSE);
}

void FocusFirstField(HWND page) {
  SetFocus(GetDlgItem(page, PAGE_TRANSFORM_X));
  // The range 0 to -1 is the edit control convention for the whole text, so the next number typed
  // replaces the old one.
  VfSetSelection(page, PAGE_TRANSFORM_X, 0, -1, FALSE);
}

// Page 12066's box changed what the centre fields mean: the pivot is taken from them as they
// were meant before, and shown again in the new form.
void CentreFormChanged(HWND page, ToolState* s) {
  RectL sel = {};
  const DocRecord* record = ActiveRecord();
  if (!Selection(&sel)) return;
  const int height = record->height;
  int x = FieldValue(page, TRANSFORM_KIND_ROTATE, PAGE_CENTRE_X),
      y = FieldValue(page, TRANSFORM_KIND_ROTATE, PAGE_CENTRE_Y);
  if (!s->transformFlag35180) {  // the fields held offsets from the selection's centre
    const POINT centre = CentreFromTop(sel, height);
    x += centre.x;
    y += centre.y;
  }
  s->pickCentreX = x;
  s->pickCentreY = height - y - 1;
}

// The linked field of the scale and size pages follows the one edited.
void KeepProportions(HWND page, int kind, int edited, ToolState* s) {
  const int value = FieldValue(page, kind, edited);
  const int other = edited == PAGE_TRANSFORM_X ? PAGE_TRANSFORM_Y : PAGE_TRANSFORM_X;
  int linked = value;
  if (kind == TRANSFORM_KIND_SIZE)
    linked = int(std::lround(edited == PAGE_TRANSFORM_X ? value / g_aspect : value * g_aspect));
  ShowValue(page, kind, other, linked);
  *(edited == PAGE_TRANSFORM_X ? ValueX(s, kind) : ValueY(s, kind)) = value;
  *(edited == PAGE_TRANSFORM_X ? ValueY(s, kind) : ValueX(s, kind)) = linked;
}

// Reads the fields themselves, so numbers typed but not yet committed are taken too. Command
// depends on this when a button is pressed.
void StoreFields(HWND page, int kind, ToolState* s) {
  *ValueX(s, kind) = FieldValue(page, kind, PAGE_TRANSFORM_X);
  if (kind == TRANSFORM_KIND_ROTATE) {
    s->transformCentreX = FieldValue(page, kind, PAGE_CENTRE_X);
    s->transformCentreY = FieldValue(page, kind, PAGE_CENTRE_Y);
  } else {
    *ValueY(s, kind) = FieldValue(page, kind, PAGE_TRANSFORM_Y);
  }
}

bool FieldCommand(HWND page, int kind, int id, UINT code, ToolState* s) {
  if (code != VFN_COMMITTED && code != VFN_EDITED) return true;
  const bool linked = kind == TRANSFORM_KIND_SCALE || kind == TRANSFORM_KIND_SIZE;
  // Scale and size also react to each edit so that the linked field can follow the typing; the
  // other pages wait for the commit.
  if (!linked && code != VFN_COMMITTED) return true;
  // Remembered even while the proportions box is off, so that ticking it later knows which field
  // leads.
  if (linked && id != PAGE_CENTRE_X && id != PAGE_CENTRE_Y) g_lastEdited = id;
  if (linked && s->transformProportional) KeepProportions(page, kind, id, s);
  else StoreFields(page, kind, s);
  return true;
}

bool Command(HWND page, WPARAM wParam, ToolState* s, bool* changed) {
  const int kind = KindOfPage(page);
  const int id = LOWORD(wParam);
  switch (id) {
    case PAGE_TRANSFORM_X:
    case PAGE_TRANSFORM_Y:
    case PAGE_CENTRE_X:
    case PAGE_CENTRE_Y:
      *changed = true;
      return FieldCommand(page, kind, id, HIWORD(wParam), s);
    case PAGE_TRANSFORM_APPLY:
    case PAGE_TRANSFORM_COMMAND:
      // The values must reach the state before the operation is built, because
      // ToolApplyTransformPage looks at the state and never at the fields.
      StoreFields(page, kind, s);
      ToolApplyTransformPage(page, s, id == PAGE_TRANSFORM_COMMAND, kind);
      FocusFirstField(page);
      return true;
    case PAGE_TRANSFORM_FINISH:
      ToolFinishTransform();
      FocusFirstField(page);
      return true;
    case PAGE_MIRROR_X:
      // The state is flipped first and the box drawn from it, so the two agree whatever the box
      // showed before.
      s->transformFlag35182 = !s->transformFlag35182;
      Check(page, id, s->transformFlag35182);
      return true;
    case PAGE_MIRROR_Y:
      s->transformFlag35181 = !s->transformFlag35181;
      Check(page, id, s->transformFlag35181);
      return true;
    case PAGE_TRANSFORM_OPTION:
      // Showing the page again takes the skew defaults, which puts both values back to 0.
      if (kind == TRANSFORM_KIND_SKEW) {
        ToolShowTransformPage(kind);
        return true;
      }
      if (kind == TRANSFORM_KIND_ROTATE) CentreFormChanged(page, s);
      *OptionOf(s, kind) = IsDlgButtonChecked(page, id) == BST_CHECKED;
      *changed = true;
      // Returns without showing the page again: a show would put back 100 percent, or the
      // selection's own size, and lose what was typed. When the box goes on, the field edited last
      // stays and the other is fitted to it.
      if (kind == TRANSFORM_KIND_SCALE || kind == TRANSFORM_KIND_SIZE) {
        if (s->transformProportional) KeepProportions(page, kind, g_lastEdited, s);
        return true;
      }
      ToolShowTransformPage(kind);
      if (kind == TRANSFORM_KIND_ROTATE) ShellHooksOf().refreshCurrentTool();
      return true;
    default:
      return false;
  }
}

void Init(HWND page, ToolState* s) {
  const int kind = KindOfPage(page);
  FieldsOfKind(page, kind, s);
  const UINT first = OnMask() ? STR_TRANSFORM_TITLE_MASK : STR_TRANSFORM_TITLE_OBJECTS;
  // The title strings must be numbered consecutively in kind order, one run for objects and one
  // for the mask.
  SetDlgItemTextA(page, PAGE_TRANSFORM_TITLE, ResLoadString(first + UINT(kind - TRANSFORM_KIND_MOVE)));
}

const ToolPageSpec kPage12065 = {12065, 12065, 12065, &g_page12065, PageStore::kOnCommit, 0, 5,
                                 Init, Command, nullptr, nullptr};
const ToolPageSpec kPage12066 = {12066, 12066, 12066, &g_page12066, PageStore::kOnCommit, 0, 5,
                                 Init, Command, nullptr, nullptr};
// The scale and size pages store on every change, not just on a commit, which matches the live
// linking in FieldCommand. None of the five specs has a `read` callback; Run refreshes the
// transform fields through ToolShowTransformPage instead.
const ToolPageSpec kPage12067 = {12067, 12067, 12067, &g_page12067, PageStore::kEveryChange, 0, 5,
                                 Init, Command, nullptr, nullptr};
const ToolPageSpec kPage12068 = {12068, 12068, 12068, &g_page12068, PageStore::kEveryChange, 0, 5,
                                 Init, Command, nullptr, nullptr};
const ToolPageSpec kPage12069 = {12069, 12069, 12069, &g_page12069, PageStore::kOnCommit, 0, 5,
                                 Init, Command, nullptr, nullptr};

INT_PTR Run(HWND page, UINT message, WPARAM wParam, LPARAM lParam, const ToolPageSpec& spec) {
  const int kind = KindOf(spec.templateId);
  switch (message) {
    case WM_INITDIALOG: {
      // The common part has to run first: it keeps the window in its global and makes the fields.
      // Before that ToolShowTransformPage would find no window and do nothing.
      const INT_PTR answer = ToolPageRun(page, message, wParam, lParam, spec);
      ToolShowTransformPage(kind);
      return answer;
    }
    case WM_COMMAND:
      // Enter finishes the transform under way rather than going to the roll-up.
      if (LOWORD(wParam) == IDOK) {
        ToolFinishTransform();
        FocusFirstField(page);
        return TRUE;
      }
      break;
    case PAGE_OBJECTS_CHANGED:
    case PAGE_MODE_CHANGED:
    case PAGE_MASK_CHANGED:
      ToolShowTransformPage(kind);
      return TRUE;
    case PAGE_DOCUMENT_CHANGED:
      // The common part updates the shared controls for the new document, then the transform
      // values are taken from that document's selection.
      ToolPageRun(page, message, wParam, lParam, spec);
      ToolShowTransformPage(kind);
      return TRUE;
    case PAGE_ANTI_ALIAS_CHANGED:
      // Only the box is updated. A full show would replace numbers being typed with the
      // selection's defaults.
      Check(page, PAGE_ANTI_ALIAS, ToolStateGetAntiAlias(GetToolState()));
      return TRUE;
    default:
      break;
  }
  return ToolPageRun(page, message, wParam, lParam, spec);
}

// Runs the operation straight on the document, on the mask or the objects depending on the current
// tool. The anti-aliasing choice reaches only rotate and skew.
int RunCommand(DocRecord* record, const TransformOp& op, const ToolState* s) {
  const int mask = OnMask();
  const int smooth = ToolStateGetAntiAlias(s);
  switch (op.kind) {
    case TRANSFORM_KIND_MOVE: return DocRunMove(record, mask, op.dx, op.dy, 0);
    case TRANSFORM_KIND_ROTATE: return DocRunRotate(record, mask, op.cx, op.cy, op.angle, smooth);
    case TRANSFORM_KIND_SCALE:
    case TRANSFORM_KIND_SIZE: return DocRunScale(record, mask, op.cx, op.cy, op.sx, op.sy);
    default: return DocRunSkew(record, mask, op.skewX, op.skewY, smooth);
  }
}

// The page's transform added to the tool's transform under way, whose corners lie on pixel
// edges, to land where the page's command puts it: the scale keeps the selection's lower-left
// corner, mirrored or not, the skew leans about that corner, and the rotation turns about the
// middle of its centre pixel. 0 when the matrix changes nothing.
int AddToPending(CTransformToolBase* tool, const TransformOp& op, const RectL& sel) {
  Matrix2D m;
  switch (op.kind) {
    case TRANSFORM_KIND_MOVE:
      return MakeTranslateMatrix(&m, op.dx, op.dy) ? tool->ApplyNumericTransform(PICK_MOVE, m) : 0;
    case TRANSFORM_KIND_ROTATE: {
      Matrix2D about;
      if (!MakeRotateMatrix(&about, op.angle, op.cx, op.cy)) return 0;
      // In edge coordinates the middle of pixel 10 is 10.5. Shifting by -0.5 brings it to 10, the
      // centre MakeRotateMatrix was given, and the last step shifts back. Without the pair the
      // selection would turn about the pixel's corner.
      MtxIdentity(&m);
      MtxTranslateD(&m, -0.5, -0.5);
      MtxConcat(&m, &about);
      MtxTranslateD(&m, 0.5, 0.5);
      return tool->ApplyNumericTransform(PICK_ROTATE, m);
    }
    case TRANSFORM_KIND_SCALE:
    case TRANSFORM_KIND_SIZE:
      if (!MakeScaleMatrix(&m, op.sx, op.sy, op.cx, op.cy)) return 0;
      // A mirrored axis comes back over the selection.
      if (op.sx < 0) m.m2 -= op.sx * Width(sel);
      if (op.sy < 0) m.m5 -= op.sy * Height(sel);
      return tool->ApplyNumericTransform(PICK_SCALE, m);
    default:
      return MakeSkewMatrix(&m, op.skewX, op.skewY, sel.x0, sel.bottom)
                 ? tool->ApplyNumericTransform(PICK_SKEW, m)
                 : 0;
  }
}

}  // namespace

// Works out the operation from the state alone and writes nothing. `sel` must span at least one
// pixel each way, since size divides by its width and height. `none` tells the caller that there
// is nothing to do.
TransformOp TransformPageOp(const ToolState* s, int kind, const RectL& sel, int imageHeight) {
  TransformOp op = {};
  op.kind = kind;
  op.sx = op.sy = 1;
  switch (kind) {
    case TRANSFORM_KIND_MOVE: {
      int dx = s->transformPosX, dy = s->transformPosY;
      // Without the flag the fields give the target of the upper-left corner, so the current
      // corner is taken off. With height 100, x0 10 and top 79 the corner is at (10, 20); typing
      // (15, 25) gives dx 5 and dy 25 + 79 - 100 + 1 = 5. With the flag the fields already are the
      // distance.
      if (!s->transformFlag35178) {
        dx -= sel.x0;
        dy += sel.top - imageHeight + 1;
      }
      op.dx = dx;
      op.dy = -dy;  // the fields count rows down from the top
      op.none = dx == 0 && dy == 0;
      break;
    }
    case TRANSFORM_KIND_ROTATE: {
      int x = s->transformCentreX, y = s->transformCentreY;
      // With the flag set the fields are offsets from the selection's centre, so 0, 0 turns it
      // about its own middle.
      if (s->transformFlag35180) {
        const POINT centre = CentreFromTop(sel, imageHeight);
        x += centre.x;
        y += centre.y;
      }
      op.cx = x;
      op.cy = imageHeight - y - 1;
      // Whole degrees become tenths: 45 gives 450.
      op.angle = s->transformRotate * TENTHS;
      op.none = op.angle == 0;
      break;
    }
    case TRANSFORM_KIND_SCALE:
    case TRANSFORM_KIND_SIZE:
      if (kind == TRANSFORM_KIND_SCALE) {
        // 50 percent with the mirror flag gives -0.5. The size page has no mirroring, so its
        // factors are never negative: 200 typed for a width of 100 gives 2.
        op.sx = double(s->transformScaleX) / PERCENT * (s->transformFlag35182 ? -1 : 1);
        op.sy = double(s->transformScaleY) / PERCENT * (s->transformFlag35181 ? -1 : 1);
      } else {
        op.sx = double(s->transformSizeX) / Width(sel);
        op.sy = double(s->transformSizeY) / Height(sel);
      }
      // The lower-left corner stays fixed while the selection grows or shrinks.
      op.cx = sel.x0;
      op.cy = sel.bottom;
      // A factor of 0 would flatten the selection to nothing: refused.
      op.none = (op.sx == 1 && op.sy == 1) || op.sx == 0 || op.sy == 0;
      break;
    default:
      op.skewX = s->transformSkewX * TENTHS;
      op.skewY = s->transformSkewY * TENTHS;
      op.none = op.skewX == 0 && op.skewY == 0;
  }
  return op;
}

// The counterpart of TransformPageOp: for move, size and skew the values set here give an
// operation that changes nothing. The rotation angle and the mirror flags are not reset, so they
// carry over to the next use.
void TransformPageDefaults(ToolState* s, int kind, const RectL& sel, int imageHeight) {
  switch (kind) {
    case TRANSFORM_KIND_MOVE:
      s->transformPosX = s->transformFlag35178 ? 0 : sel.x0;
      s->transformPosY = s->transformFlag35178 ? 0 : imageHeight - sel.top - 1;
      break;
    case TRANSFORM_KIND_ROTATE:
      // The centre comes from the tool's pivot, not from the selection, so a pivot set elsewhere
      // shows up in the fields.
      s->transformCentreX = s->pickCentreX;
      s->transformCentreY = imageHeight - s->pickCentreY - 1;
      if (s->transformFlag35180) {
        const POINT centre = CentreFromTop(sel, imageHeight);
        s->transformCentreX -= centre.x;
        s->transformCentreY -= centre.y;
      }
      break;
    case TRANSFORM_KIND_SCALE:
      s->transformScaleX = s->transformScaleY = PERCENT;
      break;
    case TRANSFORM_KIND_SIZE:
      s->transformSizeX = Width(sel);
      s->transformSizeY = Height(sel);
      break;
    default:
      s->transformSkewX = s->transformSkewY = 0;
  }
}

// `command` nonzero forces the document command; otherwise a transform under way takes the
// operation, and the command runs only without one. The result is 0 without a selection or when
// the values change nothing.
int ToolApplyTransformPage(HWND, ToolState* s, int command, int kind) {
  RectL sel = {};
  DocRecord* record = ActiveRecord();
  if (!Selection(&sel)) return 0;
  const TransformOp op = TransformPageOp(s, kind, sel, record->height);
  if (op.none) return 0;
  if (kind == TRANSFORM_KIND_ROTATE) {
    // The pivot is stored in document rows, as TransformPageDefaults expects, so the next show of
    // the page gives the same centre back. The tool is refreshed after the pivot and mode are in
    // place.
    s->pickCentreX = op.cx;
    s->pickCentreY = op.cy;
    s->pickMode = ROTATE_MODE;
    ShellHooksOf().refreshCurrentTool();
  }
  CTransformToolBase* pending = command ? nullptr : PendingTool();
  const int ran = pending ? AddToPending(pending, op, sel) : RunCommand(record, op, s);
  DocSetModified(record, 1);
  return ran;
}

void ToolFinishTransform() {
  // Does nothing without a transform under way, so Enter and the finish button may call it at any
  // time.
  if (CTransformToolBase* tool = PendingTool()) tool->CommitTransform();
}

void ToolShowTransformPage(int kind) {
  const HWND page = PageOf(kind);
  if (page == 0) return;
  ToolState* s = GetToolState();
  RectL sel = {};
  if (!Selection(&sel)) {
    ShowEmpty(page);
    return;
  }
  // The first show in a session keeps the numbers already in the state; later ones take them from
  // the selection. This must come before the units and the fill, which both read the state.
  if (g_firstShow) TransformPageDefaults(s, kind, sel, ActiveRecord()->height);
  g_firstShow = true;
  // Measured afresh at each show, so the proportions are those of the current selection and not of
  // the numbers typed since.
  if (kind == TRANSFORM_KIND_SIZE) g_aspect = double(Width(sel)) / Height(sel);
  SetDocumentUnits(page, kind, s);
  Fill(page, kind, s);
  EnableWindow(GetDlgItem(page, PAGE_TRANSFORM_APPLY), TRUE);
  for (HWND* const each : kPages)
    for (int id : kValueFields)
      if (*each && GetDlgItem(*each, id)) VfEnable(*each, id, TRUE);
  // The roll-up finishes a transform under way; the command button applies without one.
  const bool pending = PendingTool() != nullptr;
  EnableWindow(GetDlgItem(GetParent(page), PAGE_TRANSFORM_FINISH), pending);
  // The command button works on objects only; on the mask tool it stays disabled.
  EnableWindow(GetDlgItem(page, PAGE_TRANSFORM_COMMAND),
               !pending && g_currentToolId == TOOL_OBJECT_PICK);
}

// Called once the pages are built. It matters when they were made without a selection, because
// ToolShowTransformPage then returns before it sets the flag.
void ToolTransformPagesFirstShow() { g_firstShow = true; }

// The five procedures differ only in the spec they hand to Run.
INT_PTR ToolPage12065Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return Run(page, message, wParam, lParam, kPage12065);
}
INT_PTR ToolPage12066Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return Run(page, message, wParam, lParam, kPage12066);
}
INT_PTR ToolPage12067Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return Run(page, message, wParam, lParam, kPage12067);
}
INT_PTR ToolPage12068Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return Run(page, message, wParam, lParam, kPage12068);
}
INT_PTR ToolPage12069Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return Run(page, message, wParam, lParam, kPage12069);
}
