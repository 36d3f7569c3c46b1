// The batch as a process: several at once under GNU parallel write what one run over all the
// files writes, byte for byte, and leave the settings as they were, not even written again; a
// script that cannot be read ends the program with its code before any file is written, and so
// does a call whose values its dialog never gives, for its file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/sanitized.h"
#include "tests/tool_run.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file of a folder with its bytes, by its path below the folder.
std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder).string()] = ReadAll(entry.path());
  return files;
}

// Every file of a folder as the file it is (its inode and when it was last written), by its
// path below the folder: a file written again, even with the same bytes, shows.
std::map<std::string, std::pair<ino_t, int64_t>> FileIds(const fs::path& folder) {
  std::map<std::string, std::pair<ino_t, int64_t>> ids;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    struct stat st;
    if (entry.is_regular_file() && stat(entry.path().c_str(), &st) == 0)
      ids[fs::relative(entry.path(), folder).string()] = {
          st.st_ino, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
  }
  return ids;
}

class BatchProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TEST_TMPDIR");
    root_ = fs::path(tmp ? tmp : "/tmp") / ("batch-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "in");
    env_ = {"env", "-i", "HOME=" + root_.string(), "PATH=/usr/bin:/bin",
            "XDG_CONFIG_HOME=" + (root_ / "config").string(),
            "XDG_CACHE_HOME=" + (root_ / "cache").string(), "LIMNER_THREADS=1"};
  }
  void TearDown() override { fs::remove_all(root_); }
  int Run(std::vector<std::string> args) {
    std::vector<std::string> all = env_;
    all.insert(all.end(), args.begin(), args.end());
    return RunTool(all);
  }

  fs::path root_;
  std::vector<std::string> env_;
};

TEST_F(BatchProcess, RunsAtOnceWriteOneRunsBytesAndLeaveTheSettings) {
  // Settings as a plain run leaves them.
  ASSERT_EQ(Run({LIMNER_PROGRAM, "--headless"}), SHELL_EXIT_NORMAL);
  const auto settings = Files(root_ / "config");
  const auto settingFiles = FileIds(root_ / "config");
  ASSERT_FALSE(settings.empty());
  std::vector<std::string> inputs;
  for (int i = 0; i < 8; ++i) {
    const std::string path = (root_ / "in" / ("p" + std::to_string(i) + ".png")).string();
    ASSERT_EQ(RunTool({"convert", "-size", "48x32", "plasma:fractal", "-seed", std::to_string(i),
                       "-depth", "8", "-type", "TrueColor", path}),
              0);
    inputs.push_back(path);
  }
  const std::string script = std::string(LIMNER_TEST_DATA) + "/automation/checkpoint.lrec";
  fs::create_directories(root_ / "one");
  fs::create_directories(root_ / "many");
  std::vector<std::string> one = {LIMNER_PROGRAM, "--batch", script, "--out",
                                  (root_ / "one").string(), "--"};
  one.insert(one.end(), inputs.begin(), inputs.end());
  ASSERT_EQ(Run(one), SHELL_EXIT_NORMAL);
  std::vector<std::string> many = {"parallel", "-j4", LIMNER_PROGRAM, "--batch", script,
                                   "--out", (root_ / "many").string(), "--", "{}", ":::"};
  many.insert(many.end(), inputs.begin(), inputs.end());
  ASSERT_EQ(Run(many), 0);
  const auto written = Files(root_ / "one");
  EXPECT_EQ(written.size(), 8u);
  EXPECT_TRUE(written == Files(root_ / "many"));
  EXPECT_TRUE(settings == Files(root_ / "config"));
  // Not written again either: a batch that rewrote them at its end would replace a file
  // another batch (or the editor) is opening at that moment.
  std::vector<std::string> rewritten;
  for (const auto& [name, id] : FileIds(root_ / "config"))
    if (settingFiles.count(name) && settingFiles.at(name) != id) rewritten.push_back(name);
  EXPECT_EQ(rewritten, std::vector<std::string>{});
}

