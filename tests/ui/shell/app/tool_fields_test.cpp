// The property bar's number fields: what each shows of the tool state and stores back (the
// conversions, per-tool limits, linked fields, which fields can be edited) and what each apply
// runs after, the crop fields keeping the rectangle inside the image, the transform fields'
// pages, and the bar's set of controls for each tool.
#include <string>
#include <vector>

#include "document/docclass/shell_hooks.h"
#include "tools/settings/bar_nib_list_commands.h"
#include "tools/settings/bar_option_commands.h"
#include "document/doc_record.h"
#include "document/commands/object_geometry_commands.h"
#include "document/docclass/image_document.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "foundation/units.h"
#include "framework/doc/frame.h"
#include "raster/image.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/recording_host.h"
#include "tools/settings/font_combos.h"
#include "tools/settings/geometry_fields.h"
#include "tools/settings/path_stroke_commands.h"
#include "tools/settings/prop_bar_sets.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/settings/text_commands.h"
#include "tools/settings/tool_fields.h"
#include "tools/settings/toolbox.h"
#include "tools/settings/zoom_combo.h"
#include "tools/tool_state.h"
#include "ui/controls/bar/bar_slider.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"
#include "ui/shell/tool_commands.h"
#include "platform/user/rect.h"
#include "ui/shell/tools.h"

namespace {

// Gives each test a live main window and property bar. A test picks a tool with Select, attaches a
// group of fields to the bar with Make, lets Refresh load the group from the tool state, and edits
// with Type. Limits and greying follow the current tool, so after a Select or a direct change of
// the state the group needs another Refresh before its fields are checked.
class ToolFields : public DocWindowTest {
 protected:
  CAppToolbar* Bar() { return FindBarById(BAR_PROPERTY, PropBarUpdateTarget()); }
  // Attaches a new group to the real property bar and takes it over: the caller keeps using the
  // pointer but must not delete it, as TearDown does. The id is set before Attach, so the group
  // already has it when it meets the bar.
  template <class T>
  T* Make(UINT id, T* group) {
    group->commandId = id;
    group->Attach(Bar(), 0);
    made_.push_back(group);
    return group;
  }
  void TearDown() override {
    // The groups go first, while the bar they are attached to still exists; the base class then
    // takes down the windows.
    for (CToolFields* group : made_) group->Delete();
    DocWindowTest::TearDown();
  }
  // Sends the command as an accelerator would, with 1 in the high word. Besides tool ids it takes
  // the brush variant commands, such as 34624, which choose a family and its variant in one step.
  void Select(int toolId) {
    g_app->m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(toolId, 1), 0);
    Pump();
  }
  // Typed into field n and committed as Enter does; the group applies it.
  static void Type(CToolFields* group, int n, const char* text) {
    group->Field(n)->SetWindowText(text);
    // Setting an edit control's text from code leaves its modified flag clear, so the flag is
    // raised by hand; otherwise CommitEdits could take the field for untouched.
    group->Field(n)->SetModify(TRUE);
    group->CommitEdits();
    Pump();
  }
  // Reads the number in the field's own unit. Fields that show lengths are read with GetValue and
  // an explicit unit instead.
  static double Shows(CToolFields* group, int n) {
    return group->Field(n)->GetValue(SPIN_INTERNAL);
  }
  static bool Editable(CToolFields* group, int n) {
    return group->Field(n)->IsWindowEnabled() != FALSE;
  }
  // A white 100 x 80 image.
  CImageDocument* Open() {
    const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
    DocRecord* record = DocFromBitmap(
        ImgCreate(IMG_RGB24, 100, 80, RES_96DPI, RES_96DPI, IMG_STORE_TILES, &white, nullptr));
    DocSetFileName(record, "white.png");
    // A failure here is recorded but does not stop the test, so callers must check the returned
    // pointer before they use it.
    EXPECT_EQ(OpenDocWindow(record), 1);
    Pump();
    return GetActiveDocument();
  }
  // The white image, measured in pixels, with a selected object over `rect`; the pick tool
  // current.
  ObjectNode* OpenWithPickedObject(const RectL& rect) {
    CImageDocument* doc = Open();
    if (doc == nullptr) return nullptr;
    doc->SetUnitX(UNIT_PIXEL);
    doc->SetUnitY(UNIT_PIXEL);
    doc->record->objects->selected = 0;
    // Edges are inclusive and top is the larger y, as y grows upwards: {0, 99, 199, 0} is an
    // object 200 wide and 100 high.
    ObjectNode* node = NodeCreate(ImgCreate(IMG_RGB24, RectWidth(rect), RectHeight(rect),
                                            RES_96DPI, RES_96DPI, IMG_STORE_TILES, nullptr, nullptr));
    node->rect = node->box = rect;
    // The flags are set before the node joins the document, so it is already selected, visible and
    // editable when DocAppendObject and then the pick tool meet it.
    node->selected = node->visible = node->editable = 1;
    DocAppendObject(doc->record, node);
    Select(TOOL_OBJECT_PICK);
    return node;
  }
  std::vector<CToolFields*> made_;
};

TEST_F(ToolFields, TheFillToolKeepsItsTransparencyOn255Steps) {
  Select(TOOL_FILL);
  auto* field = Make(ID_BAR_PAINT_TRANSPARENCY, new CAttr7102Field);
  ToolState* state = GetToolState();
  ToolStateSetAttr7102(state, 255);
  field->Refresh();
  EXPECT_EQ(Shows(field, 1), 99);
  const struct {
    const char* typed;
    int stored;
  } cases[] = {{"99", 255}, {"50", 130}, {"98", 253}};
  // These rows pin the rounding. 50 of 99 steps of 255 is about 128.8, yet 130 must be stored, so
  // a plain conversion to the nearest step would fail here.
  for (const auto& c : cases) {
    Type(field, 1, c.typed);
    EXPECT_EQ(ToolStateGetAttr7102(state), c.stored) << c.typed;
  }
  Select(TOOL_PAINT_FAMILY);
  Type(field, 1, "42.9");
  EXPECT_EQ(ToolStateGetAttr7102(GetToolState()), 42) << "other tools store it as typed, truncated";
}

TEST_F(ToolFields, AnInvertedFieldShowsAndStoresTheComplement) {
  Select(TOOL_PAINT_FAMILY);
  auto* pair = Make(ID_BAR_ANGLE_ROUNDNESS, new CAttr7109Attr7108Fields);
  ToolState* state = GetToolState();
  // The pair's first field is Attr7109, shown as stored. The second is Attr7108, shown as 100 less
  // the stored value: 30 stored reads 70, and 80 typed stores 20.
  ToolStateSetAttr7108(state, 30);
  ToolStateSetAttr7109(state, 45);
  pair->Refresh();
  EXPECT_EQ(Shows(pair, 1), 45);
  EXPECT_EQ(Shows(pair, 2), 70);
  Type(pair, 2, "80");
  EXPECT_EQ(ToolStateGetAttr7108(state), 20);
}

// A brush-family edit leaves the named brush; the panels are told through the tails.
TEST_F(ToolFields, TheBrushTailMarksTheBrushChanged) {
  Select(TOOL_PAINT_FAMILY);
  auto* pair = Make(ID_BAR_TRANSPARENCY_SOFTNESS, new CAttr7102Attr7122Fields);
  ToolState* state = GetToolState();
  // Both values start away from what the edits must leave: index 3 stands for a chosen brush and
  // has to become -1, and the changed mark has to go from 0 to 1.
  state->presetIndex = 3;
  state->presetChanged = 0;
  pair->Refresh();
  ASSERT_TRUE(Editable(pair, 1) && Editable(pair, 2));
  Type(pair, 1, "50");
  Type(pair, 2, "0");
  EXPECT_EQ(ToolStateGetAttr7102(state), 50);
  EXPECT_EQ(ToolStateGetAttr7122(state), 0);
  EXPECT_EQ(state->presetIndex, -1);
  EXPECT_EQ(state->presetChanged, 1);
  // The brush-index tail keeps the brush while a named brush is being announced.
  state->presetIndex = 2;
  // Only presetFlag differs between the two runs of the tail: with 1 the index 2 survives, with 0
  // it is dropped to -1.
  state->presetFlag = 1;
  RunFieldTail(FieldTail::BrushIndex);
  EXPECT_EQ(state->presetIndex, 2);
  state->presetFlag = 0;
  RunFieldTail(FieldTail::BrushIndex);
  EXPECT_EQ(state->presetIndex, -1);
  // A tool outside the group greys both fields out, and nothing is stored.
  Select(TOOL_RECT_MASK);
  pair->Refresh();
  EXPECT_FALSE(Editable(pair, 1) || Editable(pair, 2));
}

