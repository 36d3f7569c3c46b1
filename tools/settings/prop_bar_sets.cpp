/*
 * Builds the property bar's command list from one table that pairs each control with a test of the
 * current tool, and switches the bar to the set of the tool in use. PropBarSetIds walks the tool
 * ids in ascending order and writes a -1 and then the matching controls for each. PropBarContextOf
 * counts the same ids in the same order, so its result is the place of the tool's set in that
 * list. PropBarShowToolSet stores that number in g_barContext and then has the bar switch to it.
 */
#include "tools/settings/prop_bar_sets.h"

#include <iterator>

#include "document/tool_ids.h"
#include "framework/doc/frame.h"
#include "tools/settings/bar_nib_list_commands.h"
#include "tools/settings/bar_option_commands.h"
#include "tools/settings/font_combos.h"
#include "tools/settings/path_stroke_commands.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/settings/text_commands.h"
#include "tools/settings/toolbox.h"
#include "tools/settings/zoom_combo.h"
#include "tools/tool_state.h"
#include "ui/frame/toolbars/app_toolbar.h"
#include "ui/frame/toolbars/toolbar_desc.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/frame/toolbars/toolbar_revision.h"

namespace {

// Divides the paint tools between two transparency controls: those accepted here get
// ID_BAR_TRANSPARENCY_SOFTNESS, and the other paint tools get ID_BAR_PAINT_TRANSPARENCY through
// the negated test, so no tool shows both. Tool 34518 is a paint tool but no brush nib tool, so it
// gets the second.
bool PaintNibTool() { return IsPaintToolCurrent() && IsBrushNibToolButCurveCurrent(); }

// One row of the table: a control and the test that puts it in a tool's set. The place of a row
// among the others is also the control's place in every set that holds it.
struct SetEntry {
  UINT id;
  bool (*forTool)();  // of g_currentToolId
};

// The same two tools for which CGradientTypeList::Refresh fills its list; under any other tool
// that list leaves its entries alone, so the two tests have to change together.
bool GradientTool() {
  return g_currentToolId == TOOL_TRANSPARENCY || g_currentToolId == TOOL_INTERACTIVE_FILL;
}

bool Eyedropper() { return g_currentToolId == TOOL_EYEDROPPER; }

bool ImageStamp() { return g_currentToolId == TOOL_IMAGE_STAMP; }

bool PathStamp() { return g_currentToolId == TOOL_PATH_STAMP; }

// In the order a set shows them: a tool's mode lists first.
const SetEntry ENTRIES[] = {
    {ID_BAR_OBJECT_MERGE_MODE, IsTool34501Current},
    {ID_BAR_MASK_MODE, IsRectOrEllipseMaskToolCurrent},
    {ID_BAR_GRADIENT_TYPE, GradientTool},
    {ID_BAR_GRADED_FILL_MODE, [] { return g_currentToolId == TOOL_INTERACTIVE_FILL; }},
    {ID_BAR_FONT_FACE, IsTextToolCurrent},
    {ID_BAR_FONT_SIZE, IsTextToolCurrent},
    {CMD_TEXT_BOLD, IsTextToolCurrent},
    {CMD_TEXT_ITALIC, IsTextToolCurrent},
    {CMD_TEXT_UNDERLINE, IsTextToolCurrent},
    {CMD_TEXT_ALIGN_FIRST, IsTextToolCurrent},
    {CMD_TEXT_ALIGN_FIRST + 1, IsTextToolCurrent},
    {CMD_TEXT_ALIGN_LAST, IsTextToolCurrent},
    {ID_BAR_TEXT_SPACING, IsTextToolCurrent},
    {ID_BAR_ZOOM, [] { return g_currentToolId == TOOL_ZOOM; }},
    {ID_BAR_PATH_NAMES, IsPathEditToolCurrent},
    {ID_BAR_PATH_EDIT_VALUE, IsPathEditToolCurrent},
    {ID_BAR_PATH_FILES, PathStamp},
    {ID_BAR_VARIANT_PICKER, IsBrushFamilyToolCurrent},
    {ID_BAR_LIBRARY_PICKER, IsBrushNibToolCurrent},
    {ID_BAR_TOOL_MERGE_MODE, IsMergeModeToolCurrent},
    {ID_BAR_NIB_SIZE, IsBrushNibToolCurrent},
    // The stamp's size is held to its sheet's cells, which a field's maximum can follow.
    {ID_BAR_NIB_SIZE_FIELD, ImageStamp},
    {ID_BAR_TRANSPARENCY_SOFTNESS, PaintNibTool},
    {ID_BAR_ANGLE_ROUNDNESS, IsBrushNibToolCurrent},
    {ID_BAR_PAINT_TRANSPARENCY, [] { return IsPaintToolCurrent() && !PaintNibTool(); }},
    {ID_BAR_SHAPE_WIDTH, IsShapeToolCurrent},
    {ID_BAR_LINE_JOIN, IsLineOrPolygonToolCurrent},
    {ID_BAR_BRUSH_AMOUNT, IsBrushFamilyToolCurrent},
    {ID_BAR_SCATTER_FADE, IsBrushFamilyOrCustomNibToolCurrent},
    {ID_BAR_BRISTLES_SPACING, IsAnyBrushFamilyOrCustomNibToolCurrent},
    {ID_BAR_TOOL_LIBRARY, IsBrushFamilyToolCurrent},
    {ID_BAR_STAMP_SCALE, PathStamp},
    {ID_BAR_STAMP_ANGLE, PathStamp},
    {ID_BAR_STAMP_COPIES, PathStamp},
    {ID_BAR_JITTER_HUE, PathStamp},
    {ID_BAR_JITTER_SATURATION, PathStamp},
    {ID_BAR_JITTER_LIGHTNESS, PathStamp},
    {ID_BAR_MASK_WIDTH, IsRectOrEllipseMaskToolCurrent},
    {ID_BAR_MASK_HEIGHT, IsRectOrEllipseMaskToolCurrent},
    {ID_BAR_MASK_FEATHER, IsMaskShapeToolCurrent},
    {ID_BAR_TOLERANCE, IsToleranceToolCurrent},
    {ID_BAR_TOLERANCE_3, IsToleranceToolCurrent},
    {ID_BAR_TOLERANCE_4, IsToleranceToolCurrent},
    {ID_BAR_TRANSPARENCY_START, IsTransparencyToolCurrent},
    {ID_BAR_TRANSPARENCY_END, IsTransparencyToolCurrent},
    {ID_BAR_TRANSPARENCY_FIELDS, IsTransparencyToolCurrent},
    {ID_BAR_OBJECT_BRUSH_LEVEL, [] { return g_currentToolId == TOOL_OBJECT_BRUSH; }},
    {ID_BAR_RECT_CORNER, [] { return g_currentToolId == TOOL_RECTANGLE; }},
    {ID_BAR_STAMP_CELLS, [] { return g_currentToolId == TOOL_IMAGE_STAMP; }},
    {ID_BAR_STAMP_ORDER, [] { return g_currentToolId == TOOL_IMAGE_STAMP; }},
    {ID_BAR_CROP_POSITION, [] { return g_currentToolId == TOOL_CROP; }},
    {ID_BAR_CROP_SIZE, [] { return g_currentToolId == TOOL_CROP; }},
    {ID_BAR_TRANSFORM_VALUES, [] { return IsTool34501Current() || IsTool34509Current(); }},
    {ID_BAR_ROTATE_ANGLE, [] { return IsTool34501Current() || IsTool34509Current(); }},
    {ID_BAR_OBJECT_OPACITY, IsTool34501Current},
    // The viewing tools look through the active document's frames.
    {ID_BAR_FRAME, [] { return g_currentToolId == TOOL_HAND || g_currentToolId == TOOL_ZOOM; }},
    // The option buttons, after the fields.
    {CMD_NIB_SHAPE_FIRST, IsBrushNibToolCurrent},
    {CMD_ANTI_ALIAS,
     [] { return IsAntiAliasToolCurrent() && (IsPaintToolCurrent() || IsMaskShapeToolCurrent()); }},
    {CMD_SHAPE_FILL, [] { return IsShapeToolCurrent() && g_currentToolId != TOOL_LINE; }},
    {CMD_SHAPE_AS_OBJECT, IsShapeToolCurrent},
    {CMD_STROKE_COMBINE, IsGradientStrokeToolCurrent},
    {CMD_TOLERANCE_ONE, IsToleranceToolCurrent},
    {CMD_TOLERANCE_EACH, IsToleranceToolCurrent},
    {CMD_SAMPLE_FIRST, Eyedropper},
    {CMD_SAMPLE_FIRST + 1, Eyedropper},
    {CMD_SAMPLE_FIRST + 2, Eyedropper},
    {CMD_SAMPLE_LAST, Eyedropper},
    {CMD_NIB_LIST_BROWSE, ImageStamp},
    {CMD_NIB_LIST_RESET, ImageStamp},
    {CMD_NIB_LIST_FROM_OBJECTS, ImageStamp},
    // The path stamp's options, each switch after its label, then its commands.
    {CMD_PATH_STROKE_FLAG2_USE, PathStamp},
    {CMD_PATH_STROKE_FLAG1_ON, PathStamp},
    {CMD_PATH_STROKE_PATHS_USE, PathStamp},
    {CMD_PATH_STROKE_FLAG3, PathStamp},
    {CMD_PATH_STROKE_RUN, PathStamp},
    {CMD_PATH_STROKE_SAVE_LAST, PathStamp},
    {CMD_PATH_STROKE_ADD, PathStamp},
    {CMD_PATH_STROKE_DELETE, PathStamp},
};

// What the sets gained and lost after the bar's layout was first saved, by layout revision.
const BarEntryChange CHANGES[] = {
    // The fields of the frame, rotation, path edit value, path stamp, scatter and fade, bristles
    // and spacing and text spacing; the image stamp's size became a field of its own.
    {ID_BAR_TEXT_SPACING, 1, false},
    {ID_BAR_PATH_EDIT_VALUE, 1, false},
    {ID_BAR_NIB_SIZE_FIELD, 1, false},
    {ID_BAR_NIB_SIZE, 1, true},
    {ID_BAR_SCATTER_FADE, 1, false},
    {ID_BAR_BRISTLES_SPACING, 1, false},
    {ID_BAR_STAMP_SCALE, 1, false},
    {ID_BAR_STAMP_ANGLE, 1, false},
    {ID_BAR_STAMP_COPIES, 1, false},
    {ID_BAR_ROTATE_ANGLE, 1, false},
    {ID_BAR_FRAME, 1, false},
};

// Both ends of the range count as tools, 34512 and 34520 do not. PropBarSetIds and
// PropBarContextOf both go through this test; if one of them skipped a different id, the later
// tools would show a neighbour's set.
bool IsTool(int id) { return id >= TOOL_FIRST && id <= TOOL_LAST && id != 34512 && id != 34520; }

}  // namespace

