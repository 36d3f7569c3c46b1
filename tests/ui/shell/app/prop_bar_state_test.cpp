// The property bar's shared record, the predicates on the current tool, the pick tools' pages
// and the panel notifiers over a recording host.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/ui/shell/app/recording_host.h"
#include "tools/settings/panel_notify.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/tool_state.h"
#include "ui/controls/rollup_access.h"

namespace {

// The fields fall into three groups by their starting value: -1 for what is shown, 1 for the
// raised requests, 0 for the rest. A new field belongs in the list that matches its initializer.
TEST(PropBarState, StartsWithNothingShownAndEveryRequestRaised) {
  const PropBarState state;
  for (int shown : {state.objectMergeShown, state.objectSliderValue, state.toolMergeShown,
                    state.lineJoinShown, state.gradedFillShown, state.gradientIndexShown,
                    state.objectListImageType, state.toolListImageType, state.maskListTool,
                    state.maskModeShown, state.customNibShown})
    EXPECT_EQ(shown, -1);
  for (int raised : {state.pathStrokeListsStale, state.frameSeqPresent, state.maskPresent,
                     state.linkedPresent, state.paintDirty, state.paperDirty, state.fillDirty,
                     state.pathListsStale, state.fieldGroupsStale, state.documentGeneration,
                     state.fontGeneration})
    EXPECT_EQ(raised, 1);
  for (int zero : {state.currentVariant, state.variantCount, state.selectFirstLibraryEntry,
                   state.toolMergeChanged, state.libraryListsStale, state.brushLibraryChanged,
                   state.libraryEntryChanged, state.libraryEntryIndex, state.fontReselect})
    EXPECT_EQ(zero, 0);
  for (int recent : state.recentVariants) EXPECT_EQ(recent, 0);
  EXPECT_STREQ(state.brushLibraryPath, "");
  EXPECT_EQ(state.reserved[0], 33325);
}

TEST(PropBarState, TheChangeNoticesRaiseTheirRequests) {
  // A local record, so g_propBarState plays no part here; OnToolChanged below still writes the
  // global g_toolState.
  PropBarState state;
  // Any value but -1 would do: it has to differ from the default, or the reset to -1 could not be
  // seen.
  state.gradedFillShown = 7811;
  // Both flags start at 1 in a fresh record, so they are lowered first; otherwise the checks below
  // would pass even if the notice did nothing.
  state.fieldGroupsStale = state.pathListsStale = 0;
  state.OnDocumentChanged();  // no frame: the bars' update reaches nothing
  // The generation counts up from its starting 1 rather than being set like a flag, so one notice
  // gives 2.
  EXPECT_EQ(state.documentGeneration, 2);
  EXPECT_EQ(state.gradedFillShown, -1);
  EXPECT_EQ(state.fieldGroupsStale, 1);
  EXPECT_EQ(state.pathListsStale, 1);
  // Lowered again because the document notice has just raised it, and OnObjectsChanged must be
  // seen raising it by itself.
  state.fieldGroupsStale = 0;
  state.OnObjectsChanged();
  EXPECT_EQ(state.fieldGroupsStale, 1);
  g_toolState.settingsPage = 4;
  state.OnToolChanged();
  EXPECT_EQ(g_toolState.settingsPage, 0);
  const std::string longPath(400, 'p');
  state.SetLibraryPath(longPath.c_str());
  // The stored path keeps at most PROP_BAR_PATH_BYTES - 1 characters, which leaves the last byte
  // for the terminating zero.
  EXPECT_EQ(std::string(state.brushLibraryPath), longPath.substr(0, PROP_BAR_PATH_BYTES - 1));
  EXPECT_EQ(state.brushLibraryChanged, 1);
  state.SetLibraryEntry(12);
  EXPECT_EQ(state.libraryEntryChanged, 1);
  EXPECT_EQ(state.libraryEntryIndex, 12);
}

TEST(PropBarState, PickModePageIds) {
  // Pages 1 to 4 give 245 + page, so page 3 gives 248. Pages 0, 5 and 6 share 245, and a page
  // outside 0 to 6, here 7 and -1, gives 0.
  const std::pair<int, int> cases[] = {{0, 245}, {5, 245}, {6, 245}, {1, 246}, {2, 247},
                                       {3, 248}, {4, 249}, {7, 0},   {-1, 0}};
  ToolState state = {};
  for (const auto& [page, id] : cases) {
    state.settingsPage = page;
    EXPECT_EQ(PickModePageId(&state), id) << page;
  }
}

// The tools each predicate holds for, over every tool id.
TEST(PropBarPredicates, EachHoldsForItsToolsOnly) {
  // Each row is an exact set: a listed tool must make the predicate true and an unlisted one must
  // make it false. Tool 34519, for example, is in "nib" but absent from "nib but curve", so the
  // two predicates must differ on it.
  const struct {
    bool (*predicate)();
    std::vector<int> tools;
    const char* name;
  } cases[] = {
      {IsBrushNibToolCurrent, {34507, 34515, 34516, 34517, 34519, 34526, 34527, 34528, 34533}, "nib"},
      {IsBrushNibOrCustomNibToolCurrent,
       {34507, 34515, 34516, 34517, 34519, 34526, 34527, 34528, 34531, 34533}, "nib or custom"},
      {IsBrushNibToolButCurveCurrent, {34507, 34515, 34516, 34517, 34526, 34527, 34528, 34533},
       "nib but curve"},
      {IsMergeModeToolCurrent,
       {34518, 34519, 34521, 34522, 34523, 34525, 34526, 34527, 34528, 34530, 34531, 34532}, "merge"},
      {IsLineOrPolygonToolCurrent, {34518, 34519, 34523}, "line or polygon"},
      {IsShapeToolCurrent, {34518, 34519, 34521, 34522, 34523}, "shape"},
      {IsRectOrEllipseMaskToolCurrent, {34502, 34503}, "rect or ellipse mask"},
      {IsMaskShapeToolCurrent, {34502, 34503, 34504, 34534}, "mask shape"},
      {IsClosedShapeToolCurrent, {34518, 34521, 34522, 34523}, "closed shape"},
      {IsPaintToolCurrent,
       {34507, 34515, 34516, 34517, 34518, 34519, 34521, 34522, 34523, 34525, 34526, 34527, 34528,
        34531, 34532, 34533}, "paint"},
      {IsTransparencyToolCurrent, {34530}, "transparency"},
      {IsBrushFamilyOrCustomNibToolCurrent, {34526, 34527, 34531}, "family or custom"},
      {IsAnyBrushFamilyOrCustomNibToolCurrent, {34526, 34527, 34528, 34531}, "any family"},
      {IsToleranceToolCurrent, {34505, 34506, 34517, 34525}, "tolerance"},
      {IsGradientStrokeToolCurrent, {34530, 34533}, "gradient stroke"},
      {IsPathEditToolCurrent, {34508}, "path edit"},
      {IsTextToolCurrent, {34524}, "text"},
      {IsTool34501Current, {34501}, "34501"},
      {IsTool34509Current, {34509}, "34509"},
  };
  // The predicates take no argument and read g_currentToolId, so the test drives them through the
  // global and puts it back at the end. The checks are EXPECT, not ASSERT, so a failure still
  // reaches that restore.
  const int saved = g_currentToolId;
  for (const auto& c : cases)
    for (int tool = TOOL_FIRST - 1; tool <= TOOL_LAST + 1; ++tool) {
      // The range runs one id past each end of the tool ids; no row lists those two, so every
      // predicate must be false for them.
      g_currentToolId = tool;
      bool listed = false;
      for (int t : c.tools) listed = listed || t == tool;
      EXPECT_EQ(c.predicate(), listed) << c.name << " " << tool;
    }
  // Anti-aliasing: all but the rectangle mask, the pick tools only off their first page.
  g_toolState.settingsPage = 0;
  // This loop stays within the real tool ids, since the expression below would expect true for an
  // id outside them.
  for (int tool = TOOL_FIRST; tool <= TOOL_LAST; ++tool) {
    g_currentToolId = tool;
    EXPECT_EQ(IsAntiAliasToolCurrent(), tool != 34502 && tool != 34501 && tool != 34509) << tool;
  }
  // With the page off 0, the same two tools that were just expected to fail must now pass.
  g_toolState.settingsPage = 2;
  for (int tool : {34501, 34509}) {
    g_currentToolId = tool;
    EXPECT_TRUE(IsAntiAliasToolCurrent()) << tool;
  }
  g_toolState.settingsPage = 0;
  g_currentToolId = saved;
}

using Posts = std::vector<std::pair<int, UINT>>;

// Builds the expected posts of one message in panel order: Row({12015, 12005}, 1233) gives {12015,
// 1233}, {12005, 1233}. The vectors are compared element by element, so a changed posting order
// fails as well as a missing panel.
Posts Row(std::initializer_list<int> panels, UINT message) {
  Posts posts;
  for (int panel : panels) posts.push_back({panel, message});
  return posts;
}

TEST(PanelNotify, EachNotifierPostsToItsOpenPanelsInOrderThenRunsItsBarStep) {
  // The host records a post only when both its parameters are 0, so a notifier that passed
  // anything else would look as if it had not posted. Its default open panels include 12044 and
  // 19456, which no row expects, so a stray post to either shows up.
  RecordingHost host;
  CRollupHost* saved = g_rollupHost;
  g_rollupHost = &host;
  // The whole record is copied because the notifiers change g_propBarState as they run.
  const PropBarState savedState = g_propBarState;
  // Plain function pointers: the lambdas in the rows capture nothing, so they convert to one while
  // fixing the notifier's argument.
  const struct {
    void (*notify)();
    Posts posts;
    const char* name;
  } rows[] = {
      {NotifyPanelsToolChanged, Row({12015, 12007, 12005, 12025, 12029}, 1224), "tool"},
      {[] { NotifyPanelsObjectsChanged(1); }, Row({12015, 12005, 12024}, 1226), "objects, all"},
      {[] { NotifyPanelsObjectsChanged(0); }, {}, "objects, not all"},
      {NotifyPanelsDocumentChanged, Row({12015, 12007, 12005, 12024, 12025, 12029}, 1227),
       "document"},
      {NotifyPanelsDocumentEdited, Row({12005, 12024, 12015}, 1249), "edited"},
      {NotifyPanels1233, Row({12015, 12005}, 1233), "1233"},
      {NotifyPanels1238, Row({12015}, 1238), "1238"},
      {NotifyPanels1236, Row({12015, 12005}, 1236), "1236"},
      {NotifyPanels1232, {}, "1232"},
      {NotifyPanelsMaskChanged, Row({12015, 12024, 12005}, 1234), "mask"},
      {NotifyPanels1250, Row({12005}, 1250), "1250"},
      {[] { NotifyPanelsToolSettingsChanged(0); }, Row({12015}, 1248), "settings"},
      {[] { NotifyPanelsToolSettingsChanged(1); }, Row({12015, 12005}, 1248), "settings, objects"},
  };
  for (const auto& row : rows) {
    // Posts pile up in the host across calls, so each row starts from an empty list.
    host.posts.clear();
    row.notify();
    EXPECT_EQ(host.posts, row.posts) << row.name;
  }
  // The bar steps.
  g_toolState.settingsPage = 3;
  NotifyPanelsToolChanged();
  EXPECT_EQ(g_toolState.settingsPage, 0);
  g_propBarState.fieldGroupsStale = 0;
  // With 0 nothing is posted, as the "objects, not all" row shows, yet the bar's step must still
  // run.
  NotifyPanelsObjectsChanged(0);
  EXPECT_EQ(g_propBarState.fieldGroupsStale, 1);
  g_propBarState.fieldGroupsStale = 0;
  NotifyPanels1236();
  EXPECT_EQ(g_propBarState.fieldGroupsStale, 1);
  // Compared with the value read here, not a fixed number, because the rows above have already
  // raised the generation.
  const int generation = g_propBarState.documentGeneration;
  NotifyPanelsDocumentChanged();
  EXPECT_EQ(g_propBarState.documentGeneration, generation + 1);
  // The first open panel only; none open, nothing.
  host.posts.clear();
  host.open = {12024, 12015};
  NotifyFirstPanel(785, 0, 0);
  // Both panels are open and 12024 stands first in the host's list, yet 12015 gets the post: the
  // order of preference is the notifier's own.
  EXPECT_EQ(host.posts, Row({12015}, 785));
  host.posts.clear();
  host.open = {12044};
  NotifyFirstPanel(785, 0, 0);
  // 12044 counts as open in this host, but neither call may post to it. Both pass zero parameters,
  // so a post would have been recorded.
  NotifyPanel(12044, 1227, 0, 0);
  EXPECT_TRUE(host.posts.empty());
  // Without a host only the bar's step runs.
  g_rollupHost = nullptr;
  g_propBarState.fieldGroupsStale = 0;
  // The argument 1 would post to three panels if there were a host; with none, the call must get
  // past the posting and still raise the flag.
  NotifyPanelsObjectsChanged(1);
  EXPECT_EQ(g_propBarState.fieldGroupsStale, 1);
  // The recording host is a local of this test, so the global must stop pointing at it before the
  // test returns.
  g_rollupHost = saved;
  g_propBarState = savedState;
}

}  // namespace
