/*
 * Connects the numeric fields of the tool option bars to the current ToolState, one or two fields
 * to a bar item. Refresh carries values from the state to the fields: it updates limits, enables
 * or disables, then shows. An edit goes the other way, through FieldCode1 to Apply, which stores
 * the value and then runs RunFieldTail to tell the shell and the panels. Most items are just a
 * constant Spec table with accessors, an activity test and limits, handed to CToolValuePair or
 * CToolValueField. Subclasses override single steps where limits depend on the tool, a value needs
 * converting, or a setting is chosen by mode.
 */
#include "tools/settings/tool_fields.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "document/docclass/image_document.h"
#include "document/doc_types.h"
#include "document/docclass/shell_hooks.h"
#include "document/selection.h"
#include "foundation/res_string.h"
#include "foundation/units.h"
#include "raster/image_rec.h"
#include "tools/settings/panel_notify.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/tool_state.h"

namespace {

// Side in pixels of one square cell in the label image sheet; SetIcon multiplies rows and columns
// by it.
constexpr int ICON_CELL = 13;
constexpr int FIELD_HEIGHT = 22;
// The effect variant that has no amount: AmountRange disables the field for it and Store drops the
// value, unless the airbrush is on.
constexpr int VARIANT_NO_AMOUNT = 6515;
constexpr int NIB_SIZE_MAX = 999;

ToolState* State() { return GetToolState(); }

// Its own inverse, so the same call serves showing and storing: a stored 30 is shown as 70, and 70
// is stored as 30.
int Inverted(int v) { return 100 - v; }

}  // namespace

// What follows a stored value. Brush marks the preset as changed and drops its index; BrushIndex
// only drops the index, and only while presetFlag is clear; Quiet skips the tool refresh. The last
// notification goes out for every tail. The preset members are set first so that code called from
// the hook or the notifications reads the new ones.
void RunFieldTail(FieldTail tail) {
  ToolState* state = State();
  const bool family = ToolIsBrushFamily(state) != 0;
  if (tail == FieldTail::Brush && family) {
    state->presetChanged = 1;
    state->presetIndex = -1;
  }
  if (tail == FieldTail::BrushIndex && family && !state->presetFlag) state->presetIndex = -1;
  if (tail != FieldTail::Quiet) ShellHooksOf().refreshCurrentTool();
  if (tail == FieldTail::Brush && family) NotifyPanelsObjectsChanged(1);
  NotifyPanelsToolSettingsChanged(0);
}

// The vertical rectangle is the horizontal one with its sides swapped. A second id of 0 stands for
// a single field; `count` sizes every loop over the fields, which are numbered from 1 while the
// arrays start at 0.
CToolFields::CToolFields(int count, int width, uint32_t style) : count_(count) {
  horzRect = {0, 0, width, FIELD_HEIGHT};
  vertRect = {0, 0, FIELD_HEIGHT, width};
  fieldStyle = style;
  firstId = TOOL_FIELD_1;
  secondId = count == 2 ? TOOL_FIELD_2 : 0;
}

// May be called again once the window exists. The limits go in only on the call that made it, so a
// later one does not undo limits that UpdateLimits has since changed.
void CToolFields::Attach(CAppToolbar* owner, HFONT font) {
  const bool made = m_hWnd == 0;
  CBarFieldGroup::Attach(owner, font);
  if (made && m_hWnd) SetLimits();
}

void CToolFields::SetLimits() {
  for (int n = 1; n <= count_; ++n) SetFieldLimits(n, limits_[n - 1]);
}

CUnitSpinWnd* CToolFields::CreateField(int) { return new CToolUnitSpin; }

// Commits only a field the user has modified, so merely tabbing through a bar stores nothing and
// runs no tail.
void CToolFields::FieldKillFocus(int n) {
  if (CUnitSpinWnd* field = Field(n); field && field->m_hWnd && field->GetModify()) CommitEdits();
}

// Stores before notifying, so the owner finds the new value already in the tool state.
void CToolFields::FieldCode1(int n) {
  Apply(n);
  NotifyOwner(1, n);
}

// Reads in the field's own unit from units_, the same one Show and Put write with; without a field
// the answer is 0.
double CToolFields::Raw(int n) const {
  const CUnitSpinWnd* field = Field(n);
  return field ? field->GetValue(units_[n - 1]) : 0;
}

// Skips the write when the field already holds the value, so a refresh that changes nothing leaves
// the field alone. Put is the version that writes regardless.
void CToolFields::Show(int n, double v) {
  CUnitSpinWnd* field = Field(n);
  if (field && field->GetValue(units_[n - 1]) != v) field->SetValue(v, units_[n - 1]);
}

void CToolFields::Put(int n, double v) {
  if (CUnitSpinWnd* field = Field(n)) field->SetValue(v, units_[n - 1]);
}

// Calls EnableWindow only when the state really changes: the negated IsWindowEnabled is compared
// with the wanted `disabled`.
void CToolFields::SetDisabled(int n, bool disabled) {
  CUnitSpinWnd* field = Field(n);
  if (field && field->m_hWnd && !field->IsWindowEnabled() != disabled)
    field->EnableWindow(!disabled);
}

