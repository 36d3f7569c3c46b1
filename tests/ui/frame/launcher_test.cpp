// The program launcher: its list read from a settings section, the menu it shows for the
// installation's list, the program started for the entry chosen, the press that closed the
// menu.
#include "ui/frame/toolbars/launcher_button.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/install.h"
#include "framework/doc/frame.h"
#include "platform/base/tick.h"
#include "platform/backend/headless/headless.h"
#include "platform/profile/profile.h"
#include "platform/user/queue.h"
#include "tests/ui/frame/toolbar_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string Names(const std::vector<LauncherEntry>& entries) {
  std::string names;
  for (const LauncherEntry& e : entries) names += std::string(e.text) + ";";
  return names;
}

class Launcher : public ToolbarTest {
 protected:
  Launcher()
      : ToolbarTest("strings {\n"
                    "  39820 \"Starts a program.\\nPrograms\"\n"
                    "}\n") {}

  void SetUp() override {
    // A settings folder of the process's own: the cases write the installation's list into the
    // user's copy of its settings, which cases run side by side would otherwise share.
    static const bool own = [] {
      const char* tmp = std::getenv("TEST_TMPDIR");
      std::string folder = std::string(tmp ? tmp : "/tmp/") + "launcher-XXXXXX";
      return mkdtemp(folder.data()) && setenv("XDG_CONFIG_HOME", folder.c_str(), 1) == 0;
    }();
    ASSERT_TRUE(own);
    ToolbarTest::SetUp();
    folder_ = TempPath("launcher");
    fs::remove_all(folder_);
    fs::create_directories(folder_ + "/bin");
    fifo_ = folder_ + "/started";
    ASSERT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
  }
  void TearDown() override {
    if (!installIni_.empty()) WritePrivateProfileStringA(LAUNCHER_SECTION, nullptr, nullptr,
                                                         installIni_.c_str());
    fs::remove_all(folder_);
    TickUseRealClock();
    ToolbarTest::TearDown();
  }

  // A program at `path` that writes its argv[0] into the fifo; `executable` 0 leaves it a
  // plain file.
  std::string Program(const std::string& path, bool executable = true) {
    std::ofstream(path) << "#!/bin/sh\nprintf '%s' \"$0\" > '" << fifo_ << "'\n";
    chmod(path.c_str(), executable ? 0700 : 0600);
    return path;
  }

  // The launcher section of the installation settings file holds `lines` (name, path).
  void ListInInstallation(const std::vector<std::pair<std::string, std::string>>& lines) {
    char ini[MAX_PATH];
    ASSERT_GT(InstGetIniPath(ini, sizeof ini), 0);
    installIni_ = ini;
    for (const auto& [name, path] : lines)
      ASSERT_TRUE(WritePrivateProfileStringA(LAUNCHER_SECTION, name.c_str(), path.c_str(), ini));
  }

  // The fifo's read end, opened before a program may start so that its write finds a reader.
  int OpenFifo() { return open(fifo_.c_str(), O_RDONLY | O_NONBLOCK); }
  // What a started program wrote into the fifo (one write), waited for up to 20 seconds.
  static std::string Started(int reader) {
    pollfd wait = {reader, POLLIN, 0};
    char buffer[512];
    const ssize_t n = poll(&wait, 1, 20000) > 0 ? read(reader, buffer, sizeof buffer) : 0;
    return n > 0 ? std::string(buffer, size_t(n)) : "";
  }

  std::string folder_, fifo_, installIni_;
};

TEST_F(Launcher, TheListTakesTheUsableLinesAndResolvesRelativePaths) {
  const std::string ini = folder_ + "/list.ini";
  Program(folder_ + "/bin/rel");
  Program(folder_ + "/abs");
  Program(folder_ + "/plain", false);
  std::ofstream(ini) << "[Launcher]\n"
                        "NoEquals\n"
                        "Relative=bin/rel\n"
                        "Empty=\n"
                        "Missing=bin/none\n"
                        "Plain=plain\n"
                        "Folder=bin\n"
                        "Absolute=" << folder_ << "/abs\n"
                        "Up=bin/../bin/rel\n";
  std::vector<LauncherEntry> entries;
  ASSERT_TRUE(LauncherReadList(ini.c_str(), entries));
  EXPECT_EQ(Names(entries), "Relative;Absolute;Up;");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(std::string(entries[0].path), folder_ + "/bin/rel");
  EXPECT_EQ(std::string(entries[1].path), folder_ + "/abs");
  EXPECT_EQ(std::string(entries[2].path), folder_ + "/bin/rel");
  for (const LauncherEntry& e : entries) EXPECT_EQ(e.icon, HICON(0));
}

TEST_F(Launcher, TwentyFiveProgramsListTheFirstTwenty) {
  const std::string ini = folder_ + "/list.ini";
  std::ofstream file(ini);
  file << "[Launcher]\n";
  std::string expected;
  for (int i = 1; i <= 25; ++i) {
    Program(folder_ + "/bin/p" + std::to_string(i));
    file << "P" << i << "=bin/p" << i << "\n";
    if (i <= LAUNCHER_MAX_ENTRIES) expected += "P" + std::to_string(i) + ";";
  }
  file.close();
  std::vector<LauncherEntry> entries;
  ASSERT_TRUE(LauncherReadList(ini.c_str(), entries));
  EXPECT_EQ(Names(entries), expected);
}

