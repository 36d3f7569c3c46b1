/*
 * Describes the program's toolbars and registers them at start. ItemTable ties each command id to
 * the function that creates its bar item and to a glyph cell, and the BarList builders give the
 * ids of each bar in order, with 0 for a separator. ToolboxCreateButtons hands the table to the
 * toolbar module first and then registers the bars, whose ids refer to it. The tool group tables
 * serve both the group buttons and the lookups by tool, and a double click on a tool or group
 * button posts the menu command that belongs to the tool.
 */
#include "tools/settings/toolbox.h"

#include <iterator>
#include <new>
#include <vector>

#include "document/tool_ids.h"
#include "foundation/res_string.h"
#include "framework/wnd/fw_ids.h"
#include "framework/wnd/wnd.h"
#include "ui/frame/toolbars/bar_item.h"
#include "tools/settings/bar_nib_list_commands.h"
#include "tools/settings/bar_option_commands.h"
#include "tools/settings/brush_pickers.h"
#include "tools/settings/brush_variants.h"
#include "tools/settings/font_combos.h"
#include "tools/settings/geometry_fields.h"
#include "tools/settings/label_buttons.h"
#include "tools/settings/library_list.h"
#include "tools/settings/merge_mode_list.h"
#include "tools/settings/path_lists.h"
#include "tools/settings/path_stroke_commands.h"
#include "tools/settings/prop_bar_sets.h"
#include "tools/settings/setting_lists.h"
#include "tools/settings/text_commands.h"
#include "tools/settings/text_style_buttons.h"
#include "tools/settings/tool_sliders.h"
#include "tools/settings/zoom_combo.h"
#include "tools/tool_shell.h"
#include "ui/frame/toolbars/toolbar_module.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/frame/toolbars/two_half_button.h"