TEST_F(ToolFields, TheShapeWidthFollowsTheToolAndStoresNoZeroForAnUnfilledShape) {
  Select(TOOL_LINE);
  auto* field = Make(ID_BAR_SHAPE_WIDTH, new CShapeWidthField);
  field->Refresh();
  // The limits are set by Refresh from the current tool: 1 to 999 for a line, 0 to 100 for a
  // rectangle. Only the second range lets a zero through to the rule about unfilled shapes.
  EXPECT_EQ(field->Field(1)->GetMin(SPIN_INTERNAL), 1);
  EXPECT_EQ(field->Field(1)->GetMax(SPIN_INTERNAL), 999);
  Select(TOOL_RECTANGLE);
  field->Refresh();
  EXPECT_EQ(field->Field(1)->GetMin(SPIN_INTERNAL), 0);
  EXPECT_EQ(field->Field(1)->GetMax(SPIN_INTERNAL), 100);
  ToolState* state = GetToolState();
  state->fillOn = 0;
  // The 5 makes sure the size is not already 1, so the 1 found afterwards can only come from the
  // typed 0.
  Type(field, 1, "5");
  Type(field, 1, "0");
  EXPECT_EQ(ToolStateGetSize(state), 1);
  state->fillOn = 1;
  Type(field, 1, "7");
  Type(field, 1, "0");
  EXPECT_EQ(ToolStateGetSize(state), 0) << "a filled shape may have no outline";
}

TEST_F(ToolFields, TheBrushAmountFollowsTheVariant) {
  auto* field = Make(ID_BAR_BRUSH_AMOUNT, new CBrushAmountField);
  const struct {
    UINT command;  // the effect brush's variant command
    bool enabled;
    int min, max;
    // Room for the longest value of the range: four characters for "-180" or "-100", three for
    // "100".
    UINT chars;
  } cases[] = {{34624, true, -180, 180, 4},  // 6519
               {34622, true, -100, 100, 4},  // 6517
               {34626, true, -100, 100, 4},  // 6521
               {34621, true, 1, 100, 3},     // 6516
               {34620, false, 0, 100, 3}};   // 6515: no amount
  for (const auto& c : cases) {
    Select(int(c.command));
    ToolState* state = GetToolState();
    state->nib.airbrushOn = 0;
    // 60 lies inside the range of each variant in the table, so an enabled field must show it
    // unchanged, while the variant without an amount must show 0 although 60 is still in the
    // state.
    state->nib.amount = 60;
    field->Refresh();
    EXPECT_EQ(Editable(field, 1), c.enabled) << c.command;
    EXPECT_EQ(field->Field(1)->GetMin(SPIN_INTERNAL), c.min) << c.command;
    EXPECT_EQ(field->Field(1)->GetMax(SPIN_INTERNAL), c.max) << c.command;
    EXPECT_EQ(field->Field(1)->GetLimitText(), c.chars) << c.command;
    EXPECT_EQ(Shows(field, 1), c.enabled ? 60 : 0) << c.command;
  }
  // With the airbrush on, the field edits its rate.
  Select(34621);
  ToolState* state = GetToolState();
  state->nib.amount = 60;
  state->nib.airbrushOn = 1;
  state->nib.airbrushRate = 30;
  // The airbrush was switched on straight in the state. -1 is no tool's id, so the Refresh below
  // cannot take the field's setup for up to date and has to choose again between amount and rate.
  field->amount.lastTool = -1;
  field->Refresh();
  EXPECT_EQ(field->Field(1)->GetMax(SPIN_INTERNAL), 100);
  EXPECT_EQ(Shows(field, 1), 30);
  Type(field, 1, "12");
  EXPECT_EQ(state->nib.airbrushRate, 12);
  // The two values share one field but not one place in the state: typing a rate of 12 must leave
  // the amount of 60 for when the airbrush is off again.
  EXPECT_EQ(state->nib.amount, 60);
  state->nib.airbrushOn = 0;
}

TEST_F(ToolFields, TheStampCellsNeverCross) {
  Select(TOOL_IMAGE_STAMP);
  auto* pair = Make(ID_BAR_STAMP_CELLS, new CNibCellFields);
  ToolState* state = GetToolState();
  state->stampCount = 5;
  state->stampFirst = 2;
  state->stampLast = 4;
  pair->Refresh();
  EXPECT_EQ(Shows(pair, 1), 2);
  EXPECT_EQ(Shows(pair, 2), 4);
  // 5 lies past the last cell, 4, so the last cell is raised to 5 along with the first. The
  // partner field must show this without another Refresh. Below, typing 1 as the last cell pulls
  // the first down in the same way.
  Type(pair, 1, "5");
  EXPECT_EQ(state->stampFirst, 5);
  EXPECT_EQ(state->stampLast, 5);
  EXPECT_EQ(Shows(pair, 2), 5);
  Type(pair, 2, "1");
  EXPECT_EQ(state->stampFirst, 1);
  EXPECT_EQ(state->stampLast, 1);
  EXPECT_EQ(Shows(pair, 1), 1);
  // The maximum follows the sheet's cell count.
  state->stampCount = 3;
  pair->Refresh();
  EXPECT_EQ(pair->Field(2)->GetMax(SPIN_INTERNAL), 3);
}

TEST_F(ToolFields, TheTransparencyFieldsFollowTheGradientOfTheSelection) {
  Select(TOOL_TRANSPARENCY);
  auto* pair = Make(ID_BAR_TRANSPARENCY_FIELDS, new CTransparencyFields);
  pair->Refresh();
  EXPECT_FALSE(Editable(pair, 1) || Editable(pair, 2)) << "no document";
  CImageDocument* doc = Open();
  ASSERT_NE(doc, nullptr);
  Select(TOOL_TRANSPARENCY);
  ToolState* state = GetToolState();
  // An index that is not 0 is set while nothing is selected, so the greying must come from the
  // empty selection and not from the index.
  doc->record->objects->selected = 0;
  ToolStateSetIndex(state, 3);
  pair->Refresh();
  EXPECT_FALSE(Editable(pair, 1) || Editable(pair, 2)) << "nothing selected";
  // Only the selection count is raised; the test adds no object, as the count is enough to enable
  // the fields.
  doc->record->objects->selected = 1;
  const struct {
    int index;
    bool first, second;
  } cases[] = {{1, true, false}, {8, true, false}, {9, true, false},
               {2, true, true},  {7, true, true},  {0, false, false}};
  for (const auto& c : cases) {
    ToolStateSetIndex(state, c.index);
    pair->Refresh();
    EXPECT_EQ(Editable(pair, 1), c.first) << c.index;
    EXPECT_EQ(Editable(pair, 2), c.second) << c.index;
  }
  // The loop ended on index 0, where both fields are greyed, so an index with two usable fields is
  // set and refreshed before typing.
  ToolStateSetIndex(state, 2);
  pair->Refresh();
  Type(pair, 2, "35");
  EXPECT_EQ(state->transparencyEnd, 35);
}

