// The tool settings pages: the page set of each tool, the protocol every page follows, the
// shared nib, merge-mode and similarity controls with their limits and the image rule, the
// brush family pages and the mask tools' pages.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/docclass/image_document.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/tool_ids.h"
#include "io/import/open_dialog.h"
#include "io/filter/filter_request.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/units.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "tests/platform/user/golden.h"
#include "tests/tools/settings/scripted_open.h"
#include "tests/ui/shell/app/control_text.h"
#include "tests/tools/settings/tool_panel_fixture.h"
#include "tests/tools/tools_env.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/brush_variants.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/settings/pages/brush_image_page.h"
#include "tools/settings/pages/brush_name_dialog.h"
#include "tools/settings/pages/brush_name_list.h"
#include "tools/settings/pages/brush_pages.h"
#include "tools/settings/pages/brush_resets.h"
#include "tools/settings/pages/brush_variant_row.h"
#include "tools/settings/pages/crop_page.h"
#include "tools/settings/pages/fill_page.h"
#include "tools/settings/pages/mask_pages.h"
#include "tools/settings/pages/shape_pages.h"
#include "tools/settings/pages/stamp_fields.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/settings/pages/tool_page_sets.h"
#include "tools/settings/pages/view_pages.h"
#include "tools/brush_presets.h"
#include "tools/tool_settings.h"
#include "tools/tool_settings_io.h"
#include "tools/tool_state.h"
#include "ui/controls/value_field.h"
#include "ui/controls/value_field_api.h"

namespace {

// One tab page reduced to the two values the page-set table checks, its dialog template and its
// tab image. Whatever else a TabPageDesc holds is left out of the comparison.
struct PageOf { UINT templateId; uint32_t image; };

// ToolPageSetOf fills a fixed array and returns how many entries it wrote. Entries from that count
// on are uninitialised, so the copy stops there, and a tool without a set gives an empty vector,
// which the {} rows of the table below rely on.
std::vector<PageOf> SetOf(int tool) {
  TabPageDesc pages[TOOL_PAGES_MAX];
  const int count = ToolPageSetOf(tool, pages);
  std::vector<PageOf> out;
  for (int i = 0; i < count; ++i) out.push_back({pages[i].templateId, pages[i].image});
  return out;
}

// The comparison of two std::vector<PageOf> below uses this for its elements.
bool operator==(const PageOf& a, const PageOf& b) {
  return a.templateId == b.templateId && a.image == b.image;
}

TEST(ToolPageSets, EachToolGetsItsPagesAndImages) {
  // Tools may share a template and differ only in the image: 12060 comes with image 17, 19 or 20
  // for the three brush families. The order within a row is the tab order and is part of what is
  // checked.
  struct Case { int tool; std::vector<PageOf> pages; } cases[] = {
      {TOOL_PAINT_FAMILY, {{12060, 17}, {12061, 40}, {12062, 41}}},
      {TOOL_EFFECT_FAMILY, {{12060, 19}, {12061, 42}, {12062, 41}}},
      {TOOL_CLONE_FAMILY, {{12060, 20}, {12061, 43}, {12062, 41}}},
      {TOOL_RECT_MASK, {{12070, 32}}},     {TOOL_ELLIPSE_MASK, {{12070, 33}}},
      {TOOL_POLYGON_MASK, {{12077, 24}}},  {TOOL_LASSO_MASK, {{12077, 50}}},
      {TOOL_COLOR_MASK, {{12071, 26}}},    {TOOL_WAND, {{12071, 27}}},
      {34507, {{12073, 2}}},               {TOOL_RESTORE_BRUSH, {{12073, 11}}},
      {TOOL_ERASER, {{12073, 12}}},       {TOOL_CROP, {{12085, 21}}},
      {TOOL_FILL, {{12079, 28}}},         {TOOL_EYEDROPPER, {{12064, 10}}},
      {TOOL_ZOOM, {{12086, 30}}},         {TOOL_COLOR_REPLACE, {{12074, 13}}},
      {TOOL_LINE, {{12076, 14}}},         {TOOL_CURVE, {{12078, 15}, {12083, 31}}},
      {TOOL_RECTANGLE, {{12072, 22}}},    {TOOL_ELLIPSE, {{12072, 23}}},
      {TOOL_POLYGON, {{12072, 18}}},
      {TOOL_OBJECT_PICK, {{12065, 3}, {12066, 4}, {12067, 5}, {12068, 6}, {12069, 7}}},
      {TOOL_MASK_PICK, {{12065, 3}, {12066, 4}, {12067, 5}, {12068, 6}, {12069, 7}}},
      {TOOL_PATH_EDIT, {{12081, 31}}},    {TOOL_TEXT, {{12082, 29}}},
      {TOOL_OBJECT_BRUSH, {{12096, 49}}}, {TOOL_IMAGE_STAMP, {{12121, 47}, {12122, 41}}},
      // No set of their own: the empty page.
      {34512, {}}, {34520, {}}, {TOOL_HAND, {}}, {99999, {}},
  };
  // Vector equality compares the length first and then the pairs in order, so an extra, missing or
  // swapped page fails. The message names only the tool, so look its row up in the table.
  for (const Case& c : cases) EXPECT_TRUE(SetOf(c.tool) == c.pages) << c.tool;
}

// Adds to the panel fixture an optional document and short ways to act on a page as its controls
// would. A typical test puts a value into a control, sends the notice the control would send, and
// then reads the tool state and the refresh counter.
class ToolPages : public ToolPanel {
 protected:
  // The panel goes first because its pages can still ask the activeDocument hook for the document
  // while they are being torn down. Deleting the document before them would leave that hook
  // returning a freed object. Tests that made no document delete a null pointer, which does
  // nothing.
  void TearDown() override {
    ToolPanel::TearDown();
    delete doc_;  // with its record
  }
  // An active document of `bits` per pixel in colour mode `mode`, edited as `editMode`, `size`
  // pixels square at 72 dots per inch.
  void ActiveDocument(int bits, int mode, int editMode = 2, int size = 8) {
    // The hook lambda below captures nothing, which lets it convert to a plain function pointer.
    // It therefore reaches the document through this static and not through doc_.
    static CImageDocument* active = nullptr;
    doc_ = new CImageDocument;
    // The resolution follows from 72 dots per inch: 72 / 0.0254 = 2834.646 dots per metre, passed
    // here times 1000 for both directions. The row size is worked out from the width and depth, so
    // tests can change either freely.
    doc_->record = DocCreate(nullptr, DOC_FORMAT_DEFAULT, 0, mode, mode, size, size, bits, 1,
                             int32_t(ImgRowBytesFor(size, bits)), 2834646, 2834646, nullptr,
                             nullptr);
    // An ASSERT in a helper returns from the helper only. The calling test carries on, without the
    // hook installed.
    ASSERT_NE(doc_->record, nullptr);
    // Document and record point at each other, and both links are set before the hook can hand the
    // document to a page.
    doc_->record->document = doc_;
    doc_->record->editMode = int16_t(editMode);
    active = doc_;
    hooks_.activeDocument = [] { return active; };
    ShellSetHooks(&hooks_);  // the hooks are taken as they are installed
  }
  // Looks the roll-up up afresh at each call. The tests call it after Open and use the result
  // without a null check, mostly to send PANEL_TOOL_CHANGED to its window.
  CTreeRollupPanel* Rollup() { return manager_->FindRollUp(PANEL_TOOL_SETTINGS); }
  // A value field's notice `code` as the field sends it.
  void Notice(HWND page, int id, UINT code) {
    // Packs the id and code as a real control does and passes the control's own handle.
    // SendMessageA returns after the page has handled the notice, so the state can be checked on
    // the next line.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, code), LPARAM(GetDlgItem(page, id)));
  }
  // The cast drops any fraction, which suits fields that hold whole counts. Lengths go through
  // Pixels, which rounds, because a value kept in inches or millimetres may come back slightly
  // under the whole pixel.
  int Shown(HWND page, int id) { return int(VfGetValue(page, id, UNIT_COUNT_WHOLE)); }
  // A length field's value in pixels, whatever unit it shows.
  int Pixels(HWND page, int id) { return int(std::lround(VfGetValue(page, id, UNIT_PIXEL))); }
  // The field's limits: what it holds after the value below and above them.
  std::pair<int, int> Limits(HWND page, int id) {
    // Relies on the field clamping whatever it is given: for the brush size, -100000 reads back as
    // 1 and 100000 as 999. The field is left at its maximum and no notice is sent, so a caller
    // must set its own value before it sends one.
    VfSetValue(page, id, -100000, UNIT_COUNT_WHOLE);
    const int low = Shown(page, id);
    VfSetValue(page, id, 100000, UNIT_COUNT_WHOLE);
    return {low, Shown(page, id)};
  }