// Takes row before column, while the rectangle is left, top, right, bottom. Row 1, column 4
// becomes {52, 13, 65, 26}.
void CToolFields::SetIcon(int n, int row, int column) {
  labelImages[n - 1] = {column * ICON_CELL, row * ICON_CELL, (column + 1) * ICON_CELL,
                        (row + 1) * ICON_CELL};
}

void CToolFields::SetLabel(int n, UINT stringId) { labelTexts[n - 1] = ResLoadString(stringId); }

// Remembers the limits even when the field does not exist yet; SetLimits passes them on once
// Attach has made the window.
void CToolFields::SetFieldLimits(int n, Limits limits) {
  limits_[n - 1] = limits;
  if (CUnitSpinWnd* field = Field(n))
    field->SetParams(limits.min, limits.max, 0, nullptr, UNIT_COUNT_WHOLE, limits.step,
                     SPIN_INTERNAL, 0, 1.0);
}

// Active(0) asks about the item as a whole, Active(n) about storing field n. Limits are updated
// before values are shown, because a new value may lie outside the old range. An inactive item is
// disabled and keeps its last values, so Shown is not called for a tool it does not fit.
void CToolFields::Refresh() {
  if (m_hWnd == 0) return;
  const bool active = Active(0);
  if (active) UpdateLimits();
  for (int n = 1; n <= count_; ++n) SetDisabled(n, !active || !FieldEnabled(n));
  if (!active) return;
  for (int n = 1; n <= count_; ++n) putAlways_ ? Put(n, Shown(n)) : Show(n, Shown(n));
}

// An edit that arrives when field n is not active is dropped entirely, tail included. The tail
// comes after Store because it makes others read the state.
void CToolFields::Apply(int n) {
  if (!Active(n)) return;
  Store(n, Value(n));
  RunFieldTail(Tail(n));
}

// Two values under one condition.

CToolValuePair::CToolValuePair(const Spec& spec) : CToolFields(2, spec.width, 0x104C), spec_(spec) {
  for (int n = 1; n <= 2; ++n) {
    SetIcon(n, spec.icons[n - 1][0], spec.icons[n - 1][1]);
    limits_[n - 1] = spec.limits[n - 1];
  }
}

// With updateOnly the condition governs just the refresh, and edits to either field are stored
// whatever tool is current. Otherwise both need spec_.active().
bool CToolValuePair::Active(int n) const { return (n != 0 && spec_.updateOnly) || spec_.active(); }

// Calls the getter without a null check, so a Spec with an empty value slot needs a subclass that
// handles that field itself, as CAmountPair does.
int CToolValuePair::Shown(int n) const {
  const ToolFieldValue& v = spec_.values[n - 1];
  const int stored = v.get(State());
  return v.inverted ? Inverted(stored) : stored;
}

// Mirrors Shown: an inverted value is turned back before it reaches the setter.
void CToolValuePair::Store(int n, int value) {
  const ToolFieldValue& v = spec_.values[n - 1];
  v.set(State(), v.inverted ? Inverted(value) : value);
}

namespace {

// Both fields' conditions at once; CAttr7102Attr7122Fields::Active also uses them separately.
bool PaintNibToolCurrent() { return IsPaintToolCurrent() && IsBrushNibToolButCurveCurrent(); }

// The order in these tables is width, icons as row and column, limits as minimum, maximum and
// step, condition, accessors, then tails and updateOnly where given.
const CToolValuePair::Spec TRANSPARENCY_SOFTNESS = {
    75, {{1, 0}, {0, 4}}, {{0, 99, 0}, {0, 100, 0}}, PaintNibToolCurrent,
    {{ToolStateGetAttr7102, ToolStateSetAttr7102}, {ToolStateGetAttr7122, ToolStateSetAttr7122}}};

// The trailing true inverts the second value. Its shown range 0..99 therefore stands for stored
// 100 down to 1, and a stored 0 cannot be entered within the limits.
const CToolValuePair::Spec ANGLE_ROUNDNESS = {
    75, {{0, 3}, {1, 5}}, {{0, 360, 5}, {0, 99, 0}}, IsBrushNibToolCurrent,
    {{ToolStateGetAttr7109, ToolStateSetAttr7109},
     {ToolStateGetAttr7108, ToolStateSetAttr7108, true}}};

const CToolValuePair::Spec ANGLE_TRANSPARENCY = {
    75, {{0, 3}, {1, 0}}, {{0, 360, 5}, {0, 100, 0}}, IsBrushNibToolCurrent,
    {{ToolStateGetAttr7109, ToolStateSetAttr7109}, {ToolStateGetAttr7102, ToolStateSetAttr7102}}};

const CToolValuePair::Spec SIZE_ROUNDNESS = {
    75, {{1, 4}, {1, 5}}, {{1, 1000, 0}, {0, 99, 0}}, IsBrushNibToolCurrent,
    {{ToolStateGetSize, ToolStateSetSize}, {ToolStateGetAttr7108, ToolStateSetAttr7108, true}}};

// A lambda is needed because ToolIsBrushFamily takes the state and returns an int, while the
// condition is called without arguments.
const CToolValuePair::Spec ROUNDNESS_SOFTNESS = {
    75, {{1, 5}, {0, 4}}, {{0, 99, 0}, {0, 100, 0}},
    [] { return ToolIsBrushFamily(State()) != 0; },
    {{ToolStateGetAttr7108, ToolStateSetAttr7108, true},
     {ToolStateGetAttr7122, ToolStateSetAttr7122}}};

bool SizedToolCurrent() {
  for (int tool : {34518, 34521, 34522, 34523, 34529, 34531})
    if (g_currentToolId == tool) return true;
  return false;
}

// Size may be entered as 0 here; CSizeAttr7102Fields::Store raises it to 1 where a shape has no
// fill. updateOnly is set, so the tool list decides only about refreshing.
const CToolValuePair::Spec SIZE_TRANSPARENCY = {
    75, {{0, 1}, {1, 0}}, {{0, 999, 0}, {0, 99, 0}}, SizedToolCurrent,
    {{ToolStateGetSize, ToolStateSetSize}, {ToolStateGetAttr7102, ToolStateSetAttr7102}},
    {FieldTail::Plain, FieldTail::Plain}, true};

}  // namespace