void PropBarRegisterChanges() {
  RegisterBarEntryChanges(BAR_PROPERTY, CHANGES, int(std::size(CHANGES)));
}

// Numbers the tools from 1 in id order and gives 0 for anything that is not a tool. The excluded
// ids take no number: if 34511 has number n, 34512 gives 0 and 34513 gives n + 1.
int PropBarContextOf(int toolId) {
  if (!IsTool(toolId)) return 0;
  int context = 0;
  for (int id = TOOL_FIRST; id <= toolId; ++id) context += IsTool(id);
  return context;
}

// The predicates answer for the current tool: each tool is made current for its set.
std::vector<int> PropBarSetIds() {
  std::vector<int> ids;
  // The tests read the global tool id, so the tool in use is kept here and put back after the
  // loop; a return in between would leave the program on the wrong tool.
  const int current = g_currentToolId;
  for (int tool = TOOL_FIRST; tool <= TOOL_LAST; ++tool) {
    if (!IsTool(tool)) continue;
    g_currentToolId = tool;
    // Written even for a tool that no row matches: an empty set still takes its number, and
    // without the mark the sets of all later tools would move down by one. Nothing comes before
    // the first -1, so the set of no tool is empty.
    ids.push_back(-1);
    for (const SetEntry& entry : ENTRIES)
      if (entry.forTool()) ids.push_back(int(entry.id));
  }
  g_currentToolId = current;
  return ids;
}

void PropBarShowToolSet() {
  // Set before the bar is looked up, so the number is right even when there is no bar to switch,
  // and SwitchContext runs with the new value in place.
  g_barContext = PropBarContextOf(g_currentToolId);
  CAppToolbar* bar = FindBarById(BAR_PROPERTY, PropBarUpdateTarget());
  if (bar == nullptr || !bar->SwitchContext()) return;
  if (const CToolbarDesc* desc = FindToolbarDesc(BAR_PROPERTY)) {
    bar->SetWindowText(desc->name);
    // A floating bar sits in a frame window with a caption of its own, which needs the same name.
    if (bar->IsFloating())
      if (CFrameWnd* floating = bar->GetParentFrame()) floating->SetWindowText(desc->name);
  }
  bar->RelayoutBar();
}