  // Null unless the test calls ActiveDocument. The fixture owns it and deletes it in TearDown.
  CImageDocument* doc_ = nullptr;
};

TEST_F(ToolPages, ABrushFamilyMakesThreePagesShowsTheFirstAndMakesItCurrent) {
  const HWND panel = Open(TOOL_EFFECT_FAMILY);
  EXPECT_EQ(SendMessageA(Tab(panel), TCM_GETITEMCOUNT, 0, 0), 3);
  ASSERT_NE(g_page12060, 0u);
  ASSERT_NE(g_page12061, 0u);
  ASSERT_NE(g_page12062, 0u);
  EXPECT_EQ(ShownPage(panel), g_page12060);
  EXPECT_TRUE(IsWindowVisible(g_page12060));
  EXPECT_FALSE(IsWindowVisible(g_page12061));
  EXPECT_FALSE(IsWindowVisible(g_page12062));
  EXPECT_EQ(Rollup()->m_currentTemplate, 12060u);
  // Another tool: the pages go and their windows are forgotten.
  g_currentToolId = TOOL_WAND;
  // The message carries no tool, so g_currentToolId has to be set before it is sent. This pair of
  // steps is how the tests here switch tools while the panel stays open.
  SendMessageA(panel, PANEL_TOOL_CHANGED, 0, 0);
  EXPECT_EQ(g_page12060, 0u);
  EXPECT_EQ(g_page12062, 0u);
  EXPECT_NE(g_page12071, 0u);
  EXPECT_EQ(Rollup()->m_currentTemplate, 12071u);
}

// The texts of a page's labels (the statics that show text) that their rectangles cut.
std::vector<std::string> CutLabels(HWND page) {
  std::vector<std::string> cut;
  // Visits the page's direct children only; a static nested inside another control is not
  // measured.
  for (HWND item = GetWindow(page, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT)) {
    char kind[32] = {};
    GetClassNameA(item, kind, sizeof kind);
    const LONG style = GetWindowLongA(item, GWL_STYLE);
    // The low five bits of a static's style hold its type, and left, centred and right text are 0,
    // 1 and 2; icons, frames and the other kinds lie above and are skipped. Visibility is read
    // from the item's own style bit because IsWindowVisible would say no for each label of a page
    // that is not the one shown.
    if (std::strcmp(kind, "Static") != 0 || !(style & WS_VISIBLE) || (style & 0x1F) > SS_RIGHT)
      continue;
    const std::string shown = ShownText(item);
    RECT client;
    GetClientRect(item, &client);
    // A client rectangle starts at 0, so its right edge is its width. Text exactly as wide as the
    // label still counts as whole.
    if (!shown.empty() && ShownTextWidth(item, shown) > client.right) cut.push_back(shown);
  }
  return cut;
}

// Every label of every tool's pages shows whole, the brush page's amount label with either of
// its texts (the airbrush's rate).
TEST_F(ToolPages, EveryLabelShowsWhole) {
  // Tools missing here use templates that a listed tool already brings in: the ellipse mask shares
  // 12070 with the rectangle mask, for example, and the polygon shares 12072 with the rectangle.
  // When a tool gets a template of its own, add it to this list as well as to the page-set table.
  for (int tool : {TOOL_PAINT_FAMILY, TOOL_EFFECT_FAMILY, TOOL_CLONE_FAMILY, TOOL_RECT_MASK,
                   TOOL_POLYGON_MASK, TOOL_WAND, 34507, TOOL_ERASER, TOOL_CROP, TOOL_FILL,
                   TOOL_EYEDROPPER, TOOL_ZOOM, TOOL_COLOR_REPLACE, TOOL_LINE, TOOL_CURVE,
                   TOOL_RECTANGLE, TOOL_OBJECT_PICK, TOOL_PATH_EDIT, TOOL_TEXT, TOOL_OBJECT_BRUSH,
                   TOOL_IMAGE_STAMP}) {
    for (int airbrush : {0, 1}) {
      g_currentToolId = tool;
      GetToolState()->nib.airbrushOn = airbrush;
      const HWND panel = Open(tool);
      SendMessageA(panel, PANEL_TOOL_CHANGED, 0, 0);
      Pump();
      // The page windows come from the data attached to the panel window. The lock is held while
      // the pages are checked and has to be released by the matching unlock before the next tool
      // is opened.
      const auto* set = static_cast<TabPageSet*>(WndDataLock(panel));
      for (int i = 0; set && i < set->pageCount; ++i) {
        const HWND page = set->pages[i];
        // Makes the page read the state again, so that the amount label carries the text for the
        // airbrush setting of this round before it is measured.
        SendMessageA(page, PAGE_OBJECTS_CHANGED, 0, 0);
        EXPECT_EQ(CutLabels(page), std::vector<std::string>{})
            << "tool " << tool << " page " << i << (airbrush ? " airbrush" : "");
      }
      WndDataUnlock(panel);
    }
  }
}

// The two kinds of page differ on purpose: the brush page ignores VFN_EDITED and writes on
// VFN_COMMITTED, while the nib page writes on both but refreshes the tool on the commit alone.
// Code that reads the state while the user types sees the new size on the nib page only.
TEST_F(ToolPages, TheBrushPageStoresOnCommitTheNibPageOnEveryKey) {
  Open(TOOL_PAINT_FAMILY);
  ToolState* state = GetToolState();
  ToolStateSetSize(state, 10);
  // Cleared so that the 1 expected after the commit can only come from the commit.
  state->presetChanged = 0;
  const HWND brush = g_page12060;
  VfSetValue(brush, PAGE_SIZE, 25, UNIT_COUNT_WHOLE);
  Notice(brush, PAGE_SIZE, VFN_EDITED);
  EXPECT_EQ(ToolStateGetSize(state), 10) << "typing alone changes nothing";
  EXPECT_EQ(g_refreshes, 0);
  Notice(brush, PAGE_SIZE, VFN_COMMITTED);
  EXPECT_EQ(ToolStateGetSize(state), 25);
  EXPECT_EQ(g_refreshes, 1);
  EXPECT_EQ(state->presetChanged, 1) << "the brush is modified";

  g_currentToolId = TOOL_ERASER;
  SendMessageA(Rollup()->m_hWnd, PANEL_TOOL_CHANGED, 0, 0);
  const HWND nib = g_page12073;
  ASSERT_NE(nib, 0u);
  // Fetched again after the tool change, and the counter is cleared below, so that neither the
  // earlier tool's state nor a refresh caused by the switch can affect the checks on the nib page.
  state = GetToolState();
  g_refreshes = 0;
  VfSetValue(nib, PAGE_SIZE, 33, UNIT_COUNT_WHOLE);
  Notice(nib, PAGE_SIZE, VFN_EDITED);
  EXPECT_EQ(ToolStateGetSize(state), 33) << "each keystroke stores";
  EXPECT_EQ(g_refreshes, 0);
  Notice(nib, PAGE_SIZE, VFN_COMMITTED);
  EXPECT_EQ(g_refreshes, 1) << "the commit refreshes";

  // Every page: no activation; Enter goes to the roll-up.
  for (HWND page : {nib}) EXPECT_EQ(SendMessageA(page, WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
}

TEST_F(ToolPages, SharedFieldsKeepTheirLimitsAndTheRoundnessIsShownInverted) {
  Open(TOOL_PAINT_FAMILY);
  const HWND brush = g_page12060;
  ToolState* state = GetToolState();
  // The page shows 100 minus the attribute: 30 stored is shown as 70, and 90 typed is stored as
  // 10. As the field runs from 0 to 99, what it writes lies between 1 and 100 and is never 0.
  ToolStateSetAttr7108(state, 30);
  SendMessageA(brush, PAGE_OBJECTS_CHANGED, 0, 0);
  EXPECT_EQ(Shown(brush, PAGE_ROUNDNESS), 70);
  VfSetValue(brush, PAGE_ROUNDNESS, 90, UNIT_COUNT_WHOLE);
  Notice(brush, PAGE_ROUNDNESS, VFN_COMMITTED);
  EXPECT_EQ(ToolStateGetAttr7108(state), 10);

  struct Case { int id; int min, max; double step; } cases[] = {
      {PAGE_ROUNDNESS, 0, 99, 1}, {PAGE_ANGLE, 0, 360, 1}, {PAGE_SIZE, 1, 999, 1},
      {PAGE_TRANSPARENCY, 0, 99, 1}, {PAGE_ATTR_7122, 0, 100, 1},
  };
  // Runs after the roundness checks because Limits leaves each field at its maximum.
  for (const Case& c : cases) {
    EXPECT_EQ(Limits(brush, c.id), std::make_pair(c.min, c.max)) << c.id;
    EXPECT_EQ(VfFromItem(brush, c.id)->m_step, c.step) << c.id;
  }
  // Elsewhere the angle steps by 5.
  g_currentToolId = TOOL_ERASER;
  SendMessageA(Rollup()->m_hWnd, PANEL_TOOL_CHANGED, 0, 0);
  // The step belongs to the page and not to the control id: PAGE_ANGLE steps by 1 on the brush
  // page and by 5 here, with the same range of 0 to 360.
  EXPECT_EQ(VfFromItem(g_page12073, PAGE_ANGLE)->m_step, 5);
  EXPECT_EQ(Limits(g_page12073, PAGE_ANGLE), std::make_pair(0, 360));
}

TEST_F(ToolPages, TheNibButtonsSetTheShapeAndTheMergeComboStoresItsStringId) {
  Open(TOOL_PAINT_FAMILY);
  const HWND brush = g_page12060;
  ToolState* state = GetToolState();
  // Starts from another shape, so that the click is a real change and not a repeat of the shape
  // already set.
  ToolStateSetAttr7101(state, 0);
  SendMessageA(brush, WM_COMMAND, MAKEWPARAM(PAGE_NIB_SQUARE, BN_CLICKED), 0);
  EXPECT_EQ(ToolStateGetAttr7101(state), 1);
  // The pressed button is derived from the state, so it must follow the attribute without being
  // set separately.
  EXPECT_EQ(ToolPageNibPressed(state), PAGE_NIB_SQUARE);
  EXPECT_EQ(g_refreshes, 1);

  SendDlgItemMessageA(brush, PAGE_MERGE, CB_SETCURSEL, 3, 0);
  // CB_SETCURSEL raises no CBN_SELCHANGE by itself, so the notice is sent by hand, here and for
  // the other combos. What is stored is the string id of the chosen mode, 6353 for index 3, so the
  // setting does not depend on the position of the mode in the list.
  SendMessageA(brush, WM_COMMAND, MAKEWPARAM(PAGE_MERGE, CBN_SELCHANGE), 0);
  EXPECT_EQ(ToolStateGetMergeModeId(state), 6353) << "no document: every mode, in order";
}

TEST_F(ToolPages, AOneBitImageDisablesTheMergeComboAndHidesTheTransparency) {
  ActiveDocument(1, 3);
  for (int tool : {TOOL_PAINT_FAMILY, TOOL_ERASER}) {
    g_currentToolId = tool;
    const HWND panel = Open(tool);
    SendMessageA(panel, PANEL_TOOL_CHANGED, 0, 0);
    const HWND page = ShownPage(panel);
    ASSERT_NE(page, 0u);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, PAGE_TRANSPARENCY))) << tool;
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, PAGE_ATTR_7122))) << tool;
    // The merge combo is looked up first because not each page checked here has to have one.
    if (GetDlgItem(page, PAGE_MERGE)) {
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, PAGE_MERGE)));
    }
  }
  // Depends on the eraser being the last tool of the loop: its nib page is the one that still
  // exists here.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(g_page12073, PAGE_ANTI_ALIAS)));
}

