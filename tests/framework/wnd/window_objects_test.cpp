// Window objects: message maps chained to the base class, the object found on the window's
// first message, objects that own themselves, subclassing standard controls and existing
// windows, reflected notifications, the temporary and permanent maps, and handlers that raise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/report.h"
#include "framework/core/exceptions.h"
#include "framework/wnd/controls.h"
#include "framework/wnd/wm_entries.h"
#include "tests/framework/framework_fixture.h"

namespace {

std::vector<std::string> g_calls;

UINT g_registered = RegisterWindowMessageA("Limner.Test.Registered");

class CBaseProbe : public CWnd {
 public:
  int created = 0;
  bool sawNcCreate = false;

 protected:
  int OnCreate(LPCREATESTRUCTA cs) {
    created = cs->cx;
    return CWnd::OnCreate(cs);
  }
  LRESULT OnNcCreateMessage(WPARAM wParam, LPARAM lParam) {
    sawNcCreate = true;
    return DefWindowProc(WM_NCCREATE, wParam, lParam);
  }
  void OnTimer(UINT_PTR id) { g_calls.push_back("base timer " + std::to_string(id)); }
  LRESULT OnApp(WPARAM, LPARAM) {
    g_calls.push_back("base app");
    return 1;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseProbe, CWnd)
  ON_WM_CREATE()
  ON_MESSAGE(WM_NCCREATE, &CBaseProbe::OnNcCreateMessage)
  ON_WM_TIMER()
  ON_MESSAGE(WM_APP, &CBaseProbe::OnApp)
END_MESSAGE_MAP()

class CDerivedProbe : public CBaseProbe {
 public:
  bool* deleted = nullptr;

 protected:
  LRESULT OnApp(WPARAM, LPARAM) {
    g_calls.push_back("derived app");
    return 2;
  }
  LRESULT OnRegistered(WPARAM wParam, LPARAM) {
    g_calls.push_back("registered " + std::to_string(wParam));
    return 3;
  }
  void PostNcDestroy() override {
    if (deleted) *deleted = true;
    delete this;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedProbe, CBaseProbe)
  ON_MESSAGE(WM_APP, &CDerivedProbe::OnApp)
  ON_REGISTERED_MESSAGE(g_registered, &CDerivedProbe::OnRegistered)
END_MESSAGE_MAP()

class WindowObjects : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    g_calls.clear();
  }
};

TEST_F(WindowObjects, MapsChainToTheBaseAndTheRestReachesTheDefaultProcedure) {
  bool deleted = false;
  auto* probe = new CDerivedProbe;
  probe->deleted = &deleted;
  ASSERT_TRUE(probe->CreateEx(0, nullptr, "probe", WS_POPUP, 0, 0, 40, 30, 0, 0));
  const HWND hwnd = probe->m_hWnd;

  // The first message found the object: it saw WM_NCCREATE and WM_CREATE.
  EXPECT_TRUE(probe->sawNcCreate);
  EXPECT_EQ(probe->created, 40);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), probe);

  EXPECT_EQ(SendMessageA(hwnd, WM_APP, 0, 0), 2);  // the derived class's entry wins
  SendMessageA(hwnd, WM_TIMER, 7, 0);              // the base class's entry
  EXPECT_EQ(SendMessageA(hwnd, g_registered, 5, 0), 3);
  SetWindowTextA(hwnd, "renamed");  // no entry: the default procedure keeps the text
  char text[16];
  GetWindowTextA(hwnd, text, sizeof text);
  EXPECT_STREQ(text, "renamed");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"derived app", "base timer 7", "registered 5"}));

  // An object that owns itself goes after WM_NCDESTROY, out of the map.
  DestroyWindow(hwnd);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

TEST_F(WindowObjects, StandardControlsAndExistingWindowsAreSubclassed) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 100, 100, 0, 0));
  CButton button;
  ASSERT_TRUE(button.Create("Check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 0, 60, 20),
                            &parent, 11));
  EXPECT_EQ(CWnd::FromHandlePermanent(button.m_hWnd), &button);
  button.SetCheck(BST_CHECKED);  // the button's own procedure still does the work
  EXPECT_EQ(button.GetCheck(), BST_CHECKED);

  // A window made elsewhere: the map takes what it handles, the old procedure the rest.
  MessageLog log;
  LogScope logScope(&log);
  RegisterLoggingClass("RawChild");
  const HWND raw = CreateWindowExA(0, "RawChild", "", WS_CHILD, 0, 0, 10, 10, parent.m_hWnd,
                                   (HMENU)12, 0, nullptr);
  ASSERT_NE(raw, 0u);
  CBaseProbe wrapper;
  ASSERT_TRUE(wrapper.SubclassDlgItem(12, &parent));
  log.Clear();
  EXPECT_EQ(SendMessageA(raw, WM_APP, 0, 0), 1);
  SendMessageA(raw, WM_APP + 1, 0, 0);
  EXPECT_EQ(log.Of(raw), std::vector<UINT>{WM_APP + 1});
  EXPECT_EQ(g_calls, std::vector<std::string>{"base app"});
  EXPECT_EQ(wrapper.UnsubclassWindow(), raw);
  SendMessageA(raw, WM_APP, 0, 0);
  EXPECT_EQ(log.Count(raw, WM_APP), 1) << "after unsubclassing the old procedure gets everything";
}

