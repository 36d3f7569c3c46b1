// The main road on a 1024 x 768 screen: a photo named on the command line opens in one window at
// the zoom the settings ask for (fitting the window for -1, actual size by default), and the
// View menu's zoom commands repaint it.
#include <string>

#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_view.h"

namespace {

TEST_F(MainRoad, OpenFitZoom) {
  const std::string path = WritePhoto(1600, 1200);
  SetPreference("DefaultZoom", "-1");
  ASSERT_TRUE(Start(path));
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(DocumentCount(), 1);
  CImageView* view = ActiveImageView();
  ASSERT_NE(view, nullptr);
  // The whole photo fits: it is shown reduced, without scroll bars.
  EXPECT_LT(view->GetRatio().device, view->GetRatio().image);
  EXPECT_FALSE(view->m_hScrollShown || view->m_vScrollShown);
  EXPECT_EQ(Screen("road_open_fit"), "");
  SendFrameCommand(ID_VIEW_ZOOM_IN);
  EXPECT_EQ(Screen("road_zoom_in"), "");
  SendFrameCommand(ID_VIEW_ZOOM_OUT);
  SendFrameCommand(ID_VIEW_ZOOM_OUT);
  EXPECT_EQ(Screen("road_zoom_out"), "");
  SendFrameCommand(ID_VIEW_ZOOM_ACTUAL);
  EXPECT_EQ(Screen("road_zoom_100"), "");
}

TEST_F(MainRoad, OpenAtTheDefaultZoomShowsActualSize) {
  const std::string path = WritePhoto(1600, 1200);
  ASSERT_TRUE(Start(path));
  CImageView* view = ActiveImageView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetRatio().device, view->GetRatio().image);
}

}  // namespace
