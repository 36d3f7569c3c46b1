// The fill module's context as start-up leaves it: the fountain steps the fill dialogs allow and
// show, the angle snap and the preview options; the texture library found without a message.
#include "tests/ui/shell/app/shell_fixture.h"
#include "tools/settings/fill_context.h"
#include "ui/shell/image_app.h"

namespace {

TEST_F(ShellTest, StartUpSetsTheFillContextLimits) {
  ASSERT_TRUE(Start());
  const FillContext* context = app_->m_fillContext;
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->maxSteps, 999);
  EXPECT_EQ(context->defaultSteps, 256);
  EXPECT_EQ(context->angleSnap, 15000000);
  EXPECT_EQ(context->option, 1);
  EXPECT_EQ(context->rasterPreviews, 1);
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(Stop(), 0);
}

}  // namespace
