// Documents: closing a modified one asks Yes/No/Cancel, a save that stops short leaves the old
// file as it was, a file that cannot be read opens no frame, and frames whose resources are
// missing fail without leaving a window behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/report.h"
#include "foundation/res_module.h"
#include "platform/kernel/files.h"
#include "platform/user/msgbox.h"
#include "tests/framework/doc/doc_fixture.h"

namespace {

// Returns an empty string for a file that cannot be opened as well as for an empty one, so a
// caller comparing contents must first check that it got something.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Files in the folder of `path` whose names begin with the save's temporary prefix.
int TemporaryFiles(const std::string& path) {
  int n = 0;
  // A backward search that starts at position 0 can match only there, so this is a prefix test:
  // "sav12" adds 1, "mysav" adds 0.
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
    n += e.path().filename().string().rfind("sav", 0) == 0;
  return n;
}

class Documents : public DocTest {
 protected:
  // Removes the paths in the order they were added, so a folder has to be pushed after the files
  // in it. The result of each removal is ignored, which lets a test list a path that was not
  // written, such as the one for the No answer.
  void TearDown() override {
    for (const std::string& p : files_) std::remove(p.c_str());
    DocTest::TearDown();
  }
  // A document with a path and a changed text.
  CTestDoc* ModifiedDocument(const std::string& name) {
    auto* doc = static_cast<CTestDoc*>(template_->OpenDocumentFile(nullptr));
    files_.push_back(TempPath(name));
    // Only the path is set and nothing is written, so the file's existence later shows whether a
    // save ran.
    doc->SetPathName(files_.back().c_str(), FALSE);
    doc->text = "changed";
    doc->number = 42;
    // The fields above are assigned directly, so the document has to be marked as changed by hand
    // or closing it would ask nothing.
    doc->SetModifiedFlag();
    return doc;
  }
  std::vector<std::string> files_;
};

TEST_F(Documents, ClosingAModifiedDocumentAsksYesNoCancel) {
  struct Case {
    int answer;
    bool closed;
    bool saved;
  };
  // Yes has to stay first: its file becomes files_[0], which is loaded back after the loop.
  const Case cases[] = {
      {IDYES, true, true},
      {IDNO, true, false},
      {IDCANCEL, false, false},
  };
  for (const Case& c : cases) {
    // The answer is part of the name, so each case has its own path and a file saved by one cannot
    // satisfy the check of another.
    CTestDoc* doc = ModifiedDocument("ask-" + std::to_string(c.answer) + ".pic");
    const std::string path = files_.back();
    CMDIChildWnd* frame = FrameOf(doc);
    app_->boxes.clear();
    app_->answers = {c.answer};
    frame->SendMessage(WM_CLOSE);
    ASSERT_EQ(app_->boxes.size(), 1u) << c.answer;
    EXPECT_NE(app_->boxes[0].find("Save changes to limner-fw-"), std::string::npos)
        << app_->boxes[0];
    // The mask leaves only the button set, so an icon does not matter: 0x33 & 0x0F is 3,
    // MB_YESNOCANCEL.
    EXPECT_EQ(app_->boxTypes[0] & MB_TYPEMASK, (UINT)MB_YESNOCANCEL);
    EXPECT_EQ(app_->GetOpenDocumentCount() == 0, c.closed) << c.answer;
    EXPECT_EQ(std::filesystem::exists(path), c.saved) << c.answer;
    // Only after Cancel are the document and its frame still open and usable here. Clearing the
    // flag lets the second close go through without a question, so the next case starts with no
    // child frame.
    if (!c.closed) {
      EXPECT_TRUE(doc->IsModified());
      doc->SetModifiedFlag(FALSE);
      frame->SendMessage(WM_CLOSE);
    }
    EXPECT_EQ(ChildCount(), 0);
  }

  // What was saved loads back.
  CDocument* again = app_->OpenDocumentFile(files_[0].c_str());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(static_cast<CTestDoc*>(again)->text, CString("changed"));
  EXPECT_EQ(static_cast<CTestDoc*>(again)->number, 42);
  EXPECT_FALSE(again->IsModified());
}

TEST_F(Documents, ASaveCutShortLeavesTheOldFileAsItWas) {
  // The save goes to a folder of its own, where no other test's temporary files are counted.
  std::string folder = TempPath("short-XXXXXX");
  // mkdtemp replaces the X's in the string itself, so folder holds the real name only from here
  // on.
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  CTestDoc* doc = ModifiedDocument("short.pic");
  const std::string path = folder + "/short.pic";
  files_.push_back(path);
  files_.push_back(folder);  // removed after the file, once empty
  // This complete save makes the old file that the failed one must leave alone.
  ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
  const std::string old = ReadFile(path);
  ASSERT_FALSE(old.empty());

  // 5000 characters cannot fit in the 100 allowed below, so the second save starts writing and
  // then fails.
  doc->text = CString('x', 5000);
  doc->SetModifiedFlag();
  FileSetWriteLimit(100);
  app_->boxes.clear();
  EXPECT_FALSE(doc->OnSaveDocument(path.c_str()));
  // Reset before the checks, since a failing ASSERT leaves the test at once and the limit would
  // stay set for later tests.
  FileSetWriteLimit(-1);
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_EQ(TemporaryFiles(path), 0) << "the new file is gone";
  ASSERT_EQ(app_->boxes.size(), 1u);
  EXPECT_NE(app_->boxes[0].find("The disk is full."), std::string::npos) << app_->boxes[0];
  // A failed save must not count as one, or closing would drop the changes without asking.
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(Documents, AFileThatCannotBeReadOpensNoFrame) {
  const std::string damaged = TempPath("damaged.pic");
  files_.push_back(damaged);
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before it is opened below.
  std::ofstream(damaged, std::ios::binary)
      << "\xFF\xFF\xFF\xFF\xFF\xFF";  // a text longer than the file
  const std::string missing = TempPath("missing.pic");
  for (const std::string& path : {damaged, missing}) {
    app_->boxes.clear();
    EXPECT_EQ(app_->OpenDocumentFile(path.c_str()), nullptr) << path;
    EXPECT_EQ(ChildCount(), 0) << path;
    EXPECT_EQ(app_->GetOpenDocumentCount(), 0) << path;
    ASSERT_EQ(app_->boxes.size(), 1u) << path;
    EXPECT_NE(app_->boxes[0].find("cannot be opened"), std::string::npos) << app_->boxes[0];
  }
}

TEST_F(Documents, ASingleDocumentTemplateClosesItsDocumentForTheNextOne) {
  auto* single = new CSingleDocTemplate(200, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CFrameWnd),
                                        RUNTIME_CLASS(CTestView));
  app_->AddDocTemplate(single);
  CDocument* first = single->OpenDocumentFile(nullptr);
  ASSERT_NE(first, nullptr);
  CTestView* view = ViewOf(first);
  CFrameWnd* frame = view->GetParentFrame();
  EXPECT_FALSE(frame->GetStyle() & WS_CHILD) << "a frame of its own";
  EXPECT_EQ(frame->GetActiveView(), view);
  EXPECT_EQ(frame->GetActiveDocument(), first);
  EXPECT_EQ(first->GetTitle(), CString("Picture"));
  CString title;
  frame->GetWindowText(title);
  EXPECT_EQ(title, CString("Picture"))
      << "the template names no window title: the document's alone";

  // Every view but the sender hears of a change.
  const int before = view->updates;
  first->UpdateAllViews(nullptr);
  EXPECT_EQ(view->updates, before + 1);
  first->UpdateAllViews(view);
  EXPECT_EQ(view->updates, before + 1);

  // A modified document is asked about first; kept open, it stays the only one.
  first->SetModifiedFlag();
  // Cancel refuses to give up the first document, so the open returns null and the template still
  // lists the first.
  app_->answers = {IDCANCEL};
  EXPECT_EQ(single->OpenDocumentFile(nullptr), nullptr);
  POSITION pos = single->GetFirstDocPosition();
  EXPECT_EQ(single->GetNextDoc(pos), first);
  first->SetModifiedFlag(FALSE);
  // The handle is kept because the frame object may not be used once its window is gone, while
  // IsWindow needs only the handle.
  const HWND oldFrame = frame->m_hWnd;
  CDocument* second = single->OpenDocumentFile(nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(IsWindow(oldFrame));
  pos = single->GetFirstDocPosition();
  EXPECT_EQ(single->GetNextDoc(pos), second);
  // A null position after one step shows that the list holds the second document alone.
  EXPECT_EQ(pos, nullptr);
  second->OnCloseDocument();
}

// The reporter's boxes.
std::vector<std::string> g_reports;
// Stands in for the reporter's message box. It is passed as a plain function pointer and can
// capture nothing, hence the global list; it copies the text and answers OK at once.
int CaptureReport(HWND, LPCSTR text, LPCSTR, UINT) {
  g_reports.push_back(text);
  return IDOK;
}

// Counts the calling thread's top-level windows, hidden ones included, so a frame left behind
// unseen still shows up. The counter's address travels in the LPARAM, as the callback cannot
// capture.
int TopLevelWindows() {
  int n = 0;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND, LPARAM count) {
        ++*reinterpret_cast<int*>(count);
        return TRUE;
      },
      (LPARAM)&n);
  return n;
}

