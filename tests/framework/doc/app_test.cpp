// The application: the recent-file list in the settings file and its commands, the idle loop,
// the resource module at start-up, and the command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "foundation/app_handles.h"
#include "foundation/res_module.h"
#include "framework/core/module_state.h"
#include "framework/doc/recent_files.h"
#include "platform/profile/profile.h"
#include "platform/user/menu.h"
#include "tests/framework/doc/doc_fixture.h"

namespace {

class Application : public DocTest {
 protected:
  void TearDown() override {
    // Removing a file that a test has already deleted just fails, and the result is ignored.
    for (const std::string& p : files_) std::remove(p.c_str());
    DocTest::TearDown();
  }
  // A document file on disk.
  std::string SavedFile(const std::string& name) {
    files_.push_back(TempPath(name));
    // A null path makes a new, untitled document. It is closed again after saving, so the helper
    // leaves only the file behind.
    auto* doc = static_cast<CTestDoc*>(template_->OpenDocumentFile(nullptr));
    doc->text = name.c_str();
    EXPECT_TRUE(doc->OnSaveDocument(files_.back().c_str()));
    doc->OnCloseDocument();
    return files_.back();
  }
  std::string ProfileValue(const char* key) {
    char value[512];
    // A missing key reads as the empty default, which is how the test sees that there is no fifth
    // entry.
    GetPrivateProfileStringA("Recent File List", key, "", value, sizeof value, profile_.c_str());
    return value;
  }
  std::vector<std::string> files_;
};

TEST_F(Application, TheRecentFileListKeepsFourNewestFirstAndReopensAnEntry) {
  app_->LoadStdProfileSettings(4);
  std::vector<std::string> paths;
  for (int i = 1; i <= 5; ++i) paths.push_back(SavedFile("recent" + std::to_string(i) + ".pic"));
  for (const std::string& p : paths) {
    CDocument* doc = app_->OpenDocumentFile(p.c_str());
    ASSERT_NE(doc, nullptr) << p;
    doc->OnCloseDocument();
  }
  // Opening files 1 to 5 leaves 5, 4, 3, 2, with file 1 pushed out. Opening file 3 again moves it
  // to the front without a duplicate: 3, 5, 4, 2, which are the indexes 2, 4, 3, 1 checked below.
  app_->OpenDocumentFile(paths[2].c_str())->OnCloseDocument();  // an entry opened again moves up
  app_->SaveStdProfileSettings();
  EXPECT_EQ(ProfileValue("File1"), paths[2]);
  EXPECT_EQ(ProfileValue("File2"), paths[4]);
  EXPECT_EQ(ProfileValue("File3"), paths[3]);
  EXPECT_EQ(ProfileValue("File4"), paths[1]);
  EXPECT_EQ(ProfileValue("File5"), "");

  // A new run reads the list back; its second command reopens that file.
  app_->LoadStdProfileSettings(4);
  ASSERT_EQ((*app_->m_pRecentFileList)[1], CString(paths[4].c_str()));
  // Command IDs count up from ID_FILE_MRU_FILE1, so + 1 means the entry at index 1, file 5.
  main_->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_MRU_FILE1 + 1, 0), 0);
  ASSERT_EQ(app_->GetOpenDocumentCount(), 1);
  CDocument* reopened = main_->GetActiveFrame()->GetActiveDocument();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetPathName(), CString(paths[4].c_str()));
  // Reopening through the command reorders the list too: it is now 5, 3, 4, 2, so file 2 is still
  // at index 3 for the next step.
  EXPECT_EQ((*app_->m_pRecentFileList)[0], CString(paths[4].c_str()));

  // An entry whose file has gone leaves the list when its command fails.
  std::remove(paths[1].c_str());
  main_->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_MRU_FILE1 + 3, 0), 0);
  // Only three entries remain, so the last slot is empty.
  EXPECT_TRUE((*app_->m_pRecentFileList)[3].IsEmpty());
}

