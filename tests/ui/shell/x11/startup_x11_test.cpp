// limner with a display: a start-up message is a message box on it, found by its caption,
// and the program ends with its code once the user has pressed Enter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/platform/backend/x11/x11_tools.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

// An installation of the program without its installation files: the executable and its
// resource module, nothing else.
fs::path BareInstallation() {
  const fs::path root = fs::path(testing::TempDir()) / "bare-installation";
  fs::remove_all(root);
  fs::create_directories(root / "bin");
  fs::create_directories(root / "share/limner");
  fs::create_directories(root / "config");
  fs::copy_file(LIMNER_PROGRAM, root / "bin/limner");
  fs::copy_file(LIMNER_RES_MODULE, root / "share/limner/limner.res");
  // The font configuration library loses a few bytes in every program that starts it; the leak
  // checker of the sanitizer build passes over them.
  FILE* f = std::fopen((root / "leaks.txt").c_str(), "w");
  std::fputs("leak:libfontconfig.so\n", f);
  std::fclose(f);
  return root;
}

// The windows named `name`, as xdotool finds them.
std::vector<unsigned long> WindowsNamed(const std::string& name) {
  std::string out;
  RunTool({"xdotool", "search", "--name", name}, &out);
  std::vector<unsigned long> ids;
  std::istringstream lines(out);
  for (unsigned long id; lines >> id;) ids.push_back(id);
  return ids;
}

TEST(LimnerOnX11, AMissingInstallationShowsItsMessageBoxAndEndsWithItsCode) {
  const fs::path root = BareInstallation();
  const pid_t limner = StartTool({(root / "bin/limner").string()},
                                 {"XDG_CONFIG_HOME=" + (root / "config").string(),
                                  "XDG_CACHE_HOME=" + (root / "cache").string(),
                                  "LSAN_OPTIONS=suppressions=" + (root / "leaks.txt").string()});
  ASSERT_GT(limner, 0);
  std::vector<unsigned long> boxes;
  EXPECT_TRUE(WaitFor([&] { return !(boxes = WindowsNamed("^Limner$")).empty(); }))
      << "the box shows with the installation's caption";
  if (!boxes.empty()) {
    EXPECT_TRUE(WaitFor([&] { return ServerFocus() == boxes[0]; })) << "and has the keyboard";
    EXPECT_EQ(RunTool({"xdotool", "key", "Return"}), 0);
  }
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_INSTALLATION);
}

}  // namespace

namespace {

// Asks the window's client to close it, as a window manager's close button does.
void SendDeleteWindow(unsigned long window) {
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  XEvent e = {};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, window, False, NoEventMask, &e);
  XFlush(d);
  XCloseDisplay(d);
}

// The program opens its main frame, titled with its name, and ends normally once the user
// closes it, its settings written.
TEST(LimnerOnX11, TheMainFrameOpensAndClosingItEndsTheProgram) {
  const fs::path root = fs::path(testing::TempDir()) / "main-frame";
  fs::remove_all(root);
  fs::create_directories(root / "config");
  const pid_t limner =
      StartTool({LIMNER_PROGRAM}, {"XDG_CONFIG_HOME=" + (root / "config").string(),
                                   "XDG_CACHE_HOME=" + (root / "cache").string()});
  ASSERT_GT(limner, 0);
  // The colour module notes the missing colour data file of this installation in a box.
  std::vector<unsigned long> notes;
  if (WaitFor([&] { return !(notes = WindowsNamed("^Limner Colour$")).empty(); },
              std::chrono::seconds(5)))
    RunTool({"xdotool", "key", "--window", std::to_string(notes[0]), "Return"});
  std::vector<unsigned long> frames;
  ASSERT_TRUE(WaitFor([&] { return !(frames = WindowsNamed("^Limner$")).empty(); }));
  std::string name;
  RunTool({"xprop", "-id", std::to_string(frames[0]), "WM_NAME"}, &name);
  EXPECT_NE(name.find("\"Limner\""), std::string::npos) << name;
  SendDeleteWindow(frames[0]);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
  std::ifstream settings(root / "config/limner/limner.ini");
  std::stringstream text;
  text << settings.rdbuf();
  EXPECT_NE(text.str().find("MainWindow="), std::string::npos) << text.str();
}

}  // namespace