TEST_F(ToolPages, TheColourModeRuleFollowsThePage) {
  // Edit mode 2 in colour mode 4: the brush page's merge combo, not the nib page's 299.
  ActiveDocument(8, 2);
  // Only the record's colour mode is changed; the image stays as it was created with mode 2. It is
  // set before Open so that the page meets mode 4 when it first applies its rule.
  doc_->record->colorMode = 4;
  Open(TOOL_PAINT_FAMILY);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(g_page12060, PAGE_MERGE)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(g_page12060, PAGE_TRANSPARENCY)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(g_page12061, PAGE_ANTI_ALIAS)));
  g_currentToolId = TOOL_ERASER;
  SendMessageA(Rollup()->m_hWnd, PANEL_TOOL_CHANGED, 0, 0);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(g_page12073, PAGE_ANTI_ALIAS)));
  // Colour mode 6 disables 299 of 12073 and 12061; edited as a mask, nothing.
  doc_->record->colorMode = 6;
  // Changing the record does not reach the page by itself. The document notice makes it apply the
  // image rule again.
  SendMessageA(g_page12073, PAGE_DOCUMENT_CHANGED, 0, 0);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(g_page12073, PAGE_ANTI_ALIAS)));
  doc_->record->editMode = 1;
  SendMessageA(g_page12073, PAGE_DOCUMENT_CHANGED, 0, 0);
  // The edit mode outranks the colour mode: mode 6 is still set, yet the box is enabled once the
  // document is edited as a mask.
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(g_page12073, PAGE_ANTI_ALIAS)));
}

// The caption of a button on the page. The buffer starts empty, so a button without text gives "".
// Variant buttons show their index plus 1: variant 0 has the face "1" and variant 7 the face "8".
std::string Face(HWND page, int id) {
  char text[16] = "";
  GetDlgItemTextA(page, id, text, sizeof text);
  return text;
}

std::vector<int> Recent() {
  const int* r = g_propBarState.recentVariants;
  return {r[0], r[1], r[2], r[3]};
}

TEST_F(ToolPages, AVariantOrRecentButtonChoosesTheVariantAndANewOneHeadsTheRecentRow) {
  const ToolSection section(7180u);
  // Seeds the stored recent row with variants 0 to 3 under keys 7182 to 7185 before the page is
  // opened, so that the expected rows do not depend on settings left by something else.
  for (UINT key = 7182; key <= 7185; ++key) section.Set(key, int(key - 7182));
  g_currentToolId = TOOL_PAINT_FAMILY;
  GetToolState()->variantId = 6495;
  Open(TOOL_PAINT_FAMILY);
  ToolState* state = GetToolState();
  const HWND page = g_page12060;
  state->presetChanged = 0;
  EXPECT_EQ(Face(page, PAGE_RECENT_FIRST), "1");
  EXPECT_EQ(Face(page, PAGE_RECENT_LAST), "4");
  EXPECT_EQ(g_propBarState.currentVariant, 0);
  EXPECT_EQ(g_propBarState.variantCount, 15);
  auto click = [&](int id) { SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
  // The cases run in sequence on one page, each starting from what the one before left, and the
  // refresh count is cumulative. Variant ids start at 6495, so index 7 is 6502. It is new, goes to
  // the head of 0 1 2 3 and pushes out 3, giving 7 0 1 2. The third recent button then holds index
  // 1, which is 6496.
  struct Case { int button; int variant; std::vector<int> recent; int refreshes; } cases[] = {
      {PAGE_VARIANT_FIRST + 7, 6502, {7, 0, 1, 2}, 1},  // new: the oldest goes
      {PAGE_RECENT_FIRST + 2, 6496, {7, 0, 1, 2}, 2},   // listed: the order stays
      {PAGE_RECENT_FIRST + 2, 6496, {7, 0, 1, 2}, 2},   // the current one: nothing
      {PAGE_VARIANT_FIRST + 15, 6496, {7, 0, 1, 2}, 2}, // past the fifteen: nothing
  };
  for (const Case& c : cases) {
    click(c.button);
    EXPECT_EQ(state->variantId, c.variant) << c.button;
    EXPECT_EQ(Recent(), c.recent) << c.button;
    EXPECT_EQ(g_refreshes, c.refreshes) << c.button;
  }
  // The row is written to the settings as soon as it changes. The later clicks leave the order
  // alone, so the row of the first case is still the one expected.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(section.Get(7182 + UINT(i), -1), cases[0].recent[size_t(i)]);
  EXPECT_EQ(Face(page, PAGE_RECENT_FIRST), "8");
  EXPECT_EQ(g_propBarState.currentVariant, 1);
  // There are more buttons than variants. Those past variantCount have no caption, and a click on
  // one is ignored, as the last case shows.
  EXPECT_EQ(Face(page, PAGE_VARIANT_LAST), "") << "no sixteenth variant";
  EXPECT_EQ(state->presetChanged, 0) << "a choice is no edit of the brush";
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, PAGE_GRID_TOGGLE)));

  // The clone brushes keep 0 1 2 3 and have no grid.
  g_currentToolId = TOOL_CLONE_FAMILY;
  SendMessageA(Rollup()->m_hWnd, PANEL_TOOL_CHANGED, 0, 0);
  // The paint brushes' row was 7 0 1 2 a moment ago. The row must be replaced when the family
  // changes, since an index means a different variant in another family.
  EXPECT_EQ(Recent(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(g_page12060, PAGE_GRID_TOGGLE)));
}

TEST_F(ToolPages, TheGridTakesThePlaceOfTheNibAndTheControlsBelowFollowIt) {
  Open(TOOL_PAINT_FAMILY);
  const HWND page = g_page12060;
  ToolState* state = GetToolState();
  auto rect = [&](int id) {
    RECT r;
    GetWindowRect(GetDlgItem(page, id), &r);
    // Turns the screen rectangle into page coordinates, treating the RECT as its two corner
    // points. Positions can then be compared with one another wherever the panel stands on the
    // screen.
    MapWindowPoints(0, page, reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  auto visible = [&](int id) { return IsWindowVisible(GetDlgItem(page, id)) != 0; };
  // Measured before the first toggle. Comparing each later distance with it shows that the
  // controls below the nib move as one block.
  const int mergeOffset = rect(PAGE_MERGE).top - rect(422).top;
  // On, off and on again: the third case repeats the first so that any drift of the positions from
  // one toggle to the next would show.
  struct Case { int grid; int anchor; int gap; } cases[] = {
      {1, PAGE_VARIANT_LAST_ROW, 5}, {0, PAGE_GRID_FRAME, 2}, {1, PAGE_VARIANT_LAST_ROW, 5}};
  for (const Case& c : cases) {
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(PAGE_GRID_TOGGLE, BN_CLICKED), 0);
    EXPECT_EQ(state->value7186, c.grid);
    EXPECT_EQ(visible(PAGE_VARIANT_FIRST), c.grid == 1);
    EXPECT_EQ(visible(PAGE_GRID_FRAME), c.grid == 1);
    EXPECT_EQ(visible(PAGE_SIZE), c.grid == 0);
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(page, PAGE_NIB_ROUND)) != 0, c.grid == 0);
    // With the grid off, the anchor PAGE_GRID_FRAME is itself hidden. That does not matter,
    // because a hidden window still has a rectangle.
    EXPECT_EQ(rect(422).top, rect(c.anchor).bottom + c.gap) << c.grid;
    EXPECT_EQ(rect(PAGE_MERGE).top - rect(422).top, mergeOffset) << "moved together";
  }
}

TEST_F(ToolPages, TheGridHidesTheNibOfAOneBitImageAndWithoutItTheImageRuleHolds) {
  ActiveDocument(1, 3);
  // Set before Open, so the page comes up with the grid already on and no click is involved.
  GetToolState()->value7186 = 1;
  Open(TOOL_PAINT_FAMILY);
  const HWND page = g_page12060;
  auto visible = [&](int id) { return IsWindowVisible(GetDlgItem(page, id)) != 0; };
  auto enabled = [&](int id) { return IsWindowEnabled(GetDlgItem(page, id)) != 0; };
  // Two things decide whether the transparency field shows, the grid and the 1-bit image. The
  // round with 0 checks the page as opened, and the other checks that applying the image rule
  // again neither brings the nib fields back nor hides the grid.
  for (UINT notice : {0u, PAGE_DOCUMENT_CHANGED}) {
    if (notice) SendMessageA(page, notice, 0, 0);
    EXPECT_FALSE(visible(PAGE_TRANSPARENCY)) << notice;
    EXPECT_TRUE(visible(PAGE_VARIANT_FIRST)) << notice;
  }
  // Turning the grid off shows the nib controls again, but this must not simply show them all: the
  // transparency field has to stay hidden because the image has one bit per pixel.
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(PAGE_GRID_TOGGLE, BN_CLICKED), 0);
  EXPECT_TRUE(visible(PAGE_SIZE));
  EXPECT_FALSE(visible(PAGE_TRANSPARENCY)) << "hidden for the 1-bit image";
  EXPECT_FALSE(enabled(PAGE_ATTR_7122));
  EXPECT_FALSE(enabled(PAGE_MERGE));
}

// Save-as names and the boxes shown, as the user would give and see them.
struct NameScript {
  std::vector<std::string> names;      // given in turn; none left: cancelled
  std::vector<std::string> proposed;   // what save-as proposed
  std::vector<std::string> boxes;      // the texts of the boxes shown
  int answer = IDYES;
};
NameScript* g_names = nullptr;

// The name buffer works in both directions: on entry it holds the proposal, which is recorded, and
// on return the name given. A result of 0 means cancelled and leaves the buffer as it was. The
// buffer must have room for BRUSH_NAME_CHARS characters and the terminator; a longer scripted name
// is cut to that.
int GiveName(HWND, char* name) {
  g_names->proposed.push_back(name);
  if (g_names->names.empty()) return 0;
  std::snprintf(name, BRUSH_NAME_CHARS + 1, "%s", g_names->names.front().c_str());
  g_names->names.erase(g_names->names.begin());
  return 1;
}

// Gives the same answer to each box until the test changes it. A test that needs different answers
// has to set script_.answer between its commands.
int ShowBox(HWND, LPCSTR text, LPCSTR, UINT) {
  g_names->boxes.push_back(text);
  return g_names->answer;
}