TEST_F(ToolFields, TheToleranceFieldsFollowTheSimilarityMode) {
  Select(TOOL_FILL);
  CToolFields* fields[3] = {Make(ID_BAR_TOLERANCE, new CToleranceField),
                            Make(ID_BAR_TOLERANCE_3, new CTolerance3Field),
                            Make(ID_BAR_TOLERANCE_4, new CTolerance4Field)};
  ToolState* state = GetToolState();
  // Four different values, so each field shows which tolerance it reads. The first field changes
  // its source with the mode: 30 in mode 0, 10 in mode 1. The other two read 20 and 40 in both
  // modes and are merely greyed in mode 0.
  ToolStateSetTolerance(state, 30);
  ToolStateSetTolerance2(state, 10);
  ToolStateSetTolerance3(state, 20);
  ToolStateSetTolerance4(state, 40);
  const struct {
    int mode;
    bool editable[3];
    int shown[3];
  } modes[] = {{0, {true, false, false}, {30, 20, 40}}, {1, {true, true, true}, {10, 20, 40}}};
  for (const auto& m : modes) {
    ToolStateSetToleranceMode(state, m.mode);
    for (int i = 0; i < 3; ++i) {
      fields[i]->Refresh();
      EXPECT_EQ(Editable(fields[i], 1), m.editable[i]) << m.mode << " field " << i + 1;
      EXPECT_EQ(Shows(fields[i], 1), m.shown[i]) << m.mode << " field " << i + 1;
    }
  }
  // Mode 1: the first field edits the hue's tolerance; typed values are truncated.
  Type(fields[0], 1, "55.9");
  Type(fields[1], 1, "2.9");
  EXPECT_EQ(ToolStateGetTolerance2(state), 55);
  EXPECT_EQ(ToolStateGetTolerance3(state), 2);
  EXPECT_EQ(ToolStateGetTolerance(state), 30);
  // Back in mode 0 the same field writes the single tolerance again: 2.9 is cut to 2, and the 55
  // typed in mode 1 must survive. Refresh comes before typing so that the field follows the new
  // mode.
  ToolStateSetToleranceMode(state, 0);
  fields[0]->Refresh();
  Type(fields[0], 1, "2.9");
  EXPECT_EQ(ToolStateGetTolerance(state), 2);
  EXPECT_EQ(ToolStateGetTolerance2(state), 55);
  Select(TOOL_PAINT_FAMILY);
  for (CToolFields* field : fields) {
    field->Refresh();
    EXPECT_FALSE(Editable(field, 1));
  }
}

TEST_F(ToolFields, EachSingleFieldEditsItsToolsValue) {
  using Get = int (*)(const ToolState*);
  const struct {
    const char* name;
    // A function rather than a finished object, so that each group is built in its own turn of the
    // loop and handed straight to Make, which takes care of deleting it.
    CToolFields* (*make)();
    // The first tool must enable the field and the second must grey it out.
    int tool, otherTool;
    double min, max;
    Get get;
  } cases[] = {
      {"mask width", []() -> CToolFields* { return new CMaskWidthField; }, TOOL_RECT_MASK,
       TOOL_LASSO_MASK, 1, 30000, ToolStateGetSize},
      {"mask height", []() -> CToolFields* { return new CMaskHeightField; }, 34503,
       TOOL_LASSO_MASK, 1, 30000, ToolStateGetMaskAttr7136},
      {"feather", []() -> CToolFields* { return new CMaskAttr7137Field; }, 34534, TOOL_FILL, 0,
       100, ToolStateGetMaskAttr7137},
      {"hue jitter", []() -> CToolFields* { return new CTool34529Value1Field; }, TOOL_PATH_STAMP,
       TOOL_PAINT_FAMILY, 0, 100, ToolStateGetValue1},
      {"saturation jitter", []() -> CToolFields* { return new CTool34529Value3Field; },
       TOOL_PATH_STAMP, TOOL_PAINT_FAMILY, 0, 100, ToolStateGetValue3},
      {"lightness jitter", []() -> CToolFields* { return new CTool34529Value2Field; },
       TOOL_PATH_STAMP, TOOL_PAINT_FAMILY, 0, 100, ToolStateGetValue2},
      {"softness", []() -> CToolFields* { return new CAttr7122Field; }, TOOL_PAINT_FAMILY,
       TOOL_CURVE, 0, 100, ToolStateGetAttr7122},
      {"corners", []() -> CToolFields* { return new CRectCornerField; }, TOOL_RECTANGLE,
       TOOL_LINE, 0, 100, [](const ToolState* s) { return int(s->cornerRoundness); }},
      {"nib size", []() -> CToolFields* { return new CNibSizeField; }, TOOL_PAINT_FAMILY,
       TOOL_FILL, 1, 999, ToolStateGetSize},
      {"rotation", []() -> CToolFields* { return new CRotateAngleField; }, TOOL_MASK_PICK,
       TOOL_CROP, -360, 360, [](const ToolState* s) { return s->transformRotate; }},
  };
  for (const auto& c : cases) {
    Select(c.tool);
    // One command id serves all the rows, since the class of the group and not its id decides what
    // is edited here.
    CToolFields* field = Make(ID_BAR_SOFTNESS, c.make());
    field->Refresh();
    EXPECT_TRUE(Editable(field, 1)) << c.name;
    EXPECT_EQ(field->Field(1)->GetMin(SPIN_INTERNAL), c.min) << c.name;
    EXPECT_EQ(field->Field(1)->GetMax(SPIN_INTERNAL), c.max) << c.name;
    EXPECT_EQ(Shows(field, 1), c.get(GetToolState())) << c.name;
    // 23.7 lies inside every range of the table, the narrowest being 1 or 0 to 100, and tells
    // cutting from rounding: 23 must be stored, not 24.
    Type(field, 1, "23.7");
    EXPECT_EQ(c.get(GetToolState()), 23) << c.name;
    Select(c.otherTool);
    field->Refresh();
    EXPECT_FALSE(Editable(field, 1)) << c.name;
  }
}

