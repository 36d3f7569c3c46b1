// The documents, views and frames of the framework's document tests: an MDI main frame
// loaded from resource 100, a multi-document template 200 over a document that stores a text
// and a number, its child frame and its view. Each of them records the commands it handles in
// g_route, so that a test sees which one ran.
#pragma once
#include <string>
#include <vector>

#include "framework/bars/control_bar.h"
#include "framework/doc/doc_template.h"
#include "framework/doc/document.h"
#include "framework/doc/mdi.h"
#include "framework/doc/view.h"
#include "framework/wnd/controls.h"
#include "tests/framework/framework_fixture.h"

// Commands of the routing tests.
constexpr UINT ID_VIEW_AND_DOC = 1101;
constexpr UINT ID_DOC_ONLY = 1102;
constexpr UINT ID_CHILD_ONLY = 1103;
constexpr UINT ID_MAIN_ONLY = 1104;
constexpr UINT ID_VIEW_ONLY = 1105;
constexpr UINT ID_DOC_RANGE_FIRST = 1110;
constexpr UINT ID_DOC_RANGE_LAST = 1119;
constexpr UINT ID_DISABLED_BY_DOC = 1120;  // the view handles it, the document disables it
constexpr UINT ID_NOBODY = 1121;
constexpr UINT ID_CHECKED_BY_DOC =
    1122;  // the document's update handler enables, checks and names it
// ID_APP_ONLY (1100) is the test application's.

extern std::vector<std::string> g_route;

class CTestDoc : public CDocument {
  DECLARE_DYNCREATE(CTestDoc)
 public:
  CString text;
  int32_t number = 0;
  void Serialize(CArchive& ar) override;
  void DeleteContents() override;

 protected:
  void OnViewAndDoc();
  void OnDocOnly();
  void OnDocRange(UINT id);
  void OnUpdateDisabled(CCmdUI* ui);
  void OnUpdateChecked(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()
};

class CTestView : public CView {
  DECLARE_DYNCREATE(CTestView)
 public:
  int initialUpdates = 0;
  int updates = 0;
  void OnDraw(CDC*) override {}
  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, LPARAM hint, CFwObject* hintObject) override;

 protected:
  void OnViewAndDoc();
  void OnViewOnly();
  void OnDisabled();
  DECLARE_MESSAGE_MAP()
};

class CTestChild : public CMDIChildWnd {
  DECLARE_DYNCREATE(CTestChild)

 protected:
  void OnChildOnly();
  DECLARE_MESSAGE_MAP()
};

class CTestMain : public CMDIFrameWnd {
  DECLARE_DYNCREATE(CTestMain)

 protected:
  void OnMainOnly();
  DECLARE_MESSAGE_MAP()
};

// A bar of fixed thickness along its side (the full length when stretched) holding a push
// button for `buttonId` and a check box for ID_CHECKED_BY_DOC.
class CTestBar : public CControlBar {
 public:
  BOOL CreateOn(CFrameWnd* frame, DWORD style, UINT id, UINT buttonId);
  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  CWnd* Button() { return &m_button; }
  CButton* Check() { return &m_check; }

  static constexpr int THICKNESS = 24;
  static constexpr int LENGTH = 80;

 private:
  CButton m_button;
  CButton m_check;
};

// The resources of the document tests.
extern const char DOC_SCRIPT[];

// A shown MDI main frame and the template, added to the application.
class DocTest : public FrameworkTest {
 protected:
  explicit DocTest(const std::string& extraScript = "");
  void SetUp() override;

  // The document's only view and its child frame.
  static CTestView* ViewOf(CDocument* doc);
  static CMDIChildWnd* FrameOf(CDocument* doc);
  int ChildCount() const;
  // A path in the test's temporary folder.
  std::string TempPath(const std::string& name) const;

  CTestMain* main_ = nullptr;
  CMultiDocTemplate* template_ = nullptr;
};