// A report at the batch's start (a layout file that cannot be opened) goes to the standard error,
// where no one needs to answer it, and the batch goes on with its files.
TEST_F(BatchProcess, AReportAtItsStartGoesToTheStandardErrorAndTheFilesAreWritten) {
  ASSERT_EQ(Run({LIMNER_PROGRAM, "--headless"}), SHELL_EXIT_NORMAL);
  const fs::path layout = root_ / "config" / "limner" / "layouts" / "panebar.lyt";
  ASSERT_TRUE(fs::exists(layout));
  fs::remove(layout);
  fs::create_directories(layout);
  const std::string input = (root_ / "in" / "a.png").string();
  ASSERT_EQ(RunTool({"convert", "-size", "8x8", "xc:red", input}), 0);
  fs::create_directories(root_ / "out");
  std::vector<std::string> args = env_;
  args.insert(args.end(), {LIMNER_PROGRAM, "--batch",
                           std::string(LIMNER_TEST_DATA) + "/automation/checkpoint.lrec", "--out",
                           (root_ / "out").string(), "--", input});
  const pid_t pid = StartTool(args, {}, (root_ / "errors.txt").string());
  ASSERT_GT(pid, 0);
  const ToolEnd end = WaitTool(pid);
  EXPECT_EQ(end.code, SHELL_EXIT_NORMAL) << end.how << "\n" << end.errors;
  EXPECT_NE(end.errors.find(layout.string()), std::string::npos) << end.errors;
  EXPECT_FALSE(fs::is_empty(root_ / "out"));
}

TEST_F(BatchProcess, AScriptThatCannotBeReadEndsItBeforeAnyFile) {
  const std::string input = (root_ / "in" / "a.png").string();
  ASSERT_EQ(RunTool({"convert", "-size", "8x8", "xc:red", input}), 0);
  std::ofstream(root_ / "damaged.lrec") << "not recorded commands";
  fs::create_directories(root_ / "out");
  EXPECT_EQ(Run({LIMNER_PROGRAM, "--batch", (root_ / "damaged.lrec").string(), "--out",
                 (root_ / "out").string(), "--", input}),
            SHELL_EXIT_BATCH_SCRIPT);
  EXPECT_TRUE(fs::is_empty(root_ / "out"));
  EXPECT_EQ(Run({LIMNER_PROGRAM, "--batch", "--", input}), SHELL_EXIT_BATCH_USAGE);
}

// A canvas larger than the size dialogs take refuses the call before anything is made: the
// file fails and nothing is written, within an address space far below what the canvas needs.
TEST_F(BatchProcess, ACanvasLargerThanTheDialogsTakeFailsTheFileUnwritten) {
  const std::string input = (root_ / "in" / "a.png").string();
  ASSERT_EQ(RunTool({"convert", "-size", "8x8", "xc:red", input}), 0);
  std::ofstream(root_ / "huge.lsc") << "Script \"limner\"\n"
                                    << "\t.Crop 100000, 100000, 0, 0, 5, 255, 255, 255, 0\n"
                                    << "End Script Text\n";
  fs::create_directories(root_ / "out");
  std::vector<std::string> args = env_;
  // A sanitizer's shadow memory alone takes more address space than the limit.
#ifndef LIMNER_SANITIZED
  args.insert(args.end(), {"prlimit", "--as=2147483648"});
#endif
  args.insert(args.end(), {LIMNER_PROGRAM, "--batch", (root_ / "huge.lsc").string(), "--out",
                           (root_ / "out").string(), "--", input});
  const pid_t pid = StartTool(args, {}, (root_ / "errors.txt").string());
  ASSERT_GT(pid, 0);
  const ToolEnd end = WaitTool(pid);
  EXPECT_EQ(end.code, SHELL_EXIT_BATCH_FILES) << end.how << "\n" << end.errors;
  EXPECT_NE(end.errors.find("Crop 100000, 100000, 0, 0, 5, 255, 255, 255, 0 (line 2): The "
                            "command's values were refused"),
            std::string::npos)
      << end.errors;
  EXPECT_TRUE(fs::is_empty(root_ / "out"));
}

}  // namespace