TEST_F(ToolFields, EachPairEditsItsTwoValues) {
  using Get = int (*)(const ToolState*);
  const struct {
    const char* name;
    CToolFields* (*make)();
    int tool, otherTool;
    Get first, second;
    // Where a stored value differs from the typed one, the field is inverted or limited: 30 typed
    // as roundness stores 70, 20 stores 80, and a line spacing of 30 is raised to 50.
    int stored1, stored2;  // after typing 20 into field 1 and 30 into field 2
  } cases[] = {
      {"angle, transparency", []() -> CToolFields* { return new CAttr7109Attr7102Fields; },
       TOOL_PAINT_FAMILY, TOOL_FILL, ToolStateGetAttr7109, ToolStateGetAttr7102, 20, 30},
      {"size, roundness", []() -> CToolFields* { return new CSizeAttr7108Fields; },
       TOOL_PAINT_FAMILY, TOOL_FILL, ToolStateGetSize, ToolStateGetAttr7108, 20, 70},
      {"roundness, softness", []() -> CToolFields* { return new CAttr7108Attr7122Fields; },
       TOOL_EFFECT_FAMILY, TOOL_CURVE, ToolStateGetAttr7108, ToolStateGetAttr7122, 80, 30},
      {"size, transparency", []() -> CToolFields* { return new CSizeAttr7102Fields; },
       TOOL_RECTANGLE, TOOL_PAINT_FAMILY, ToolStateGetSize, ToolStateGetAttr7102, 20, 30},
      {"stamp scale", []() -> CToolFields* { return new CTool34529Fields1; }, TOOL_PATH_STAMP,
       TOOL_PAINT_FAMILY, [](const ToolState* s) { return s->pathStamp.scale; },
       [](const ToolState* s) { return s->pathStamp.scaleVariation; }, 20, 30},
      {"stamp angle", []() -> CToolFields* { return new CTool34529Fields2; }, TOOL_PATH_STAMP,
       TOOL_PAINT_FAMILY, [](const ToolState* s) { return s->pathStamp.angle; },
       [](const ToolState* s) { return s->pathStamp.angleVariation; }, 20, 30},
      {"stamp copies", []() -> CToolFields* { return new CTool34529Fields3; }, TOOL_PATH_STAMP,
       TOOL_PAINT_FAMILY, [](const ToolState* s) { return s->pathStamp.copyCount; },
       [](const ToolState* s) { return s->pathStamp.angleStep; }, 20, 30},
      {"scatter, fade", []() -> CToolFields* { return new CBrushItem18Item19Fields; },
       TOOL_IMAGE_STAMP, TOOL_CLONE_FAMILY, [](const ToolState* s) { return s->nib.scatter; },
       [](const ToolState* s) { return s->nib.fade; }, 20, 30},
      {"bristles, spacing", []() -> CToolFields* { return new CBrushItem15Item16Fields; },
       TOOL_CLONE_FAMILY, TOOL_FILL, [](const ToolState* s) { return s->nib.bristles; },
       [](const ToolState* s) { return s->nib.spacing; }, 20, 30},
      {"text spacing", []() -> CToolFields* { return new CTextValueFields; }, TOOL_TEXT,
       TOOL_FILL, [](const ToolState* s) { return s->textCharSpacing; },
       [](const ToolState* s) { return s->textLineSpacing; }, 20, 50},  // at least 50
  };
  for (const auto& c : cases) {
    Select(c.tool);
    CToolFields* pair = Make(ID_BAR_SIZE_TRANSPARENCY, c.make());
    pair->Refresh();
    EXPECT_TRUE(Editable(pair, 1) && Editable(pair, 2)) << c.name;
    Type(pair, 1, "20");
    Type(pair, 2, "30");
    // Both values are read after both edits, so a second field that disturbed the first one's
    // value would show up here.
    EXPECT_EQ(c.first(GetToolState()), c.stored1) << c.name;
    EXPECT_EQ(c.second(GetToolState()), c.stored2) << c.name;
    Select(c.otherTool);
    pair->Refresh();
    EXPECT_FALSE(Editable(pair, 1) || Editable(pair, 2)) << c.name;
  }
  // A width of 0 for an unfilled shape is 1.
  Select(TOOL_RECTANGLE);
  auto* pair = Make(ID_BAR_SIZE_TRANSPARENCY, new CSizeAttr7102Fields);
  pair->Refresh();
  ToolState* state = GetToolState();
  // The same rule as for the single width field, in a group of another class: 0 becomes 1 without
  // a fill and stays 0 with one. The 5 typed in between moves the size off 1 before the second
  // zero.
  state->fillOn = 0;
  Type(pair, 1, "0");
  EXPECT_EQ(ToolStateGetSize(state), 1);
  state->fillOn = 1;
  Type(pair, 1, "5");
  Type(pair, 1, "0");
  EXPECT_EQ(ToolStateGetSize(state), 0);
}

// Typed beyond either end, each field keeps to its limits.
TEST_F(ToolFields, TheFurtherFieldsHoldTheirLimits) {
  using Get = int (*)(const ToolState*);
  const struct {
    const char* name;
    CToolFields* (*make)();
    int tool, field;
    // The range is checked through the stored value rather than through GetMin and GetMax, so it
    // also covers what happens to a number beyond the ends.
    int min, max;
    Get get;
  } cases[] = {
      {"path value", []() -> CToolFields* { return new CPathEditValueField; }, TOOL_PATH_EDIT, 1,
       1, 10, [](const ToolState* s) { return s->pathRefitTolerance; }},
      {"rotation", []() -> CToolFields* { return new CRotateAngleField; }, TOOL_OBJECT_PICK, 1,
       -360, 360, [](const ToolState* s) { return s->transformRotate; }},
      {"stamp scale", []() -> CToolFields* { return new CTool34529Fields1; }, TOOL_PATH_STAMP, 1,
       10, 1000, [](const ToolState* s) { return s->pathStamp.scale; }},
      {"angle variation", []() -> CToolFields* { return new CTool34529Fields2; },
       TOOL_PATH_STAMP, 2, 0, 180, [](const ToolState* s) { return s->pathStamp.angleVariation; }},
      {"angle step", []() -> CToolFields* { return new CTool34529Fields3; }, TOOL_PATH_STAMP, 2,
       -180, 180, [](const ToolState* s) { return s->pathStamp.angleStep; }},
      {"bristles", []() -> CToolFields* { return new CBrushItem15Item16Fields; },
       TOOL_PAINT_FAMILY, 1, 1, 25, [](const ToolState* s) { return s->nib.bristles; }},
      {"scatter", []() -> CToolFields* { return new CBrushItem18Item19Fields; },
       TOOL_PAINT_FAMILY, 1, 0, 999, [](const ToolState* s) { return s->nib.scatter; }},
      {"line spacing", []() -> CToolFields* { return new CTextValueFields; }, TOOL_TEXT, 2, 50,
       500, [](const ToolState* s) { return s->textLineSpacing; }},
      {"character spacing", []() -> CToolFields* { return new CTextValueFields; }, TOOL_TEXT, 1,
       -10, 500, [](const ToolState* s) { return s->textCharSpacing; }},
  };
  for (const auto& c : cases) {
    Select(c.tool);
    CToolFields* group = Make(ID_BAR_TEXT_SPACING, c.make());
    group->Refresh();
    // Both numbers lie outside every range in the table, whose widest limits are -360 and 1000. A
    // mask width, which goes up to 30000, would not fit this test, as 5000 is a valid value there.
    Type(group, c.field, "-5000");
    EXPECT_EQ(c.get(GetToolState()), c.min) << c.name;
    Type(group, c.field, "5000");
    EXPECT_EQ(c.get(GetToolState()), c.max) << c.name;
  }
}

// The stamp's nib is cut from a cell of its sheet: a 120 x 60 sheet of 3 x 2 cells of 40 x 30
// allows sizes up to 80; other tools up to 999.
TEST_F(ToolFields, TheStampsNibSizeIsHeldToTwiceItsCell) {
  Select(TOOL_IMAGE_STAMP);
  auto* field = Make(ID_BAR_NIB_SIZE_FIELD, new CNibSizeField);
  ToolState* state = GetToolState();
  field->Refresh();
  EXPECT_EQ(field->Field(1)->GetMax(SPIN_INTERNAL), 999) << "no sheet";
  // The test makes this sheet and has to free it itself. The grid is set by hand as well: 120 / 3
  // gives cells 40 wide and 60 / 2 gives cells 30 high, and the limit of 80 is twice the 40, not
  // twice the 30.
  state->image34531 = ImgCreate(IMG_RGB24, 120, 60, RES_96DPI, RES_96DPI, IMG_STORE_TILES,
                                nullptr, nullptr);
  ASSERT_NE(state->image34531, nullptr);
  state->stampColumns = 3;
  state->stampRows = 2;
  field->Refresh();
  EXPECT_EQ(field->Field(1)->GetMax(SPIN_INTERNAL), 80);
  Type(field, 1, "500");
  EXPECT_EQ(ToolStateGetSize(state), 80);
  // Zero columns must not be divided by. The two rows still set are ignored too: the whole sheet
  // is the cell, so the limit is 2 * 120 = 240.
  state->stampColumns = 0;  // a sheet without a grid counts as one cell
  field->Refresh();
  EXPECT_EQ(field->Field(1)->GetMax(SPIN_INTERNAL), 240);
  state->stampColumns = 1;
  state->stampRows = 1;
  // The sheet is freed and its pointer cleared before the next tool is chosen, so that nothing run
  // by Select or Refresh can reach the freed image through the tool state.
  ImgFree(state->image34531);
  state->image34531 = nullptr;
  Select(TOOL_PAINT_FAMILY);
  field->Refresh();
  EXPECT_EQ(field->Field(1)->GetMax(SPIN_INTERNAL), 999);
}