CAttr7109Attr7102Fields::CAttr7109Attr7102Fields() : CToolValuePair(ANGLE_TRANSPARENCY) {}
CSizeAttr7108Fields::CSizeAttr7108Fields() : CToolValuePair(SIZE_ROUNDNESS) {}
CAttr7108Attr7122Fields::CAttr7108Attr7122Fields() : CToolValuePair(ROUNDNESS_SOFTNESS) {}
CSizeAttr7102Fields::CSizeAttr7102Fields() : CToolValuePair(SIZE_TRANSPARENCY) {}

// A shape without fill and with size 0 would have neither interior nor outline, so 0 becomes 1.
// With a fill, or for a tool that draws no shape, 0 is stored as entered.
void CSizeAttr7102Fields::Store(int n, int value) {
  if (n == 1 && value == 0 && State()->fillOn == 0 && IsShapeToolCurrent()) value = 1;
  CToolValuePair::Store(n, value);
}

CAttr7102Attr7122Fields::CAttr7102Attr7122Fields() : CToolValuePair(TRANSPARENCY_SOFTNESS) {}

// The pair is refreshed only when both conditions hold, yet each field stores under its own, so
// one value can still be set when the other does not apply.
bool CAttr7102Attr7122Fields::Active(int n) const {
  switch (n) {
    case 1: return IsPaintToolCurrent();
    case 2: return IsBrushNibToolButCurveCurrent();
    default: return PaintNibToolCurrent();
  }
}

CAttr7109Attr7108Fields::CAttr7109Attr7108Fields() : CToolValuePair(ANGLE_ROUNDNESS) {}

// Single fields.

CAttr7102Field::CAttr7102Field() : CToolFields(1, 60, 0x1044) {
  SetIcon(1, 1, 0);
  limits_[0] = {0, 99, 1};
}

bool CAttr7102Field::Active(int) const { return IsPaintToolCurrent(); }

// The fill tool keeps this value on a 0..255 scale, the others as shown. A stored 128 gives 128 *
// 99 / 255 = 49.
int CAttr7102Field::Shown(int) const {
  const int stored = ToolStateGetAttr7102(State());
  return g_currentToolId == TOOL_FILL ? stored * 99 / 255 : stored;
}

void CAttr7102Field::Store(int, int value) {
  // Adding 128 makes the value survive the truncation in Shown: 50 becomes 130, which shows as 50
  // again, where plain 50 * 255 / 99 = 128 would show as 49. At 99 the quotient is 256, hence the
  // cap at 255.
  if (g_currentToolId == TOOL_FILL) value = std::min((value * 255 + 128) / 99, 255);
  ToolStateSetAttr7102(State(), value);
}

CShapeWidthField::CShapeWidthField() : CToolFields(1, 60, 0x1044) {
  SetIcon(1, 0, 1);
  limits_[0] = {0, 99, 1};
}

bool CShapeWidthField::Active(int) const { return IsShapeToolCurrent(); }

// Replaces the constructor's range on a change of tool: 1..999 for the line tool, 0..100 for other
// shapes. A line has no interior to fall back on, so it may not go down to 0. lastTool avoids
// setting the same limits on every refresh.
void CShapeWidthField::UpdateLimits() {
  if (g_currentToolId == lastTool) return;
  const bool line = g_currentToolId == TOOL_LINE;
  Field(1)->SetMax(line ? 999 : 100, SPIN_INTERNAL);
  Field(1)->SetMin(line ? 1 : 0, SPIN_INTERNAL);
  lastTool = g_currentToolId;
}