namespace {

// Glyph rows of the strips 501 and 502: the standard bar's commands, one cell a tool, then the
// commands of the menus' bars.
constexpr UINT ROW_COMMANDS = 0;
// A tool's column is its id less TOOL_FIRST, so the strip needs a cell for every id in the range,
// also for one without a button.
constexpr UINT ROW_TOOLS = 1;
constexpr UINT ROW_MENU_COMMANDS = 2;

constexpr UINT CMD_UNDO = 33050, CMD_REDO = 33068;
// The last id, 33913, is also ID_GRID below: the grid command has its cell here, in ROW_COMMANDS,
// and is therefore not in MenuCommandGlyphs.
constexpr UINT ID_ZOOM_FIRST = 33900, ID_ZOOM_LAST = 33913;  // nine zooms, fit, actual, in, out, grid
constexpr UINT ID_EFFECT_FIRST = 34310;
// Ids 34310 to 34323; the standard bar shows the first 13, up to 34322, and the last one has an
// item but no place there.
constexpr int STANDARD_EFFECTS = 14;  // the effects with a text button a bar may show
constexpr int IN_PLACE_EFFECTS = 13;  // of them, the standard bar's: the in-place effects
constexpr int GROUPS = TOOL_GROUP_COUNT;
// Indexed by group number less 1. FLYOUT_GROUPS repeats these tools in the same order, and each
// must have its own group's number in TOOL_GROUP.
constexpr UINT GROUP_DEFAULT_TOOL[GROUPS] = {34501, 34502, 34511, 34516, 34521, 34508, 34525};
// The group of each tool 34501.. (0: a button of its own).
constexpr int TOOL_GROUP[TOOL_LAST - TOOL_FIRST + 1] = {
    1, 2, 2, 2, 2, 2, 2, 6, 2, 0,  // 34501-34510
    3, 0, 3, 0, 4, 4, 4, 5, 5, 0,  // 34511-34520
    5, 5, 5, 0, 7, 0, 0, 0, 6, 1,  // 34521-34530
    0, 7, 1, 2,                    // 34531-34534
};

// The view's aids: rulers, grid, snap to grid, guides, snap to guides, the guide lines dialog.
constexpr UINT ID_RULERS = 34453, ID_GRID = 33913, ID_SNAP_GRID = 34590, ID_GUIDES = 34961,
               ID_SNAP_GUIDES = 34962, ID_GUIDE_DIALOG = 34963;
// The image's modes in the menu's order: black and white, grey, grey with ink curves, paletted,
// RGB, Lab, CMYK.
constexpr UINT IMAGE_MODES[7] = {34432, 34431, 34435, 34433, 34430, 34436, 34434};
// Used as a run of consecutive ids, 34437 to 34442, both for the glyph cells and on the image bar.
constexpr UINT ID_ROTATE_FIRST = 34437, ID_FLIP = 34442;  // rotations, mirror and flip
constexpr UINT ID_CANVAS_SIZE = 34443, ID_RESAMPLE = 34444;
// Crop to the mask, to the border colour, to the content, to the crop tool's rectangle.
constexpr UINT IMAGE_CROPS[4] = {34445, 34446, 34447, 34449};
constexpr UINT ID_FLOAT_TO_OBJECT = 33337;
// Group, ungroup, duplicate, delete; flip horizontally and vertically; to the front, to the
// back, forward one, back one; align.
constexpr UINT OBJECT_EDITS[4] = {34570, 34571, 34572, 34806};
constexpr UINT OBJECT_FLIPS[2] = {34809, 34810};
constexpr UINT OBJECT_ORDER[4] = {34575, 34576, 33300, 33301};
constexpr UINT ID_OBJECT_ALIGN = 34578;
// Mask all, invert, remove; the mask modes new, add, subtract, exclusive; float, overlay.
constexpr UINT MASK_EDITS[3] = {33185, 33183, 33182};
constexpr UINT ID_MASK_MODE_FIRST = 33275, ID_MASK_MODE_LAST = 33278;
constexpr UINT MASK_VIEWS[2] = {33267, 33198};
// The status panes the Status bar holds: the status text, the paint, paper and fill swatches,
// the clock and the date.
constexpr UINT ID_PANE_STATUS_TEXT = 34780, ID_PANE_PAINT = 34789, ID_PANE_PAPER = 34744,
               ID_PANE_FILL = 34745, ID_PANE_CLOCK = 34746, ID_PANE_DATE = 34747;

// The commands of the menus' bars that have a cell of ROW_MENU_COMMANDS, in the order of its
// cells (scripts/make_glyphs.py draws them in this order).
struct MenuCommandGlyphs {
  // Exactly as many as the constructor adds: 5 view aids, 7 modes, 6 rotations and flips, 2 size
  // commands, 4 crops, 1 float, 4 edits, 2 flips, 4 orders, 1 align, 3 mask edits, 4 mask modes
  // and 2 mask views make 45. MENU_GLYPHS is built at compile time, so one id too many fails to
  // compile.
  UINT ids[45];
  int count = 0;
  constexpr void Add(UINT id) { ids[count++] = id; }
  template <size_t N>
  constexpr void Add(const UINT (&list)[N]) {
    for (UINT id : list) Add(id);
  }
  // The place of an id in `ids` is its column in the strip: the rulers have column 0, the first
  // image mode 5, the first rotation 12 and the canvas size 18. An id put in the middle shifts the
  // cells of all that follow.
  constexpr MenuCommandGlyphs() : ids{} {
    for (UINT id : {ID_RULERS, ID_SNAP_GRID, ID_GUIDES, ID_SNAP_GUIDES, ID_GUIDE_DIALOG}) Add(id);
    Add(IMAGE_MODES);
    for (UINT id = ID_ROTATE_FIRST; id <= ID_FLIP; ++id) Add(id);
    Add(ID_CANVAS_SIZE);
    Add(ID_RESAMPLE);
    Add(IMAGE_CROPS);
    Add(ID_FLOAT_TO_OBJECT);
    Add(OBJECT_EDITS);
    Add(OBJECT_FLIPS);
    Add(OBJECT_ORDER);
    Add(ID_OBJECT_ALIGN);
    Add(MASK_EDITS);
    for (UINT id = ID_MASK_MODE_FIRST; id <= ID_MASK_MODE_LAST; ++id) Add(id);
    Add(MASK_VIEWS);
  }
};
constexpr MenuCommandGlyphs MENU_GLYPHS;

// The item kind of every command a bar may show: built once, in the order the bars find them.
struct ItemTable {
  // The sum must cover every Add in the constructor, since Add does not check the bound; a new
  // item may need a larger term here.
  BarItemDesc items[1 + 6 + 14 + STANDARD_EFFECTS + MENU_GLYPHS.count + 34 + GROUPS + 60 + 6 + 10 +
                    3 + 8 + 4 + 12 + 2 + 6 + 11 + 3 + 8 + 12];
  int count = 0;

