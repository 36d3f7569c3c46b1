// Closing a document while the graded fill tool holds a fill it has not kept yet: the tool asks
// first whether to keep it, so that a kept fill is a change the close offers to save, and a
// Cancel there keeps the document open with the fill still pending.
#include <string>

#include "document/doc_info.h"
#include "tests/ui/shell/app/mask_tools_fixture.h"
#include "tools/gradient_tool_base.h"
#include "tools/interactive_fill_tool.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"

namespace {

constexpr int TOOL_INTERACTIVE_FILL = 34532;
int g_keep = IDYES;
int g_keepAsked = 0;

class ClosePending : public MaskTools {
 protected:
  void SetUp() override {
    MaskTools::SetUp();
    app_hooks_ = ToolShell();
    ToolShellHooks hooks = app_hooks_;
    hooks.askAgainYesNo = hooks.askAgainYesNoCancel = [](const char*, UINT, const char*,
                                                         const char*) {
      ++g_keepAsked;
      return g_keep;
    };
    ToolShellSetHooks(&hooks);
    Select(TOOL_INTERACTIVE_FILL);
    GetToolState()->fillColorMode = FILL_COLORS_GRADED;
    RefreshCurrentTool();
  }
  void TearDown() override {
    g_keep = IDNO;  // a fill left pending is dropped when the tool goes
    MaskTools::TearDown();
    ToolShellSetHooks(&app_hooks_);
  }
  ToolShellHooks app_hooks_;
};

TEST_F(ClosePending, AKeptFillIsOfferedForSavingAndCancelKeepsTheDocument) {
  DocSetModified(Record(), 0);
  doc_->SetModifiedFlag(FALSE);
  Drag({0, 50}, {99, 50});
  auto* tool = static_cast<CGradientToolBase*>(GetCurrentTool());
  ASSERT_TRUE(tool->Pending());
  g_boxes.clear();
  g_keep = IDCANCEL;
  EXPECT_FALSE(doc_->SaveModified());
  EXPECT_EQ(g_keepAsked, 1);
  EXPECT_TRUE(tool->Pending());
  EXPECT_TRUE(g_boxes.empty()) << "no question of saving yet";
  g_keep = IDYES;
  app_->answers = {IDNO};
  EXPECT_TRUE(doc_->SaveModified());
  EXPECT_EQ(g_keepAsked, 2);
  EXPECT_FALSE(tool->Pending());
  EXPECT_EQ(g_boxes.size(), 1u) << "the kept fill is a change to save";
}

}  // namespace