int CShapeWidthField::Shown(int) const { return ToolStateGetSize(State()); }

void CShapeWidthField::Store(int, int value) {
  ToolState* state = State();
  // Size 0 is kept only while a fill is on; otherwise the shape would have nothing to draw.
  ToolStateSetSize(state, value == 0 && state->fillOn == 0 ? 1 : value);
}

// The airbrush takes precedence over the effect variant. `chars` is the text length the range
// needs: 4 for "-100" or "-180", 3 for "100". Outside both cases the amount is disabled.
BrushAmount::Range BrushAmount::AmountRange(const ToolState* state) {
  if (state->nib.airbrushOn) return {true, 1, 100, 3};
  if (state->toolId == TOOL_EFFECT_FAMILY && state->variantId != VARIANT_NO_AMOUNT) {
    switch (state->variantId) {
      case 6517: case 6518: case 6521: return {true, -100, 100, 4};
      case 6519: return {true, -180, 180, 4};
      default: return {true, 1, 100, 3};
    }
  }
  return {false, 0, 100, 3};
}

// Besides the limits this sets amountEnabled, which Shown reads, so it has to run before the value
// is shown. Refresh keeps that order.
void BrushAmount::UpdateLimits(CUnitSpinWnd* field) {
  const int variant = g_propBarState.currentVariant;
  if (variant == lastVariant && g_currentToolId == lastTool) return;
  const Range range = AmountRange(State());
  field->SetMin(range.min, SPIN_INTERNAL);
  field->SetMax(range.max, SPIN_INTERNAL);
  field->SetStep(1, SPIN_INTERNAL);
  field->SetLimitText(UINT(range.chars));
  lastVariant = variant;
  lastTool = g_currentToolId;
  amountEnabled = range.enabled;
}

// A disabled amount shows as 0. Otherwise the airbrush has its own number, apart from the effects'
// amount, and switching between them loses neither.
int BrushAmount::Shown() const {
  const ToolState* state = State();
  if (!amountEnabled) return 0;
  return state->nib.airbrushOn ? state->nib.airbrushRate : state->nib.amount;
}

// Tests the state itself, not amountEnabled, so it needs no BrushAmount object. A value entered
// when neither case applies is dropped.
void BrushAmount::Store(int value) {
  ToolState* state = State();
  if (state->nib.airbrushOn) state->nib.airbrushRate = value;
  else if (state->toolId == TOOL_EFFECT_FAMILY && state->variantId != VARIANT_NO_AMOUNT)
    state->nib.amount = value;
}

CBrushAmountField::CBrushAmountField() : CToolFields(1, 60, 0x1044) {
  // Replaces the base constructor's vertical rectangle, making the field 70 long there against 60
  // horizontally.
  vertRect = {0, 0, FIELD_HEIGHT, 70};
  SetIcon(1, 2, 0);
  limits_[0] = {0, 100, 1};
}

// Only the refresh depends on the brush family. Edits always pass this test.
bool CBrushAmountField::Active(int n) const {
  return n != 0 || ToolIsBrushFamily(State()) != 0;
}

CAmountPair::CAmountPair(const Spec& spec, int amountField)
    : CToolValuePair(spec), amountField_(amountField) {}

// The amount's slot in the Spec is empty, so it must be answered here; the base method would call
// a null getter.
int CAmountPair::Shown(int n) const {
  return n == amountField_ ? amount.Shown() : CToolValuePair::Shown(n);
}

// Same split as in Shown, for the same reason: the amount has no setter in the Spec.
void CAmountPair::Store(int n, int value) {
  if (n == amountField_) BrushAmount::Store(value);
  else CToolValuePair::Store(n, value);
}