// Runs the brush page with the name dialog and the message boxes replaced by a script, so that
// saving, deleting and resetting brushes finish inside the command that starts them. The tests
// begin on paint-brush variant 6495, which is index 0 of its family.
class BrushNames : public ToolPages {
 protected:
  void SetUp() override {
    ToolPages::SetUp();
    g_names = &script_;
    BrushNamesSetAsk(GiveName);
    before_ = ReportSetMessageBox(ShowBox);
    // The tool and variant are chosen before Open, because the page fills its list of names for
    // the variant it finds then.
    g_currentToolId = TOOL_PAINT_FAMILY;
    GetToolState()->variantId = 6495;
    Open(TOOL_PAINT_FAMILY);
    page_ = g_page12060;
    state_ = GetToolState();
  }
  void TearDown() override {
    ReportSetMessageBox(before_);
    BrushNamesSetAsk(nullptr);
    g_names = nullptr;
    ToolPages::TearDown();
  }
  void Command(int id, UINT code = BN_CLICKED) {
    SendMessageA(page_, WM_COMMAND, MAKEWPARAM(id, code), 0);
  }
  void SaveAs(const std::vector<std::string>& names) {
    // Replaces the queue of names instead of adding to it, so names left from an earlier call are
    // dropped. An empty list means the user cancels, though the proposal is still recorded.
    script_.names = names;
    Command(TOOL_PANEL_LIBRARY_BUTTON);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    const int n = int(SendDlgItemMessageA(page_, PAGE_BRUSH_NAMES, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char text[64] = "";
      // CB_GETLBTEXT takes no buffer length and copies the whole text, so the buffer has to be
      // larger than the longest name in the list.
      SendDlgItemMessageA(page_, PAGE_BRUSH_NAMES, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
      out.push_back(text);
    }
    return out;
  }
  // Position 0 is the unnamed brush, for which presetIndex is -1. For a named brush the list
  // position and presetIndex are the same number, counted from 1.
  int Selected() { return int(SendDlgItemMessageA(page_, PAGE_BRUSH_NAMES, CB_GETCURSEL, 0, 0)); }

  NameScript script_;
  ReportMessageBoxProc before_ = nullptr;
  HWND page_ = 0;
  ToolState* state_ = nullptr;
};

TEST_F(BrushNames, SavedNamesAreListedChosenReplacedAndDeletedButTheUnnamedBrushStays) {
  const std::vector<std::string> first = Names();
  ASSERT_EQ(first.size(), 1u) << "the unnamed brush alone";
  const std::string unnamed = first[0];
  SaveAs({"Oak"});
  SaveAs({"Pine"});
  EXPECT_EQ(Names(), (std::vector<std::string>{unnamed, "Oak", "Pine"}));
  EXPECT_EQ(state_->presetIndex, 2);
  EXPECT_EQ(Selected(), 2);
  EXPECT_EQ(g_propBarState.libraryListsStale, 1);
  EXPECT_TRUE(script_.boxes.empty());

  // A name in use asks; No asks for another name, Yes replaces.
  script_.answer = IDNO;
  // "Oak" is taken, so a box appears. The answer No brings the name dialog back, which then
  // receives "Elm". One box and one added name are the result.
  SaveAs({"Oak", "Elm"});
  EXPECT_EQ(script_.boxes.size(), 1u);
  EXPECT_EQ(Names(), (std::vector<std::string>{unnamed, "Oak", "Pine", "Elm"}));
  script_.answer = IDYES;
  SaveAs({"Oak"});
  EXPECT_EQ(Names().size(), 4u);
  // Replacing keeps the position: Oak is still brush 1 and the list keeps its four entries.
  EXPECT_EQ(state_->presetIndex, 1);

  // A modified named brush is unnamed at the next notice; save-as proposes its name.
  state_->presetChanged = 1;
  // Setting the flag alone changes nothing on the page. At this notice it sees a named brush that
  // was modified and makes the unnamed brush current, but remembers the old name for the next
  // save.
  SendMessageA(page_, PAGE_OBJECTS_CHANGED, 0, 0);
  EXPECT_EQ(state_->presetIndex, -1);
  EXPECT_EQ(Selected(), 0);
  script_.proposed.clear();
  SaveAs({});
  EXPECT_EQ(script_.proposed, (std::vector<std::string>{"Oak"}));

  // The unnamed brush is not deleted.
  script_.boxes.clear();
  Command(CMD_BRUSH_NAME_DELETE);
  EXPECT_EQ(script_.boxes, (std::vector<std::string>{ResLoadString(STR_BRUSH_DEFAULT_KEPT)}));
  EXPECT_EQ(Names().size(), 4u);

  // Choosing one makes it current; deleting it leaves the unnamed brush current.
  SendDlgItemMessageA(page_, PAGE_BRUSH_NAMES, CB_SETCURSEL, 2, 0);
  // Position 2 is Pine in the list of unnamed, Oak, Pine, Elm. Deleting it moves Elm up from 3 to
  // 2, so an index kept from before a deletion may point at another brush.
  Command(PAGE_BRUSH_NAMES, CBN_SELCHANGE);
  EXPECT_EQ(state_->presetIndex, 2);
  script_.boxes.clear();
  Command(CMD_BRUSH_NAME_DELETE);
  ASSERT_EQ(script_.boxes.size(), 1u);
  EXPECT_NE(script_.boxes[0].find("Pine"), std::string::npos);
  EXPECT_EQ(Names(), (std::vector<std::string>{unnamed, "Oak", "Elm"}));
  EXPECT_EQ(state_->presetIndex, -1);
  EXPECT_EQ(Selected(), 0);
}

TEST_F(BrushNames, AVariantChosenElsewhereShowsItsNamesAndRecentRowAtTheSettingsNotice) {
  SaveAs({"Oak"});
  ASSERT_EQ(Names().size(), 2u);
  // Changes the variant in the state without going through the page, which goes on showing the old
  // names until it gets the settings notice. Index 7 is variant 6502, whose name then appears in
  // the text of the unnamed brush.
  ASSERT_EQ(BrushVariantSelect(state_, 7, nullptr), 1);  // as the toolbox does
  SendMessageA(page_, PAGE_SETTINGS_CHANGED, 0, 0);
  const std::vector<std::string> names = Names();
  ASSERT_EQ(names.size(), 1u) << "the new variant has no named brushes";
  EXPECT_NE(names[0].find(ResLoadString(6502)), std::string::npos);
  EXPECT_EQ(Face(page_, PAGE_RECENT_FIRST), "8");
}

TEST_F(BrushNames, AFullBrushFileTakesNoMoreNames) {
  char path[MAX_PATH];
  BrushFamilyFilePath(state_, path);
  // The semicolons alone reach BRUSH_FILE_MAX_BYTES and the section line adds four bytes, so the
  // file is over the limit. The size has to be checked before the name is asked for, or the user
  // would type a name that cannot be saved.
  WriteFileBytes(path, "[x]\n" + std::string(BRUSH_FILE_MAX_BYTES, ';'));
  SaveAs({"Oak"});
  EXPECT_EQ(script_.boxes, (std::vector<std::string>{ResLoadString(STR_BRUSH_FILE_FULL)}));
  EXPECT_TRUE(script_.proposed.empty()) << "no name is asked for";
  EXPECT_EQ(Names().size(), 1u);
}

// The installation's default brushes of a paint-brush variant: brush i named names[i] with the
// amount 10 × (i + 1), the variant counting `count` brushes (a damaged file counts more).
void WriteDefaults(int variantId, const std::vector<std::string>& names, int count) {
  // A scratch brush, so that the current tool's state is left alone. The settings functions called
  // below work from its tool id and variant id.
  ToolState brush{};
  brush.toolId = TOOL_PAINT_FAMILY;
  brush.variantId = variantId;
  char path[MAX_PATH], variant[TOOL_NAME_BYTES];
  ASSERT_TRUE(ToolConfigPath(7612, path));
  BrushVariantSection(&brush, variant);
  // Not used by name: while this object exists, the brush settings functions work on the default
  // file instead of the user's. It must stay in scope until the count has been written.
  const CNamedSettingsFile file(path);
  for (size_t i = 0; i < names.size(); ++i) {
    // Brushes are numbered from 1. A brush's own section is the variant's section name followed by
    // the brush name, so storing the name and storing the settings are two separate writes.
    BrushPresetSetName(&brush, int(i + 1), names[i].c_str());
    brush.nib.amount = int(10 * (i + 1));
    BrushPresetStore((variant + names[i]).c_str(), &brush);
  }
  // Written separately from the names, which lets a test claim three brushes after naming two.
  BrushFamilySetPresetCount(&brush, variant, count);
}

// The user's named brushes of a paint-brush variant.
std::vector<std::string> UserNames(int variantId) {
  ToolState brush{};
  brush.toolId = TOOL_PAINT_FAMILY;
  brush.variantId = variantId;
  char variant[TOOL_NAME_BYTES];
  BrushVariantSection(&brush, variant);
  std::vector<std::string> out;
  // Goes by the stored count and reads the names from the user's file, independently of the list
  // on the page. A reset that changed only the list would therefore be noticed.
  for (int i = 1, n = BrushFamilyGetPresetCount(&brush, variant); i <= n; ++i) {
    char name[TOOL_NAME_BYTES];
    BrushPresetName(&brush, name, variantId, i, variant);
    out.push_back(name);
  }
  return out;
}

TEST_F(BrushNames, ResettingTheVariantKeepsOnlyTheDefaultBrushesAndMakesTheFirstCurrent) {
  SaveAs({"Oak"});
  SaveAs({"Pine"});
  SaveAs({"Elm"});
  WriteDefaults(6495, {"Soft", "Hard"}, 2);
  // Cleared because the three saves above have already marked the library lists stale. The reset
  // must do so by itself.
  g_propBarState.libraryListsStale = 0;
  Command(CMD_BRUSH_RESET_VARIANT);
  EXPECT_EQ(UserNames(6495), (std::vector<std::string>{"Soft", "Hard"}));
  // The unnamed brush and the two defaults.
  EXPECT_EQ(Names().size(), 3u);
  EXPECT_EQ(state_->presetIndex, 1);
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(state_->nib.amount, 10) << "the first default brush is loaded";
  EXPECT_EQ(g_propBarState.libraryListsStale, 1);
  char path[MAX_PATH];
  BrushFamilyFilePath(state_, path);
  // The raw bytes are searched because a name could vanish from the numbered list while the
  // section with its settings stayed behind in the file.
  const std::string user = ReadFileBytes(path);
  for (const char* gone : {"Oak", "Pine", "Elm"})
    EXPECT_EQ(user.find(gone), std::string::npos) << gone << "'s brush and name are deleted";

  // A changed named brush goes back to its default settings, in the user's file too.
  SendDlgItemMessageA(page_, PAGE_BRUSH_NAMES, CB_SETCURSEL, 2, 0);
  Command(PAGE_BRUSH_NAMES, CBN_SELCHANGE);
  // Hard's default amount is 20, as the second brush. Saving 77 over it makes the user's file
  // differ from the defaults, so the reset that follows has something to undo in the file as well
  // as in memory.
  state_->nib.amount = 77;
  script_.answer = IDYES;
  SaveAs({"Hard"});
  ASSERT_EQ(state_->presetIndex, 2);
  ASSERT_EQ(state_->nib.amount, 77);
  Command(CMD_BRUSH_RESET_BRUSH);
  EXPECT_EQ(state_->nib.amount, 20);
  EXPECT_EQ(state_->presetIndex, 2);
  // The amount is wiped and loaded again from the user's file. If the reset had changed only the
  // state, 77 would come back here.
  state_->nib.amount = 0;
  BrushFamilyLoad(state_, 0);
  EXPECT_EQ(state_->nib.amount, 20);
}

TEST_F(BrushNames, AMissingOrDamagedDefaultFileResetsNothingAndStopsTheFamilyReset) {
  SaveAs({"Oak"});
  // Without a default file each of the three commands has to leave both the current settings and
  // the user's names as they are. Deleting first and looking for the defaults afterwards would
  // lose the user's brushes.
  for (UINT command : {CMD_BRUSH_RESET_BRUSH, CMD_BRUSH_RESET_VARIANT, CMD_BRUSH_RESET_FAMILY}) {
    state_->nib.amount = 55;
    Command(int(command));
    EXPECT_EQ(state_->nib.amount, 55) << "no default file: " << command;
    EXPECT_EQ(UserNames(6495), (std::vector<std::string>{"Oak"}));
  }
  // The second variant's file counts three brushes and names two: the family reset stops there.
  WriteDefaults(6495, {"Soft"}, 1);
  // The count says 3 while only A and B have names, so the third brush cannot be read and the file
  // counts as damaged.
  WriteDefaults(6496, {"A", "B"}, 3);
  WriteDefaults(6497, {"C"}, 1);
  // Index 2 is variant 6497, the one after the damaged variant. Its defaults are good, so if Birch
  // survives, the reset really stopped at 6496 and did not skip over it.
  ASSERT_EQ(BrushVariantSelect(state_, 2, nullptr), 1);
  SaveAs({"Birch"});
  ASSERT_EQ(BrushVariantSelect(state_, 0, nullptr), 1);
  Command(CMD_BRUSH_RESET_FAMILY);
  // The family reset goes through the variants in order and keeps what it has done: 6495 has its
  // default, 6496 takes none of the damaged file's names and 6497 is untouched. The variant
  // current before the command is current again afterwards.
  EXPECT_EQ(UserNames(6495), (std::vector<std::string>{"Soft"}));
  EXPECT_EQ(UserNames(6496), (std::vector<std::string>{}));
  EXPECT_EQ(UserNames(6497), (std::vector<std::string>{"Birch"}));
  EXPECT_EQ(state_->variantId, 6495);
}

// This program reads no image format of its own here: a chosen file is one that does not read.
TEST_F(ToolPages, TheBrushImageStaysWhenTheChoiceIsCancelledOrDoesNotReadAndIsDropped) {
  OpenScript script;
  g_open = &script;
  ImportSetOpenDialog(ScriptedOpen);
  g_currentToolId = TOOL_PAINT_FAMILY;
  Open(TOOL_PAINT_FAMILY);
  ToolState* state = GetToolState();
  ASSERT_NE(g_page12061, 0u);
  const auto command = [](UINT id) {
    SendMessageA(g_page12061, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  };
  ImageHeader* image = ImgCreate(IMG_RGB24, 6, 4, 0, 0, 1, nullptr, nullptr);
  ASSERT_NE(image, nullptr);
  // The image is handed to the nib. The test does not free it and expects the pointer to be gone
  // after the command that drops the image.
  state->nib.textureImage = image;
  std::snprintf(state->nib.texturePath, sizeof state->nib.texturePath, "/kept/stone.png");
  state->presetChanged = 0;

  // Cancelled, and then a file that does not read: the image, its path and the flag stay, and
  // the dialog starts in the data folder's textures while no folder was kept.
  command(CMD_BRUSH_IMAGE_BROWSE);
  // The first command ran with no file chosen and so was cancelled. This one names a file that
  // does not exist, which takes the other way out: something is chosen but cannot be read.
  script.chosen = ToolsScratchFolder() + "missing.png";
  command(CMD_BRUSH_IMAGE_BROWSE);
  ASSERT_EQ(script.starts.size(), 2u);
  for (const std::string& start : script.starts)
    EXPECT_NE(start.find(ResLoadString(12)), std::string::npos) << start;
  // The same pointer, not merely an equal image: the old one may be released only after the new
  // one has been read.
  EXPECT_EQ(state->nib.textureImage, image);
  EXPECT_STREQ(state->nib.texturePath, "/kept/stone.png");
  EXPECT_EQ(state->presetChanged, 0);

  // Dropped: no image, no path, the brush changed.
  command(CMD_BRUSH_IMAGE_NONE);
  EXPECT_EQ(state->nib.textureImage, nullptr);
  EXPECT_STREQ(state->nib.texturePath, "");
  EXPECT_EQ(state->presetChanged, 1);
  ImportSetOpenDialog(nullptr);  // as the tools run without the dialog module
  // The script is local to this test, so the pointer must not outlive it.
  g_open = nullptr;
}

TEST_F(ToolPages, TheShapePageOffersItsChoicesAndEnablesTheSizesTheyUse) {
  struct Case { int tool; int choices; bool antiAlias; } tools[] = {
      {TOOL_ELLIPSE_MASK, 2, true}, {TOOL_RECT_MASK, 4, false}};
  for (const Case& c : tools) {
    g_currentToolId = c.tool;
    const HWND panel = Open(c.tool);
    SendMessageA(panel, PANEL_TOOL_CHANGED, 0, 0);
    // Read again for each tool, since a change of tool makes new pages and the earlier handle is
    // no longer valid.
    const HWND page = g_page12070;
    ASSERT_NE(page, 0u);
    EXPECT_EQ(SendDlgItemMessageA(page, PAGE_SHAPE_CHOICE, CB_GETCOUNT, 0, 0), c.choices);
    EXPECT_EQ(IsWindowVisible(GetDlgItem(page, PAGE_ANTI_ALIAS)) != 0, c.antiAlias) << c.tool;
  }
  // The rectangle mask came last in the loop, so this page offers all four choices. The ellipse's
  // page offers two, and indices 2 and 3 below would not exist there.
  const HWND page = g_page12070;
  EXPECT_EQ(Limits(page, PAGE_SIZE), std::make_pair(1, 30000));
  ToolState* state = GetToolState();
  // Choice 2 uses the height alone and choice 3 the width alone. Both cases are needed to show
  // that the two fields are enabled independently.
  struct Choice { int index; bool width, height; } choices[] = {
      {0, false, false}, {1, true, true}, {2, false, true}, {3, true, false}};
  for (const Choice& c : choices) {
    SendDlgItemMessageA(page, PAGE_SHAPE_CHOICE, CB_SETCURSEL, WPARAM(c.index), 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(PAGE_SHAPE_CHOICE, CBN_SELCHANGE), 0);
    EXPECT_EQ(ToolStateGetMaskAttr7135(state), c.index);
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(page, PAGE_SIZE)) != 0, c.width) << c.index;
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(page, PAGE_SECOND_SIZE)) != 0, c.height) << c.index;
  }
  // The height and the feather store as they are typed.
  VfSetValue(page, PAGE_SECOND_SIZE, 120, UNIT_COUNT_WHOLE);
  // No commit follows: this page stores on VFN_EDITED, like the nib page and unlike the brush
  // page.
  Notice(page, PAGE_SECOND_SIZE, VFN_EDITED);
  EXPECT_EQ(ToolStateGetMaskAttr7136(state), 120);
  VfSetValue(page, PAGE_FEATHER, 7, UNIT_COUNT_WHOLE);
  Notice(page, PAGE_FEATHER, VFN_EDITED);
  EXPECT_EQ(ToolStateGetMaskAttr7137(state), 7);
}

