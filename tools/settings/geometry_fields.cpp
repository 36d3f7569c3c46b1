/*
 * Ties pairs of number fields on the property bar to the crop rectangle and the transform values
 * in the tool state. Refresh carries the state to the fields through Shown; Store takes a typed
 * number from Raw, rounds it, limits it for the crop rectangle, and writes it to the state. Field
 * 1 is horizontal and field 2 vertical, which makes 3 - n the other field. Rectangles count rows
 * up from the image's bottom, so `top` is the larger row number, while the vertical positions
 * shown count down from the top row. Shown and Store of the crop position use the document
 * unchecked, so they need an active one.
 */
#include "tools/settings/geometry_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/mask_edit.h"
#include "document/selection.h"
#include "foundation/units.h"
#include "tools/settings/panel_notify.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/tool_state.h"

namespace {

constexpr double GEOMETRY_MIN = -30000, GEOMETRY_MAX = 30000;

// Halves away from zero.
int Round(double v) { return int(std::lround(v)); }

double ResolutionOf(int32_t resolution) { return resolution ? resolution : RESOLUTION_72_DPI; }

// Both edges belong to the rectangle: x0 = 10 and x1 = 19 is 10 wide, and an all-zero rectangle
// counts as 1 by 1. The result is therefore never below 1, which Store relies on when it divides
// by a height.
int Width(const RectL& r) { return std::abs(r.x1 - r.x0) + 1; }
int Height(const RectL& r) { return std::abs(r.bottom - r.top) + 1; }

// The field takes and gives pixels and shows them in the document's unit for its direction.
void SetDocumentUnits(CUnitSpinWnd* field, const CImageDocument* doc, int n, double min,
                      double value) {
  // Each direction has its own unit and resolution, as a document's two can differ.
  const DocRecord* record = doc->record;
  const int unit = n == 1 ? doc->GetUnitX() : doc->GetUnitY();
  const double resolution = ResolutionOf(n == 1 ? record->xResolution : record->yResolution);
  field->SetParams(min, GEOMETRY_MAX, value, UnitGetList(UNIT_LIST_LENGTHS), unit, 1, UNIT_PIXEL,
                   resolution, 1.0);
}

ToolState* State() { return GetToolState(); }

// Both fields in pixels, shown in the preferences' unit until a document's units are known.
void SetPixelLimits(CToolFields* group) {
  for (int n = 1; n <= 2; ++n)
    group->Field(n)->SetParams(GEOMETRY_MIN, GEOMETRY_MAX, 0, UnitGetList(UNIT_LIST_LENGTHS),
                               ShellHooksOf().preferencesUnit(), 0, UNIT_PIXEL, 0, 1.0);
}

}  // namespace

CImageDocument* FieldsDocument() {
  CImageDocument* doc = ShellHooksOf().activeDocument();
  return doc && doc->record ? doc : nullptr;
}

// The crop rectangle.

CCropFields::CCropFields(int iconRow, int firstColumn, int secondColumn)
    : CToolFields(2, 105, 0x104C) {
  SetIcon(1, iconRow, firstColumn);
  SetIcon(2, iconRow, secondColumn);
  units_[0] = units_[1] = UNIT_PIXEL;
}

void CCropFields::SetLimits() { SetPixelLimits(this); }

// Field 0 stands for the pair and asks only for a document; a single field also needs the crop
// tool to be current.
bool CCropFields::Active(int n) const {
  return FieldsDocument() && (n != 0 || g_currentToolId == TOOL_CROP);
}

void CCropFields::Refresh() {
  if (m_hWnd == 0) return;
  const bool active = Active(0);
  for (int n = 1; n <= 2; ++n) SetDisabled(n, !active);
  // Must stay ahead of the lines below, which use the document without a check.
  if (!active) return;
  // Units and limits are set again only when the document generation moves on. Each group
  // remembers the generation it last saw, so one group's update does not use up another's.
  if (g_propBarState.documentGeneration != lastGeneration) {
    lastGeneration = g_propBarState.documentGeneration;
    for (int n = 1; n <= 2; ++n)
      SetDocumentUnits(Field(n), FieldsDocument(), n, GEOMETRY_MIN, Raw(n));
  }
  for (int n = 1; n <= 2; ++n) Show(n, State()->cropSet ? Shown(n) : 0);
}

// In an image 100 high, a top edge at row 99 shows as 0 and one at row 79 as 20.
int CCropPositionFields::Shown(int n) const {
  const RectL& r = State()->cropRect;
  return n == 1 ? r.x0 : FieldsDocument()->record->height - r.top - 1;
}