namespace {

bool BrushFamilyCurrent() { return ToolIsBrushFamily(State()) != 0; }

// Field 2 is the amount, so its accessors are left empty. A new size only detaches the brush from
// its preset index, while a new amount also marks the preset as changed.
const CToolValuePair::Spec SIZE_AMOUNT = {
    75, {{1, 4}, {2, 0}}, {{1, 999, 0}, {1, 100, 0}}, BrushFamilyCurrent,
    {{ToolStateGetSize, ToolStateSetSize}, {}}, {FieldTail::BrushIndex, FieldTail::Brush}, true};

// Here the amount is field 1 and its slot comes first; the index passed to CAmountPair has to
// match, 1 for this table and 2 for SIZE_AMOUNT.
const CToolValuePair::Spec AMOUNT_SOFTNESS = {
    75, {{2, 0}, {0, 4}}, {{1, 999, 0}, {0, 100, 0}}, BrushFamilyCurrent,
    {{}, {ToolStateGetAttr7122, ToolStateSetAttr7122}}, {FieldTail::Brush, FieldTail::BrushIndex},
    true};

bool PathStampCurrent() { return g_currentToolId == TOOL_PATH_STAMP; }

// These settings are read and written directly through small lambdas. They capture nothing and
// take the state as an argument, so the constant table holds no pointer to it.
const CToolValuePair::Spec STAMP_SCALE = {
    75, {{1, 4}, {2, 1}}, {{10, 1000, 0}, {0, 100, 0}}, PathStampCurrent,
    {{[](const ToolState* s) { return s->pathStamp.scale; },
      [](ToolState* s, int v) { s->pathStamp.scale = v; }},
     {[](const ToolState* s) { return s->pathStamp.scaleVariation; },
      [](ToolState* s, int v) { s->pathStamp.scaleVariation = v; }}},
    {FieldTail::Plain, FieldTail::Plain}, true};

// The angle uses the same accessors as the brush tables, so a change here also shows there; only
// its variation belongs to pathStamp.
const CToolValuePair::Spec STAMP_ANGLE = {
    75, {{2, 7}, {2, 1}}, {{0, 360, 5}, {0, 180, 0}}, PathStampCurrent,
    {{ToolStateGetAttr7109, ToolStateSetAttr7109},
     {[](const ToolState* s) { return s->pathStamp.angleVariation; },
      [](ToolState* s, int v) { s->pathStamp.angleVariation = v; }}},
    {FieldTail::Plain, FieldTail::Plain}, true};

// The step between copies may be negative, down to -180, but there is always at least one copy.
const CToolValuePair::Spec STAMP_COPIES = {
    75, {{2, 2}, {3, 2}}, {{1, 100, 0}, {-180, 180, 0}}, PathStampCurrent,
    {{[](const ToolState* s) { return s->pathStamp.copyCount; },
      [](ToolState* s, int v) { s->pathStamp.copyCount = v; }},
     {[](const ToolState* s) { return s->pathStamp.angleStep; },
      [](ToolState* s, int v) { s->pathStamp.angleStep = v; }}},
    {FieldTail::Plain, FieldTail::Plain}, true};

const CToolValuePair::Spec SCATTER_FADE = {
    70, {{1, 8}, {1, 9}}, {{0, 999, 0}, {0, 100, 0}}, IsBrushFamilyOrCustomNibToolCurrent,
    {{[](const ToolState* s) { return s->nib.scatter; },
      [](ToolState* s, int v) { s->nib.scatter = v; }},
     {[](const ToolState* s) { return s->nib.fade; }, [](ToolState* s, int v) { s->nib.fade = v; }}},
    {FieldTail::Plain, FieldTail::Plain}};

const CToolValuePair::Spec BRISTLES_SPACING = {
    75, {{1, 6}, {1, 7}}, {{1, 25, 0}, {1, 999, 0}}, IsAnyBrushFamilyOrCustomNibToolCurrent,
    {{[](const ToolState* s) { return s->nib.bristles; },
      [](ToolState* s, int v) { s->nib.bristles = v; }},
     {[](const ToolState* s) { return s->nib.spacing; },
      [](ToolState* s, int v) { s->nib.spacing = v; }}},
    {FieldTail::Plain, FieldTail::Plain}};

// Character spacing may go slightly negative, to -10, whereas line spacing starts at 50.
const CToolValuePair::Spec TEXT_SPACING = {
    75, {{0, 1}, {0, 2}}, {{-10, 500, 0}, {50, 500, 0}}, IsTextToolCurrent,
    {{[](const ToolState* s) { return s->textCharSpacing; },
      [](ToolState* s, int v) { s->textCharSpacing = v; }},
     {[](const ToolState* s) { return s->textLineSpacing; },
      [](ToolState* s, int v) { s->textLineSpacing = v; }}},
    {FieldTail::Plain, FieldTail::Plain}};

}  // namespace

CSizeAmountFields::CSizeAmountFields() : CAmountPair(SIZE_AMOUNT, 2) {}
CAmountAttr7122Fields::CAmountAttr7122Fields() : CAmountPair(AMOUNT_SOFTNESS, 1) {}
CTool34529Fields1::CTool34529Fields1() : CToolValuePair(STAMP_SCALE) {}
CTool34529Fields2::CTool34529Fields2() : CToolValuePair(STAMP_ANGLE) {}
CTool34529Fields3::CTool34529Fields3() : CToolValuePair(STAMP_COPIES) {}
CBrushItem18Item19Fields::CBrushItem18Item19Fields() : CToolValuePair(SCATTER_FADE) {}
CBrushItem15Item16Fields::CBrushItem15Item16Fields() : CToolValuePair(BRISTLES_SPACING) {}
CTextValueFields::CTextValueFields() : CToolValuePair(TEXT_SPACING) {}

CNibCellFields::CNibCellFields() : CToolFields(2, 90, 0x84C) {
  SetLabel(1, 6041);
  SetLabel(2, 6042);
  // A starting range only; UpdateLimits replaces the maximum with the number of cells in the
  // stamp.
  limits_[0] = limits_[1] = {1, 5, 0};
}

// The whole item needs the image stamp tool, but an edit to either field is stored without that
// test.
bool CNibCellFields::Active(int n) const {
  return n != 0 || g_currentToolId == TOOL_IMAGE_STAMP;
}

