/*
 * Supplies the resources, the window and document classes and the set-up behind the document
 * tests. The script text goes to FrameworkTest, and SetUp then loads the main frame from resource
 * 100 and registers a template for resource 200. Command handlers append their owner's name to one
 * shared list, so a test can send a command and read who handled it. The numbers in the script
 * must match the constants used in the message maps.
 */
#include "tests/framework/doc/doc_fixture.h"

#include <unistd.h>

#include "framework/wnd/cmd_ui.h"
#include "framework/wnd/controls.h"
#include "framework/wnd/wm_entries.h"

// Shared by all the classes below and by successive tests, which is why SetUp clears it.
std::vector<std::string> g_route;

// Menu and accelerators 100 belong to the main frame, those numbered 200 to the template. String
// 200 is the template's description, its parts separated by newlines with the first one empty.
// Item 1121 has no handler in the maps below, so tests can use it to see what happens to an
// unhandled command.
const char DOC_SCRIPT[] = R"(
strings {
  100 "Limner Test"
  200 "\nPicture\nPicture\nPictures\n.pic\nLimner.Picture\nPicture"
  300 "\nNo menu\nNo menu"
  1105 "Runs the view's command\nView command"
}
menu 100 {
  popup "&File" {
    item 0xE100 "&New"
    item 0xE101 "&Open..."
    item 0xE110 "Recent File"
    item 1121 "&Nobody's"
  }
  popup "&Window" {
    item 0xE132 "&Cascade"
  }
}
accelerators 100 {
  key 0x4E 0xE100 control
  key 0x58 1104 control
}
menu 200 {
  popup "&File" {
    item 0xE100 "&New"
    item 0xE102 "&Close"
  }
  popup "&Edit" {
    item 1105 "&View command"
    item 1120 "&Disabled"
    item 1121 "&Nobody's"
    item 1122 "&Checked"
  }
  popup "&Window" {
    item 0xE132 "&Cascade"
  }
}
accelerators 200 {
  key 0x54 1105 control
  key 0x44 1120 control
}
)";

IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
IMPLEMENT_DYNCREATE(CTestView, CView)
IMPLEMENT_DYNCREATE(CTestChild, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CTestMain, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
  ON_COMMAND(ID_VIEW_AND_DOC, &CTestDoc::OnViewAndDoc)
  ON_COMMAND(ID_DOC_ONLY, &CTestDoc::OnDocOnly)
  ON_COMMAND_RANGE(ID_DOC_RANGE_FIRST, ID_DOC_RANGE_LAST, &CTestDoc::OnDocRange)
  ON_UPDATE_COMMAND_UI(ID_DISABLED_BY_DOC, &CTestDoc::OnUpdateDisabled)
  ON_UPDATE_COMMAND_UI(ID_CHECKED_BY_DOC, &CTestDoc::OnUpdateChecked)
END_MESSAGE_MAP()

void CTestDoc::Serialize(CArchive& ar) {
  // Both branches must name the fields in the same order, as the stream is read back purely by
  // position.
  if (ar.IsStoring())
    ar << text << number;
  else
    ar >> text >> number;
}

// Puts both fields back to their starting values, so nothing of the previous content survives.
void CTestDoc::DeleteContents() {
  text.Empty();
  number = 0;
}

void CTestDoc::OnViewAndDoc() { g_route.push_back("document"); }
void CTestDoc::OnDocOnly() { g_route.push_back("document"); }
void CTestDoc::OnDocRange(UINT id) { g_route.push_back("document range " + std::to_string(id)); }
// Disables the item even though the view has a handler for the command, so the two can be tested
// against each other.
void CTestDoc::OnUpdateDisabled(CCmdUI* ui) { ui->Enable(FALSE); }
void CTestDoc::OnUpdateChecked(CCmdUI* ui) {
  ui->Enable();
  ui->SetCheck(1);
  // Replaces the label as well; the check box in CTestBar starts as "Off", which makes the update
  // visible.
  ui->SetText("On");
}

BEGIN_MESSAGE_MAP(CTestView, CView)
  ON_COMMAND(ID_VIEW_AND_DOC, &CTestView::OnViewAndDoc)
  ON_COMMAND(ID_VIEW_ONLY, &CTestView::OnViewOnly)
  ON_COMMAND(ID_DISABLED_BY_DOC, &CTestView::OnDisabled)
END_MESSAGE_MAP()

void CTestView::OnInitialUpdate() {
  // Counted before the base class runs, so that code called from there already sees this update.
  ++initialUpdates;
  CView::OnInitialUpdate();
}
void CTestView::OnUpdate(CView* sender, LPARAM hint, CFwObject* hintObject) {
  ++updates;
  CView::OnUpdate(sender, hint, hintObject);
}
// The document maps the same command, so the entry in g_route shows which of the two was asked
// first.
void CTestView::OnViewAndDoc() { g_route.push_back("view"); }
void CTestView::OnViewOnly() { g_route.push_back("view"); }
void CTestView::OnDisabled() { g_route.push_back("view"); }

BEGIN_MESSAGE_MAP(CTestChild, CMDIChildWnd)
  ON_COMMAND(ID_CHILD_ONLY, &CTestChild::OnChildOnly)
END_MESSAGE_MAP()

void CTestChild::OnChildOnly() { g_route.push_back("child frame"); }

BEGIN_MESSAGE_MAP(CTestMain, CMDIFrameWnd)
  ON_COMMAND(ID_MAIN_ONLY, &CTestMain::OnMainOnly)
END_MESSAGE_MAP()

void CTestMain::OnMainOnly() { g_route.push_back("main frame"); }

BOOL CTestBar::CreateOn(CFrameWnd* frame, DWORD style, UINT id, UINT buttonId) {
  // The bar's own window must exist first, because the two buttons are created as its children.
  if (!Create(frame, style, id)) return FALSE;
  return m_button.Create("Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(2, 2, 40, 20), this,
                         buttonId) &&
         m_check.Create("Off", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(42, 2, 78, 20), this,
                        ID_CHECKED_BY_DOC);
}

CSize CTestBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
  // The length runs along the bar: 80 by 24 when horizontal, 24 by 80 when vertical. Stretching
  // replaces only the length, with a value larger than any frame in these tests.
  if (horz) return CSize(stretch ? 32767 : LENGTH, THICKNESS);
  return CSize(THICKNESS, stretch ? 32767 : LENGTH);
}

// Extra script text is appended, so it has to consist of further complete blocks.
DocTest::DocTest(const std::string& extraScript) : FrameworkTest(DOC_SCRIPT + extraScript) {}

void DocTest::SetUp() {
  // The base set-up comes first, because the lines below use app_.
  FrameworkTest::SetUp();
  g_route.clear();
  main_ = new CTestMain;
  // A failed load ends SetUp here and leaves template_ null.
  ASSERT_TRUE(main_->LoadFrame(100));
  app_->m_pMainWnd = main_;
  // A fixed size keeps positions the same from run to run.
  main_->MoveWindow(0, 0, 640, 480);
  main_->ShowWindow(SW_SHOW);
  template_ = new CMultiDocTemplate(200, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestChild),
                                    RUNTIME_CLASS(CTestView));
  app_->AddDocTemplate(template_);
  // Handles the messages that set-up has left waiting, so that a test starts from a quiet state.
  Pump();
}

CTestView* DocTest::ViewOf(CDocument* doc) {
  POSITION pos = doc->GetFirstViewPosition();
  // The cast is unchecked: it holds for documents made by template_, whose view class is
  // CTestView, and needs a document that still has its view.
  return static_cast<CTestView*>(doc->GetNextView(pos));
}

CMDIChildWnd* DocTest::FrameOf(CDocument* doc) {
  return static_cast<CMDIChildWnd*>(ViewOf(doc)->GetParentFrame());
}

int DocTest::ChildCount() const {
  int n = 0;
  // Walks the direct children of the MDI client window, hidden ones included.
  for (HWND c = GetWindow(main_->m_hWndMDIClient, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++n;
  return n;
}

std::string DocTest::TempPath(const std::string& name) const {
  const char* folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  // The process id separates parallel runs. Within one run the same name gives the same path, so a
  // test can build it again later.
  return std::string(folder) + "/limner-fw-" + std::to_string(getpid()) + "-" + name;
}
