// The property bar of a toolbar file that an earlier program saved, before the bar's sets had
// the frame, rotation, path edit value, path stamp, scatter and fade, bristles and spacing and
// text spacing fields and the image stamp's size field: loaded today, every tool's set is
// today's again, except where the user changed it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "document/tool_ids.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tools/settings/prop_bar_sets.h"
#include "tools/settings/toolbox.h"
#include "tools/settings/zoom_combo.h"
#include "ui/frame/frame_base.h"
#include "ui/frame/layout/layout_store.h"
#include "ui/frame/toolbars/toolbar_edit.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/frame/toolbars/toolbar_set.h"
#include "ui/shell/main_frame.h"

namespace {

namespace fs = std::filesystem;

using Sets = std::map<int, std::vector<UINT>>;

Sets SetsOf(CAppToolbar* bar) {
  Sets sets;
  ForEachButtonSet(bar->buttonSets, [&](int key, CBarItemArray* set) {
    for (INT_PTR i = 0; i < set->GetSize(); ++i) sets[key].push_back(set->GetAt(i)->commandId);
  });
  return sets;
}

// Takes the command out of the bar's set of `context`; whether it was there.
bool TakeOut(CAppToolbar* bar, int context, UINT commandId) {
  const int before = bar->currentContext;
  bar->currentContext = context;
  CBarItemArray* set = bar->GetCurrentSet();
  bool found = false;
  for (INT_PTR i = 0; set && i < set->GetSize() && !found; ++i)
    if ((found = set->GetAt(i)->commandId == commandId)) bar->ToolbarRemoveItem(set->GetAt(i));
  bar->currentContext = before;
  return found;
}

class PropBarLayout : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(Start());
    Pump();
  }
};

TEST_F(PropBarLayout, AnEarlierProgramsFileGetsTodaysFieldsAndKeepsTheUsersChange) {
  auto* main = static_cast<CFrameWnd*>(g_app->m_pMainWnd);
  CAppToolbar* bar = FindBarById(BAR_PROPERTY, main);
  ASSERT_NE(bar, nullptr);
  const Sets today = SetsOf(bar);

  // The earlier program's sets: without the fields it did not have, the image stamp's size
  // in the brushes' size list where its field stands now.
  const UINT added[] = {ID_BAR_FRAME,         ID_BAR_ROTATE_ANGLE,     ID_BAR_PATH_EDIT_VALUE,
                        ID_BAR_STAMP_SCALE,   ID_BAR_STAMP_ANGLE,      ID_BAR_STAMP_COPIES,
                        ID_BAR_SCATTER_FADE,  ID_BAR_BRISTLES_SPACING, ID_BAR_TEXT_SPACING};
  for (const auto& [key, ids] : today)
    for (UINT id : added) TakeOut(bar, key, id);
  const int stamp = PropBarContextOf(TOOL_IMAGE_STAMP);
  const auto& stampIds = today.at(stamp);
  const auto field = std::find(stampIds.begin(), stampIds.end(), ID_BAR_NIB_SIZE_FIELD);
  ASSERT_NE(field, stampIds.end());
  ASSERT_TRUE(TakeOut(bar, stamp, ID_BAR_NIB_SIZE_FIELD));
  bar->currentContext = stamp;
  ToolbarAddButton(bar, int(field - stampIds.begin()), ID_BAR_NIB_SIZE, false);
  // The user's own change: the zoom tool's set without its zoom box.
  const int zoom = PropBarContextOf(TOOL_ZOOM);
  ASSERT_TRUE(TakeOut(bar, zoom, ID_BAR_ZOOM));
  const Sets earlier = SetsOf(bar);
  ASSERT_NE(earlier, today);

  // Saved as the earlier program saved: the stream without its closing revision.
  ASSERT_EQ(ToolbarsSave(main), 1);
  const fs::path path = LayoutFilePath(LAYOUT_TOOLBAR_FILE, nullptr).GetString();
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(bytes.size(), 8u);
  bytes.resize(bytes.size() - 8);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

  auto* frame = new CMDIFrameBase;
  ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME));
  frame->EnableDocking(CBRS_ALIGN_ANY);
  ToolbarsLoad(frame);
  Pump();
  CAppToolbar* loaded = FindBarById(BAR_PROPERTY, frame);
  ASSERT_NE(loaded, nullptr);
  Sets expected = today;
  std::erase(expected[zoom], ID_BAR_ZOOM);
  EXPECT_EQ(SetsOf(loaded), expected);
  frame->DestroyWindow();
  Pump();
}

}  // namespace
