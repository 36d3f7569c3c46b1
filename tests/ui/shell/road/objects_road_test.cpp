// The objects panel on the photo of the main road: the whole selection floated to an object
// (the area under it cleared to white) and deselected, then View > Objects opens the panel and
// a click on the object's thumbnail selects it. The panel's window at both steps is a golden
// that the run on an X server is compared with too.
#include "document/commands/mask_ids.h"
#include "document/commands/object_ids.h"
#include "document/docclass/image_document.h"
#include "document/doc_info.h"
#include "document/selection.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/shell/road/objects_road.h"
#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/road/road_fixture.h"
#include "ui/controls/rollup_access.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"
#include "ui/shell/objects_panel.h"
#include "ui/shell/rollup_commands.h"

namespace {

constexpr int PHOTO_WIDTH = 640, PHOTO_HEIGHT = 480;

TEST_F(MainRoad, TheObjectsPanelShowsAFloatedPhotoAndItsThumbnailSelectsIt) {
  const std::string path = (folder_ / "photo.png").string();
  ASSERT_TRUE(WritePhoto(path, PHOTO_WIDTH, PHOTO_HEIGHT));
  SetPreference("ObjectOption", "0");
  ASSERT_TRUE(Start(path));
  Pump();
  for (UINT id : {ID_CMD_MASK_ALL, OBJ_ID_FLOAT_TO_OBJECT, OBJ_ID_DESELECT_ALL}) {
    SendFrameCommand(id);
    Pump();
  }
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(DocCountObjects(doc->record), 2);
  ASSERT_EQ(DocCountSelected(doc->record), 0);

  SendFrameCommand(ID_APP_OBJECTS_PANEL);
  // The thumbnails are made at the next idle time.
  for (LONG count = 0; app_->OnIdle(count); ++count) {
  }
  Pump();
  const HWND page = RollupGetWindow(g_rollupHost, PANEL_OBJECTS);
  ASSERT_NE(page, HWND(0));
  const HWND window = GetParent(page), list = GetDlgItem(page, OBJECTS_LIST);
  EXPECT_EQ(CompareWindowGolden(window, "ui/shell", "objects_panel_road"), "");

  // The X server's run clicks at the same place.
  RECT outer, inner;
  GetWindowRect(window, &outer);
  GetWindowRect(list, &inner);
  const POINT cell = ObjectsRoadCell({outer.left, outer.top}, 0, OBJECTS_ROAD_THUMBNAIL_X);
  const LPARAM at = MAKELPARAM(cell.x - inner.left, cell.y - inner.top);
  EXPECT_EQ(at, MAKELPARAM(OBJECTS_ROAD_THUMBNAIL_X, OBJECTS_ROAD_ROW_HEIGHT / 2));
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(list, WM_LBUTTONUP, 0, at);
  Pump();
  EXPECT_EQ(DocCountSelected(doc->record), 1);
  EXPECT_EQ(CompareWindowGolden(window, "ui/shell", "objects_panel_road_selected"), "");
}

}  // namespace