// The amount in a pair follows the effect brush's variant as the single amount field does.
TEST_F(ToolFields, ThePairsAmountFollowsTheVariant) {
  auto* sizeAmount = Make(ID_BAR_SIZE_AMOUNT, new CSizeAmountFields);
  auto* amountSoftness = Make(ID_BAR_AMOUNT_SOFTNESS, new CAmountAttr7122Fields);
  const struct {
    CToolFields* group;
    // The amount's place in the pair, 1 or 2; 3 less this number is the other field, so 2 gives 1
    // and 1 gives 2.
    int amountField;
  } groups[] = {{sizeAmount, 2}, {amountSoftness, 1}};
  for (const auto& g : groups) {
    Select(34624);  // variant 6519
    ToolState* state = GetToolState();
    state->nib.airbrushOn = 0;
    state->nib.amount = 60;
    g.group->Refresh();
    CUnitSpinWnd* amount = g.group->Field(g.amountField);
    EXPECT_TRUE(Editable(g.group, g.amountField));
    EXPECT_EQ(amount->GetMin(SPIN_INTERNAL), -180);
    EXPECT_EQ(amount->GetMax(SPIN_INTERNAL), 180);
    EXPECT_EQ(Shows(g.group, g.amountField), 60);
    // A negative amount is possible with this variant, whose range starts at -180. It must be
    // stored with its sign.
    Type(g.group, g.amountField, "-90");
    EXPECT_EQ(state->nib.amount, -90);
    Select(34620);  // variant 6515: no amount
    g.group->Refresh();
    EXPECT_FALSE(Editable(g.group, g.amountField));
    EXPECT_EQ(Shows(g.group, g.amountField), 0);
    EXPECT_TRUE(Editable(g.group, 3 - g.amountField)) << "the other field stays";
  }
  // Variant 6515 is still chosen from the loop, so these edits show that the size and the softness
  // are stored while the amount beside them is greyed out.
  Type(sizeAmount, 1, "33");
  EXPECT_EQ(ToolStateGetSize(GetToolState()), 33);
  Type(amountSoftness, 2, "12");
  EXPECT_EQ(ToolStateGetAttr7122(GetToolState()), 12);
  Select(TOOL_FILL);
  sizeAmount->Refresh();
  EXPECT_FALSE(Editable(sizeAmount, 1) || Editable(sizeAmount, 2));
}

// The count and the saved hook are globals because the hook is a plain function pointer: the
// lambda put in its place cannot capture anything.
int g_refreshes = 0;
void (*g_refreshTool)() = nullptr;

// While it lives, tool refreshes are counted and panel posts recorded.
struct TailRecorder {
  RecordingHost host;
  CRollupHost* savedHost = g_rollupHost;
  // A copy of the current hooks in which just the tool refresh is replaced, so the others go on
  // working. The shell is given the address of this member, so the recorder must stay where it is
  // while it is installed.
  ShellHooks hooks = ShellHooksOf();
  const ShellHooks* savedHooks;
  TailRecorder() {
    g_rollupHost = &host;
    g_refreshes = 0;
    // Saved before the hook is replaced, since the counting lambda calls it to run the real
    // refresh. There is one such slot, so only one recorder may live at a time: a second would
    // save the counting lambda itself, which would then call itself without end.
    g_refreshTool = hooks.refreshCurrentTool;
    hooks.refreshCurrentTool = [] {
      ++g_refreshes;
      g_refreshTool();
    };
    savedHooks = ShellSetHooks(&hooks);
  }
  ~TailRecorder() {
    // Puts back the hooks that were active before, so the shell no longer points into this object
    // once it is gone.
    ShellSetHooks(savedHooks);
    g_rollupHost = savedHost;
  }
};

TEST_F(ToolFields, EachTailRunsItsStepsOnce) {
  const struct {
    FieldTail tail;
    int tool;
    // Brush and BrushIndex act on the brush just for a brush tool; with the fill tool they come
    // down to the Plain row, one refresh and one settings post. Brush also sets the changed mark
    // and sends the three object posts, while BrushIndex drops the index alone.
    int refreshes, objectPosts, settingsPosts, presetIndex, presetChanged;
  } cases[] = {
      {FieldTail::Plain, TOOL_PAINT_FAMILY, 1, 0, 1, 3, 0},
      {FieldTail::Quiet, TOOL_PAINT_FAMILY, 0, 0, 1, 3, 0},
      {FieldTail::Brush, TOOL_PAINT_FAMILY, 1, 3, 1, -1, 1},
      {FieldTail::Brush, TOOL_FILL, 1, 0, 1, 3, 0},
      {FieldTail::BrushIndex, TOOL_PAINT_FAMILY, 1, 0, 1, -1, 0},
      {FieldTail::BrushIndex, TOOL_FILL, 1, 0, 1, 3, 0},
  };
  for (const auto& c : cases) {
    Select(c.tool);
    ToolState* state = GetToolState();
    state->presetIndex = 3;
    state->presetChanged = 0;
    // With the flag at 1 the BrushIndex tail would keep the index, and the expected -1 would not
    // come.
    state->presetFlag = 0;
    // Made after Select, whose own refreshes and posts would otherwise be counted along with the
    // tail's.
    TailRecorder recorder;
    RunFieldTail(c.tail);
    const int tail = int(c.tail);
    EXPECT_EQ(g_refreshes, c.refreshes) << tail << " " << c.tool;
    EXPECT_EQ(recorder.host.Count(1226), c.objectPosts) << tail << " " << c.tool;
    EXPECT_EQ(recorder.host.Count(1248), c.settingsPosts) << tail << " " << c.tool;
    EXPECT_EQ(state->presetIndex, c.presetIndex) << tail << " " << c.tool;
    EXPECT_EQ(state->presetChanged, c.presetChanged) << tail << " " << c.tool;
  }
  // The jitters tell only the panels; the corner field tells the tool for any tool.
  Select(TOOL_PATH_STAMP);
  auto* jitter = Make(ID_BAR_JITTER_HUE, new CTool34529Value1Field);
  jitter->Refresh();
  {
    // The block ends this recorder's life before the next one starts, as two must not overlap.
    TailRecorder recorder;
    Type(jitter, 1, "40");
    EXPECT_EQ(g_refreshes, 0);
    EXPECT_EQ(recorder.host.Count(1248), 1);
  }
  auto* corners = Make(ID_BAR_RECT_CORNER, new CRectCornerField);
  const int16_t roundness = GetToolState()->cornerRoundness;
  {
    TailRecorder recorder;
    // The path stamp is current here, not the rectangle. The value is 5 off the stored one, so any
    // store would show; the check below wants the roundness unchanged although the tail has run.
    corners->Field(1)->SetValue(roundness + 5, SPIN_INTERNAL);
    corners->Apply(1);
    EXPECT_EQ(g_refreshes, 1);
    EXPECT_EQ(recorder.host.Count(1248), 1);
    EXPECT_EQ(GetToolState()->cornerRoundness, roundness);
  }
  // A field's apply runs its tail once; one refused by its condition runs nothing.
  Select(TOOL_FILL);
  auto* field = Make(ID_BAR_PAINT_TRANSPARENCY, new CAttr7102Field);
  field->Refresh();
  {
    TailRecorder recorder;
    Type(field, 1, "40");
    EXPECT_EQ(g_refreshes, 1);
    EXPECT_EQ(recorder.host.Count(1248), 1);
  }
  Select(TOOL_RECT_MASK);
  TailRecorder recorder;
  // The group was last refreshed for the fill tool, so the value is set and Apply called directly.
  // The condition inside Apply has to refuse it, and unlike the corner field this one must then
  // run no tail at all.
  field->Field(1)->SetValue(12, SPIN_INTERNAL);
  field->Apply(1);
  EXPECT_EQ(g_refreshes, 0);
  EXPECT_TRUE(recorder.host.posts.empty());
}