// Moved, the rectangle keeps its size and stays inside the image.
void CCropPositionFields::Store(int n, int) {
  const DocRecord* record = FieldsDocument()->record;
  RectL r = State()->cropRect;
  if (n == 1) {
    // Cutting the width to the image's keeps the upper bound of the clamp at 0 or more. In an
    // image 200 wide, a rectangle 50 wide sent to 180 stops at x0 = 150, x1 = 199.
    const int w = std::min(Width(r), int(record->width));
    r.x0 = std::clamp(Round(Raw(1)), 0, record->width - w);
    r.x1 = r.x0 + w - 1;
  } else {
    const int h = std::min(Height(r), int(record->height));
    // The typed distance from the top is turned into a row first. With height 100 and h = 30,
    // typing 90 gives row 9, raised to 29 so that the bottom edge lands on row 0.
    r.top = std::clamp(Round((record->height - 1) - Raw(2)), h - 1, record->height - 1);
    r.bottom = r.top - h + 1;
  }
  // Passes the set flag on unchanged, so a move alone does not turn a cleared rectangle on.
  ToolStateSetCropRect(State(), &r, State()->cropSet);
  // Shows the position after clamping, which may differ from the number typed.
  Show(n, Shown(n));
}

int CCropSizeFields::Shown(int n) const {
  const RectL& r = State()->cropRect;
  return n == 1 ? Width(r) : Height(r);
}

// Resized, the rectangle keeps its left and top edge, ends inside the image and is at least
// one pixel each way; both sizes 0 mean no rectangle.
void CCropSizeFields::Store(int n, int) {
  const DocRecord* record = FieldsDocument()->record;
  RectL r = State()->cropRect;
  const double typed = Raw(n);
  // With x0 = 10, typing 50 gives x1 = 59; typing 0 gives 9, raised to 10, one pixel. The height
  // grows downwards from `top` in the same way: top 99 and a typed 30 give bottom 70.
  if (n == 1) r.x1 = std::clamp(Round(r.x0 + typed) - 1, r.x0, record->width - 1);
  else r.bottom = std::clamp(Round(r.top - typed) + 1, 0, r.top);
  // One size other than 0 keeps the rectangle set. With 40 in the other field, a typed 0 stores
  // one pixel in this direction.
  const int set = typed != 0 || Raw(3 - n) != 0;
  ToolStateSetCropRect(State(), &r, set);
  // A typed 0 stays in its field, so that the other size typed 0 too clears the rectangle.
  if (!set) for (int each = 1; each <= 2; ++each) Show(each, 0);
  else if (typed != 0) Show(n, Shown(n));
}

// The transform values.

namespace {

// Page 4, the skew, has no name here and is handled by the default branches below. Pages above
// PAGE_LAST turn the fields off.
enum Page { PAGE_POSITION = 0, PAGE_CENTRE = 1, PAGE_SCALE = 2, PAGE_SIZE = 3, PAGE_LAST = 6 };

// Pages 5 and 6 are position pages too.
int PageKind(int page) { return page == 5 || page == 6 ? PAGE_POSITION : page; }

// The one map from page and field to a state value: Shown reads through the pointer, Store and
// ResetPage write through it or beside it.
int* PageValue(ToolState* s, int kind, int n) {
  switch (kind) {
    case PAGE_POSITION: return n == 1 ? &s->transformPosX : &s->transformPosY;
    case PAGE_CENTRE: return n == 1 ? &s->transformCentreX : &s->transformCentreY;
    case PAGE_SCALE: return n == 1 ? &s->transformScaleX : &s->transformScaleY;
    case PAGE_SIZE: return n == 1 ? &s->transformSizeX : &s->transformSizeY;
    default: return n == 1 ? &s->transformSkewX : &s->transformSkewY;
  }
}

}  // namespace

CTransformFields::CTransformFields() : CToolFields(2, 85, 0x11CC) {
  SetIcon(1, 0, 1);
  SetIcon(2, 0, 2);
}

void CTransformFields::SetLimits() { SetPixelLimits(this); }

// ResetPage and Store ignore the answer and pass in a zero rectangle; where this returns before
// asking for bounds, they go on with a size of 1 by 1.
bool CTransformFields::Selection(RectL* rect) const {
  const CImageDocument* doc = FieldsDocument();
  if (doc == nullptr) return false;
  if (g_currentToolId == TOOL_OBJECT_PICK) return DocSelectionBounds(rect, doc->record);
  if (g_currentToolId != TOOL_MASK_PICK || doc->record->mask == nullptr) return false;
  return DocGetMaskRect(rect, doc->record) != 0;
}