void CNibCellFields::UpdateLimits() {
  // A double because GetMax returns the limit as one, which lets the comparison skip needless
  // SetMax calls.
  const double count = State()->stampCount;
  for (int n = 1; n <= 2; ++n)
    if (Field(n)->GetMax(SPIN_INTERNAL) != count) Field(n)->SetMax(count, SPIN_INTERNAL);
}

int CNibCellFields::Shown(int n) const {
  const ToolState* state = State();
  return n == 1 ? state->stampFirst : state->stampLast;
}

void CNibCellFields::Store(int n, int value) {
  ToolState* state = State();
  ToolStateSetStampCell(state, n, value);
  // Reads the other end back after the call and shows it, so that if setting one end moved the
  // other, both fields agree with the state.
  Show(n == 1 ? 2 : 1, n == 1 ? state->stampLast : state->stampFirst);
}

CTransparencyFields::CTransparencyFields() : CToolFields(2, 70, 0x104C) {
  SetIcon(1, 1, 1);
  SetIcon(2, 1, 2);
}

// Field 2 stores under any tool; field 1 and the item as a whole need a transparency tool.
bool CTransparencyFields::Active(int n) const { return n == 2 || IsTransparencyToolCurrent(); }

// Gradient kinds 1, 8 and 9 have a start only; 2 to 7 both ends.
bool CTransparencyFields::FieldEnabled(int n) const {
  // Without a document or a selected object neither field can be used. With index 8 field 1 is
  // enabled and field 2 is not; with 3 both are; with 0 or 10 neither.
  const CImageDocument* doc = ShellHooksOf().activeDocument();
  if (doc == nullptr || doc->record == nullptr || DocFirstSelected(doc->record) == nullptr)
    return false;
  const int index = ToolStateGetIndex(State());
  if (index >= 2 && index <= 7) return true;
  return n == 1 && (index == 1 || index == 8 || index == 9);
}

int CTransparencyFields::Shown(int n) const {
  const ToolState* state = State();
  return n == 1 ? state->transparencyStart : state->transparencyEnd;
}

void CTransparencyFields::Store(int n, int value) {
  ToolState* state = State();
  (n == 1 ? state->transparencyStart : state->transparencyEnd) = value;
}

CToolValueField::CToolValueField(const Spec& spec)
    : CToolFields(1, spec.width, spec.style), spec_(spec) {
  // A nonzero label id wins over the icon, so the tables that have one leave the icon at {0, 0}.
  if (spec.label) SetLabel(1, spec.label);
  else SetIcon(1, spec.icon[0], spec.icon[1]);
  limits_[0] = spec.limits;
  // Makes Refresh write through Put, even when the field already holds the same value.
  putAlways_ = spec.putAlways;
}

int CToolValueField::Shown(int) const { return spec_.value.get(State()); }

void CToolValueField::Store(int, int value) { spec_.value.set(State(), value); }

namespace {

using Field = CToolValueField::Spec;
const Field MASK_WIDTH = {65, 0x1044, {0, 1}, 0, {1, 30000, 1}, IsRectOrEllipseMaskToolCurrent,
                          {ToolStateGetSize, ToolStateSetSize}, FieldTail::Plain, false};
const Field MASK_HEIGHT = {65, 0x1044, {0, 2}, 0, {1, 30000, 1}, IsRectOrEllipseMaskToolCurrent,
                           {ToolStateGetMaskAttr7136, ToolStateSetMaskAttr7136},
                           FieldTail::Plain, false};
const Field MASK_FEATHER = {65, 0x1044, {0, 4}, 0, {0, 100, 1}, IsMaskShapeToolCurrent,
                            {ToolStateGetMaskAttr7137, ToolStateSetMaskAttr7137},
                            FieldTail::Plain, false};
// The labels run 6043, 6044, 6045 for values 1, 3, 2, so the accessors and not the label order
// tell which value a table edits. Quiet leaves out the tool refresh for all three.
const Field JITTER_1 = {55, 0x844, {0, 0}, 6043, {0, 100, 1}, PathStampCurrent,
                        {ToolStateGetValue1, ToolStateSetValue1}, FieldTail::Quiet, true};
const Field JITTER_3 = {55, 0x844, {0, 0}, 6044, {0, 100, 1}, PathStampCurrent,
                        {ToolStateGetValue3, ToolStateSetValue3}, FieldTail::Quiet, true};
const Field JITTER_2 = {55, 0x844, {0, 0}, 6045, {0, 100, 1}, PathStampCurrent,
                        {ToolStateGetValue2, ToolStateSetValue2}, FieldTail::Quiet, true};
const Field SOFTNESS = {60, 0x1044, {0, 4}, 0, {0, 100, 1}, IsBrushNibToolButCurveCurrent,
                        {ToolStateGetAttr7122, ToolStateSetAttr7122}, FieldTail::Brush, false};

// Given to the path editing tolerance when it is below 1, the smallest number the field accepts.
constexpr int PATH_VALUE_UNSET = 4;

const Field NIB_SIZE = {60, 0x1044, {1, 4}, 0, {1, 999, 1}, IsBrushNibOrCustomNibToolCurrent,
                        {ToolStateGetSize, ToolStateSetSize}, FieldTail::Brush, false};
// Both directions are allowed, a full turn each way; the condition joins two tools, which takes a
// lambda.
const Field ROTATE_ANGLE = {60, 0x1044, {2, 7}, 0, {-360, 360, 1},
                            [] { return IsTool34501Current() || IsTool34509Current(); },
                            {[](const ToolState* s) { return s->transformRotate; },
                             [](ToolState* s, int v) { s->transformRotate = v; }},
                            FieldTail::Plain, false};
const Field PATH_EDIT_VALUE = {55, 0x1044, {3, 1}, 0, {1, 10, 1}, IsPathEditToolCurrent,
                               {[](const ToolState* s) { return s->pathRefitTolerance; },
                                [](ToolState* s, int v) { s->pathRefitTolerance = v; }},
                               FieldTail::Plain, false};

}  // namespace