  void Add(UINT id, BarItemCreator creator, UINT row, UINT column) {
    items[count++] = {id, 0, creator, row, column};
  }
  ItemTable() {
    // Id 0 is the separator, which is why the bar lists below put a 0 between their sections.
    Add(0, CreateSeparatorItem, 0, 0);
    const UINT file[6] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS,
                          CMD_UNDO, CMD_REDO};
    // One counter runs through three groups: the file and undo commands take columns 0 to 5, the
    // zooms 6 to 19 and the effects 20 to 33. Their order here must therefore be that of the
    // strip's cells.
    UINT column = 0;
    for (UINT id : file) Add(id, CreateTextButtonItem, ROW_COMMANDS, column++);
    for (UINT id = ID_ZOOM_FIRST; id <= ID_ZOOM_LAST; ++id)
      Add(id, CreateTextButtonItem, ROW_COMMANDS, column++);
    for (int i = 0; i < STANDARD_EFFECTS; ++i)
      Add(ID_EFFECT_FIRST + UINT(i), CreateTextButtonItem, ROW_COMMANDS, column++);
    for (int i = 0; i < MENU_GLYPHS.count; ++i)
      Add(MENU_GLYPHS.ids[i], CreateTextButtonItem, ROW_MENU_COMMANDS, UINT(i));
    // Tools 34512 and 34520 get no item, but their columns stay reserved: 34513 still has column
    // 12.
    for (UINT id = TOOL_FIRST; id <= TOOL_LAST; ++id)
      if (id != 34512 && id != 34520) Add(id, CreateToolboxToolItem, ROW_TOOLS, id - TOOL_FIRST);
    // A group button starts with the cell of its default tool: the third group takes that of
    // 34511, column 10.
    for (int g = 0; g < GROUPS; ++g)
      Add(ID_TOOL_GROUP_FIRST + UINT(g), CreateToolboxGroupItem, ROW_TOOLS,
          GROUP_DEFAULT_TOOL[g] - TOOL_FIRST);
    const UINT families[3] = {TOOL_PAINT_FAMILY, TOOL_EFFECT_FAMILY, TOOL_CLONE_FAMILY};
    // The ids come in blocks of 20 to a family, and all of a block share the family's cell: offset
    // 25 gives 25 / 20 = 1, the effect family. The three families cover offsets 0 to 59.
    for (UINT id = ID_SUBTOOL_FIRST; id <= ID_SUBTOOL_LAST; ++id)
      Add(id, CreateToolboxItem, ROW_TOOLS, families[(id - ID_SUBTOOL_FIRST) / 20] - TOOL_FIRST);
    // The controls from here on differ by their creator alone. They all name cell 0, 0, which is
    // also that of ID_FILE_NEW, so the cell says nothing about them.
    Add(ID_BAR_TOOL_MERGE_MODE, CreateToolMergeModeList, 0, 0);
    Add(ID_BAR_NIB_SIZE, CreateNibSizeSlider, 0, 0);
    Add(ID_BAR_TRANSPARENCY_START, CreateTool34530Slider1, 0, 0);
    Add(ID_BAR_TRANSPARENCY_END, CreateTool34530Slider2, 0, 0);
    Add(ID_BAR_OBJECT_BRUSH_LEVEL, CreateTool34533Slider, 0, 0);
    Add(ID_BAR_OBJECT_OPACITY, CreateObjectOpacitySlider, 0, 0);
    Add(ID_BAR_TRANSPARENCY_SOFTNESS, CreateAttr7102Attr7122Fields, 0, 0);
    Add(ID_BAR_ANGLE_ROUNDNESS, CreateAttr7109Attr7108Fields, 0, 0);
    Add(ID_BAR_PAINT_TRANSPARENCY, CreateAttr7102Field, 0, 0);
    Add(ID_BAR_SHAPE_WIDTH, CreateShapeWidthField, 0, 0);
    Add(ID_BAR_BRUSH_AMOUNT, CreateBrushAmountField, 0, 0);
    Add(ID_BAR_STAMP_CELLS, CreateNibCellFields, 0, 0);
    Add(ID_BAR_TRANSPARENCY_FIELDS, CreateTransparencyFields, 0, 0);
    Add(ID_BAR_CROP_POSITION, CreateCropPositionFields, 0, 0);
    Add(ID_BAR_CROP_SIZE, CreateCropSizeFields, 0, 0);
    Add(ID_BAR_TRANSFORM_VALUES, CreateTransformFields, 0, 0);
    Add(ID_BAR_MASK_WIDTH, CreateMaskWidthField, 0, 0);
    Add(ID_BAR_MASK_HEIGHT, CreateMaskHeightField, 0, 0);
    Add(ID_BAR_MASK_FEATHER, CreateMaskAttr7137Field, 0, 0);
    Add(ID_BAR_JITTER_HUE, CreateTool34529Value1Field, 0, 0);
    Add(ID_BAR_JITTER_SATURATION, CreateTool34529Value3Field, 0, 0);
    Add(ID_BAR_JITTER_LIGHTNESS, CreateTool34529Value2Field, 0, 0);
    Add(ID_BAR_SOFTNESS, CreateAttr7122Field, 0, 0);
    Add(ID_BAR_RECT_CORNER, CreateRectCornerField, 0, 0);
    Add(ID_BAR_TOLERANCE, CreateToleranceField, 0, 0);
    Add(ID_BAR_TOLERANCE_3, CreateTolerance3Field, 0, 0);
    Add(ID_BAR_TOLERANCE_4, CreateTolerance4Field, 0, 0);
    Add(ID_BAR_ANGLE_TRANSPARENCY, CreateAttr7109Attr7102Fields, 0, 0);
    Add(ID_BAR_SIZE_ROUNDNESS, CreateSizeAttr7108Fields, 0, 0);
    Add(ID_BAR_ROUNDNESS_SOFTNESS, CreateAttr7108Attr7122Fields, 0, 0);
    Add(ID_BAR_SIZE_TRANSPARENCY, CreateSizeAttr7102Fields, 0, 0);
    Add(ID_BAR_FRAME, CreateFrameSlider, 0, 0);
    Add(ID_BAR_NIB_SIZE_FIELD, CreateNibSizeField, 0, 0);
    Add(ID_BAR_ROTATE_ANGLE, CreateRotateAngleField, 0, 0);
    Add(ID_BAR_PATH_EDIT_VALUE, CreatePathEditValueField, 0, 0);
    Add(ID_BAR_STAMP_SCALE, CreateTool34529Fields1, 0, 0);
    Add(ID_BAR_STAMP_ANGLE, CreateTool34529Fields2, 0, 0);
    Add(ID_BAR_STAMP_COPIES, CreateTool34529Fields3, 0, 0);
    Add(ID_BAR_SCATTER_FADE, CreateBrushItem18Item19Fields, 0, 0);
    Add(ID_BAR_BRISTLES_SPACING, CreateBrushItem15Item16Fields, 0, 0);
    Add(ID_BAR_TEXT_SPACING, CreateTextValueFields, 0, 0);
    Add(ID_BAR_SIZE_AMOUNT, CreateSizeAmountFields, 0, 0);
    Add(ID_BAR_AMOUNT_SOFTNESS, CreateAmountAttr7122Fields, 0, 0);
    Add(ID_BAR_OBJECT_MERGE_MODE, CreateObjectMergeModeList, 0, 0);
    Add(ID_BAR_LINE_JOIN, CreateLineJoinList, 0, 0);
    Add(ID_BAR_MASK_MODE, CreateMaskModeList, 0, 0);
    Add(ID_BAR_STAMP_ORDER, CreateTool34531ModeList, 0, 0);
    Add(ID_BAR_GRADED_FILL_MODE, CreateGradedFillModeList, 0, 0);
    Add(ID_BAR_GRADIENT_TYPE, CreateGradientTypeList, 0, 0);
    Add(ID_BAR_TOOL_LIBRARY, CreateToolLibraryList, 0, 0);
    Add(ID_BAR_PATH_NAMES, CreatePathNameList, 0, 0);
    Add(ID_BAR_PATH_FILES, CreatePathStrokeToolList, 0, 0);
    Add(ID_BAR_FONT_FACE, CreateFontFaceList, 0, 0);
    Add(ID_BAR_FONT_SIZE, CreateFontSizeCombo, 0, 0);
    for (UINT id = CMD_TEXT_BOLD; id <= CMD_TEXT_ALIGN_LAST; ++id)
      Add(id, CreateTextStyleButton, 0, 0);
    Add(ID_BAR_ZOOM, CreateZoomCombo, 0, 0);
    Add(ID_BAR_LIBRARY_PICKER, CreateBrushLibraryPicker, 0, 0);
    Add(ID_BAR_VARIANT_PICKER, CreateBrushVariantPicker, 0, 0);
    Add(CMD_NIB_SHAPE_FIRST, CreateTwoHalfButtonItem, 0, 0);
    for (UINT id = CMD_OPTIONS_FIRST; id <= CMD_OPTIONS_LAST; ++id)
      Add(id, CreateTextToggleButton, 0, 0);
    for (UINT id = CMD_SAMPLE_FIRST; id <= CMD_SAMPLE_LAST; ++id) Add(id, CreateLabelButtonB, 0, 0);
    Add(CMD_TOLERANCE_ONE, CreateLabelButtonB, 0, 0);
    Add(CMD_TOLERANCE_EACH, CreateLabelButtonB, 0, 0);
    for (UINT id : {CMD_NIB_LIST_BROWSE, CMD_NIB_LIST_RESET, CMD_NIB_LIST_FROM_OBJECTS})
      Add(id, CreateTextCommandButton, 0, 0);
    Add(CMD_PATH_STROKE_FLAG2_USE, CreateLabelButtonA, 0, 0);
    Add(CMD_PATH_STROKE_FLAG1_ON, CreateTwoHalfButtonItem, 0, 0);
    Add(CMD_PATH_STROKE_PATHS_USE, CreateLabelButtonA, 0, 0);
    Add(CMD_PATH_STROKE_FLAG3, CreateTextToggleButton, 0, 0);
    for (UINT id : {CMD_PATH_STROKE_RUN, CMD_PATH_STROKE_SAVE_LAST, CMD_PATH_STROKE_ADD,
                    CMD_PATH_STROKE_DELETE})
      Add(id, CreateTextCommandButton, 0, 0);
  }
};