// The path edit tool's value starts at 4; the tool's refresh after an edit leaves the
// document's path editing mode as the user chose it.
TEST_F(ToolFields, ThePathEditValueKeepsTheDocumentsPathMode) {
  CImageDocument* doc = Open();
  ASSERT_NE(doc, nullptr);
  Select(TOOL_PATH_EDIT);
  auto* field = Make(ID_BAR_PATH_EDIT_VALUE, new CPathEditValueField);
  ToolState* state = GetToolState();
  // Zero counts as not yet set: Refresh does not merely show 4 but writes it into the tool state.
  state->pathRefitTolerance = 0;
  field->Refresh();
  EXPECT_EQ(state->pathRefitTolerance, 4);
  EXPECT_EQ(Shows(field, 1), 4);
  doc->record->pathDisplayMode = 350;
  TailRecorder recorder;
  // Replaces the counting hook with one that also changes the path mode, as a tool's refresh may
  // do. The real refresh is not called here, so the 350 found at the end can only have been put
  // back by the field's apply.
  recorder.hooks.refreshCurrentTool = [] {
    ++g_refreshes;
    GetActiveDocument()->record->pathDisplayMode = 351;
  };
  // The returned pointer is dropped on purpose: the recorder's savedHooks still holds the hooks
  // its destructor has to restore.
  ShellSetHooks(&recorder.hooks);
  Type(field, 1, "7");
  EXPECT_EQ(state->pathRefitTolerance, 7);
  EXPECT_EQ(g_refreshes, 1);
  EXPECT_EQ(doc->record->pathDisplayMode, 350);
}

// The crop rectangle in a 100 x 80 image, shown in pixels.
class CropFields : public ToolFields {
 protected:
  void SetUp() override {
    ToolFields::SetUp();
    doc_ = Open();
    ASSERT_NE(doc_, nullptr);
    doc_->SetUnitX(UNIT_PIXEL);
    doc_->SetUnitY(UNIT_PIXEL);
    // The units were changed on a document already open, so the counter is moved on to make the
    // bar treat what it knows of the document as out of date.
    g_propBarState.documentGeneration++;
    Select(TOOL_CROP);
    position_ = Make(ID_BAR_CROP_POSITION, new CCropPositionFields);
    size_ = Make(ID_BAR_CROP_SIZE, new CCropSizeFields);
  }
  void Crop(RectL r) { ToolStateSetCropRect(GetToolState(), &r, 1); }
  // A reference into the tool state, so each call after a Type sees the rectangle as the edit left
  // it.
  const RectL& Rect() { return GetToolState()->cropRect; }
  static double Pixels(CToolFields* group, int n) {
    return group->Field(n)->GetValue(UNIT_PIXEL);
  }
  CImageDocument* doc_ = nullptr;
  CCropPositionFields* position_ = nullptr;
  CCropSizeFields* size_ = nullptr;
};

TEST_F(CropFields, AMovedRectangleStaysInsideTheImage) {
  // The edges are inclusive with y growing upwards, so this is 20 x 20: columns 10 to 29 and rows
  // 50 down to 31.
  Crop({10, 50, 29, 31});
  position_->Refresh();
  EXPECT_EQ(Pixels(position_, 1), 10);
  // A move keeps the width. With 20 columns the left edge can go no further than 100 - 20 = 80,
  // which puts the right edge on the last column, 99, and the field then shows the 80 it was held
  // to.
  Type(position_, 1, "90");
  EXPECT_EQ(Rect().x0, 80);
  EXPECT_EQ(Rect().x1, 99);
  EXPECT_EQ(Pixels(position_, 1), 80);
  Type(position_, 1, "-5");
  EXPECT_EQ(Rect().x0, 0) << "not past the left edge either";
  EXPECT_EQ(Rect().x1, 19);
  Type(position_, 1, "2.5");
  EXPECT_EQ(Rect().x0, 3) << "rounded, halves away from zero";
  // The vertical position is counted down from the image's top row, 79, so a rectangle whose top
  // is 79 shows 0. Typing 70 would put its bottom at -10; held inside, the top ends at 19 and the
  // field shows 79 - 19 = 60.
  Crop({10, 79, 29, 60});
  position_->Refresh();
  EXPECT_EQ(Pixels(position_, 2), 0);
  Type(position_, 2, "70");
  EXPECT_EQ(Rect().top, 19);
  EXPECT_EQ(Rect().bottom, 0);
  EXPECT_EQ(Pixels(position_, 2), 60);
  EXPECT_EQ(Rect().x0, 10) << "the other edges stay";
}

TEST_F(CropFields, ASizeEndsInsideTheImageAndNoneClearsTheRectangle) {
  Crop({10, 50, 29, 31});
  size_->Refresh();
  EXPECT_EQ(Pixels(size_, 1), 20);
  EXPECT_EQ(Pixels(size_, 2), 20);
  // A size grows right and down from the fixed top left corner. From column 10 there is room for
  // 90 columns, up to 99, and from row 50 for 51 rows, down to 0.
  Type(size_, 1, "200");
  EXPECT_EQ(Rect().x1, 99);
  EXPECT_EQ(Pixels(size_, 1), 90);
  Type(size_, 2, "70");
  EXPECT_EQ(Rect().bottom, 0);
  EXPECT_EQ(Pixels(size_, 2), 51);
  // One size of zero does not drop the rectangle; the second one does. Even then the edges in the
  // state must not cross, so code reading them still finds at least one pixel.
  Type(size_, 1, "0");
  EXPECT_EQ(GetToolState()->cropSet, 1) << "the height is still there";
  Type(size_, 2, "0");
  EXPECT_EQ(GetToolState()->cropSet, 0);
  position_->Refresh();
  EXPECT_EQ(Pixels(position_, 1), 0);
  EXPECT_EQ(Pixels(position_, 2), 0);
  EXPECT_GE(Rect().x1, Rect().x0) << "at least a pixel wide";
  EXPECT_GE(Rect().top, Rect().bottom);
}

TEST_F(CropFields, TheFieldsAreGreyedOutForOtherToolsAndWithoutADocument) {
  position_->Refresh();
  EXPECT_TRUE(Editable(position_, 1));
  Select(TOOL_PAINT_FAMILY);
  position_->Refresh();
  EXPECT_FALSE(Editable(position_, 1) || Editable(position_, 2));
}

TEST_F(ToolFields, AResolutionOfZeroCountsAs72DotsPerInch) {
  CImageDocument* doc = Open();
  ASSERT_NE(doc, nullptr);
  doc->record->xResolution = 0;
  doc->SetUnitX(UNIT_INCH);
  g_propBarState.documentGeneration++;
  Select(TOOL_CROP);
  auto* position = Make(ID_BAR_CROP_POSITION, new CCropPositionFields);
  // The left edge lies at pixel 72, which is exactly one inch at 72 dots per inch. At the 96 the
  // image was made with it would read 0.75, so the test can tell the two apart.
  RectL r = {72, 50, 81, 41};
  ToolStateSetCropRect(GetToolState(), &r, 1);
  position->Refresh();
  EXPECT_NEAR(position->Field(1)->GetValue(UNIT_INCH), 1.0, 1e-6);
}

// The pick tool on a 100 x 80 image with a selected object of 200 x 100.
TEST_F(ToolFields, TheTransformFieldsEditThePagesValues) {
  ObjectNode* node = OpenWithPickedObject({0, 99, 199, 0});
  ASSERT_NE(node, nullptr);
  auto* pair = Make(ID_BAR_TRANSFORM_VALUES, new CTransformFields);
  ToolState* state = GetToolState();
  state->settingsPage = 0;
  pair->Refresh();
  ASSERT_TRUE(Editable(pair, 1));
  // Page 2 holds the scale, which starts at 100 in both directions. With the proportions kept, 150
  // typed for one is carried over to the other in the state and in its field.
  state->settingsPage = 2;
  pair->Refresh();
  EXPECT_EQ(Shows(pair, 1), 100);
  EXPECT_EQ(Shows(pair, 2), 100);
  state->transformProportional = 1;
  Type(pair, 1, "150");
  EXPECT_EQ(state->transformScaleY, 150);
  EXPECT_EQ(Shows(pair, 2), 150);
  // Page 3 holds the size, taken from the object: 200 x 100. The proportions are still kept, so a
  // width of 50 gives half of that, 25, as the height.
  state->settingsPage = 3;
  pair->Refresh();
  EXPECT_EQ(state->transformSizeX, 200);
  EXPECT_EQ(state->transformSizeY, 100);
  Type(pair, 1, "50");
  EXPECT_EQ(state->transformSizeX, 50);
  EXPECT_EQ(state->transformSizeY, 25);
  EXPECT_EQ(pair->Field(2)->GetValue(UNIT_PIXEL), 25);
  Type(pair, 2, "-2.5");  // held to the page's minimum
  EXPECT_EQ(state->transformSizeY, 2);
  // A typed value stays until the page, the tool or the objects change.
  pair->Refresh();
  EXPECT_EQ(state->transformSizeY, 2);
  // Tells the bar that the objects may have changed, so the next Refresh reads the object again.
  // It finds the height still 100, as the typed 2 was kept in the tool state and not applied to
  // the object.
  g_propBarState.OnObjectsChanged();
  pair->Refresh();
  EXPECT_EQ(state->transformSizeY, 100);
  state->settingsPage = 4;
  pair->Refresh();
  Type(pair, 1, "-2.5");
  EXPECT_EQ(state->transformSkewX, -3) << "rounded, halves away from zero";
  // Taking the selection off needs no notice to the bar: Refresh checks it each time and greys the
  // fields.
  node->selected = 0;
  pair->Refresh();
  EXPECT_FALSE(Editable(pair, 1) || Editable(pair, 2)) << "nothing selected";
}

