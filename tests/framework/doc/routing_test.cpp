// Command routing: which handler runs for a command given to the main frame while the focus is
// in a document's view, and the command state of a bar's button at idle time.
#include <gtest/gtest.h>

#include "framework/wnd/cmd_ui.h"
#include "framework/wnd/controls.h"
#include "tests/framework/doc/doc_fixture.h"

namespace {

class Routing : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    app_->route = &g_route;
  }
};

TEST_F(Routing, ACommandRunsInTheFirstTargetOfTheRouteThatHandlesIt) {
  CDocument* doc = template_->OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  CTestView* view = ViewOf(doc);
  Pump();
  view->SetFocus();
  ASSERT_EQ(CWnd::GetFocus(), view);

  struct Case {
    UINT id;
    const char* runs;  // empty: nothing runs
  };
  const Case cases[] = {
      {ID_APP_ONLY, "application"},
      {ID_VIEW_AND_DOC, "view"},  // the view comes before its document
      {ID_DOC_ONLY, "document"},
      {ID_DOC_RANGE_FIRST + 3, "document range 1113"},  // a range handler gets the id
      {ID_CHILD_ONLY, "child frame"},
      {ID_MAIN_ONLY, "main frame"},
      {ID_DISABLED_BY_DOC, ""},  // its update handler disables it: it does not run
      {ID_NOBODY, ""},
  };
  for (const Case& c : cases) {
    g_route.clear();
    main_->SendMessage(WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
    const std::vector<std::string> expected =
        *c.runs ? std::vector<std::string>{c.runs} : std::vector<std::string>{};
    EXPECT_EQ(g_route, expected) << c.id;
  }

  // A command sent to the view itself takes the view's route: view, then document.
  g_route.clear();
  view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_DOC_ONLY, 0), 0);
  EXPECT_EQ(g_route, std::vector<std::string>{"document"});
}

TEST_F(Routing, UpdateHandlersAndTheLackOfAHandlerSetTheCommandState) {
  // The state of one id as the main frame's route gives it.
  struct State : CCmdUI {
    BOOL enabled = TRUE;
    void Enable(BOOL on) override {
      enabled = on;
      m_bEnableChanged = TRUE;
    }
  };
  auto stateOf = [&](UINT id) {
    State state;
    state.m_nID = id;
    state.DoUpdate(main_, TRUE);
    return state.enabled;
  };
  EXPECT_FALSE(stateOf(ID_VIEW_ONLY)) << "no document open: no handler";
  template_->OpenDocumentFile(nullptr);
  EXPECT_TRUE(stateOf(ID_VIEW_ONLY));
  EXPECT_FALSE(stateOf(ID_DISABLED_BY_DOC)) << "the update handler disables what the view handles";
  EXPECT_TRUE(stateOf(ID_DOC_RANGE_FIRST + 9));
  EXPECT_FALSE(stateOf(ID_DOC_RANGE_LAST + 1));
}

TEST_F(Routing, ABarButtonWithoutAHandlerIsDisabledAtIdle) {
  auto* bar = new CTestBar;
  bar->m_bAutoDelete = TRUE;
  ASSERT_TRUE(bar->CreateOn(main_, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE805, ID_VIEW_ONLY));
  main_->RecalcLayout();
  CWnd* button = bar->Button();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->IsWindowEnabled());

  Pump(true);
  EXPECT_FALSE(button->IsWindowEnabled()) << "only the view handles it, and none is open";

  EXPECT_FALSE(bar->Check()->IsWindowEnabled());
  EXPECT_EQ(bar->Check()->GetCheck(), BST_UNCHECKED);

  template_->OpenDocumentFile(nullptr);
  Pump(true);
  EXPECT_TRUE(button->IsWindowEnabled());
  // The document's update handler enables, checks and names the check box.
  EXPECT_TRUE(bar->Check()->IsWindowEnabled());
  EXPECT_EQ(bar->Check()->GetCheck(), BST_CHECKED);
  CString text;
  bar->Check()->GetWindowText(text);
  EXPECT_EQ(text, CString("On"));

  // The button's click goes from the bar to its owner's route, and so to the view.
  g_route.clear();
  button->SendMessage(BM_CLICK);
  EXPECT_EQ(g_route, std::vector<std::string>{"view"});
}

TEST_F(Routing, StatusPromptsComeFromTheCommandsStrings) {
  CStatic status;
  ASSERT_TRUE(
      status.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), main_, AFX_IDW_STATUS_BAR));
  auto text = [&] {
    CString t;
    status.GetWindowText(t);
    return std::string(t);
  };
  main_->SetMessageText(ID_VIEW_ONLY);
  EXPECT_EQ(text(), "Runs the view's command") << "the string's text before its '\\n'";
  main_->SetMessageText(AFX_IDS_IDLEMESSAGE);
  EXPECT_EQ(text(), "Ready");
  // A child frame's prompts go to its MDI frame's bar.
  CDocument* doc = template_->OpenDocumentFile(nullptr);
  FrameOf(doc)->SetMessageText(ID_VIEW_ONLY);
  EXPECT_EQ(text(), "Runs the view's command");
  main_->SetMessageText("plain text");
  EXPECT_EQ(text(), "plain text");
  status.DestroyWindow();
}

}  // namespace
