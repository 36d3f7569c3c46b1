// MDI: documents of one template in child frames made from the template's run-time classes,
// the active child and what follows it, Ctrl+F6, maximising, closing.
#include <gtest/gtest.h>

#include <string>

#include "tests/framework/doc/doc_fixture.h"

namespace {

class Mdi : public DocTest {};

TEST_F(Mdi, TwoDocumentsOfOneTemplateGetTwoChildFrames) {
  CDocument* first = template_->OpenDocumentFile(nullptr);
  CDocument* second = template_->OpenDocumentFile(nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first->IsKindOf(RUNTIME_CLASS(CTestDoc)));
  EXPECT_EQ(ChildCount(), 2);
  CMDIChildWnd* frame1 = FrameOf(first);
  CMDIChildWnd* frame2 = FrameOf(second);
  EXPECT_TRUE(frame1->IsKindOf(RUNTIME_CLASS(CTestChild)));
  EXPECT_NE(frame1, frame2);
  EXPECT_TRUE(ViewOf(first)->IsKindOf(RUNTIME_CLASS(CTestView)));
  EXPECT_EQ(ViewOf(first)->initialUpdates, 1);
  EXPECT_EQ(first->GetTitle(), CString("Picture1"));
  EXPECT_EQ(second->GetTitle(), CString("Picture2"));
  EXPECT_EQ(frame1->GetDlgCtrlID(), (int)AFX_IDM_FIRST_MDICHILD);
  EXPECT_EQ(frame2->GetDlgCtrlID(), (int)AFX_IDM_FIRST_MDICHILD + 1);

  // The newest is active; its view and document are the active ones.
  EXPECT_EQ(main_->MDIGetActive(), frame2);
  EXPECT_EQ(main_->GetActiveFrame()->GetActiveView(), ViewOf(second));
  EXPECT_EQ(main_->GetActiveFrame()->GetActiveDocument(), second);
  CString title;
  main_->GetWindowText(title);
  EXPECT_EQ(title, CString("Picture2 - Limner Test"));

  // WM_MDINEXT activates the other one, and the active view and document follow.
  SendMessageA(main_->m_hWndMDIClient, WM_MDINEXT, 0, 0);
  EXPECT_EQ(main_->MDIGetActive(), frame1);
  EXPECT_EQ(main_->GetActiveFrame()->GetActiveView(), ViewOf(first));
  EXPECT_EQ(main_->GetActiveFrame()->GetActiveDocument(), first);
  EXPECT_EQ(CWnd::GetFocus(), ViewOf(first));
  main_->GetWindowText(title);
  EXPECT_EQ(title, CString("Picture1 - Limner Test"));

  // Ctrl+F6 from the keyboard, through the application's pre-translation.
  HeadlessKey(VK_CONTROL, true);
  HeadlessPress(VK_F6);
  HeadlessKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(main_->MDIGetActive(), frame2);
  EXPECT_EQ(CWnd::GetFocus(), ViewOf(second));

  // A child behind the active one, activated as a frame, comes forward.
  frame1->ActivateFrame();
  EXPECT_EQ(main_->MDIGetActive(), frame1);
  EXPECT_EQ(main_->GetActiveFrame()->GetActiveDocument(), first);
}

TEST_F(Mdi, CtrlF4ClosesTheActiveChildAndAMaximisedStateIsHandedOn) {
  CDocument* first = template_->OpenDocumentFile(nullptr);
  CDocument* second = template_->OpenDocumentFile(nullptr);
  CMDIChildWnd* frame1 = FrameOf(first);
  CMDIChildWnd* frame2 = FrameOf(second);
  main_->MDIMaximize(frame2);
  BOOL maximized = FALSE;
  EXPECT_EQ(main_->MDIGetActive(&maximized), frame2);
  EXPECT_TRUE(maximized);
  CRect client, child;
  GetClientRect(main_->m_hWndMDIClient, client);
  frame2->GetClientRect(child);
  EXPECT_EQ(child.Size(), client.Size()) << "a maximised child's client area is the client's";

  main_->MDINext();
  EXPECT_EQ(main_->MDIGetActive(&maximized), frame1);
  EXPECT_TRUE(maximized) << "the next child takes over the maximised state";
  EXPECT_FALSE(frame2->IsZoomed());

  // Ctrl+F4 closes the active child and its document.
  HeadlessKey(VK_CONTROL, true);
  HeadlessPress(VK_F4);
  HeadlessKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(ChildCount(), 1);
  EXPECT_EQ(main_->MDIGetActive(), frame2);
  EXPECT_EQ(frame2->GetDlgCtrlID(), (int)AFX_IDM_FIRST_MDICHILD)
      << "the children are numbered again";
  EXPECT_EQ(app_->GetOpenDocumentCount(), 1);

  // Closing the last child leaves the frame with no active child.
  frame2->SendMessage(WM_CLOSE);
  EXPECT_EQ(ChildCount(), 0);
  EXPECT_EQ(main_->MDIGetActive(), nullptr);
  EXPECT_EQ(main_->GetActiveFrame(), main_);
  CString title;
  main_->GetWindowText(title);
  EXPECT_EQ(title, CString("Limner Test"));
}

// New Window: a second child frame with a view of the active child's document; while the
// document has several windows their titles carry their numbers.
TEST_F(Mdi, NewWindowShowsTheActiveDocumentInAnotherChildFrame) {
  main_->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
  EXPECT_EQ(ChildCount(), 0) << "no document, no window";
  CDocument* doc = template_->OpenDocumentFile(nullptr);
  CMDIChildWnd* first = FrameOf(doc);
  main_->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
  ASSERT_EQ(ChildCount(), 2);
  CMDIChildWnd* second = main_->MDIGetActive();
  ASSERT_NE(second, first);
  EXPECT_EQ(second->GetActiveDocument(), doc);
  EXPECT_EQ(app_->GetOpenDocumentCount(), 1);
  int views = 0;
  for (POSITION pos = doc->GetFirstViewPosition(); pos; doc->GetNextView(pos)) ++views;
  EXPECT_EQ(views, 2);
  const auto title = [](CWnd* w) {
    CString text;
    w->GetWindowText(text);
    return text;
  };
  EXPECT_EQ(title(first), CString("Picture1:1"));
  EXPECT_EQ(title(second), CString("Picture1:2"));
  const auto names = [&](const char* part) {
    return std::string(title(main_).GetString()).find(part) != std::string::npos;
  };
  EXPECT_TRUE(names("Picture1:2")) << "the main title names the active window";
  // The last window but one closing leaves the plain name.
  second->SendMessage(WM_CLOSE);
  EXPECT_EQ(ChildCount(), 1);
  EXPECT_EQ(title(first), CString("Picture1"));
  EXPECT_FALSE(names(":"));
  EXPECT_EQ(app_->GetOpenDocumentCount(), 1);
}

TEST_F(Mdi, RecalcLayoutLeavesTheRestOfTheClientAreaToTheMdiClient) {
  main_->EnableDocking(CBRS_ALIGN_ANY);
  auto* top = new CTestBar;
  auto* left = new CTestBar;
  top->m_bAutoDelete = left->m_bAutoDelete = TRUE;
  ASSERT_TRUE(top->CreateOn(main_, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE806, ID_VIEW_ONLY));
  ASSERT_TRUE(left->CreateOn(main_, WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0xE807, ID_VIEW_ONLY));
  top->EnableDocking(CBRS_ALIGN_ANY);
  left->EnableDocking(CBRS_ALIGN_ANY);
  main_->DockControlBar(top, AFX_IDW_DOCKBAR_TOP);
  main_->DockControlBar(left, AFX_IDW_DOCKBAR_LEFT);
  main_->RecalcLayout();

  CRect frame, mdi;
  main_->GetClientRect(frame);
  GetWindowRect(main_->m_hWndMDIClient, mdi);
  main_->ScreenToClient(mdi);
  const int border = 1;  // each dock bar's edge towards the client
  EXPECT_EQ(mdi, CRect(CTestBar::THICKNESS + border, CTestBar::THICKNESS + border, frame.right,
                       frame.bottom));
}

}  // namespace
