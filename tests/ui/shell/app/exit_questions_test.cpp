// The questions of closing several documents at once (Exit, Close All): each comes with its
// document's window in front, restored when it was minimised, the active document first; a
// Cancel, or a document at work, keeps every document open as it was.
#include <string>
#include <vector>

#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "framework/doc/frame.h"
#include "framework/doc/view.h"
#include "framework/wnd/fw_ids.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "ui/shell/doc_child_frame.h"
#include "ui/shell/main_frame.h"

namespace {

// A window opened on a changed record named `name`: its document.
CImageDocument* OpenChanged(const char* name, bool changed = true) {
  DocRecord* record = TestRecord();
  DocSetFileName(record, name);
  DocSetModified(record, changed ? 1 : 0);
  if (OpenDocWindow(record) != 1) return nullptr;
  Pump();
  return GetActiveDocument();
}

// Every window of the document minimised.
void Minimise(CDocument* doc) {
  for (POSITION pos = doc->GetFirstViewPosition(); pos;)
    doc->GetNextView(pos)->GetParentFrame()->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
  Pump();
}

class ExitQuestions : public DocWindowTest {
 protected:
  // What each box saw: its text, the active document, and whether the active document window
  // and the main window were minimised then.
  struct Seen {
    std::string text;
    CImageDocument* active;
    bool minimised;
    bool mainMinimised;
  };
  void SetUp() override {
    DocWindowTest::SetUp();
    g_boxes.clear();
    g_onBox = [this] {
      CWnd* main = g_app->m_pMainWnd;
      CFrameWnd* frame = static_cast<CFrameWnd*>(main)->GetActiveFrame();
      seen_.push_back({g_boxes.back(), GetActiveDocument(), frame != main && frame->IsIconic(),
                       main->IsIconic() != FALSE});
    };
  }
  void TearDown() override {
    g_onBox = nullptr;
    DocWindowTest::TearDown();
  }
  // The box `i` asked about `doc` (its text names it) with `doc` in front.
  void ExpectAskedInFront(size_t i, CImageDocument* doc, const char* name) {
    ASSERT_LT(i, seen_.size());
    if (name) {
      EXPECT_NE(seen_[i].text.find(name), std::string::npos) << seen_[i].text;
    }
    EXPECT_EQ(seen_[i].active, doc) << seen_[i].text;
    EXPECT_FALSE(seen_[i].minimised) << seen_[i].text;
    EXPECT_FALSE(seen_[i].mainMinimised) << seen_[i].text;
  }
  std::vector<Seen> seen_;
};

TEST_F(ExitQuestions, EachComesInFrontOfItsDocumentAndCancelKeepsThemAll) {
  CImageDocument* first = OpenChanged("first.png");
  CImageDocument* second = OpenChanged("second.png");
  CImageDocument* third = OpenChanged("third.png");
  ASSERT_TRUE(first && second && third);
  Minimise(first);
  // The second stands behind the third, which is active.
  ASSERT_EQ(GetActiveDocument(), third);
  app_->answers = {IDNO, IDNO, IDCANCEL};
  SendFrameCommand(ID_APP_EXIT);
  Pump();
  ASSERT_EQ(seen_.size(), 3u);
  ExpectAskedInFront(0, third, "third.png");
  ExpectAskedInFront(1, first, "first.png");
  ExpectAskedInFront(2, second, "second.png");
  // Cancel: nothing closed, nothing saved.
  EXPECT_TRUE(::IsWindow(g_app->m_pMainWnd->m_hWnd));
  EXPECT_EQ(g_docWindowCount, 3);
  for (CImageDocument* doc : {first, second, third}) EXPECT_TRUE(doc->IsModified());
}

// Closed from its icon (as a task bar does), the main window comes back for the question.
TEST_F(ExitQuestions, AMinimisedMainWindowComesBackToAsk) {
  CImageDocument* doc = OpenChanged("changed.png");
  ASSERT_TRUE(doc);
  g_app->m_pMainWnd->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
  Pump();
  ASSERT_TRUE(g_app->m_pMainWnd->IsIconic());
  app_->answers = {IDCANCEL};
  g_app->m_pMainWnd->SendMessage(WM_CLOSE);
  Pump();
  ASSERT_EQ(seen_.size(), 1u);
  ExpectAskedInFront(0, doc, "changed.png");
  EXPECT_EQ(g_docWindowCount, 1);
}

TEST_F(ExitQuestions, ADocumentAtWorkIsShownAsItStopsTheExit) {
  CImageDocument* busy = OpenChanged("busy.png", false);
  CImageDocument* other = OpenChanged("other.png");
  ASSERT_TRUE(busy && other);
  Minimise(busy);
  busy->busy = 1;
  app_->answers = {IDNO};
  SendFrameCommand(ID_APP_EXIT);
  Pump();
  ASSERT_EQ(seen_.size(), 2u);
  ExpectAskedInFront(0, other, "other.png");
  ExpectAskedInFront(1, busy, nullptr);  // the warning that it cannot close yet
  EXPECT_EQ(g_docWindowCount, 2);
  busy->busy = 0;
}

// Close All closes window after window; the last window of a changed document asks, and that
// one is brought back from its icon first.
TEST_F(ExitQuestions, CloseAllRestoresAMinimisedDocumentBeforeAskingAboutIt) {
  CImageDocument* changed = OpenChanged("changed.png");
  ASSERT_TRUE(changed);
  SendFrameCommand(ID_WINDOW_NEW);
  Pump();
  Minimise(changed);
  CImageDocument* plain = OpenChanged("plain.png", false);
  ASSERT_TRUE(plain);
  app_->answers = {IDCANCEL};
  SendFrameCommand(ID_WINDOW_CLOSE_ALL);
  Pump();
  ASSERT_EQ(seen_.size(), 1u);
  ExpectAskedInFront(0, changed, "changed.png");
  EXPECT_EQ(g_docWindowCount, 1);
  EXPECT_EQ(GetActiveDocument(), changed);
  EXPECT_TRUE(changed->IsModified());
}

}  // namespace