// A control that handles its own click; its parent's handler runs only for controls that
// leave the click alone.
class CSelfClickButton : public CButton {
 protected:
  void OnReflectedClick() { g_calls.push_back("button"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfClickButton, CButton)
  ON_CONTROL_REFLECT(BN_CLICKED, &CSelfClickButton::OnReflectedClick)
END_MESSAGE_MAP()

class CClickParent : public CWnd {
 protected:
  void OnClicked(UINT id) { g_calls.push_back("parent " + std::to_string(id)); }
  void OnPing(NMHDR* header, LRESULT* result) {
    g_calls.push_back("notify " + std::to_string(header->idFrom));
    *result = 9;
  }
  DECLARE_MESSAGE_MAP()
};

constexpr UINT NOTIFY_PING = (UINT)-700;

BEGIN_MESSAGE_MAP(CClickParent, CWnd)
  ON_CONTROL_RANGE(BN_CLICKED, 20, 29, &CClickParent::OnClicked)
  ON_NOTIFY(NOTIFY_PING, 22, &CClickParent::OnPing)
END_MESSAGE_MAP()

TEST_F(WindowObjects, NotificationsAreReflectedToControlsThatHandleThem) {
  CClickParent parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 100, 100, 0, 0));
  CSelfClickButton own;
  CButton plain;
  ASSERT_TRUE(own.Create("Own", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 20), &parent, 21));
  ASSERT_TRUE(plain.Create("Plain", WS_CHILD | WS_VISIBLE, CRect(0, 30, 40, 50), &parent, 22));
  own.SendMessage(BM_CLICK);
  plain.SendMessage(BM_CLICK);
  // WM_NOTIFY of a control finds the parent's entry by code and id.
  NMHDR header = {plain.m_hWnd, 22, NOTIFY_PING};
  EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 22, (LPARAM)&header), 9);
  header.code = NOTIFY_PING + 1;
  EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 22, (LPARAM)&header), 0);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"button", "parent 22", "notify 22"}));
}

TEST_F(WindowObjects, TemporaryObjectsGoAtIdleAndPermanentOnesStay) {
  CWnd permanent;
  ASSERT_TRUE(permanent.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, 0, 0));
  RegisterLoggingClass("RawTop");
  WindowScope scope;
  const HWND raw =
      scope.Add(CreateWindowExA(0, "RawTop", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr));
  CWnd* temporary = CWnd::FromHandle(raw);
  ASSERT_NE(temporary, nullptr);
  EXPECT_EQ(CWnd::FromHandle(raw), temporary);
  EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
  EXPECT_EQ(CWnd::FromHandle(permanent.m_hWnd), &permanent);
  EXPECT_EQ(CWnd::TemporaryCount(), 1u);

  app_->OnIdle(0);
  EXPECT_EQ(CWnd::TemporaryCount(), 1u) << "the first idle step updates the bars only";
  app_->OnIdle(1);
  EXPECT_EQ(CWnd::TemporaryCount(), 0u);
  EXPECT_EQ(CWnd::FromHandlePermanent(permanent.m_hWnd), &permanent);
}

TEST_F(WindowObjects, ContextsAnswerSelectionsWithObjectsOfTheirClass) {
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, 0, 0));
  CClientDC dc(&wnd);
  ASSERT_NE(dc.m_hDC, 0u);
  EXPECT_EQ(CDC::FromHandle(dc.m_hDC), &dc);
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  CBrush blue(RGB(0, 0, 255));
  CPen* oldPen = dc.SelectObject(&red);
  CBrush* oldBrush = dc.SelectObject(&blue);
  // What was selected before is nobody's object: a temporary of the class asked for.
  ASSERT_NE(oldPen, nullptr);
  EXPECT_TRUE(oldPen->IsKindOf(RUNTIME_CLASS(CPen)));
  EXPECT_TRUE(oldBrush->IsKindOf(RUNTIME_CLASS(CBrush)));
  EXPECT_EQ(dc.SelectObject(oldPen), &red);
  EXPECT_EQ(dc.SelectObject(oldBrush), &blue);
  dc.FillSolidRect(0, 0, 4, 4, RGB(0, 255, 0));
  EXPECT_EQ(dc.GetPixel(1, 1), RGB(0, 255, 0));
}

// A handler that runs out of memory in WM_CREATE: the window is not made and the failure is
// reported.
class CFailingCreate : public CWnd {
 protected:
  int OnCreate(LPCREATESTRUCTA) { FwThrowMemoryException(); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFailingCreate, CWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

int g_reports = 0;

int CountReport(HWND, LPCSTR, LPCSTR, UINT) {
  ++g_reports;
  return IDOK;
}

TEST_F(WindowObjects, AHandlerThatRaisesFailsTheCreationAndIsReported) {
  const ReportMessageBoxProc previous = ReportSetMessageBox(CountReport);
  CFailingCreate wnd;
  EXPECT_FALSE(wnd.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, 0, 0));
  EXPECT_EQ(wnd.m_hWnd, 0u);
  ReportSetMessageBox(previous);
  EXPECT_EQ(g_reports, 1);
}

}  // namespace
