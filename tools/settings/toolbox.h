// The toolbox's start: the bar item kinds of every command a bar may show, the flyout groups,
// and the program's built-in toolbars registered with the toolbar module, once at start-up;
// the tool buttons, and the menu command a tool's button opens its settings with.
#pragma once
#include "platform/base/types.h"
#include "ui/frame/toolbars/button_item.h"
#include "ui/frame/toolbars/flyout_button.h"

class CWinApp;
class CWnd;

// The commands of the toolbox's seven group buttons (res/ids.lrc), each standing for the tool
// its group last chose.
inline constexpr UINT ID_TOOL_GROUP_FIRST = 34720;
inline constexpr UINT ID_TOOL_GROUP_LAST = 34726;
inline constexpr int TOOL_GROUP_COUNT = 7;
// The property bar, the standard bar and the toolbox.
inline constexpr int BAR_PROPERTY = 1014;
inline constexpr int BAR_STANDARD = 1016;
inline constexpr int BAR_TOOLBOX = 1002;

// The property bar's controls (res/ids.lrc).
inline constexpr UINT ID_BAR_TOOL_MERGE_MODE = 34750;
inline constexpr UINT ID_BAR_NIB_SIZE = 34751;
inline constexpr UINT ID_BAR_TRANSPARENCY_START = 34752;
inline constexpr UINT ID_BAR_TRANSPARENCY_END = 34753;
inline constexpr UINT ID_BAR_OBJECT_BRUSH_LEVEL = 34754;
inline constexpr UINT ID_BAR_OBJECT_OPACITY = 34755;
inline constexpr UINT ID_BAR_FIRST = ID_BAR_TOOL_MERGE_MODE, ID_BAR_LAST = ID_BAR_OBJECT_OPACITY;
// The drop-down lists of one setting each; their own refresh keeps them current.
inline constexpr UINT ID_BAR_OBJECT_MERGE_MODE = 34761;
inline constexpr UINT ID_BAR_LINE_JOIN = 34762;
inline constexpr UINT ID_BAR_MASK_MODE = 34763;
inline constexpr UINT ID_BAR_STAMP_ORDER = 34764;
inline constexpr UINT ID_BAR_GRADED_FILL_MODE = 34765;
inline constexpr UINT ID_BAR_GRADIENT_TYPE = 34766;
inline constexpr UINT ID_BAR_TOOL_LIBRARY = 34767;
inline constexpr UINT ID_BAR_PATH_NAMES = 34768;
inline constexpr UINT ID_BAR_PATH_FILES = 34769;
inline constexpr UINT ID_BAR_LISTS_FIRST = ID_BAR_OBJECT_MERGE_MODE;
inline constexpr UINT ID_BAR_LISTS_LAST = ID_BAR_PATH_FILES;
// The brush pickers: the library's entries and the brush family's variants.
inline constexpr UINT ID_BAR_LIBRARY_PICKER = 34756;
inline constexpr UINT ID_BAR_VARIANT_PICKER = 34757;
inline constexpr UINT ID_BAR_PICKERS_FIRST = ID_BAR_LIBRARY_PICKER,
                      ID_BAR_PICKERS_LAST = ID_BAR_VARIANT_PICKER;