// The similarity page's tolerances are sliders with their number boxes, 0 to 100: a number
// typed moves the track and goes into the state, and a mode shows its own first tolerance.
TEST_F(ToolPages, TheSimilarityPageShowsTheToleranceOfItsModeOnSliders) {
  Open(TOOL_WAND);
  const HWND page = g_page12071;
  ToolState* state = GetToolState();
  // Three different values, so that a slider reading the wrong tolerance cannot pass by chance.
  ToolStateSetTolerance(state, 11);
  ToolStateSetTolerance2(state, 22);
  ToolStateSetTolerance3(state, 33);
  // The first slider stands for a different item in each mode: tolerance 1 in RGB mode, tolerance
  // 2 in HSB mode. After this click it moves from 11 to 22, and the saturation slider appears with
  // tolerance 3.
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(PAGE_MODE_HSB, BN_CLICKED), 0);
  EXPECT_EQ(ToolStateGetToleranceMode(state), 1);
  EXPECT_EQ(SliderGetValue(page, PAGE_TOLERANCE), 22);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, PAGE_TOLERANCE_SAT)));
  SendMessageA(page, PAGE_SETTINGS_CHANGED, 0, 0);
  EXPECT_EQ(SliderGetValue(page, PAGE_TOLERANCE_SAT), 33) << "re-read from the state";
  // Typed into the number box: the slider and the state take it, past 100 held at 100.
  const HWND box = GetWindow(GetDlgItem(page, PAGE_TOLERANCE), GW_CHILD);
  // The number box is a child window of the slider, not a control of the page, so it cannot be
  // found by an id on the page.
  ASSERT_NE(box, 0u);
  struct Typed { const char* text; int value; } typed[] = {{"40", 40}, {"250", 100}, {"0", 0}};
  for (const Typed& t : typed) {
    const int before = g_refreshes;
    SetWindowTextA(box, t.text);
    // The key-up makes the slider take the text that was put into its box. Each must cause exactly
    // one refresh, including the 250 that is held at 100.
    SendMessageA(box, WM_KEYUP, '0', 0);
    EXPECT_EQ(SliderGetValue(page, PAGE_TOLERANCE), t.value) << t.text;
    EXPECT_EQ(ToolStateGetTolerance2(state), t.value) << "mode 1 writes the hue tolerance";
    EXPECT_EQ(g_refreshes, before + 1) << t.text;
  }
  SliderSetValue(page, PAGE_TOLERANCE_SAT, 64);  // as a drag leaves it
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(PAGE_TOLERANCE_SAT, 0),
               LPARAM(GetDlgItem(page, PAGE_TOLERANCE_SAT)));
  EXPECT_EQ(ToolStateGetTolerance3(state), 64);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(PAGE_MODE_RGB, BN_CLICKED), 0);
  // The first tolerance is still 11 although the same slider wrote 40, 100 and 0 in the other
  // mode, so the modes do not overwrite each other's values.
  EXPECT_EQ(SliderGetValue(page, PAGE_TOLERANCE), 11);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, PAGE_TOLERANCE_SAT)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, 318)));
}

}  // namespace