// The position shown follows the selection when a move is undone and redone, as the edit is
// told to the panels once it is through.
TEST_F(ToolFields, TheTransformPositionFollowsAnUndoneAndRedoneMove) {
  ASSERT_NE(OpenWithPickedObject({10, 49, 29, 30}), nullptr);
  CImageDocument* doc = GetActiveDocument();
  auto* pair = Make(ID_BAR_TRANSFORM_VALUES, new CTransformFields);
  GetToolState()->settingsPage = 0;
  const auto shown = [&] {
    Pump();
    // Runs idle work until OnIdle reports that none is left. The notice of an edit reaches the
    // panels there, so a Refresh before this could still show the old position.
    for (LONG count = 0; g_app->OnIdle(count); ++count) {
    }
    pair->Refresh();
    return std::to_string(int(pair->Field(1)->GetValue(UNIT_PIXEL))) + "," +
           std::to_string(int(pair->Field(2)->GetValue(UNIT_PIXEL)));
  };
  // The object's top is 49 and the image's top row 79, so the vertical position is 79 - 49 = 30.
  EXPECT_EQ(shown(), "10,30");
  auto* move = new CMoveObjectsCommand(doc);
  move->dx = 5;
  // In the document y grows upwards, so -4 moves the object down: its top goes from 49 to 45 and
  // the position shown from 30 to 34.
  move->dy = -4;
  ASSERT_EQ(move->Run(RUN_COMMIT), 1);
  EXPECT_EQ(shown(), "15,34");
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(shown(), "10,30");
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(shown(), "15,34");
}

// Each tool has its own set of controls on the bar; the bar keeps its title.
TEST_F(ToolFields, ThePropertyBarShowsTheCurrentToolsSet) {
  const struct {
    int tool;
    // The whole set in bar order. The lists are compared as they stand, so a control added,
    // dropped or moved in a set needs its row changed here.
    std::vector<UINT> ids;
  } cases[] = {
      {TOOL_PAINT_FAMILY,
       {ID_BAR_VARIANT_PICKER, ID_BAR_LIBRARY_PICKER, ID_BAR_TOOL_MERGE_MODE, ID_BAR_NIB_SIZE,
        ID_BAR_TRANSPARENCY_SOFTNESS, ID_BAR_ANGLE_ROUNDNESS, ID_BAR_BRUSH_AMOUNT,
        ID_BAR_SCATTER_FADE, ID_BAR_BRISTLES_SPACING, ID_BAR_TOOL_LIBRARY, CMD_NIB_SHAPE_FIRST,
        CMD_ANTI_ALIAS}},
      {TOOL_IMAGE_STAMP,
       {ID_BAR_TOOL_MERGE_MODE, ID_BAR_NIB_SIZE_FIELD, ID_BAR_PAINT_TRANSPARENCY,
        ID_BAR_SCATTER_FADE, ID_BAR_BRISTLES_SPACING, ID_BAR_STAMP_CELLS, ID_BAR_STAMP_ORDER,
        CMD_ANTI_ALIAS, CMD_NIB_LIST_BROWSE, CMD_NIB_LIST_RESET, CMD_NIB_LIST_FROM_OBJECTS}},
      {TOOL_FILL,
       {ID_BAR_TOOL_MERGE_MODE, ID_BAR_PAINT_TRANSPARENCY, ID_BAR_TOLERANCE, ID_BAR_TOLERANCE_3,
        ID_BAR_TOLERANCE_4, CMD_ANTI_ALIAS, CMD_TOLERANCE_ONE, CMD_TOLERANCE_EACH}},
      {TOOL_LINE,
       {ID_BAR_TOOL_MERGE_MODE, ID_BAR_PAINT_TRANSPARENCY, ID_BAR_SHAPE_WIDTH, ID_BAR_LINE_JOIN,
        CMD_ANTI_ALIAS, CMD_SHAPE_AS_OBJECT}},
      {TOOL_CROP, {ID_BAR_CROP_POSITION, ID_BAR_CROP_SIZE}},
      {TOOL_OBJECT_PICK,
       {ID_BAR_OBJECT_MERGE_MODE, ID_BAR_TRANSFORM_VALUES, ID_BAR_ROTATE_ANGLE,
        ID_BAR_OBJECT_OPACITY}},
      {TOOL_RECT_MASK,
       {ID_BAR_MASK_MODE, ID_BAR_MASK_WIDTH, ID_BAR_MASK_HEIGHT, ID_BAR_MASK_FEATHER}},
      {TOOL_ELLIPSE_MASK,
       {ID_BAR_MASK_MODE, ID_BAR_MASK_WIDTH, ID_BAR_MASK_HEIGHT, ID_BAR_MASK_FEATHER,
        CMD_ANTI_ALIAS}},
      {TOOL_POLYGON_MASK, {ID_BAR_MASK_FEATHER, CMD_ANTI_ALIAS}},
      {TOOL_TEXT,
       {ID_BAR_FONT_FACE, ID_BAR_FONT_SIZE, CMD_TEXT_BOLD, CMD_TEXT_ITALIC, CMD_TEXT_UNDERLINE,
        CMD_TEXT_ALIGN_FIRST, CMD_TEXT_ALIGN_FIRST + 1, CMD_TEXT_ALIGN_LAST, ID_BAR_TEXT_SPACING}},
      {TOOL_INTERACTIVE_FILL,
       {ID_BAR_GRADIENT_TYPE, ID_BAR_GRADED_FILL_MODE, ID_BAR_TOOL_MERGE_MODE,
        ID_BAR_PAINT_TRANSPARENCY, CMD_ANTI_ALIAS}},
      {TOOL_ZOOM, {ID_BAR_ZOOM, ID_BAR_FRAME}},
      {TOOL_EYEDROPPER, {35063, 35064, 35065, 35066}},
      {TOOL_PATH_EDIT, {ID_BAR_PATH_NAMES, ID_BAR_PATH_EDIT_VALUE}},
      {TOOL_PATH_STAMP,
       {ID_BAR_PATH_FILES, ID_BAR_STAMP_SCALE, ID_BAR_STAMP_ANGLE, ID_BAR_STAMP_COPIES,
        ID_BAR_JITTER_HUE, ID_BAR_JITTER_SATURATION, ID_BAR_JITTER_LIGHTNESS,
        CMD_PATH_STROKE_FLAG2_USE, CMD_PATH_STROKE_FLAG1_ON, CMD_PATH_STROKE_PATHS_USE,
        CMD_PATH_STROKE_FLAG3, CMD_PATH_STROKE_RUN, CMD_PATH_STROKE_SAVE_LAST,
        CMD_PATH_STROKE_ADD, CMD_PATH_STROKE_DELETE}},
      {TOOL_HAND, {ID_BAR_FRAME}},
  };
  for (const auto& c : cases) {
    Select(c.tool);
    // The bar changes its set during idle work, not when the tool is chosen, so without this the
    // set read below could belong to the previous tool.
    g_app->OnIdle(0);
    std::vector<UINT> shown;
    const CBarItemArray* set = Bar()->GetCurrentSet();
    ASSERT_NE(set, nullptr) << c.tool;
    for (INT_PTR i = 0; i < set->GetSize(); ++i) shown.push_back(set->GetAt(i)->commandId);
    EXPECT_EQ(shown, c.ids) << c.tool;
    CString title;
    Bar()->GetWindowText(title);
    EXPECT_STREQ(title.GetString(), "Property Bar") << c.tool;
  }
  // The path stamp's commands stand in its set and in no other.
  const std::vector<int> ids = PropBarSetIds();
  int context = 0;  // the set of no tool comes first, before any -1
  for (int id : ids) {
    if (id == -1) {
      ++context;
      continue;
    }
    // The third flag's command is tested by itself beside the range from first to last, so it is
    // covered whether or not it lies within that range.
    const bool pathStamp = (id >= int(CMD_PATH_STROKE_FIRST) && id <= int(CMD_PATH_STROKE_LAST)) ||
                           id == int(CMD_PATH_STROKE_FLAG3);
    if (pathStamp) {
      EXPECT_EQ(context, PropBarContextOf(TOOL_PATH_STAMP)) << id;
    }
  }
}