CMaskWidthField::CMaskWidthField() : CToolValueField(MASK_WIDTH) {}
CMaskHeightField::CMaskHeightField() : CToolValueField(MASK_HEIGHT) {}
CMaskAttr7137Field::CMaskAttr7137Field() : CToolValueField(MASK_FEATHER) {}
CTool34529Value1Field::CTool34529Value1Field() : CToolValueField(JITTER_1) {}
CTool34529Value3Field::CTool34529Value3Field() : CToolValueField(JITTER_3) {}
CTool34529Value2Field::CTool34529Value2Field() : CToolValueField(JITTER_2) {}
CAttr7122Field::CAttr7122Field() : CToolValueField(SOFTNESS) {}

CNibSizeField::CNibSizeField() : CToolValueField(NIB_SIZE) {}

// The image stamp's nibs are cut from its sheet: at most twice the larger side of a cell.
void CNibSizeField::UpdateLimits() {
  const ToolState* state = State();
  int max = NIB_SIZE_MAX;
  if (g_currentToolId == TOOL_IMAGE_STAMP && state->image34531) {
    // The column and row counts may be 0, so the divisor is at least 1. An image of 600 by 400 in
    // 4 columns and 2 rows has cells of 150 by 200, which gives a maximum of 400.
    const int cellWidth = int(state->image34531->width) / std::max(state->stampColumns, 1);
    const int cellHeight = int(state->image34531->height) / std::max(state->stampRows, 1);
    // The lower bound matters when the image has fewer pixels than cells and the quotient is 0:
    // the maximum must not fall below the field's minimum of 1.
    max = std::clamp(2 * std::max(cellWidth, cellHeight), 1, NIB_SIZE_MAX);
  }
  if (Field(1)->GetMax(SPIN_INTERNAL) != max) Field(1)->SetMax(max, SPIN_INTERNAL);
}

CRotateAngleField::CRotateAngleField() : CToolValueField(ROTATE_ANGLE) {}

CPathEditValueField::CPathEditValueField() : CToolValueField(PATH_EDIT_VALUE) {}

// Changes the state and not the limits. Refresh calls it before Shown, so an unset tolerance is
// already 4 when it is displayed.
void CPathEditValueField::UpdateLimits() {
  ToolState* state = State();
  if (state->pathRefitTolerance < 1) state->pathRefitTolerance = PATH_VALUE_UNSET;
}

// The tool's refresh may reset the path editing mode, which the user chose in the document.
void CPathEditValueField::Apply(int n) {
  CImageDocument* doc = ShellHooksOf().activeDocument();
  DocRecord* record = doc ? doc->record : nullptr;
  // Must be read before Apply, whose tail runs the refresh. Without a document there is nothing to
  // keep and the edit is applied as usual.
  const int mode = record ? record->pathDisplayMode : 0;
  CToolFields::Apply(n);
  if (record) record->pathDisplayMode = mode;
}

CRectCornerField::CRectCornerField() : CToolFields(1, 55, 0x1044) {
  SetIcon(1, 1, 3);
  limits_[0] = {0, 100, 1};
}

bool CRectCornerField::Active(int) const { return g_currentToolId == TOOL_RECTANGLE; }

int CRectCornerField::Shown(int) const { return State()->cornerRoundness; }

// The member is 16 bits wide; the range 0..100 fits without loss.
void CRectCornerField::Store(int, int value) { State()->cornerRoundness = int16_t(value); }

// Differs from the base method in running the tail even when the rectangle tool is not current and
// nothing was stored.
void CRectCornerField::Apply(int n) {
  if (Active(n)) Store(n, Value(n));
  RunFieldTail(Tail(n));
}

// 44 pixels wide: the field font's three digits of 100 fit beside the arrows.
CToleranceField::CToleranceField(int component) : CToolFields(1, 44, 0x44), component_(component) {
  limits_[0] = {0, 100, 1};
  putAlways_ = true;
}