const ItemTable& Items() {
  // Built at the first call and kept until the program ends, so the pointer given to the toolbar
  // module stays valid.
  static const ItemTable table;
  return table;
}

// The flyout groups: their key, the group's default tool and the toolbar of its members.
constexpr FlyoutGroup FLYOUT_GROUPS[8] = {
    {ID_TOOL_GROUP_FIRST + 0, 34501, 1011}, {ID_TOOL_GROUP_FIRST + 1, 34502, 1003},
    {ID_TOOL_GROUP_FIRST + 2, 34511, 1013}, {ID_TOOL_GROUP_FIRST + 3, 34516, 1005},
    {ID_TOOL_GROUP_FIRST + 4, 34521, 1007}, {ID_TOOL_GROUP_FIRST + 5, 34508, 1004},
    {ID_TOOL_GROUP_FIRST + 6, 34525, 1012}, {0, 0, 0}};

constexpr UINT STRIPS[5] = {501, 502, 0, 0, 2930};

// Collects a bar's ids in display order; each method answers the list itself so that calls chain.
// It has to stay an aggregate without constructors, as ToolboxCreateButtons fills one straight
// from PropBarSetIds().
struct BarList {
  std::vector<int> ids;
  BarList& Add(int id) { ids.push_back(id); return *this; }
  template <size_t N>
  BarList& Add(const UINT (&list)[N]) {
    for (UINT id : list) ids.push_back(int(id));
    return *this;
  }
  // Both ends are included: 33900 to 33908 adds nine ids.
  BarList& Range(int first, int last) {
    for (int id = first; id <= last; ++id) ids.push_back(id);
    return *this;
  }
};

