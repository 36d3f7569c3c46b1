// The page navigator of a document window: shown only while the document is a frame sequence,
// one tab a frame with the counter following, and its buttons and tabs making frames current
// through committed go-to commands at idle time.
#include <string>

#include "document/docclass/image_document.h"
#include "document/frame_seq.h"
#include "document/frame_seq_record.h"
#include "platform/user/window.h"
#include "raster/image_rec.h"
#include "tests/ui/shell/app/tool_road.h"
#include "ui/controls/bottom_bar.h"
#include "ui/shell/docframe/doc_pane_frame.h"
#include "ui/shell/docframe/doc_panes.h"
#include "ui/controls/page_navigator.h"

namespace {

const ColorRec kGrey = ClrPlain(CLR_RGB, 128, 128, 128, 0);

class PageNavigatorRoad : public ToolRoad {
 protected:
  // A window on a sequence of `count` white frames.
  void OpenFrames(int32_t count) {
    FrameSeq* seq = FrameSeqCreate(count, IMG_GRAY8, nullptr, 400, 200, 1);
    ASSERT_NE(seq, nullptr);
    DocRecord* record = DocFromFrameSeq(seq, 1);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(OpenDocWindow(record), 1);
    view_ = ActiveImageView();
    ASSERT_NE(view_, nullptr);
    Idle();
  }
  PageNavigator* Navigator() const {
    auto* pane = static_cast<CDocPaneFrame*>(view_->GetPaneWnd());
    return pane ? pane->navigator : nullptr;
  }
  // The idle work of the message loop: the navigator follows and runs its tab pane.
  void Idle() {
    Pump();
    app_->OnIdle(0);
    Pump();
  }
  // A real click at the middle of a window of the navigator's, or at a point of the navigator.
  void ClickAt(HWND window, POINT p) {
    ::ClientToScreen(window, &p);
    HeadlessMouseMove(p.x, p.y);
    Pump();
    Button(1, true);
    Button(1, false);
    Idle();
  }
  void ClickChild(UINT id) {
    HWND child = ::GetDlgItem(Navigator()->m_hWnd, int(id));
    ASSERT_NE(child, 0u);
    RECT r;
    ::GetClientRect(child, &r);
    ClickAt(child, {r.right / 2, r.bottom / 2});
  }
  int32_t Current() const { return FrameSeqCurrentNumber(view_->GetRecord()->frames); }
  std::string Counter() const {
    char text[32] = {};
    ::GetWindowTextA(Navigator()->counter.m_hWnd, text, sizeof text);
    return text;
  }
};

TEST_F(PageNavigatorRoad, OnlyAFrameSequenceShowsTheNavigator) {
  Open(40, 30, kGrey);
  ASSERT_NE(Navigator(), nullptr);
  EXPECT_FALSE(::IsWindowVisible(Navigator()->m_hWnd));
  OpenFrames(5);
  PageNavigator* nav = Navigator();
  ASSERT_NE(nav, nullptr);
  EXPECT_TRUE(::IsWindowVisible(nav->m_hWnd));
  ASSERT_EQ(nav->Count(), 5);
  EXPECT_EQ(nav->Current(), 0);
  EXPECT_STREQ(nav->tabs[4]->text.GetString(), "5");
  EXPECT_EQ(Counter(), "1 of 5");
  // The navigator has its share of the bar, beside the scroll bar.
  RECT box;
  ::GetWindowRect(nav->m_hWnd, &box);
  EXPECT_GT(box.right - box.left, nav->tabOrigin - 1);
  EXPECT_TRUE(::IsWindowEnabled(nav->m_hWnd));
}

TEST_F(PageNavigatorRoad, ButtonsAndTabsMakeTheirFramesCurrent) {
  OpenFrames(5);
  PageNavigator* nav = Navigator();
  ASSERT_NE(nav, nullptr);
  auto* doc = static_cast<CImageDocument*>(view_->GetDocument());
  struct Step {
    const char* what;
    UINT button;  // 0: the tab `tab`
    int tab;
    int32_t frame;
    const char* counter;
  };
  const Step steps[] = {
      {"next", NAV_ID_NEXT, 0, 2, "2 of 5"},
      {"last", NAV_ID_LAST, 0, 5, "5 of 5"},
      {"previous", NAV_ID_PREVIOUS, 0, 4, "4 of 5"},
      {"first", NAV_ID_FIRST, 0, 1, "1 of 5"},
      {"the third tab", 0, 2, 3, "3 of 5"},
  };
  for (const Step& s : steps) {
    if (s.button) {
      ClickChild(s.button);
    } else {
      RECT tab;
      ASSERT_TRUE(nav->GetTabRect(s.tab, &tab));
      ClickAt(nav->m_hWnd, {(tab.left + tab.right) / 2, tab.bottom / 2});
    }
    EXPECT_EQ(Current(), s.frame) << s.what;
    EXPECT_EQ(nav->Current(), s.frame - 1) << s.what;
    EXPECT_EQ(Counter(), s.counter) << s.what;
  }
  // Each step was a go-to command: undone, the frame before it comes back and the tabs follow.
  ASSERT_EQ(doc->Undo(), 1);
  Idle();
  EXPECT_EQ(Current(), 1);
  EXPECT_EQ(nav->Current(), 0);
}

TEST_F(PageNavigatorRoad, TheCounterAsksForAFrameAndTheEndsInsertFrames) {
  OpenFrames(3);
  PageNavigator* nav = Navigator();
  ASSERT_NE(nav, nullptr);
  EXPECT_TRUE(nav->counter.pane && nav->counter.pane->IsKindOf(RUNTIME_CLASS(CGotoFramePane)));
  EXPECT_TRUE(nav->tabPane && nav->tabPane->IsKindOf(RUNTIME_CLASS(CDocViewPane)));
  // Previous at the first tab and next at the last insert frames before and after.
  auto* before = dynamic_cast<CInsertFramesPane*>(nav->insertBeforePane);
  auto* after = dynamic_cast<CInsertFramesPane*>(nav->insertAfterPane);
  ASSERT_TRUE(before && after);
  EXPECT_EQ(before->before, 1);
  EXPECT_EQ(after->before, 0);
}

}  // namespace