// Both fields answer alike, as the number is not used.
bool CTransformFields::Active(int) const {
  const CImageDocument* doc = FieldsDocument();
  if (doc == nullptr || State()->settingsPage > PAGE_LAST) return false;
  if (g_currentToolId == TOOL_OBJECT_PICK) return DocFirstSelected(doc->record) != nullptr;
  return g_currentToolId == TOOL_MASK_PICK && doc->record->mask != nullptr;
}

// The page's values from the selection, and the fields' units and limits for it.
void CTransformFields::ResetPage(int kind) {
  // Overwrites whatever was typed for this page. The document is used without a check because
  // Refresh calls this only after Active has said yes.
  ToolState* s = State();
  const CImageDocument* doc = FieldsDocument();
  RectL sel = {0, 0, 0, 0};
  Selection(&sel);
  const int height = doc->record->height;
  switch (kind) {
    case PAGE_POSITION:
      // With the flag on, both position values start from 0 instead of the selection's left and
      // top edges.
      s->transformPosX = s->transformFlag35178 ? 0 : sel.x0;
      s->transformPosY = s->transformFlag35178 ? 0 : height - sel.top - 1;
      break;
    case PAGE_CENTRE:  // the selection's centre, from the image's top row
      // Whole-number division drops the half: x0 = 10 and x1 = 19 give 14. Rows 60 to 79 in an
      // image 100 high give 99 - 69 = 30.
      s->transformCentreX = (sel.x0 + sel.x1) / 2;
      s->transformCentreY = height - 1 - (sel.top + sel.bottom) / 2;
      break;
    case PAGE_SCALE: s->transformScaleX = s->transformScaleY = 100; break;
    case PAGE_SIZE:
      s->transformSizeX = Width(sel);
      s->transformSizeY = Height(sel);
      break;
    default: s->transformSkewX = s->transformSkewY = 0;
  }
  // Scale and skew are plain numbers with fixed ranges; the other pages hold pixels and follow the
  // document's units.
  const bool inDocumentUnits = kind == PAGE_POSITION || kind == PAGE_CENTRE || kind == PAGE_SIZE;
  for (int n = 1; n <= 2; ++n) {
    if (inDocumentUnits) {
      units_[n - 1] = UNIT_PIXEL;
      const double min = kind == PAGE_SIZE ? 2 : GEOMETRY_MIN;
      SetDocumentUnits(Field(n), doc, n, min, *PageValue(s, kind, n));
    } else {
      units_[n - 1] = SPIN_INTERNAL;
      SetFieldLimits(n, kind == PAGE_SCALE ? Limits{1, 9999, 1} : Limits{-75, 75, 1});
    }
  }
}

void CTransformFields::Refresh() {
  if (m_hWnd == 0) return;
  const bool active = Active(0);
  for (int n = 1; n <= 2; ++n) SetDisabled(n, !active);
  if (!active) return;
  const int kind = PageKind(State()->settingsPage);
  // The selection is read again only when the groups are marked stale or the page kind or tool
  // changes; otherwise typed values would be lost at each update. Going from page 0 to page 5
  // keeps the values, since both are of the position kind.
  if (g_propBarState.fieldGroupsStale || kind != lastPage || g_currentToolId != lastTool) {
    lastPage = kind;
    lastTool = g_currentToolId;
    g_propBarState.fieldGroupsStale = 0;
    ResetPage(kind);
  }
  for (int n = 1; n <= 2; ++n) Show(n, Shown(n));
}

int CTransformFields::Shown(int n) const {
  return *PageValue(State(), PageKind(State()->settingsPage), n);
}

// Scale and size keep their proportions when asked: the scale the same both ways, the size
// the selection's aspect.
void CTransformFields::Store(int n, int) {
  ToolState* s = State();
  const int kind = PageKind(s->settingsPage);
  const int value = Round(Raw(n));
  *PageValue(s, kind, n) = value;
  // Position, centre and skew have no proportions to keep, so their other value stays as it was.
  if (!s->transformProportional || (kind != PAGE_SCALE && kind != PAGE_SIZE)) return;
  int other = value;
  if (kind == PAGE_SIZE) {
    RectL sel = {0, 0, 0, 0};
    Selection(&sel);
    // For a selection 200 by 100 the ratio is 2: a typed width of 300 makes the height 150, and a
    // typed height of 150 makes the width 300.
    const double ratio = double(Width(sel)) / Height(sel);
    other = Round(n == 1 ? value / ratio : value * ratio);
  }
  *PageValue(s, kind, 3 - n) = other;
  Show(3 - n, other);
}

// Each of these gives null when memory runs out, instead of throwing.
CBarItem* CreateCropPositionFields() { return new (std::nothrow) CCropPositionFields; }
CBarItem* CreateCropSizeFields() { return new (std::nothrow) CCropSizeFields; }
CBarItem* CreateTransformFields() { return new (std::nothrow) CTransformFields; }
