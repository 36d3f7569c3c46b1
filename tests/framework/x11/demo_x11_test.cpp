// A demo frame on an X server: an MDI main frame with its menu bar and a bar along the top,
// two documents of one template (with the document tests' resources) in tiled child frames,
// each view painting its document's colour and title. The test checks what the server shows
// and that a click and the keyboard move the activation between the children. For looking at
// it: LIMNER_DEMO_SHOT=<file.png> writes a picture of the frame, and LIMNER_DEMO_SECONDS=<n>
// keeps it up that long after the checks (run the binary under xvfb-run with a VNC viewer, or
// on a display of your own).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "framework/bars/control_bar.h"
#include "framework/doc/doc_template.h"
#include "framework/doc/document.h"
#include "framework/doc/mdi.h"
#include "framework/doc/view.h"
#include "framework/wnd/controls.h"
#include "framework/wnd/gdi.h"
#include "platform/gdi/png.h"
#include "tests/framework/doc/doc_fixture.h"
#include "tests/platform/user/x11/x11_fixture.h"

namespace {

constexpr COLORREF COLOURS[] = {RGB(0xC0, 0x30, 0x30), RGB(0x30, 0x60, 0xC0),
                                RGB(0x30, 0xA0, 0x50)};

class CDemoDoc : public CDocument {
  DECLARE_DYNCREATE(CDemoDoc)
 public:
  COLORREF colour = 0;
  BOOL OnNewDocument() override {
    static int made = 0;
    colour = COLOURS[made++ % 3];
    return CDocument::OnNewDocument();
  }
};
IMPLEMENT_DYNCREATE(CDemoDoc, CDocument)

// The document's colour with its title in white in the top left corner.
class CDemoView : public CView {
  DECLARE_DYNCREATE(CDemoView)
 public:
  void OnDraw(CDC* dc) override {
    CRect r;
    GetClientRect(r);
    dc->FillSolidRect(r, static_cast<CDemoDoc*>(GetDocument())->colour);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(255, 255, 255));
    dc->TextOut(8, 8, GetDocument()->GetTitle());
  }
};
IMPLEMENT_DYNCREATE(CDemoView, CView)

class CDemoChild : public CMDIChildWnd {
  DECLARE_DYNCREATE(CDemoChild)
};
IMPLEMENT_DYNCREATE(CDemoChild, CMDIChildWnd)

// A bar along the top with a New button, docked in the frame.
class CDemoBar : public CControlBar {
 public:
  BOOL CreateOn(CFrameWnd* frame) {
    return Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE806) &&
           m_new.Create("New", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(4, 3, 64, 25), this,
                        ID_FILE_NEW);
  }
  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override {
    return horz ? CSize(stretch ? 32767 : 200, 28) : CSize(28, stretch ? 32767 : 200);
  }

 private:
  CButton m_new;
};

class FrameworkDemo : public FrameworkTest {
 protected:
  FrameworkDemo() : FrameworkTest(DOC_SCRIPT) {}
  void SetUp() override {
    ASSERT_NE(InstallX11(), nullptr) << "no X display";
    FrameworkTest::SetUp();
  }
  // Runs the queue with the application's pre-translation and idle time until `done` holds.
  bool Until(const std::function<bool()>& done) {
    return PumpUntil(done, [this] { Pump(true); });
  }
  static bool Shows(const CWnd* wnd, COLORREF colour) {
    CRect r;
    ::GetWindowRect(wnd->m_hWnd, r);
    Surface s;
    const uint32_t rgb =
        (uint32_t)GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour);
    return ReadScreen(r.CenterPoint().x, r.CenterPoint().y, 1, 1, &s) && SurfaceRow(s, 0)[0] == rgb;
  }
  static CView* ViewOf(CDocument* doc) {
    POSITION pos = doc->GetFirstViewPosition();
    return doc->GetNextView(pos);
  }
};

TEST_F(FrameworkDemo, TwoDocumentsInTiledChildrenShowAndTakeTheActivation) {
  auto* main = new CMDIFrameWnd;
  ASSERT_TRUE(main->LoadFrame(100));
  app_->m_pMainWnd = main;
  auto* bar = new CDemoBar;
  bar->m_bAutoDelete = TRUE;
  ASSERT_TRUE(bar->CreateOn(main));
  main->MoveWindow(40, 40, 720, 480);
  main->ShowWindow(SW_SHOW);
  auto* tmpl = new CMultiDocTemplate(200, RUNTIME_CLASS(CDemoDoc), RUNTIME_CLASS(CDemoChild),
                                     RUNTIME_CLASS(CDemoView));
  app_->AddDocTemplate(tmpl);
  CDocument* first = tmpl->OpenDocumentFile(nullptr);
  // The bar's New button makes the second one, through the application's File New.
  ASSERT_TRUE(Until([&] {
    return IsWindowEnabled(::GetDlgItem(bar->m_hWnd, ID_FILE_NEW)) && ShownOnServer(XWindowOf(main->m_hWnd));
  }));
  CRect button;
  ::GetWindowRect(::GetDlgItem(bar->m_hWnd, ID_FILE_NEW), button);
  EXPECT_EQ(RunTool({"xdotool", "mousemove", Num(button.CenterPoint().x),
                     Num(button.CenterPoint().y), "click", "1"}),
            0);
  ASSERT_TRUE(Until([&] { return app_->GetOpenDocumentCount() == 2; }));
  POSITION pos = tmpl->GetFirstDocPosition();
  tmpl->GetNextDoc(pos);
  CDocument* second = tmpl->GetNextDoc(pos);
  main->MDITile(MDITILE_VERTICAL);
  CView* view1 = ViewOf(first);
  CView* view2 = ViewOf(second);
  EXPECT_TRUE(Until([&] {
    return Shows(view1, static_cast<CDemoDoc*>(first)->colour) &&
           Shows(view2, static_cast<CDemoDoc*>(second)->colour);
  })) << "both views paint their documents";
  EXPECT_EQ(main->MDIGetActive(), view2->GetParentFrame());

  // A click in the first view activates its child; Ctrl+F6 goes on to the next one.
  CRect r;
  ::GetWindowRect(view1->m_hWnd, r);
  EXPECT_EQ(RunTool({"xdotool", "mousemove", Num(r.CenterPoint().x), Num(r.CenterPoint().y),
                     "click", "1"}),
            0);
  EXPECT_TRUE(Until([&] { return main->MDIGetActive() == view1->GetParentFrame(); }));
  EXPECT_TRUE(Until([&] { return CWnd::GetFocus() == view1; }));
  EXPECT_EQ(RunTool({"xdotool", "key", "ctrl+F6"}), 0);
  EXPECT_TRUE(Until([&] { return main->MDIGetActive() == view2->GetParentFrame(); }));
  CString title;
  main->GetWindowText(title);
  EXPECT_EQ(title, CString("Picture2 - Limner Test"));

  if (const char* shot = std::getenv("LIMNER_DEMO_SHOT")) {
    Pump(true);
    CRect frame;
    main->GetWindowRect(frame);
    Surface s;
    ASSERT_TRUE(ReadScreen(frame.left, frame.top, frame.Width(), frame.Height(), &s));
    EXPECT_TRUE(SurfaceWritePng(s, shot)) << shot;
  }
  if (const char* seconds = std::getenv("LIMNER_DEMO_SECONDS")) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(seconds));
    WaitFor(
        [&] {
          Pump(true);
          return std::chrono::steady_clock::now() >= end || !::IsWindow(main->m_hWnd);
        },
        std::chrono::seconds(std::atoi(seconds) + 1));
  }
}

}  // namespace