BarList StandardBar() {
  BarList bar;
  bar.Add(ID_FILE_NEW).Add(ID_FILE_OPEN).Add(ID_FILE_SAVE).Add(ID_FILE_SAVE_AS).Add(0);
  bar.Add(CMD_UNDO).Add(CMD_REDO).Add(0);
  // In, out, fit and actual size come before the fixed zooms, although their ids follow them; the
  // grid closes the section.
  bar.Add(33911).Add(33912).Add(33909).Add(33910).Add(0).Range(33900, 33908).Add(33913).Add(0);
  bar.Range(ID_EFFECT_FIRST, ID_EFFECT_FIRST + IN_PLACE_EFFECTS - 1);
  return bar;
}

// The bars of the menus' commands, in the menus' order.
BarList ZoomBar() {
  BarList bar;
  bar.Add(33911).Add(33912).Add(33909).Add(33910).Add(0).Range(33900, 33908).Add(0);
  // The grid stands among the other view aids here, not after the zooms as on the standard bar.
  const UINT aids[] = {ID_RULERS, ID_GRID, ID_SNAP_GRID, ID_GUIDES, ID_SNAP_GUIDES, ID_GUIDE_DIALOG};
  return bar.Add(aids);
}

BarList ImageBar() {
  BarList bar;
  bar.Add(IMAGE_MODES).Add(0).Range(ID_ROTATE_FIRST, ID_FLIP).Add(0);
  return bar.Add(ID_CANVAS_SIZE).Add(ID_RESAMPLE).Add(0).Add(IMAGE_CROPS);
}