bool CToleranceField::Active(int) const { return IsToleranceToolCurrent(); }

// Mode 0 works with a single tolerance, so only component 1 stays enabled; the other modes use all
// three.
bool CToleranceField::FieldEnabled(int) const {
  return component_ == 1 || ToolStateGetToleranceMode(State()) != 0;
}

int CToleranceField::Shown(int) const {
  const ToolState* state = State();
  const bool single = ToolStateGetToleranceMode(state) == 0;
  switch (component_) {
    // Component 1 stands for two separate settings: the single tolerance in mode 0, the first of
    // three otherwise. Changing the mode therefore changes the number shown without an edit.
    case 1: return single ? ToolStateGetTolerance(state) : ToolStateGetTolerance2(state);
    case 3: return ToolStateGetTolerance3(state);
    default: return ToolStateGetTolerance4(state);
  }
}

void CToleranceField::Store(int, int value) {
  ToolState* state = State();
  // The mode is tested as in Shown, so an edit goes to the setting that was on display and the
  // other one keeps its value.
  const bool single = ToolStateGetToleranceMode(state) == 0;
  switch (component_) {
    case 1:
      single ? ToolStateSetTolerance(state, value) : ToolStateSetTolerance2(state, value);
      break;
    case 3: ToolStateSetTolerance3(state, value); break;
    default: ToolStateSetTolerance4(state, value); break;
  }
}

// The creation functions answer null when there is no memory for the item, since nothrow new does
// not throw, so a caller has to check before using the result.
CBarItem* CreateAttr7102Attr7122Fields() { return new (std::nothrow) CAttr7102Attr7122Fields; }
CBarItem* CreateAttr7109Attr7108Fields() { return new (std::nothrow) CAttr7109Attr7108Fields; }
CBarItem* CreateAttr7102Field() { return new (std::nothrow) CAttr7102Field; }
CBarItem* CreateAttr7109Attr7102Fields() { return new (std::nothrow) CAttr7109Attr7102Fields; }
CBarItem* CreateSizeAttr7108Fields() { return new (std::nothrow) CSizeAttr7108Fields; }
CBarItem* CreateAttr7108Attr7122Fields() { return new (std::nothrow) CAttr7108Attr7122Fields; }
CBarItem* CreateSizeAttr7102Fields() { return new (std::nothrow) CSizeAttr7102Fields; }
CBarItem* CreateShapeWidthField() { return new (std::nothrow) CShapeWidthField; }
CBarItem* CreateBrushAmountField() { return new (std::nothrow) CBrushAmountField; }
CBarItem* CreateNibCellFields() { return new (std::nothrow) CNibCellFields; }
CBarItem* CreateTransparencyFields() { return new (std::nothrow) CTransparencyFields; }
CBarItem* CreateMaskWidthField() { return new (std::nothrow) CMaskWidthField; }
CBarItem* CreateMaskHeightField() { return new (std::nothrow) CMaskHeightField; }
CBarItem* CreateMaskAttr7137Field() { return new (std::nothrow) CMaskAttr7137Field; }
CBarItem* CreateTool34529Value1Field() { return new (std::nothrow) CTool34529Value1Field; }
CBarItem* CreateTool34529Value3Field() { return new (std::nothrow) CTool34529Value3Field; }
CBarItem* CreateTool34529Value2Field() { return new (std::nothrow) CTool34529Value2Field; }
CBarItem* CreateAttr7122Field() { return new (std::nothrow) CAttr7122Field; }
CBarItem* CreateRectCornerField() { return new (std::nothrow) CRectCornerField; }
CBarItem* CreateToleranceField() { return new (std::nothrow) CToleranceField; }
CBarItem* CreateTolerance3Field() { return new (std::nothrow) CTolerance3Field; }
CBarItem* CreateTolerance4Field() { return new (std::nothrow) CTolerance4Field; }
CBarItem* CreateNibSizeField() { return new (std::nothrow) CNibSizeField; }
CBarItem* CreateRotateAngleField() { return new (std::nothrow) CRotateAngleField; }
CBarItem* CreatePathEditValueField() { return new (std::nothrow) CPathEditValueField; }
CBarItem* CreateTool34529Fields1() { return new (std::nothrow) CTool34529Fields1; }
CBarItem* CreateTool34529Fields2() { return new (std::nothrow) CTool34529Fields2; }
CBarItem* CreateTool34529Fields3() { return new (std::nothrow) CTool34529Fields3; }
CBarItem* CreateBrushItem18Item19Fields() { return new (std::nothrow) CBrushItem18Item19Fields; }
CBarItem* CreateBrushItem15Item16Fields() { return new (std::nothrow) CBrushItem15Item16Fields; }
CBarItem* CreateTextValueFields() { return new (std::nothrow) CTextValueFields; }
CBarItem* CreateSizeAmountFields() { return new (std::nothrow) CSizeAmountFields; }
CBarItem* CreateAmountAttr7122Fields() { return new (std::nothrow) CAmountAttr7122Fields; }
