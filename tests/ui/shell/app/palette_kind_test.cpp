// The palette commands of the main frame: the kind each makes current, hiding and showing the
// palette bar, which command is remembered, and the main frame closing with the bar hidden.
#include <gtest/gtest.h>

#include "color/cms_context.h"
#include "ui/shell/image_app.h"
#include "tests/ui/shell/app/shell_fixture.h"
#include "ui/shell/palette_bar.h"
#include "ui/shell/palette_kind.h"

namespace {

class PaletteKind : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_colorContext;
    g_colorContext = &context_;
    g_paletteCommand = PALETTE_CMD_NONE;
    g_lastPaletteCommand = PALETTE_CMD_DEFAULT;
    PaletteBarShow(false);
  }
  void TearDown() override { g_colorContext = saved_; }

  ColorContext context_ = {};
  ColorContext* saved_ = nullptr;
};

TEST_F(PaletteKind, EachCommandMakesItsKindCurrentAndIsRemembered) {
  const struct {
    int command;
    int kind;
  } cases[] = {{33362, 13}, {33388, 5},  {33389, 7},  {33390, 8},  {33391, 3},
               {33392, 2},  {33393, 12}, {33394, 1},  {33395, 9},  {33396, 10},
               {33397, 11}, {33424, 14}, {33425, 15}};
  for (const auto& c : cases) {
    MainFrameSelectPaletteKind(c.command);
    EXPECT_EQ(context_.currentKind, c.kind) << c.command;
    EXPECT_EQ(g_paletteCommand, c.command);
    EXPECT_EQ(g_lastPaletteCommand, c.command);
    EXPECT_TRUE(PaletteBarShown()) << c.command;
  }
  // The document's palette shows but is not remembered; an id of no palette changes nothing.
  MainFrameSelectPaletteKind(PALETTE_CMD_DOCUMENT);
  EXPECT_EQ(context_.currentKind, 4);
  EXPECT_EQ(g_lastPaletteCommand, 33425);
  MainFrameSelectPaletteKind(33399);
  EXPECT_EQ(g_paletteCommand, PALETTE_CMD_DOCUMENT);
  EXPECT_EQ(context_.currentKind, 4);
}

TEST_F(PaletteKind, NoPaletteHidesTheBarAndAKindShowsItAgain) {
  MainFrameSelectPaletteKind(33388);
  ASSERT_TRUE(PaletteBarShown());
  MainFrameSelectPaletteKind(PALETTE_CMD_NONE);
  EXPECT_FALSE(PaletteBarShown());
  EXPECT_EQ(g_paletteCommand, PALETTE_CMD_NONE);
  EXPECT_EQ(g_lastPaletteCommand, 33388) << "no palette is never the one to come back to";
  MainFrameSelectPaletteKind(33391);
  EXPECT_TRUE(PaletteBarShown());
  EXPECT_EQ(context_.currentKind, 3);
  EXPECT_EQ(g_lastPaletteCommand, 33391);
}

}  // namespace

namespace {

TEST_F(ShellTest, ClosingTheMainFrameWithThePaletteBarHiddenStoresNoPalette) {
  ASSERT_TRUE(Start());
  MainFrameSelectPaletteKind(33391);
  PaletteBarShow(false);  // the user closed the bar
  app_->m_pMainWnd->SendMessage(WM_CLOSE);
  EXPECT_EQ(g_paletteCommand, PALETTE_CMD_NONE);
  EXPECT_EQ(g_lastPaletteCommand, 33391);
  Stop();
}

}  // namespace