namespace {

TEST(CropPage, EditsSizeAndMoveTheRectangleInsideTheImage) {
  // A 100 x 50 image; the rectangle columns 10..29, rows 40 down to 31 (top the larger row).
  const RectL start = {10, 40, 29, 31};
  int32_t shown[4];
  // The four numbers are width, height, top and left. Edges are inclusive and rows count from the
  // bottom: 29 - 10 + 1 = 20 columns, 40 - 31 + 1 = 10 rows, and the top is 50 - 1 - 40 = 9 rows
  // below the upper edge. With 0 as the second argument there is no rectangle and all four are 0.
  CropPageShown(start, 1, 50, shown);
  EXPECT_EQ(std::vector<int32_t>(shown, shown + 4), (std::vector<int32_t>{20, 10, 9, 10}));
  CropPageShown(start, 0, 50, shown);
  EXPECT_EQ(std::vector<int32_t>(shown, shown + 4), (std::vector<int32_t>{0, 0, 0, 0}));

  // Sizes keep the left and top edges: width 30 puts the right edge at 10 + 30 - 1 = 39. Moves
  // keep the size: left 95 would need column 114, so the 20 columns stop at 80 to 99. Top 49 would
  // push the bottom below row 0, so the top row stops at 9 and the field shows 50 - 1 - 9 = 40.
  struct Case { int id; int32_t value; RectL rect; int32_t shown; } cases[] = {
      {PAGE_CROP_WIDTH, 30, {10, 40, 39, 31}, 30},
      {PAGE_CROP_WIDTH, 500, {10, 40, 99, 31}, 90},  // past the right edge: cut back
      {PAGE_CROP_HEIGHT, 5, {10, 40, 29, 36}, 5},
      {PAGE_CROP_HEIGHT, 80, {10, 40, 29, 0}, 41},   // held at row 0: the top plus 1
      {PAGE_CROP_TOP, 0, {10, 49, 29, 40}, 0},       // moves keeping its height
      {PAGE_CROP_TOP, 49, {10, 9, 29, 0}, 40},       // held so the bottom stays at 0
      {PAGE_CROP_LEFT, 0, {0, 40, 19, 31}, 0},
      {PAGE_CROP_LEFT, 95, {80, 40, 99, 31}, 80},    // held at the right edge
  };
  for (const Case& c : cases) {
    RectL r = start;
    // Starts at a value no case expects, so an edit that fails to report its result is noticed.
    int32_t s = -1;
    CropPageEdit(&r, c.id, c.value, 100, 50, &s);
    EXPECT_TRUE(r.x0 == c.rect.x0 && r.top == c.rect.top && r.x1 == c.rect.x1 &&
                r.bottom == c.rect.bottom)
        << c.id << " " << c.value << ": " << r.x0 << " " << r.top << " " << r.x1 << " " << r.bottom;
    EXPECT_EQ(s, c.shown) << c.id << " " << c.value;
  }
}

TEST_F(ToolPages, TheCropPageWritesTheToolsRectangleAndFirstTakesTheStoredOneAfterADocumentChange) {
  // Opened on another tool, so that the document exists before the crop page is made.
  Open(TOOL_HAND);
  ActiveDocument(24, 1);  // 8 x 8
  g_currentToolId = TOOL_CROP;
  SendMessageA(Rollup()->m_hWnd, PANEL_TOOL_CHANGED, 0, 0);
  const HWND page = g_page12085;
  ASSERT_NE(page, 0u);
  ToolState* state = GetToolState();
  const RectL stored = {1, 6, 4, 3};
  ToolStateSetCropRect(state, &stored, 1);
  SendMessageA(page, PAGE_SETTINGS_CHANGED, 0, 0);
  EXPECT_EQ(Pixels(page, PAGE_CROP_WIDTH), 4);
  VfSetValue(page, PAGE_CROP_WIDTH, 20, UNIT_PIXEL);
  Notice(page, PAGE_CROP_WIDTH, VFN_EDITED);
  // Column 1 plus a width of 20 would end at column 20. The edge is held at 7, which leaves 7 - 1
  // + 1 = 7 columns, and the field is rewritten to match.
  EXPECT_EQ(state->cropRect.x1, 7) << "held at the image's last column";
  EXPECT_EQ(Pixels(page, PAGE_CROP_WIDTH), 7) << "the field shows the cut width";
  EXPECT_EQ(g_refreshes, 1);

  // After this notice the page no longer trusts the rectangle behind its fields. The next edit is
  // used to take the tool's rectangle again, so the typed 0 is replaced by 1 and has to be entered
  // a second time.
  SendMessageA(page, PAGE_DOCUMENT_CHANGED, 0, 0);
  VfSetValue(page, PAGE_CROP_LEFT, 0, UNIT_PIXEL);
  Notice(page, PAGE_CROP_LEFT, VFN_EDITED);
  EXPECT_EQ(state->cropRect.x0, 1) << "the first edit only takes the stored rectangle";
  EXPECT_EQ(Pixels(page, PAGE_CROP_LEFT), 1);
  VfSetValue(page, PAGE_CROP_LEFT, 0, UNIT_PIXEL);
  Notice(page, PAGE_CROP_LEFT, VFN_EDITED);
  EXPECT_EQ(state->cropRect.x0, 0);
  // The left edge moves from 1 to 0 and the width of 7 is kept, so the right edge goes from 7 to
  // 6.
  EXPECT_EQ(state->cropRect.x1, 6);
}

// Each list beside the fields starts at the document's unit of its direction and sets it on its
// pair of fields: the width and the left edge, or the height and the top edge.
TEST_F(ToolPages, TheCropPageShowsTheRectangleInTheUnitOfEachDirectionsList) {
  Open(TOOL_HAND);
  ActiveDocument(24, 1, 2, 144);  // 144 x 144 at 72 dots per inch
  // The two directions get different units, so that a list acting on the wrong pair of fields
  // would show.
  doc_->SetUnitX(UNIT_INCH);
  doc_->SetUnitY(UNIT_MILLIMETRE);
  g_currentToolId = TOOL_CROP;
  SendMessageA(Rollup()->m_hWnd, PANEL_TOOL_CHANGED, 0, 0);
  const HWND page = g_page12085;
  ASSERT_NE(page, 0u);
  ToolState* state = GetToolState();
  // 89 - 18 + 1 and 125 - 54 + 1 are both 72, and the top is 144 - 1 - 125 = 18. At 72 dots per
  // inch that makes an inch square, a quarter inch from the left and the top.
  const RectL rect = {18, 125, 89, 54};  // 72 x 72 pixels, 18 from the left and the top
  ToolStateSetCropRect(state, &rect, 1);
  SendMessageA(page, PAGE_SETTINGS_CHANGED, 0, 0);
  ASSERT_NE(GetDlgItem(page, PAGE_CROP_UNIT_X), 0u);
  ASSERT_NE(GetDlgItem(page, PAGE_CROP_UNIT_Y), 0u);
  struct Shows { int id, unit; double value; int pixels; };
  auto expect = [&](const std::vector<Shows>& shows, const char* when) {
    for (const Shows& f : shows) {
      EXPECT_EQ(VfGetUnit(page, f.id), f.unit) << f.id << " " << when;
      // As many decimals as tell one pixel from the next: one for millimetres at 72 dpi.
      EXPECT_NEAR(VfGetValue(page, f.id, f.unit), f.value, 0.051) << f.id << " " << when;
      // The pixel value is checked as well, because changing the unit must not move the rectangle
      // even where the shown number is rounded.
      EXPECT_EQ(Pixels(page, f.id), f.pixels) << f.id << " " << when;
    }
  };
  expect({{PAGE_CROP_WIDTH, UNIT_INCH, 1.0, 72},
          {PAGE_CROP_LEFT, UNIT_INCH, 0.25, 18},
          {PAGE_CROP_HEIGHT, UNIT_MILLIMETRE, 25.4, 72},
          {PAGE_CROP_TOP, UNIT_MILLIMETRE, 6.35, 18}},
         "at first");
  // Centimetres, the third length of the list, for the horizontal pair only.
  SendDlgItemMessageA(page, PAGE_CROP_UNIT_X, CB_SETCURSEL, 2, 0);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(PAGE_CROP_UNIT_X, CBN_SELCHANGE),
               LPARAM(GetDlgItem(page, PAGE_CROP_UNIT_X)));
  expect({{PAGE_CROP_WIDTH, UNIT_CENTIMETRE, 2.54, 72},
          {PAGE_CROP_LEFT, UNIT_CENTIMETRE, 0.635, 18},
          {PAGE_CROP_HEIGHT, UNIT_MILLIMETRE, 25.4, 72}},
         "in centimetres");
  // A width typed in the unit shown is stored in pixels.
  VfSetValue(page, PAGE_CROP_WIDTH, 1.27, UNIT_CENTIMETRE);
  Notice(page, PAGE_CROP_WIDTH, VFN_EDITED);
  // 1.27 centimetres is half an inch, 36 pixels, so the last column is 18 + 36 - 1 = 53.
  EXPECT_EQ(state->cropRect.x1, 18 + 36 - 1);
  // Another document's units come with it.
  doc_->SetUnitX(UNIT_POINT);
  // The document's unit replaces the centimetres picked from the list, while the width stays at 36
  // pixels.
  SendMessageA(page, PAGE_DOCUMENT_CHANGED, 0, 0);
  EXPECT_EQ(VfGetUnit(page, PAGE_CROP_WIDTH), UNIT_POINT);
  EXPECT_EQ(VfGetUnit(page, PAGE_CROP_LEFT), UNIT_POINT);
  EXPECT_EQ(Pixels(page, PAGE_CROP_WIDTH), 36);
}

}  // namespace