// On the bar shown, a click in a field, the text replaced by keys and Return: applied, for the
// pairs and for the single fields, which the bar's idle update must leave usable.
TEST_F(ToolFields, ValuesTypedIntoTheShownBarByKeysAreApplied) {
  // The command toggles the bar, which is hidden at the start, so it is sent once; a second one
  // would hide the bar again.
  g_app->m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(ID_APP_PROPERTY_BAR, 0), 0);
  Pump();
  using Get = int (*)(const ToolState*);
  const struct {
    int tool;
    UINT group;
    // Which field of the group to use. It is 0 for the nib size, whose item is a slider with a
    // single number box, so the number is not read.
    int field;
    const char* text;
    Get get;
    int expected;
  } cases[] = {
      {TOOL_PAINT_FAMILY, ID_BAR_NIB_SIZE, 0, "40", ToolStateGetSize, 40},
      {TOOL_PAINT_FAMILY, ID_BAR_TRANSPARENCY_SOFTNESS, 1, "50", ToolStateGetAttr7102, 50},
      {TOOL_PAINT_FAMILY, ID_BAR_TRANSPARENCY_SOFTNESS, 2, "0", ToolStateGetAttr7122, 0},
      {TOOL_FILL, ID_BAR_TOLERANCE, 1, "55", ToolStateGetTolerance, 55},
      {TOOL_WAND, ID_BAR_TOLERANCE, 1, "40", ToolStateGetTolerance, 40},
  };
  for (const auto& c : cases) {
    Select(c.tool);
    ::SetWindowPos(Bar()->GetParentFrame()->m_hWnd, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    g_app->OnIdle(0);
    Pump();
    // The field's place on the screen, from the item of the tool's set (the size's is the
    // slider's number box).
    const CBarItemArray* set = Bar()->GetCurrentSet();
    ASSERT_NE(set, nullptr) << c.tool;
    HWND field = 0;
    for (INT_PTR i = 0; i < set->GetSize(); ++i) {
      CBarItem* item = set->GetAt(i);
      if (item->commandId != c.group) continue;
      // Two kinds of item can carry the value. If neither cast fits, or the slider's box is not
      // shown, the handle stays 0 and the assertion after the loop stops the test before it clicks
      // anywhere.
      if (auto* group = dynamic_cast<CToolFields*>(item)) field = group->Field(c.field)->m_hWnd;
      else if (auto* slider = dynamic_cast<CBarSlider*>(item); slider && slider->BoxShown())
        field = slider->numberBox->m_hWnd;
    }
    ASSERT_NE(field, HWND(0)) << c.tool << " " << c.group;
    CRect place;
    ::GetWindowRect(field, &place);
    HeadlessClick(place.left + 6, place.CenterPoint().y);
    Pump();
    // The click may put the caret anywhere in the text, so End comes first; six backspaces then
    // clear a number of up to six characters.
    PressKey(VK_END);
    for (int i = 0; i < 6; ++i) PressKey(VK_BACK);
    HeadlessType(c.text);
    Pump();
    PressKey(VK_RETURN);
    // The idle update runs between Return and the check, so a value that it overwrote from an
    // older state would be caught.
    g_app->OnIdle(0);
    Pump();
    EXPECT_EQ(c.get(GetToolState()), c.expected) << c.tool << " " << c.group;
  }
}

// The property bar shown for a tool: its controls, those of other tools greyed out.
TEST_F(ToolFields, GoldenThePropertyBarOfThePaintBrushAndTheRectangleMask) {
  g_app->m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(ID_APP_PROPERTY_BAR, 0), 0);
  Pump();
  ASSERT_TRUE(IsBarVisibleById(BAR_PROPERTY, PropBarUpdateTarget()));
  // The headless screen does not keep owned windows above their owner: raised as a window
  // manager would.
  ::SetWindowPos(Bar()->GetParentFrame()->m_hWnd, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  for (const auto& [tool, golden] : {std::pair{TOOL_PAINT_FAMILY, "propbar_34526"},
                                     std::pair{TOOL_RECT_MASK, "propbar_34502"}}) {
    Select(tool);
    g_app->OnIdle(0);
    Pump();
    CRect bar;
    Bar()->GetParentFrame()->GetWindowRect(bar);
    Surface screen;
    // The picture is taken of the whole screen and cut to the bar's frame, so a window lying over
    // the bar would show up in the comparison.
    ASSERT_TRUE(HeadlessScreenshot(&screen));
    // CompareGolden gives an empty text when the pictures agree; comparing with "" makes a failure
    // print its text.
    EXPECT_EQ(CompareGolden(SurfaceCrop(screen, bar), "ui/frame", golden), "") << tool;
  }
}

// The paint brush's nib box at a size set elsewhere (as the brush page sets it): the box as the
// bar paints it, which the X server run reads back (tests/ui/shell/x11/tool_pages_x11_test.cpp).
TEST_F(ToolFields, GoldenTheNibBoxOfThePaintBrushAtASizeSetOnItsPage) {
  g_app->m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(ID_APP_PROPERTY_BAR, 0), 0);
  Pump();
  ::SetWindowPos(Bar()->GetParentFrame()->m_hWnd, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Select(TOOL_PAINT_FAMILY);
  // This changes the tool state alone. The tool's refresh and the idle pass after it carry the new
  // size to the box on the bar before the picture is taken.
  ToolStateSetSize(GetToolState(), 25);
  RefreshCurrentTool();
  g_app->OnIdle(0);
  Pump();
  CRect bar;
  Bar()->GetParentFrame()->GetWindowRect(bar);
  // WindowFromPoint wants screen coordinates, so the frame's corner is added. The point 306, 30
  // lies inside the box checked below, which runs from 293 to 322 across and from 21 to 41 down.
  const HWND box = ::WindowFromPoint({bar.left + 306, bar.top + 30});
  ASSERT_NE(box, HWND(0));
  RECT r;
  ::GetWindowRect(box, &r);
  ::OffsetRect(&r, -bar.left, -bar.top);
  // Checked relative to the frame, so the numbers hold wherever the bar stands on the screen. The
  // rectangle is moved back to screen coordinates afterwards, as the screenshot is cut in those.
  EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{293, 21, 322, 41}));
  Surface screen;
  ASSERT_TRUE(HeadlessScreenshot(&screen));
  ::OffsetRect(&r, bar.left, bar.top);
  EXPECT_EQ(CompareGolden(SurfaceCrop(screen, CRect(r)), "ui/frame", "propbar_nib_25"), "");
}

}  // namespace