BarList ObjectsBar() {
  BarList bar;
  bar.Add(ID_FLOAT_TO_OBJECT).Add(0).Add(OBJECT_EDITS).Add(0).Add(OBJECT_FLIPS).Add(0);
  return bar.Add(OBJECT_ORDER).Add(0).Add(ID_OBJECT_ALIGN);
}

BarList MasksBar() {
  BarList bar;
  bar.Add(MASK_EDITS).Add(0).Range(ID_MASK_MODE_FIRST, ID_MASK_MODE_LAST).Add(0);
  return bar.Add(MASK_VIEWS);
}

BarList StatusToolbar() {
  BarList bar;
  bar.Add(ID_PANE_STATUS_TEXT).Add(0).Add(ID_PANE_PAINT).Add(ID_PANE_PAPER).Add(ID_PANE_FILL);
  return bar.Add(0).Add(ID_PANE_CLOCK).Add(ID_PANE_DATE);
}

BarList Toolbox() {
  BarList bar;
  // The group buttons stand for the grouped tools, whose own buttons are on the flyout bars; the
  // tools and brush families after them have no flyout group.
  bar.Range(ID_TOOL_GROUP_FIRST, ID_TOOL_GROUP_LAST);
  bar.Add(TOOL_CROP).Add(TOOL_EYEDROPPER).Add(TOOL_TEXT).Add(TOOL_PAINT_FAMILY);
  bar.Add(TOOL_EFFECT_FAMILY).Add(TOOL_CLONE_FAMILY).Add(TOOL_IMAGE_STAMP);
  return bar;
}

// The flyout bars of the groups and the brush variants: the members of each.
BarList Members(std::initializer_list<int> ids) {
  BarList bar;
  for (int id : ids) bar.Add(id);
  return bar;
}

}  // namespace

// Groups count from 1, so 0 can mean both a tool with a button of its own and an id outside the
// tools. Tool 34529 gives 6, and ToolGroupDefault(6) gives 34508.
int ToolGroupOf(int toolId) {
  return toolId >= TOOL_FIRST && toolId <= TOOL_LAST ? TOOL_GROUP[toolId - TOOL_FIRST] : 0;
}

int ToolGroupDefault(int group) {
  return group >= 1 && group <= GROUPS ? int(GROUP_DEFAULT_TOOL[group - 1]) : 0;
}

// Answers 0 for a tool without a command, such as 34512 or 34520. The tools not named in the
// switch share 33365 when they fall in one of the ranges below it; 34534 lies just past the last
// range and is answered with the mask tools. Tool 34515 answers 33050, the same id as CMD_UNDO.
UINT ToolMenuCommandForTool(int toolId) {
  switch (toolId) {
    case 34501: return 33371;
    case 34502: case 34503: case 34504: case 34534: return 33271;
    case 34511: case 34513: return 33358;
    case 34514: return 33363;
    case 34515: return 33050;
    case 34516: return 33057;
    case 34517: return 34000;
    default: break;
  }
  const bool panel = (toolId >= 34505 && toolId <= 34510) || toolId == 34518 || toolId == 34519 ||
                     (toolId >= 34521 && toolId <= 34533);
  return panel ? 33365 : 0;
}

void CToolboxToolItem::SetCommandValue(int toolId) {
  // The same tool again costs no redraw.
  if (toolId == tool) return;
  tool = toolId;
  // An id outside the tools is still kept in `tool`, but the button goes on showing its last
  // glyph, as the strip has no cell for it.
  if (toolId >= TOOL_FIRST && toolId <= TOOL_LAST) {
    glyphColumn = UINT(toolId - TOOL_FIRST);
    Invalidate(FALSE);
  }
}

// A disabled button posts nothing, yet the answer is 1 all the same.
int CToolboxToolItem::OnButtonDblClk(UINT, int, int) {
  if (enabled) PostToolMenuCommand();
  return 1;
}

void PostToolMenuCommand(int toolId) { ToolShell().postFrameCommand(ToolMenuCommandForTool(toolId)); }