namespace {

TEST(FillPage, TheTransparencyIsShownOnAScaleOf99) {
  // The rounding term stores 0 as 1, which is shown as 0 again.
  struct Case { int shown, stored; } cases[] = {{50, 130}, {0, 1}, {99, 255}, {1, 3}};
  // The pairs 50 and 130, 99 and 255, and 0 and 1 also convert back to the number shown, so
  // reopening the page does not shift them.
  for (const Case& c : cases) EXPECT_EQ(FillPageStoredLevel(c.shown), c.stored) << c.shown;
  EXPECT_EQ(FillPageShownLevel(130), 50);
  EXPECT_EQ(FillPageShownLevel(255), 99);
  EXPECT_EQ(FillPageShownLevel(1), 0);
}

// Counts the fill-changed messages meant for the roll-up. It is global because the hook that
// counts is a lambda without captures.
int g_fillPosts = 0;

// The fill kind buttons show pictures; their tips name the kinds, on the fill and the shapes'
// pages alike, and a new document attaches them anew.
TEST_F(ToolPages, TheFillKindButtonsGetTheirTipsOnBothPages) {
  // Opened on a tool that has neither of the two pages, so that the count taken below holds no
  // tips from them.
  Open(TOOL_ZOOM);
  CTreeRollupPanel* rollup = Rollup();
  const INT_PTR before = rollup->m_tipTexts.GetSize();
  for (int tool : {TOOL_FILL, TOOL_RECTANGLE}) {
    const INT_PTR from = rollup->m_tipTexts.GetSize();
    g_currentToolId = tool;
    SendMessageA(rollup->m_hWnd, PANEL_TOOL_CHANGED, 0, 0);
    // Four kind buttons, so four texts are added for each page, in button order: the first is the
    // uniform kind and the fourth the texture kind.
    ASSERT_EQ(rollup->m_tipTexts.GetSize(), from + 4) << tool;
    EXPECT_EQ(rollup->m_tipTexts[from], CString("Uniform fill")) << tool;
    EXPECT_EQ(rollup->m_tipTexts[from + 3], CString("Texture fill")) << tool;
  }
  SendMessageA(g_page12072, PAGE_DOCUMENT_CHANGED, 0, 0);
  // Four texts for the fill page, four for the shape page and four more for the new document.
  // Texts already in the list stay, so the list grows with each attachment.
  EXPECT_EQ(rollup->m_tipTexts.GetSize(), before + 12);
}

TEST_F(ToolPages, AKindButtonChangesTheCurrentFillOnceAndTheButtonsFollowTheFill) {
  static FillNotifyHooks hooks;
  // The static keeps its contents between runs of the test, so it is emptied before the members
  // needed here are set.
  hooks = FillNotifyHooks{};
  hooks.rollupOpen = [] { return 1; };
  hooks.postToRollup = [](UINT message) { g_fillPosts += message == MSG_FILL_CHANGED; };
  FillSetNotifyHooks(&hooks);
  ASSERT_EQ(CurrentFillSettings().Load(), 1);
  Open(TOOL_FILL);
  const HWND page = g_page12079;
  ASSERT_NE(page, 0u);
  EXPECT_EQ(FillPagePressedButton(), 326) << "a uniform fill";
  g_fillPosts = 0;
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(327, BN_CLICKED), 0);
  EXPECT_EQ(CurrentFillSettings().GetKind(), CURRENT_FILL_FOUNTAIN);
  EXPECT_EQ(g_fillPosts, 1);
  // Clicking the kind that is already current must not announce a change, or the panels would
  // update for nothing.
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(327, BN_CLICKED), 0);
  EXPECT_EQ(g_fillPosts, 1) << "the kind shown: nothing";
  EXPECT_EQ(FillPagePressedButton(), 327);
  // A colour made current elsewhere: the buttons follow at 1231.
  const ColorRec red = CurrentFillSettings().Color();
  // Making a colour current turns the fill uniform again, even though it is the colour the fill
  // already had. The page learns of it from the notice and not from the call.
  SetCurrentFillColor(&red);
  SendMessageA(page, PAGE_FILL_CHANGED, 0, 0);
  EXPECT_EQ(FillPagePressedButton(), 326);

  // The transparency field: 50 stores 130.
  VfSetValue(page, PAGE_TRANSPARENCY, 50, UNIT_COUNT_WHOLE);
  Notice(page, PAGE_TRANSPARENCY, VFN_EDITED);
  EXPECT_EQ(ToolStateGetAttr7102(GetToolState()), 130);
  CurrentFillSettings().Save();
  // Takes the hooks out again, so that fill changes after this test no longer reach the counter.
  FillSetNotifyHooks(nullptr);
}

}  // namespace

namespace {

TEST_F(ToolPages, TheRightButtonBoxStoresTheInverseAndTheEyedropperItsSample) {
  Open(TOOL_EYEDROPPER);
  const HWND page = g_page12064;
  ASSERT_NE(page, 0u);
  ToolState* state = GetToolState();
  EXPECT_EQ(SendDlgItemMessageA(page, PAGE_SAMPLE, CB_GETCOUNT, 0, 0), 4);
  SendDlgItemMessageA(page, PAGE_SAMPLE, CB_SETCURSEL, 2, 0);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(PAGE_SAMPLE, CBN_SELCHANGE), 0);
  EXPECT_EQ(state->sampleSize, 2);
  for (UINT check : {BST_CHECKED, BST_UNCHECKED}) {
    CheckDlgButton(page, PAGE_RIGHT_BUTTON, check);
    // CheckDlgButton sends no click, so the notice follows by hand. The box shows the opposite of
    // the flag: checked stores 0 and unchecked stores 1.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(PAGE_RIGHT_BUTTON, BN_CLICKED), 0);
    EXPECT_EQ(state->rightButtonMenu, check == BST_CHECKED ? 0 : 1);
  }
  // One refresh for the sample size and one for each of the two clicks on the box.
  EXPECT_EQ(g_refreshes, 3);
  // The zoom tool's page reads the same flag the same way.
  state->rightButtonMenu = 0;
  g_currentToolId = TOOL_ZOOM;
  SendMessageA(Rollup()->m_hWnd, PANEL_TOOL_CHANGED, 0, 0);
  EXPECT_EQ(IsDlgButtonChecked(g_page12086, PAGE_RIGHT_BUTTON), BST_CHECKED);
}

}  // namespace

namespace {

TEST_F(ToolPages, GoldenTheBrushFamilyPanelShowsTheNibPage) {
  const HWND panel = Open(TOOL_PAINT_FAMILY);
  const HWND window = GetParent(panel);
  // Draws what is still waiting to be painted before the picture is compared. An empty result
  // means the window matches; otherwise the text says why not.
  UpdateWindow(window);
  EXPECT_EQ(CompareWindowGolden(window, "tools/settings", "rollup_12015_brush"), "");
}

}  // namespace

namespace {

TEST_F(ToolPages, AnUnfilledShapeKeepsAnOutlineAndAKindButtonFillsIt) {
  ASSERT_EQ(CurrentFillSettings().Load(), 1);
  Open(TOOL_RECTANGLE);
  const HWND page = g_page12072;
  ASSERT_NE(page, 0u);
  ToolState* state = GetToolState();
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, PAGE_CORNER))) << "the rectangle's corners";
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, PAGE_JOIN)));
  EXPECT_EQ(Limits(page, PAGE_SIZE), std::make_pair(0, 100));

  // Filled with width 0; no fill raises the width to 1.
  state->fillOn = 1;
  // A width of 0 is allowed as long as the shape is filled. Removing the fill would then leave
  // nothing to draw, so the page raises the width to 1 at the same moment.
  ToolStateSetSize(state, 0);
  SendMessageA(page, PAGE_SETTINGS_CHANGED, 0, 0);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(PAGE_NO_FILL, BN_CLICKED), 0);
  EXPECT_EQ(state->fillOn, 0);
  EXPECT_EQ(ToolStateGetSize(state), 1);
  EXPECT_EQ(Shown(page, PAGE_SIZE), 1);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, PAGE_SHAPE_EDIT_FILL)));
  // Unfilled, a width of 0 typed becomes 1.
  VfSetValue(page, PAGE_SIZE, 0, UNIT_COUNT_WHOLE);
  Notice(page, PAGE_SIZE, VFN_EDITED);
  EXPECT_EQ(ToolStateGetSize(state), 1);

  // The uniform kind's button, with the fill uniform: filled, the kind unchanged.
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(PAGE_SHAPE_KIND_FIRST, BN_CLICKED), 0);
  // Unlike the fill page, where the button of the current kind does nothing, here the same click
  // also turns the fill on and so must act even if the kind stays the same.
  EXPECT_EQ(state->fillOn, 1);
  EXPECT_EQ(ShapePagePressedButton(state), PAGE_SHAPE_KIND_FIRST);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(PAGE_SHAPE_KIND_FIRST + 1, BN_CLICKED), 0);
  EXPECT_EQ(CurrentFillSettings().GetKind(), CURRENT_FILL_FOUNTAIN);
  // Filled, a width of 0 is kept.
  VfSetValue(page, PAGE_SIZE, 0, UNIT_COUNT_WHOLE);
  Notice(page, PAGE_SIZE, VFN_EDITED);
  EXPECT_EQ(ToolStateGetSize(state), 0);
  EXPECT_GE(g_refreshes, 4) << "every notice refreshes the tool";
  // The polygon shows its joins, not the corners.
  g_currentToolId = TOOL_POLYGON;
  SendMessageA(Rollup()->m_hWnd, PANEL_TOOL_CHANGED, 0, 0);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(g_page12072, PAGE_JOIN)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(g_page12072, PAGE_CORNER)));
  SendDlgItemMessageA(g_page12072, PAGE_JOIN, CB_SETCURSEL, 2, 0);
  SendMessageA(g_page12072, WM_COMMAND, MAKEWPARAM(PAGE_JOIN, CBN_SELCHANGE), 0);
  // The combo stores the id of the join style, 603 for index 2, and not the index itself.
  EXPECT_EQ(GetToolState()->joinStyle, 603);
  CurrentFillSettings().Save();
}

}  // namespace

