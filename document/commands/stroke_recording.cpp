// The stroke command's recording: the settings it was painted with, captured from the live
// tool at commit, and the calls that carry them and the points into the document's history.
#include <algorithm>
#include <iterator>
#include <new>
#include <string>

#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/commands/command_tool.h"
#include "document/commands/record_selection.h"
#include "document/commands/stroke_command.h"
#include "document/commands/stroke_settings.h"
#include "document/doc_hooks.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "foundation/report.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/fill_access.h"
#include "tools/tool_images.h"
#include "tools/tool_state.h"

namespace {

// The mask mode is recorded as its distance from this id, so 33277 goes into the call as 2.
constexpr int MASK_MODE_FIRST = 33275;

// Searched by tool id when recording and by call id when playing, first match first. The last row
// also serves tool ids that have no row of their own, so new rows go above it. The fourth column
// is the variant id that the brush layout counts from.
constexpr StrokeSettingsRow SETTINGS_ROWS[] = {
    {TOOL_POLYGON_MASK, 190, STROKE_ARGS_MASK, 0, 0},
    {TOOL_COLOR_MASK, 191, STROKE_ARGS_MASK_COLOR, 0, STROKE_THEN_TOLERANCES},
    {34507, 192, STROKE_ARGS_MASK_NIB, 0, 0},
    {34515, 193, STROKE_ARGS_NIB, 0, 0},
    {TOOL_HOOK_DEFAULT, 194, STROKE_ARGS_NIB, 0, STROKE_THEN_PAPER},
    {TOOL_COLOR_REPLACE, 264, STROKE_ARGS_NIB, 0,
     STROKE_THEN_PAINT | STROKE_THEN_PAPER | STROKE_THEN_TOLERANCES},
    {TOOL_LINE, 195, STROKE_ARGS_LINE, 0, STROKE_THEN_PAINT},
    {TOOL_POLYGON, 197, STROKE_ARGS_POLYGON, 0, STROKE_THEN_PAINT_WITH_SIZE | STROKE_THEN_FILL},
    {TOOL_EFFECT_FAMILY, 199, STROKE_ARGS_BRUSH, 6515,
     STROKE_THEN_NIB | STROKE_THEN_PAINT | STROKE_THEN_SEED},
    {TOOL_CLONE_FAMILY, 200, STROKE_ARGS_BRUSH, 6535,
     STROKE_THEN_NIB | STROKE_THEN_PAINT | STROKE_THEN_SEED},
    {TOOL_IMAGE_STAMP, 270, STROKE_ARGS_STAMP, 0, STROKE_THEN_STAMP_VALUES | STROKE_THEN_SEED},
    {TOOL_OBJECT_BRUSH, 299, STROKE_ARGS_OBJECT, 0, 0},
    {TOOL_LASSO_MASK, 334, STROKE_ARGS_MASK, 0, 0},
    {TOOL_PAINT_FAMILY, 198, STROKE_ARGS_BRUSH, 6495,
     STROKE_THEN_NIB | STROKE_THEN_PAINT | STROKE_THEN_SEED},
};

// Ids up to 6350 give 0 and 6353 gives 3. StrokeSettingsApply adds the 6350 back, so an id below
// it returns as 6350.
int MergeIndex(int nameId) { return nameId - 6350 > 0 ? nameId - 6350 : 0; }

// A call of up to STROKE_SETTINGS_MAX_VALUES integers.
void RecordInts(CImageDocument* doc, DISPID id, const int32_t* v, int count) {
  // The type string tells how many arguments the call takes, one character for each integer. All
  // of v[0] to v[10] are read whatever the count is, so v must have at least eleven elements even
  // for a one-value call.
  const std::string types(size_t(count), VTS_I4[0]);
  AutoInvoke(&doc->recorder, id, DISPATCH_METHOD, VT_EMPTY, nullptr, types.c_str(), v[0], v[1],
             v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
}

void RecordTolerances(CImageDocument* doc, const ToolState* s) {
  const int32_t v[STROKE_SETTINGS_MAX_VALUES] = {
      ToolStateGetToleranceMode(s), ToolStateGetTolerance(s), ToolStateGetTolerance2(s),
      ToolStateGetTolerance3(s), ToolStateGetTolerance4(s)};
  RecordInts(doc, AUTO_ID_TOLERANCES, v, 5);
}

}  // namespace

// Runs before the calls are written, so that they can be built from the command's own copy rather
// than from a live tool whose settings may change later.
void CStrokeCommand::CaptureSettings() {
  const ToolState* live = tool ? tool->m_toolState : nullptr;
  POINT offset;
  // Taken once: a source already set is kept. The tool's offset is scaled to the points' units, so
  // with sub-pixel points an offset of 10 from a first point at 2560 gives 2560 + 10 * 256 = 5120.
  if (tool && !sourceSet && !points.empty() && tool->GetSourceOffset(&offset)) {
    const int32_t unit = subpixel ? 256 : 1;
    sourceSet = 1;
    sourcePoint = {points[0].x + offset.x * unit, points[0].y + offset.y * unit};
  }
  if (live) {
    keepVariantBegin = live->variantId == STROKE_VARIANT_PLAIN_BEGIN ? 1 : 0;
    // When the tool already works on the private state there is nothing to copy, and freeing that
    // state's images here would take them from the tool.
    if (live != ownState) {
      // A seed chosen earlier stays; only 0, meaning none yet, is replaced by the tool's.
      if (!seed) seed = int32_t(tool->m_randomSeed);
      if (!ownState) {
        // If this allocation fails the command goes on without a private state, and
        // StrokeRecordToolSettings falls back to the live tool's.
        ownState = new (std::nothrow) ToolState();
        if (ownState) ownsState = 1;
      }
      if (ownState) {
        // Has to come before the assignment, which overwrites the image pointers. A state the
        // command merely borrows does not have its images freed.
        if (ownsState) ToolStateFreeImages(ownState);
        *ownState = *live;
        // The images stay the live state's: the copy keeps the settings only.
        ownState->nibMask = nullptr;
        // If these pointers stayed, two states would hold the same images, and freeing them
        // through the copy could pull them from under the live tool.
        ownState->nibImage = nullptr;
        ownState->nib.textureImage = nullptr;
        ownState->image34531 = nullptr;
        ownState->textFontData = nullptr;
        ownState->pathStamp.figureCommand = nullptr;
      }
      if (live->fillOn && tool->m_ctx) {
        // The old fill is released only once the new copy exists, so a failed copy leaves the
        // previous fill in place.
        if (FillRec* copy = ImgFillCopy(CtxGetFill(tool->m_ctx))) {
          ImgFillFree(fill);
          fill = copy;
        }
      }
    }
  }
  DocHooksOf().getCurrentColor(1, &paintColor);
  DocHooksOf().getCurrentColor(0, &paperColor);
  maskMode = DocHooksOf().maskMode();
}

void CStrokeCommand::RecordSettings() {
  if (points.empty() || !document) return;
  // Without a tool nothing is captured, and the state, colours, mask mode and seed already in the
  // command are recorded as they stand.
  if (tool) CaptureSettings();
  StrokeRecordToolSettings(this);
}

void StrokeRecordToolSettings(CStrokeCommand* command) {
  CImageDocument* document = command->document;
  const CCommandTool* tool = command->tool;
  // The private state wins over the live tool's; with neither, no call is written at all.
  ToolState* s = command->ownState ? command->ownState : tool ? tool->m_toolState : nullptr;
  if (!document || !s) return;
  const int32_t maskMode = command->maskMode, seed = command->seed;
  ColorRec paintColor = command->paintColor, paperColor = command->paperColor;
  FillRec* fill = command->fill;
  const StrokeSettingsRow& row = StrokeSettingsRowOf(s->toolId);
  // Zeroed because RecordInts reads past the count that the layout fills.
  int32_t v[STROKE_SETTINGS_MAX_VALUES] = {};
  // Besides filling v this can change the state: the mask layouts write to it.
  const int count = StrokeSettingsValues(row, s, maskMode - MASK_MODE_FIRST, v);
  // This layout starts with the image path, which RecordInts cannot carry; the nine integers after
  // it are those StrokeSettingsValues puts for a stamp.
  if (row.args == STROKE_ARGS_STAMP)
    AutoInvoke(&document->recorder, row.id, DISPATCH_METHOD, VT_EMPTY, nullptr,
               VTS_PSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4,
               s->imagePath34531, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
  else
    RecordInts(document, row.id, v, count);
  // Done after the values were read, so the settings call still carries the former value. With the
  // attribute at 1, only a texture with a depth can bring on the texture call below for these
  // tools.
  if (s->toolId == TOOL_LINE || s->toolId == TOOL_RECTANGLE || s->toolId == TOOL_ELLIPSE ||
      s->toolId == TOOL_POLYGON)
    ToolStateSetAttr7101(s, 1);
  if (row.then & STROKE_THEN_NIB) {
    // The image file of the nib whole, with its entry there, so that a script played with
    // another nib chosen, or elsewhere, reads the same one.
    char nibFile[TOOL_PATH_CHARS];
    int nibEntry;
    NibImageSource(s, nibFile, &nibEntry);
    AutoInvoke(&document->recorder, AUTO_ID_NIB_SHAPE, DISPATCH_METHOD, VT_EMPTY, nullptr,
               VTS_PSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4, nibFile, nibEntry, s->nib.nibShape,
               s->nib.roundness, s->nib.angle);
  }
  if (row.then & (STROKE_THEN_NIB | STROKE_THEN_STAMP_VALUES)) {
    const int32_t values[STROKE_SETTINGS_MAX_VALUES] = {
        s->nib.softness, s->nib.spacing, s->nib.scatter, s->nib.bristles,
        s->value1,       s->value2,      s->value3};
    RecordInts(document, AUTO_ID_NIB_VALUES, values, 7);
  }
  // A polygon of size 0 records no paint colour; the line and brush rows record it whatever the
  // size.
  if ((row.then & STROKE_THEN_PAINT) ||
      ((row.then & STROKE_THEN_PAINT_WITH_SIZE) && ToolStateGetSize(s) != 0))
    RecordColorSelection(1, document, &paintColor, 0);
  if (row.then & STROKE_THEN_PAPER) RecordColorSelection(0, document, &paperColor, 0);
  // The texture file whole, so that a script played elsewhere reads the same one.
  const bool textured = s->nib.texturePath[0] &&
                        (s->nib.textureCoreDepth > 0 || s->nib.textureEdgeDepth > 0);
  // Value 2 of the attribute is enough by itself, even with both depths at 0. The call takes only
  // the core depth; the edge depth travels in the option block, which the brush and stamp rows
  // write.
  if ((ToolStateGetAttr7101(s) == 2 || textured) && s->toolId != TOOL_IMAGE_STAMP) {
    AutoInvoke(&document->recorder, AUTO_ID_TEXTURE, DISPATCH_METHOD, VT_EMPTY, nullptr,
               VTS_PSTR VTS_I4, s->nib.texturePath, s->nib.textureCoreDepth);
  }
  if (row.then & STROKE_THEN_TOLERANCES) RecordTolerances(document, s);
  // Needs the fill copied at capture as well as the flag; a state with fillOn set but no copy
  // records no fill call.
  if ((row.then & STROKE_THEN_FILL) && s->fillOn && fill) RecordFillSelection(fill, document, 0);
  // Without the options a played stroke of an effect brush, a pickup, an airbrush or the image
  // stamp would paint with those of the stored settings instead of these.
  if (row.then & (STROKE_THEN_NIB | STROKE_THEN_STAMP_VALUES)) {
    int32_t options[STROKE_SETTINGS_MAX_VALUES] = {};
    StrokeOptionValues(s, options);
    RecordInts(document, AUTO_ID_TOOL_BLOCK, options, STROKE_OPTION_VALUES);
  }
  if (row.then & STROKE_THEN_SEED) {
    const int32_t values[STROKE_SETTINGS_MAX_VALUES] = {seed};
    RecordInts(document, AUTO_ID_STROKE_SEED, values, 1);
  }
}

// Writes one begin call, one call for each further point and one end call. The points go out
// already scaled and turned, so the calls carry no separate transform.
void CStrokeCommand::RecordPoints() {
  if (points.empty() || !document || !document->record) return;
  // Script y runs down and image y runs up, so each y is subtracted from the top row. For a
  // sub-pixel image 100 high, top is 99 * 256 = 25344: image y 25344 becomes 0 and 0 becomes
  // 25344.
  const int32_t top = (document->record->height - 1) * (subpixel ? 256 : 1);
  // The untransformed first point is the fixed centre of scaling and turning, so every point must
  // be given the same origin.
  const POINT origin = {points[0].x, points[0].y};
  for (size_t i = 0; i < points.size(); ++i) {
    const POINT p = TransformPoint({points[i].x, points[i].y}, origin);
    const int32_t v1 = subpixel ? points[i].value1 : 0, v2 = subpixel ? points[i].value2 : 0;
    // The longer begin call is for sub-pixel clone strokes other than the plain-begin variant. Its
    // source keeps its distance from the first point; with no source set, both pairs name the same
    // place.
    if (i == 0 && toolId == TOOL_CLONE_FAMILY && !keepVariantBegin && subpixel) {
      // The leading pair: where the first point's dab read from.
      const POINT source = sourceSet ? POINT{p.x + sourcePoint.x - points[0].x,
                                             p.y + sourcePoint.y - points[0].y}
                                     : p;
      const int32_t v[STROKE_SETTINGS_MAX_VALUES] = {source.x, top - source.y, p.x,
                                                     top - p.y, v1, v2};
      RecordInts(document, AUTO_ID_STROKE_BEGIN_CLONE, v, 6);
    } else {
      const int32_t v[STROKE_SETTINGS_MAX_VALUES] = {p.x, top - p.y, v1, v2};
      RecordInts(document, i == 0 ? AUTO_ID_STROKE_BEGIN : AUTO_ID_STROKE_POINT, v, 4);
    }
  }
  AutoInvoke(&document->recorder, AUTO_ID_STROKE_END, DISPATCH_METHOD, VT_EMPTY, nullptr,
             nullptr);
}

// ---- The rows ----

const StrokeSettingsRow& StrokeSettingsRowOf(int toolId) {
  for (const StrokeSettingsRow& row : SETTINGS_ROWS)
    if (row.toolId == toolId) return row;
  // Never fails: an unlisted tool id is recorded with the last row's call and layout.
  return SETTINGS_ROWS[std::size(SETTINGS_ROWS) - 1];
}

// Unlike the lookup by tool id this has no fallback, so the caller must handle null for an id that
// is not a settings call.
const StrokeSettingsRow* StrokeSettingsRowById(DISPID id) {
  for (const StrokeSettingsRow& row : SETTINGS_ROWS)
    if (row.id == id) return &row;
  return nullptr;
}

// Fills v in the order of the row's layout and returns how many values it put, at most eleven.
// StrokeSettingsApply reads the same positions back, so a change to either order must be made in
// both.
int StrokeSettingsValues(const StrokeSettingsRow& row, const ToolState* s, int32_t mode,
                         int32_t* v) {
  // The mask tools record their shape setting as on.
  ToolState* state = const_cast<ToolState*>(s);
  // Read before the switch, so the values are those from before a mask case changes the state. The
  // brush, line and stamp layouts pick from this array by index.
  const int32_t nib[6] = {ToolStateGetSize(s),     ToolStateGetAttr7108(s),
                          ToolStateGetAttr7109(s), ToolStateGetAttr7101(s),
                          ToolStateGetAttr7102(s), ToolStateGetAttr7122(s)};
  const int32_t merge = MergeIndex(ToolStateGetMergeModeId(s));
  int count = 0;
  auto put = [&](int32_t value) { v[count++] = value; };
  switch (row.args) {
    case STROKE_ARGS_MASK:
      ToolStateSetAttr7101(state, 1);
      put(mode), put(ToolStateGetMaskAttr7137(s)), put(ToolStateGetAntiAlias(s));
      break;
    case STROKE_ARGS_MASK_COLOR:
      // This layout has no position for the attribute, so it is set to 0 in the state instead of
      // being recorded.
      ToolStateSetMaskAttr7137(state, 0);
      ToolStateSetAttr7101(state, 1);
      put(mode), put(ToolStateGetAntiAlias(s));
      break;
    case STROKE_ARGS_MASK_NIB:
      put(mode);
      for (int32_t each : nib) put(each);
      put(ToolStateGetAntiAlias(s));
      break;
    case STROKE_ARGS_NIB:
    case STROKE_ARGS_OBJECT:
      for (int32_t each : nib) put(each);
      // The comma keeps both puts under the if; as two statements they would cut off the else.
      if (row.args == STROKE_ARGS_OBJECT) put(s->transparencyStart), put(s->combineFlag);
      else put(ToolStateGetAntiAlias(s));
      break;
    case STROKE_ARGS_LINE:
    case STROKE_ARGS_POLYGON:
      put(nib[0]), put(nib[4]), put(s->joinStyle - JOIN_FIRST), put(merge);
      put(ToolStateGetAntiAlias(s)), put(s->asObject);
      if (row.args == STROKE_ARGS_POLYGON) put(s->fillOn);
      break;
    case STROKE_ARGS_BRUSH:
      // The variant is stored relative to its family: 6538 in the clone row, which starts at 6535,
      // is put as 3.
      put(s->variantId - row.variantFirst), put(s->nib.brushType), put(merge), put(s->presetIndex);
      put(nib[3]), put(nib[0]), put(nib[4]), put(nib[2]), put(nib[1]), put(nib[5]);
      put(ToolStateGetAntiAlias(s));
      break;
    case STROKE_ARGS_STAMP:
      put(s->stampColumns), put(s->stampRows), put(nib[0]), put(merge), put(nib[4]);
      // The cells the stamp takes and their order, which the sheet's file does not keep.
      put(s->stampCount), put(s->stampMode), put(s->stampFirst), put(s->stampLast);
      break;
  }
  return count;
}

// The order here is the format of the option call, and StrokeOptionsApply undoes it by position. v
// needs room for STROKE_OPTION_VALUES integers.
void StrokeOptionValues(const ToolState* s, int32_t* v) {
  const int32_t options[STROKE_OPTION_VALUES] = {
      s->nib.amount,           s->nib.liveSource, s->nib.pickup,
      s->nib.colorMix,         s->nib.fade,       s->nib.airbrushOn,
      s->nib.airbrushRate,     s->nib.minStep,    s->nib.textureEdgeDepth,
      s->nib.textureCoreDepth};
  std::copy(std::begin(options), std::end(options), v);
}

// Reads ten values by position, so the caller must supply all of them.
void StrokeOptionsApply(ToolState* s, const int32_t* v) {
  s->nib.amount = v[0];
  s->nib.liveSource = v[1];
  s->nib.pickup = v[2];
  s->nib.colorMix = v[3];
  s->nib.fade = v[4];
  s->nib.airbrushOn = v[5];
  s->nib.airbrushRate = v[6];
  s->nib.minStep = v[7];
  s->nib.textureEdgeDepth = v[8];
  s->nib.textureCoreDepth = v[9];
}

// Puts recorded values back into a state. Returns the mask mode for the mask layouts, still
// counted from MASK_MODE_FIRST, and -1 for layouts without one. `given` is the number of values
// the script passed, needed because some trailing ones may be left out.
int StrokeSettingsApply(const StrokeSettingsRow& row, ToolState* s, const int32_t* v,
                        int given) {
  // Leaves the state's setting alone when the script stopped short: the nib layout has it at
  // position 6, so a call with six values does not touch it.
  auto antiAlias = [s, given](int at, const int32_t* values) {
    if (given > at) ToolStateSetAntiAlias(s, values[at]);
  };
  auto nibValues = [s](const int32_t* n) {
    ToolStateSetSize(s, n[0]);
    ToolStateSetAttr7108(s, n[1]);
    ToolStateSetAttr7109(s, n[2]);
    ToolStateSetAttr7101(s, n[3]);
    ToolStateSetAttr7102(s, n[4]);
    ToolStateSetAttr7122(s, n[5]);
  };
  switch (row.args) {
    case STROKE_ARGS_MASK:
      ToolStateSetMaskAttr7137(s, v[1]);
      ToolStateSetAntiAlias(s, v[2]);
      return v[0];
    case STROKE_ARGS_MASK_COLOR:
      ToolStateSetAntiAlias(s, v[1]);
      return v[0];
    case STROKE_ARGS_MASK_NIB:
      // Position 0 is the mask mode, so the six nib values start one further on.
      nibValues(v + 1);
      antiAlias(7, v);
      return v[0];
    case STROKE_ARGS_NIB:
    case STROKE_ARGS_OBJECT:
      nibValues(v);
      if (row.args == STROKE_ARGS_OBJECT) s->transparencyStart = v[6], s->combineFlag = v[7];
      else antiAlias(6, v);
      return -1;
    case STROKE_ARGS_LINE:
    case STROKE_ARGS_POLYGON:
      ToolStateSetSize(s, v[0]);
      ToolStateSetAttr7102(s, v[1]);
      s->joinStyle = int16_t(JOIN_FIRST + v[2]);
      // Reverses MergeIndex: 3 becomes 6353.
      ToolStateSetMergeModeId(s, 6350 + v[3]);
      ToolStateSetAntiAlias(s, v[4]);
      s->asObject = v[5];
      if (row.args == STROKE_ARGS_POLYGON) s->fillOn = v[6];
      return -1;
    case STROKE_ARGS_BRUSH:
      s->variantId = row.variantFirst + v[0];
      s->nib.brushType = v[1];
      ToolStateSetMergeModeId(s, 6350 + v[2]);
      s->presetIndex = v[3];
      // The brush layout has its own order for the nib values, so nibValues cannot be used here.
      ToolStateSetAttr7101(s, v[4]);
      ToolStateSetSize(s, v[5]);
      ToolStateSetAttr7102(s, v[6]);
      ToolStateSetAttr7109(s, v[7]);
      ToolStateSetAttr7108(s, v[8]);
      ToolStateSetAttr7122(s, v[9]);
      antiAlias(10, v);
      return -1;
    case STROKE_ARGS_STAMP:
      s->stampColumns = v[0];
      s->stampRows = v[1];
      ToolStateSetSize(s, v[2]);
      ToolStateSetMergeModeId(s, 6350 + v[3]);
      ToolStateSetAttr7102(s, v[4]);
      // A script of an older version leaves the cells to the played state's settings.
      if (given > 8) {
        // The order matters: each value bounds the next. A count of at least 1 and a first cell
        // within it keep the lower limit of each clamp from passing the upper, which std::clamp
        // requires. Count 4, first 6, last 2 becomes 4, 4, 4.
        s->stampCount = std::max(v[5], 1);
        s->stampMode = v[6];
        s->stampFirst = std::clamp(v[7], 1, s->stampCount);
        s->stampLast = std::clamp(v[8], s->stampFirst, s->stampCount);
      }
      return -1;
  }
  return -1;
}