TEST_F(Application, TheRecentFilesFillTheFileMenuWhenItOpens) {
  const HMENU file = GetSubMenu(main_->m_hMenuDefault, 0);
  // The items after Open: "*" before a disabled one, then the recent-file entry's number
  // (0 for ID_FILE_MRU_FILE1) or "x" for another command.
  auto opened = [&] {
    // Sent by hand in place of a user opening the menu; the items must be read after this, because
    // the handler rewrites them.
    main_->SendMessage(WM_INITMENUPOPUP, (WPARAM)file, MAKELPARAM(0, FALSE));
    std::vector<std::string> out;
    // Starts at 2 to skip New and Open. The count is taken after the message, since the number of
    // entries changes it.
    for (int i = 2, n = GetMenuItemCount(file); i < n; ++i) {
      char text[128];
      GetMenuStringA(file, (UINT)i, text, sizeof text, MF_BYPOSITION);
      const bool grey = GetMenuState(file, (UINT)i, MF_BYPOSITION) & MF_GRAYED;
      const UINT id = GetMenuItemID(file, i);
      const bool recent = id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST;
      out.push_back((grey ? "*" : "") + (recent ? std::to_string(id - ID_FILE_MRU_FILE1) : "x") +
                    " " + text);
    }
    return out;
  };
  // With nothing to list, the placeholder from the menu resource stays and is disabled. The last
  // item is disabled because nothing handles its command.
  const std::vector<std::string> empty = {"*0 Recent File", "*x &Nobody's"};
  EXPECT_EQ(opened(), empty) << "without a list";
  app_->LoadStdProfileSettings(4);
  EXPECT_EQ(opened(), empty) << "with an empty list";

  char cwd[512];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // The newest entry comes first, so this path, added first, ends up as number 3.
  app_->AddToRecentFileList("/tmp/x/a&b.pic");
  // A file in the current folder is expected to show by name alone, which is why the path is built
  // from the working directory.
  app_->AddToRecentFileList((std::string(cwd) + "/here.pic").c_str());
  app_->AddToRecentFileList("/very/long/folder/names/that/go/on/picture.pic");
  // The & before the digit marks the access key, so an & within a path must be doubled to show as
  // itself. The long path loses its middle folders but keeps the first folder and the file name.
  const std::vector<std::string> three = {"0 &1 /very/.../picture.pic", "1 &2 here.pic",
                                          "2 &3 /tmp/x/a&&b.pic", "*x &Nobody's"};
  EXPECT_EQ(opened(), three) << "the walk goes on after the entries";
  EXPECT_EQ(opened(), three) << "opening again puts them once";

  app_->m_pRecentFileList->Remove(0);
  EXPECT_EQ(opened(),
            (std::vector<std::string>{"0 &1 here.pic", "1 &2 /tmp/x/a&&b.pic", "*x &Nobody's"}));
  app_->m_pRecentFileList->Remove(0);
  app_->m_pRecentFileList->Remove(0);
  EXPECT_EQ(opened(), empty) << "the first text comes back";
}

TEST_F(Application, OnIdleRunsWithRisingCountsUntilItAnswersFalse) {
  app_->idleUntil = 3;
  app_->idleCounts.clear();
  // Once idle time is over, the loop waits; the quit ends it with its code.
  SetTimer(0, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(0, id);
    PostQuitMessage(7);
  });
  EXPECT_EQ(app_->Run(), 7);
  // Guards the begin() + 4 below. More counts may follow, because handling a message can start
  // another round of idle calls, so only the first four are compared.
  ASSERT_GE(app_->idleCounts.size(), 4u);
  EXPECT_EQ(std::vector<LONG>(app_->idleCounts.begin(), app_->idleCounts.begin() + 4),
            (std::vector<LONG>{0, 1, 2, 3}));
}

TEST_F(Application, StartUpTakesTheLoadedResourceModule) {
  const HMODULE saved = g_resModule;
  // Cleared first, so that the later check can pass only if AfxWinInit sets the handle from
  // g_resModule.
  AfxSetResourceHandle(0);
  g_resModule = module_.handle();
  ASSERT_TRUE(AfxWinInit(0, "", SW_SHOW));
  EXPECT_EQ(AppGetResourceModule(), module_.handle());
  EXPECT_EQ(AfxGetResourceHandle(), module_.handle());
  EXPECT_NE(AppGetInstance(), 0u);
  g_resModule = saved;
}

TEST_F(Application, TheCommandLineGivesTheFileAndKeepsTheSwitches) {
  struct Case {
    const char* line;
    CCommandLineInfo::ShellCommand command;
    const char* file;
    bool embedded, automated, splash;
  };
  // Switches may start with - or /. Quotes keep a name with a space together, -nologo, /Embedding
  // and -automation each turn the splash off, and /p changes opening the named file into printing
  // it.
  const Case cases[] = {
      {"", CCommandLineInfo::FileNew, "", false, false, true},
      {"picture.pic", CCommandLineInfo::FileOpen, "picture.pic", false, false, true},
      {"-nologo \"my picture.pic\"", CCommandLineInfo::FileOpen, "my picture.pic", false, false,
       false},
      {"/Embedding", CCommandLineInfo::FileNew, "", true, false, false},
      {"-automation", CCommandLineInfo::FileNew, "", false, true, false},
      {"/p a.pic", CCommandLineInfo::FilePrint, "a.pic", false, false, true},
  };
  for (const Case& c : cases) {
    app_->m_lpCmdLine = c.line;
    // A new object for each line, so that flags set by one case do not carry over to the next.
    CCommandLineInfo info;
    app_->ParseCommandLine(info);
    EXPECT_EQ(info.m_nShellCommand, c.command) << c.line;
    EXPECT_EQ(info.m_strFileName, CString(c.file)) << c.line;
    EXPECT_EQ(info.m_bRunEmbedded != 0, c.embedded) << c.line;
    EXPECT_EQ(info.m_bRunAutomated != 0, c.automated) << c.line;
    EXPECT_EQ(info.m_bShowSplash != 0, c.splash) << c.line;
  }
  // Puts back an empty line, so that the last case does not stay in the application.
  app_->m_lpCmdLine = "";

  // The shell command opens what the line names: a new document, or the file.
  CCommandLineInfo fresh;
  EXPECT_TRUE(app_->ProcessShellCommand(fresh));
  EXPECT_EQ(app_->GetOpenDocumentCount(), 1);
  CCommandLineInfo open;
  open.m_nShellCommand = CCommandLineInfo::FileOpen;
  open.m_strFileName = TempPath("absent.pic").c_str();
  // A file that cannot be opened must make the command return FALSE.
  EXPECT_FALSE(app_->ProcessShellCommand(open));
}

}  // namespace