// Until SetCommandValue has given the button a tool, its own command id serves as the tool. The
// leading :: is needed because this method hides the free function of the same name.
void CToolboxToolItem::PostToolMenuCommand() {
  ::PostToolMenuCommand(tool ? tool : int(commandId));
}

CBarItem* CreateToolboxToolItem() { return new (std::nothrow) CToolboxToolItem; }

void CToolboxGroupItem::GetGlyph(UINT& row, UINT& column) const {
  // While the bars are being customized the button shows the base class's glyph, not the cell held
  // in toolGlyphRow and toolGlyphColumn.
  if (g_barCustomizeMode) return CToolboxButtonItem::GetGlyph(row, column);
  row = toolGlyphRow;
  column = toolGlyphColumn;
}

int CToolboxGroupItem::OnButtonDblClk(UINT, int, int) {
  // The tool comes from `currentTool`: the button's own id is a group key, not a tool.
  if (enabled) PostToolMenuCommand(int(currentTool));
  return 1;
}

CBarItem* CreateToolboxGroupItem() { return new (std::nothrow) CToolboxGroupItem; }

CBarItem* CreateToolboxCommandButtonItem() {
  return new (std::nothrow) CToolboxCommandButtonItem;
}

// Shared record of layout changes: ToolboxWindowNotify raises the count at each call and sets the
// flag, which nothing here clears.
BarLayoutState g_barLayoutState;

LRESULT ToolboxWindowNotify(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The window handles the message first, so the change is recorded after it has taken effect, and
  // the caller gets the window's own answer.
  const LRESULT result = wnd->DefWindowProc(message, wParam, lParam);
  ++g_barLayoutState.changeCount;
  g_barLayoutState.changed = 1;
  return result;
}

void ToolboxCreateButtons(CWinApp*) {
  const ItemTable& items = Items();
  // Runs at every call, before the check below, so the module has its items and flyout groups even
  // when the bars are already known.
  InitToolbarModule(items.items, items.count, FLYOUT_GROUPS, int(std::size(FLYOUT_GROUPS)),
                    STRIPS, 0);
  if (FindToolbarDesc(BAR_STANDARD)) return;  // registered at an earlier start
  // The bar's title as a string resource id, its own id, its commands and its placement bits.
  struct Row {
    UINT name;
    int id;
    BarList list;
    UINT placement;
  };
  // The ids of the group flyouts, 1011, 1003, 1013, 1005, 1007, 1004 and 1012, must be those in
  // FLYOUT_GROUPS, and their members must agree with TOOL_GROUP. To move a tool to another group,
  // change both its Members list and its TOOL_GROUP entry.
  const Row bars[] = {
      // Floating; it starts hidden until it has the tools' controls to show.
      {7538, BAR_PROPERTY, BarList{PropBarSetIds()}, 0x1800},
      {7525, BAR_STANDARD, StandardBar(), 0x1},
      {7539, 1001, ZoomBar(), 0x800},
      {7526, 1008, ImageBar(), 0x800},
      {7533, 1009, ObjectsBar(), 0x800},
      {7534, 1010, MasksBar(), 0x800},
      {7527, BAR_TOOLBOX, Toolbox(), 0x207},
      {7535, 1011, Members({34501, 34530, 34533}), 0x806},
      {7528, 1003, Members({34502, 34503, 34504, 34505, 34506, 34507, 34509, 34534}), 0x806},
      {7536, 1013, Members({34511, 34513}), 0x806},
      {7529, 1004, Members({34508, 34529}), 0x806},
      {7530, 1005, Members({34515, 34516, 34517}), 0x806},
      {7532, 1007, Members({34518, 34519, 34521, 34522, 34523}), 0x806},
      {7537, 1012, Members({34525, 34532}), 0x806},
      {7540, 1015, StatusToolbar(), 0xc},
      {7541, 1017, BarList().Range(34600, 34614), 0x806},
      {7542, 1018, BarList().Range(34620, 34630), 0x806},
      {7543, 1019, BarList().Range(34640, 34643), 0x806},
  };
  // The id pointers lead into `bars`, which ends with this function.
  for (const Row& row : bars)
    RegisterToolbar(ResLoadString(row.name), row.id, row.list.ids.data(),
                    int(row.list.ids.size()), row.placement, nullptr, 0);
  // Reached only when the bars were registered in this call; the early return above skips it.
  PropBarRegisterChanges();
}