// The number fields: each group greys out its own fields.
inline constexpr UINT ID_BAR_TRANSPARENCY_SOFTNESS = 34790;
inline constexpr UINT ID_BAR_ANGLE_ROUNDNESS = 34791;
inline constexpr UINT ID_BAR_PAINT_TRANSPARENCY = 34792;
inline constexpr UINT ID_BAR_SHAPE_WIDTH = 34793;
inline constexpr UINT ID_BAR_BRUSH_AMOUNT = 34794;
inline constexpr UINT ID_BAR_STAMP_CELLS = 34795;
inline constexpr UINT ID_BAR_TRANSPARENCY_FIELDS = 34796;
inline constexpr UINT ID_BAR_CROP_POSITION = 34797;
inline constexpr UINT ID_BAR_CROP_SIZE = 34798;
inline constexpr UINT ID_BAR_TRANSFORM_VALUES = 34799;
inline constexpr UINT ID_BAR_FIELDS_FIRST = ID_BAR_TRANSPARENCY_SOFTNESS;
inline constexpr UINT ID_BAR_FIELDS_LAST = ID_BAR_TRANSFORM_VALUES;
inline constexpr UINT ID_BAR_TOLERANCE = 35085;
inline constexpr UINT ID_BAR_TOLERANCE_3 = 35086;
inline constexpr UINT ID_BAR_TOLERANCE_4 = 35087;
inline constexpr UINT ID_BAR_MASK_WIDTH = 35088;
inline constexpr UINT ID_BAR_MASK_HEIGHT = 35089;
inline constexpr UINT ID_BAR_MASK_FEATHER = 35090;
inline constexpr UINT ID_BAR_JITTER_HUE = 35091;
inline constexpr UINT ID_BAR_JITTER_SATURATION = 35092;
inline constexpr UINT ID_BAR_JITTER_LIGHTNESS = 35093;
inline constexpr UINT ID_BAR_SOFTNESS = 35094;
inline constexpr UINT ID_BAR_RECT_CORNER = 35095;
inline constexpr UINT ID_BAR_ANGLE_TRANSPARENCY = 35096;
inline constexpr UINT ID_BAR_SIZE_ROUNDNESS = 35097;
inline constexpr UINT ID_BAR_ROUNDNESS_SOFTNESS = 35098;
inline constexpr UINT ID_BAR_SIZE_TRANSPARENCY = 35099;
inline constexpr UINT ID_BAR_SINGLE_FIELDS_FIRST = ID_BAR_TOLERANCE;
inline constexpr UINT ID_BAR_SINGLE_FIELDS_LAST = ID_BAR_SIZE_TRANSPARENCY;
// The frame slider and the further fields (res/ids.lrc).
inline constexpr UINT ID_BAR_FRAME = 39220;
inline constexpr UINT ID_BAR_NIB_SIZE_FIELD = 39221;
inline constexpr UINT ID_BAR_ROTATE_ANGLE = 39222;
inline constexpr UINT ID_BAR_PATH_EDIT_VALUE = 39223;
inline constexpr UINT ID_BAR_STAMP_SCALE = 39224;
inline constexpr UINT ID_BAR_STAMP_ANGLE = 39225;
inline constexpr UINT ID_BAR_STAMP_COPIES = 39226;
inline constexpr UINT ID_BAR_SCATTER_FADE = 39227;
inline constexpr UINT ID_BAR_BRISTLES_SPACING = 39228;
inline constexpr UINT ID_BAR_TEXT_SPACING = 39229;
inline constexpr UINT ID_BAR_SIZE_AMOUNT = 39230;
inline constexpr UINT ID_BAR_AMOUNT_SOFTNESS = 39231;
inline constexpr UINT ID_BAR_MORE_FIRST = ID_BAR_FRAME, ID_BAR_MORE_LAST = ID_BAR_AMOUNT_SOFTNESS;

void ToolboxCreateButtons(CWinApp* app);

// The group (1..7) a tool's button belongs to, 0 for a tool with a button of its own.
int ToolGroupOf(int toolId);
// The tool a group's button stands for at start-up.
int ToolGroupDefault(int group);
// The menu command that opens what a tool's button stands for; 0 for a tool outside the table.
UINT ToolMenuCommandForTool(int toolId);

// Posts ToolMenuCommandForTool(tool) with code 1 to the active frame.
void PostToolMenuCommand(int toolId);

// A tool's own button of the toolbox: its value is the tool it stands for, which picks its
// glyph; a double click posts that tool's menu command to the active frame.
class CToolboxToolItem : public CToolboxItem {
 public:
  void SetCommandValue(int toolId) override;
  int OnButtonDblClk(UINT flags, int x, int y) override;
  // Posts ToolMenuCommandForTool(tool) with code 1 to the active frame.
  void PostToolMenuCommand();

  int tool = 0;  // 0 until the first update: the command id for a tool's own button
};

CBarItem* CreateToolboxToolItem();

// A group's button of the toolbox: outside customising it shows the glyph of the group's
// current tool and a click chooses that tool; a double click posts the tool's menu command.
class CToolboxGroupItem : public CToolboxButtonItem {
 public:
  void GetGlyph(UINT& row, UINT& column) const override;
  void Execute() override { PostCommand(currentTool); }
  int OnButtonDblClk(UINT flags, int x, int y) override;
};

CBarItem* CreateToolboxGroupItem();

// A command button of the toolbox: a click posts its command (code 1) to the bar's owner and
// leaves the button unchecked, unlike a tool's button.
class CToolboxCommandButtonItem : public CTextButtonItem {};

CBarItem* CreateToolboxCommandButtonItem();

// The bars' layout: how often the toolbox window reported a change, and whether it did since
// the flag was last cleared.
struct BarLayoutState {
  int changeCount = 0;
  int changed = 0;
};
extern BarLayoutState g_barLayoutState;

// A toolbox window's message: the window's default processing, then the layout counts a change.
// Answers what the default processing answered.
LRESULT ToolboxWindowNotify(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);
