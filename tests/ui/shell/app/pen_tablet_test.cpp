// The drawing view with a pen tablet on the headless display: the pen's pressure of each move
// and press goes into the view's pen data, and the eraser end selects the tool of the pressure
// options until the tip comes back.
#include <gtest/gtest.h>

#include "document/tool_ids.h"
#include "platform/tablet/tablet.h"
#include "tests/ui/shell/app/tool_road.h"

namespace {

const ColorRec kWhite = ClrPlain(CLR_RGB, 255, 255, 255, 0);

BackendPenPacket Pen(int pressure, UINT buttons, UINT cursor = BACKEND_PEN_TIP) {
  BackendPenPacket p;
  p.cursor = cursor;
  p.buttons = buttons;
  p.pressure = pressure;
  return p;
}

class PenTabletTest : public ToolRoad {
 protected:
  void SetUp() override {
    const BackendTabletInfo tablet = {0, 1023, 2};  // a pen with an eraser end
    HeadlessAttachTablet(&tablet);
    ToolRoad::SetUp();
  }
  void TearDown() override {
    ToolRoad::TearDown();
    HeadlessAttachTablet(nullptr);
  }
  // The pen's report, then the pointer's move it goes with.
  void PenTo(int x, int y, const BackendPenPacket& pen) {
    HeadlessPen(pen);
    MoveTo(x, y);
  }
};

TEST_F(PenTabletTest, MovesAndPressesTakeThePensPressure) {
  ASSERT_NE(app_->m_tablet, nullptr);
  EXPECT_EQ(TabletHasPressure(app_->m_tablet), 1);
  Open(120, 80, kWhite);
  app_->SelectTool(TOOL_PAINT_FAMILY);
  PenTo(20, 40, Pen(0, 0));  // hovering: no pressure
  EXPECT_EQ(view_->m_penSeen, 0);
  EXPECT_EQ(view_->m_penPressure, 0);
  // The first tip press calibrates the threshold at its pressure: 10000 / (1023 - 300) is 13.
  HeadlessPen(Pen(300, 1));
  Button(BB_LEFT, true);
  EXPECT_EQ(view_->m_penSeen, 1);
  EXPECT_EQ(view_->m_penPressure, 0);
  PenTo(30, 40, Pen(1023, 1));
  EXPECT_EQ(view_->m_penPressure, 9399);
  MoveTo(40, 40);  // a move without a report of the pen keeps the drag's pressure
  EXPECT_EQ(view_->m_penPressure, 9399);
  PenTo(50, 40, Pen(400, 1));
  EXPECT_EQ(view_->m_penPressure, 1300);
  Button(BB_LEFT, false);
  EXPECT_EQ(view_->m_penSeen, 0);
  MoveTo(60, 40);  // the mouse, after the pen
  EXPECT_EQ(view_->m_penPressure, 0);
}

TEST_F(PenTabletTest, TheEraserEndSelectsItsToolUntilTheTipReturns) {
  Open(120, 80, kWhite);
  app_->SelectTool(TOOL_PAINT_FAMILY);
  PenTo(20, 40, Pen(0, 0, BACKEND_PEN_ERASER));
  EXPECT_EQ(g_currentToolId, GetToolState()->hookTool);
  MoveTo(30, 40);  // still the eraser end's, without a new report
  EXPECT_EQ(g_currentToolId, GetToolState()->hookTool);
  PenTo(40, 40, Pen(0, 0));
  EXPECT_EQ(g_currentToolId, TOOL_PAINT_FAMILY);
}

}  // namespace