// Each frame id lacks exactly one resource and has the other two, so each load fails for a
// different reason.
class MissingResources : public DocTest {
 protected:
  // Frame 500 has no string, 501 no menu, 502 no accelerators; template 300 has no menu.
  MissingResources()
      : DocTest(R"rc(
strings {
  501 "No menu"
  502 "No accelerators"
  20848 "%s (code %d in %s at %d)"
}
menu 500 { item 1 "x" }
menu 502 { item 1 "x" }
accelerators 500 { key 0x41 1 }
accelerators 501 { key 0x41 1 }
)rc") {}
};

TEST_F(MissingResources, FramesAndTemplatesFailWithoutLeavingAWindow) {
  // The reporter's texts come from this module too.
  const HMODULE savedModule = g_resModule;
  g_resModule = module_.handle();
  // Has to follow the change of module, so that the reporter takes its texts from the test's
  // resources.
  ReportErrorInit();
  const ReportMessageBoxProc previous = ReportSetMessageBox(CaptureReport);
  // Windows such as the main frame exist already, so leaks are judged against this count and not
  // against zero.
  const int windows = TopLevelWindows();
  struct Case {
    UINT id;
    const char* missing;
  };
  const Case cases[] = {{500, "string 500"}, {501, "menu 501"}, {502, "accelerator table 502"}};
  for (const Case& c : cases) {
    g_reports.clear();
    auto* frame = new CFrameWnd;  // deletes itself when it fails
    EXPECT_FALSE(frame->LoadFrame(c.id)) << c.id;
    EXPECT_EQ(TopLevelWindows(), windows) << c.id;
    ASSERT_EQ(g_reports.size(), 1u) << c.id;
    EXPECT_NE(g_reports[0].find(c.missing), std::string::npos) << g_reports[0];
  }

  // The report of the last frame case is still in the list and would spoil the count of one below.
  g_reports.clear();
  auto* noMenu = new CMultiDocTemplate(300, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestChild),
                                       RUNTIME_CLASS(CTestView));
  app_->AddDocTemplate(noMenu);
  EXPECT_EQ(noMenu->OpenDocumentFile(nullptr), nullptr);
  EXPECT_EQ(ChildCount(), 0);
  EXPECT_EQ(noMenu->GetFirstDocPosition(), nullptr) << "the document went with its frame";
  ASSERT_EQ(g_reports.size(), 1u);
  EXPECT_NE(g_reports[0].find("menu 300"), std::string::npos) << g_reports[0];
  // The module is put back before the reporter is initialised again, so that it returns to the
  // texts it had before the test.
  ReportSetMessageBox(previous);
  g_resModule = savedModule;
  ReportErrorInit();
}

}  // namespace