namespace {

TEST_F(ToolPages, WhatThePagesSetIsKeptForTheNextStart) {
  // The brush family's variant and brush, as the tool's start loads them.
  g_currentToolId = TOOL_PAINT_FAMILY;
  ToolStateLoad(GetToolState(), 1);
  Open(TOOL_PAINT_FAMILY);
  struct Field { int id, value; } fields[] = {
      {PAGE_SIZE, 25}, {PAGE_TRANSPARENCY, 40}, {PAGE_ATTR_7122, 0}, {PAGE_ATTR_7122, 60}};
  for (const Field& f : fields) {
    // PAGE_ATTR_7122 is listed twice so that it is moved to 0 first, and the commit of 60 is then
    // a change whatever the field held before.
    VfSetValue(g_page12060, f.id, f.value, UNIT_COUNT_WHOLE);
    Notice(g_page12060, f.id, VFN_COMMITTED);
  }
  SendDlgItemMessageA(g_page12060, PAGE_MERGE, CB_SETCURSEL, 2, 0);
  SendMessageA(g_page12060, WM_COMMAND, MAKEWPARAM(PAGE_MERGE, CBN_SELCHANGE), 0);
  const int mode = ToolStateGetMergeModeId(GetToolState());
  // The tool is left (its settings saved), the record forgets them, the tool comes back.
  g_currentToolId = TOOL_RECT_MASK;
  SendMessageA(Rollup()->m_hWnd, PANEL_TOOL_CHANGED, 0, 0);
  SendDlgItemMessageA(g_page12070, PAGE_SHAPE_CHOICE, CB_SETCURSEL, 1, 0);
  SendMessageA(g_page12070, WM_COMMAND, MAKEWPARAM(PAGE_SHAPE_CHOICE, CBN_SELCHANGE), 0);
  ToolState* state = GetToolState();
  for (int tool : {TOOL_PAINT_FAMILY, TOOL_RECT_MASK}) {
    // Saving and loading go by the tool id in the state, so one record serves both tools once the
    // id is switched before each call.
    state->toolId = tool;
    ToolStateSave(state);
  }
  // Wiped between saving and loading: what is found afterwards can only have come from the stored
  // settings.
  state->nib = {};
  state->maskSizeMode = 0;
  for (int tool : {TOOL_PAINT_FAMILY, TOOL_RECT_MASK}) {
    state->toolId = tool;
    ToolStateLoad(state, 1);
  }
  EXPECT_EQ(ToolStateGetMaskAttr7135(state), 1);
  g_currentToolId = TOOL_PAINT_FAMILY;
  SendMessageA(Rollup()->m_hWnd, PANEL_TOOL_CHANGED, 0, 0);
  const HWND page = g_page12060;
  EXPECT_EQ(Shown(page, PAGE_SIZE), 25);
  EXPECT_EQ(Shown(page, PAGE_TRANSPARENCY), 40);
  EXPECT_EQ(Shown(page, PAGE_ATTR_7122), 60);
  EXPECT_EQ(ToolStateGetMergeModeId(GetToolState()), mode);
  const LRESULT sel = SendDlgItemMessageA(page, PAGE_MERGE, CB_GETCURSEL, 0, 0);
  // Compares the id attached to the selected entry, so the check holds wherever the mode stands in
  // the list.
  EXPECT_EQ(SendDlgItemMessageA(page, PAGE_MERGE, CB_GETITEMDATA, WPARAM(sel), 0), mode);
}

}  // namespace

namespace {

// Field 218: the effect brush's amount in its variant's range, the airbrush rate while the
// airbrush is on, or nothing (disabled at 0); a commit writes the item it shows.
TEST_F(ToolPages, TheAmountFieldEditsTheItemItStandsFor) {
  ToolState* state = GetToolState();
  state->variantId = 6519;
  Open(TOOL_EFFECT_FAMILY);
  const HWND page = g_page12060;
  ASSERT_NE(page, 0u);
  // The variant decides the range and whether the field is in use at all, and the airbrush comes
  // before both: 6515 has no amount of its own, but with the airbrush on the field edits the rate
  // from 1 to 100. A null item means there is nothing to write to.
  struct Case { int tool, variant, airbrush; bool enabled; int low, high; int* item; } cases[] = {
      {TOOL_EFFECT_FAMILY, 6519, 0, true, -180, 180, &state->nib.amount},
      {TOOL_EFFECT_FAMILY, 6517, 0, true, -100, 100, &state->nib.amount},
      {TOOL_EFFECT_FAMILY, 6520, 0, true, 1, 100, &state->nib.amount},
      {TOOL_EFFECT_FAMILY, 6515, 0, false, 0, 100, nullptr},
      {TOOL_EFFECT_FAMILY, 6515, 1, true, 1, 100, &state->nib.airbrushRate},
      {TOOL_PAINT_FAMILY, 6495, 0, false, 0, 100, nullptr},
  };
  for (const Case& c : cases) {
    g_currentToolId = state->toolId = c.tool;  // the page reads the current tool's state
    state->variantId = c.variant;
    state->nib.airbrushOn = c.airbrush;
    // Both items start at the same value, so only the write below tells which of them the field
    // stands for.
    state->nib.amount = state->nib.airbrushRate = 7;
    state->presetChanged = 0;
    SendMessageA(page, PAGE_SETTINGS_CHANGED, 0, 0);
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(page, PAGE_AMOUNT)) != 0, c.enabled) << c.variant;
    EXPECT_EQ(Shown(page, PAGE_AMOUNT), c.enabled ? 7 : 0) << c.variant;
    char label[16] = "";
    GetDlgItemTextA(page, PAGE_AMOUNT_LABEL, label, sizeof label);
    EXPECT_STREQ(label, ResLoadString(c.airbrush ? STR_AMOUNT_RATE : STR_AMOUNT));
    EXPECT_EQ(Limits(page, PAGE_AMOUNT), std::make_pair(c.low, c.high)) << c.variant;
    VfSetValue(page, PAGE_AMOUNT, 42, UNIT_COUNT_WHOLE);
    Notice(page, PAGE_AMOUNT, VFN_EDITED);
    EXPECT_EQ(state->nib.amount, 7) << "only a commit stores";
    Notice(page, PAGE_AMOUNT, VFN_COMMITTED);
    if (c.item) {
      EXPECT_EQ(*c.item, 42) << c.variant;
      EXPECT_EQ(state->presetChanged, 1);
    } else {
      // A commit from a field that stands for nothing must leave both numbers alone.
      EXPECT_EQ(state->nib.amount, 7);
      EXPECT_EQ(state->nib.airbrushRate, 7);
    }
  }
  state->nib.airbrushOn = 0;
}

// Page 12062: the stamps' fields store on commit and the sliders on any move; each write marks
// the brush modified, refreshes the tool and tells the panels (the property bar's fields go
// stale with them). A stored number of 0 is shown as 1.
TEST_F(ToolPages, TheStampsAndJittersPageWritesTheBrushAndTellsThePanels) {
  ToolState* state = GetToolState();
  state->nib.bristles = 0;
  Open(TOOL_EFFECT_FAMILY);
  const HWND page = g_page12062;
  ASSERT_NE(page, 0u);
  EXPECT_EQ(Shown(page, PAGE_STAMP_NUMBER), 1);
  // Clears the three marks, runs one edit and expects exactly one refresh. The item is read only
  // after the edit has run, so the edit itself may fill it in, as the slider case below does.
  auto expectWrite = [&](const char* what, const std::function<void()>& edit, int* item, int want) {
    state->presetChanged = 0;
    g_propBarState.fieldGroupsStale = 0;
    g_refreshes = 0;
    edit();
    EXPECT_EQ(*item, want) << what;
    EXPECT_EQ(state->presetChanged, 1) << what;
    EXPECT_EQ(g_refreshes, 1) << what;
    EXPECT_EQ(g_propBarState.fieldGroupsStale, 1) << what;
  };
  struct Field { int id, low, high, value; int* item; } fields[] = {
      {PAGE_STAMP_NUMBER, 1, 25, 7, &state->nib.bristles},
      {PAGE_STAMP_SPACING, 1, 999, 120, &state->nib.spacing},
      {PAGE_STAMP_SPREAD, 0, 999, 300, &state->nib.scatter},
      {PAGE_STAMP_FADE, 0, 100, 40, &state->nib.fade},
  };
  for (const Field& f : fields) {
    EXPECT_EQ(Limits(page, f.id), std::make_pair(f.low, f.high)) << f.id;
    // Read after Limits has driven the field to both ends, then compared once a value has been
    // typed. What matters here is that typing leaves the item as it was.
    const int before = *f.item;
    VfSetValue(page, f.id, f.value, UNIT_COUNT_WHOLE);
    Notice(page, f.id, VFN_EDITED);
    EXPECT_EQ(*f.item, before) << "typing alone changes nothing: " << f.id;
    expectWrite("field", [&] { Notice(page, f.id, VFN_COMMITTED); }, f.item, f.value);
  }
  ToolStateSetValue1(state, 5);
  ToolStateSetValue2(state, 6);
  ToolStateSetValue3(state, 7);
  SendMessageA(page, PAGE_SETTINGS_CHANGED, 0, 0);
  EXPECT_EQ(SliderGetValue(page, PAGE_JITTER_HUE), 5);
  EXPECT_EQ(SliderGetValue(page, PAGE_JITTER_2), 6);
  EXPECT_EQ(SliderGetValue(page, PAGE_JITTER_3), 7);
  int value3 = 0;
  // The jitter values are reached through getters and have no address to pass, so the edit copies
  // the result into a local for the check.
  expectWrite("slider 291", [&] {
    SliderSetValue(page, PAGE_JITTER_3, 40);
    Notice(page, PAGE_JITTER_3, 0);
    value3 = ToolStateGetValue3(state);
  }, &value3, 40);
  EXPECT_EQ(ToolStateGetValue1(state), 5) << "the others keep theirs";
  EXPECT_EQ(ToolStateGetValue2(state), 6);
  g_refreshes = 0;
  // The slider has not moved since the last notice. The page compares before it writes, so a
  // repeated notice causes no refresh.
  Notice(page, PAGE_JITTER_3, 0);
  EXPECT_EQ(g_refreshes, 0) << "a notice without a change writes nothing";
  state->nib.bristles = 1;
}

// Menu 10216 of button 309: delete is offered for a named brush only.
TEST_F(ToolPages, TheNamesMenuGreysDeleteForTheUnnamedBrush) {
  Open(TOOL_PAINT_FAMILY);
  const HWND page = g_page12060;
  ASSERT_NE(page, 0u);
  // The entry is added to the combo alone and no brush is saved, which shows that the menu goes by
  // the position selected in the list: 0 is the unnamed brush and anything after it a named one.
  SendDlgItemMessageA(page, PAGE_BRUSH_NAMES, CB_ADDSTRING, 0, LPARAM("Named"));
  for (int selected : {0, 1}) {
    SendDlgItemMessageA(page, PAGE_BRUSH_NAMES, CB_SETCURSEL, WPARAM(selected), 0);
    HMENU popup = 0;
    const HMENU bar = BrushNamesMenu(page, &popup);
    ASSERT_NE(bar, HMENU(0));
    EXPECT_EQ((GetMenuState(popup, CMD_BRUSH_NAME_DELETE, MF_BYCOMMAND) & MF_GRAYED) != 0,
              selected == 0);
    // Destroying the bar destroys the popup inside it too, so the popup must not be destroyed
    // separately.
    DestroyMenu(bar);
  }
}

}  // namespace