TEST_F(Launcher, ASectionLongerThanTheBufferListsNothing) {
  const std::string ini = folder_ + "/list.ini";
  Program(folder_ + "/bin/p");
  std::ofstream file(ini);
  file << "[Launcher]\nFirst=bin/p\n";
  for (int i = 0; i < 200; ++i) file << "Padding" << i << "=" << std::string(20, 'x') << "\n";
  file.close();
  std::vector<LauncherEntry> entries = {LauncherEntry{"Old", "/old", 0}};
  EXPECT_FALSE(LauncherReadList(ini.c_str(), entries));
  EXPECT_TRUE(entries.empty());
}

// The owner of the launcher's menu: what the menu measures, and once it waits, the keys given.
class CLauncherOwner : public CWnd {
 public:
  std::vector<std::pair<UINT, std::string>> items;  // id and name, as measured
  std::vector<UINT> widths;
  int popupItems = -1;
  std::vector<UINT> keys;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_INITMENUPOPUP) popupItems = GetMenuItemCount(HMENU(wParam));
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU && !keys.empty()) {
      for (UINT key : keys) HeadlessPress(key);
      keys.clear();
    }
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    if (message == WM_MEASUREITEM) {
      const auto* measure = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
      const auto* entry = reinterpret_cast<const LauncherEntry*>(measure->itemData);
      items.push_back({measure->itemID, entry ? std::string(entry->text) : ""});
      widths.push_back(measure->itemWidth);
    }
    return result;
  }
};

TEST_F(Launcher, TheMenuListsTheProgramsAndStartsTheOneChosen) {
  const std::string first = Program(folder_ + "/bin/first");
  const std::string second = Program(folder_ + "/bin/second");
  ListInInstallation({{"First", first}, {"Gone", folder_ + "/bin/gone"}, {"Second", second}});
  CLauncherOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, 0, 0));
  owner.keys = {VK_DOWN, VK_DOWN, VK_RETURN};
  const int reader = OpenFifo();
  ASSERT_GE(reader, 0);
  std::vector<LauncherEntry> entries;
  LauncherBuildAndRun(entries, POINT{20, 20}, owner.m_hWnd);
  EXPECT_EQ(owner.popupItems, 2);
  ASSERT_EQ(owner.items.size(), 2u);
  EXPECT_EQ(owner.items[0], (std::pair<UINT, std::string>{1, "First"}));
  EXPECT_EQ(owner.items[1], (std::pair<UINT, std::string>{2, "Second"}));
  // As wide as the widest name, after a column twice the small icon's width.
  EXPECT_GT(owner.widths[0], 32u);
  EXPECT_EQ(owner.widths[0], owner.widths[1]);
  EXPECT_EQ(Started(reader), second) << "the second entry ran, its path its argv[0]";
  close(reader);
  owner.DestroyWindow();
}

// A frame greys the commands it has no handler for as a pop-up opens: the entries, opened for
// a frame, still start their programs.
TEST_F(Launcher, TheMenuOpenedForAFrameStartsTheOneChosen) {
  const std::string second = Program(folder_ + "/bin/second");
  ListInInstallation({{"First", Program(folder_ + "/bin/first")}, {"Second", second}});
  auto* frame = new CFrameWnd;  // deletes itself when destroyed
  ASSERT_TRUE(
      frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
  const int reader = OpenFifo();
  ASSERT_GE(reader, 0);
  for (UINT key : {VK_DOWN, VK_DOWN, VK_RETURN}) HeadlessPress(key);
  LauncherBuildAndRunForFrame(POINT{20, 20}, frame->m_hWnd);
  EXPECT_EQ(Started(reader), second);
  close(reader);
  frame->DestroyWindow();
}

TEST_F(Launcher, ThePressThatClosedTheMenuDoesNotOpenItAgain) {
  ListInInstallation({{"First", Program(folder_ + "/bin/first")}});
  CAppToolbar* bar = MakeBar({int(ID_LAUNCHER)});
  auto* button = dynamic_cast<CLauncherButtonItem*>(Item(bar, 0));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(std::string(button->text), "Programs");
  button->Enable(TRUE);
  TickSetVirtual(1000);
  const int reader = OpenFifo();
  ASSERT_GE(reader, 0);
  HeadlessPress(VK_DOWN);
  HeadlessPress(VK_RETURN);
  EXPECT_EQ(button->OnButtonDown(MK_LBUTTON, 4, 4), 1);
  EXPECT_EQ(Started(reader), folder_ + "/bin/first");
  close(reader);

  // 50 ms after the close the menu stays shut: the keys meant for it are still waiting.
  TickAdvance(50);
  HeadlessPress(VK_ESCAPE);
  button->OnButtonDown(MK_LBUTTON, 4, 4);
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, 0, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
  EXPECT_EQ(msg.wParam, WPARAM(VK_ESCAPE));
  Pump();

  // Later a press opens it again (and Esc closes it).
  TickAdvance(1);
  HeadlessPress(VK_ESCAPE);
  button->OnButtonDown(MK_LBUTTON, 4, 4);
  EXPECT_FALSE(PeekMessageA(&msg, 0, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
}

}  // namespace