// A drawing asks for its rasterising options as it opens. With no one to answer them (a batch,
// a run without a display) it is read at the size its options dialog opens with: the file's
// 1200 units per inch held to the dialog's highest 600 dots per inch, so half its 7999 x 5999
// units. The batch once failed on a size made of the resolution taken in the wrong unit, and
// the run without a display waited on the dialog for ever.
TEST_F(BatchProcess, ADrawingIsReadAtItsDefaultSizeWhenNoOneCanAnswerItsOptions) {
  const std::string drawing = std::string(LIMNER_TEST_DATA) + "/io/metafile/shapes.wmf";
  const std::vector<std::string> cases[] = {
      {LIMNER_PROGRAM, "--batch",
       std::string(LIMNER_TEST_DATA) + "/automation/recorded_file/two_calls.lrec", "--out", (root_ / "out").string(), "--format", "png", "--", drawing},
      {LIMNER_PROGRAM, "--headless", drawing}};
  fs::create_directories(root_ / "out");
  for (const auto& args : cases) {
    std::vector<std::string> all = env_;
    all.insert(all.end(), args.begin(), args.end());
    const pid_t pid = StartTool(all, {}, (root_ / "errors.txt").string());
    ASSERT_GT(pid, 0);
    const ToolEnd end = WaitTool(pid);
    EXPECT_EQ(end.code, SHELL_EXIT_NORMAL) << args[1] << ": " << end.how << "\n" << end.errors;
    // Read, not reported as a file that could not be.
    EXPECT_EQ(end.errors.find("Error"), std::string::npos) << args[1] << ": " << end.errors;
  }
  const std::string png = ReadAll(root_ / "out" / "shapes.png");
  ASSERT_GE(png.size(), 24u);
  const auto word = [&png](size_t at) {
    return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
           uint32_t(uint8_t(png[at + 2])) << 8 | uint8_t(png[at + 3]);
  };
  EXPECT_EQ(word(16), 3999u);
  EXPECT_EQ(word(20), 2999u);
}

namespace {

// EPS is written by the program's own writer, which takes multi-ink images only: a batch's
// --format eps writes a multi-ink file as EPS (its binary wrapper around the PostScript
// program), and refuses an RGB one before anything is written, naming why.
TEST_F(BatchProcess, FormatEpsWritesAMultiInkFileAndRefusesAnRgbOne) {
  const std::string rgb = (root_ / "in" / "rgb.png").string();
  ASSERT_EQ(RunTool({"convert", "-size", "64x48", "gradient:red-blue", rgb}), 0);
  const std::string inks = std::string(LIMNER_TEST_DATA) + "/ui/shell/inks.lmn";
  fs::create_directories(root_ / "out");
  std::vector<std::string> args = env_;
  args.insert(args.end(), {LIMNER_PROGRAM, "--batch",
                           std::string(LIMNER_TEST_DATA) + "/automation/recorded_file/two_calls.lrec",
                           "--out", (root_ / "out").string(), "--format", "eps", "--", rgb, inks});
  const pid_t pid = StartTool(args, {}, (root_ / "errors.txt").string());
  ASSERT_GT(pid, 0);
  const ToolEnd end = WaitTool(pid);
  EXPECT_EQ(end.code, SHELL_EXIT_BATCH_FILES) << end.how << "\n" << end.errors;
  EXPECT_NE(end.errors.find("rgb.png: not saved: the format cannot hold the image's colour mode"),
            std::string::npos)
      << end.errors;
  EXPECT_FALSE(fs::exists(root_ / "out" / "rgb.eps"));
  const std::string eps = ReadAll(root_ / "out" / "inks.eps");
  ASSERT_GT(eps.size(), 30u);
  EXPECT_EQ(eps.substr(0, 4), "\xC5\xD0\xD3\xC6");
  EXPECT_EQ(eps.substr(30, 23), "%!PS-Adobe-3.0 EPSF-3.0");
}

// A GIF of several frames written by --format gif is the animation, every frame in it, as Save
// As offers it for a frame sequence: the single-image GIF cannot hold the sequence.
TEST_F(BatchProcess, FormatGifWritesAFrameSequenceAsTheAnimation) {
  const std::string anim = (root_ / "in" / "anim.gif").string();
  ASSERT_EQ(RunTool({"convert", "-delay", "10", "-size", "64x48", "xc:red", "xc:green", "xc:blue",
                     anim}),
            0);
  const fs::path script = root_ / "flip.lsc";
  std::ofstream(script) << "Script \"flip\"\n\t.FlipVertical \nEnd Script Text\n";
  fs::create_directories(root_ / "out");
  std::vector<std::string> args = env_;
  args.insert(args.end(), {LIMNER_PROGRAM, "--batch", script.string(), "--out",
                           (root_ / "out").string(), "--format", "gif", "--", anim});
  const pid_t pid = StartTool(args, {}, (root_ / "errors.txt").string());
  ASSERT_GT(pid, 0);
  const ToolEnd end = WaitTool(pid);
  EXPECT_EQ(end.code, 0) << end.how << "\n" << end.errors;
  ASSERT_EQ(RunTool({"convert", (root_ / "out" / "anim.gif").string(),
                     (root_ / "out" / "frame%d.png").string()}),
            0);
  EXPECT_TRUE(fs::exists(root_ / "out" / "frame2.png"));
  EXPECT_FALSE(fs::exists(root_ / "out" / "frame3.png"));
}

}  // namespace
