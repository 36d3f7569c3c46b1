/*
 * Checks the message that the error reporter builds and the box it shows. The fixture compiles a
 * small resource module with known texts and installs CaptureBox as the message box, so the
 * outcome of a ReportError call can be read from g_shown. ReportErrorInit has to run once the
 * module is in place, because the texts come from there. The last test covers the built-in box
 * that is used when no hook is set.
 */
#include "foundation/report.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/foundation/res_fixture.h"

namespace {

struct Shown {
  std::string text;
  std::string caption;
  UINT style = 0;
  int count = 0;
};
Shown g_shown;

int CaptureBox(HWND, LPCSTR text, LPCSTR caption, UINT style) {
  g_shown = {text, caption, style, g_shown.count + 1};
  // An unusual answer, so that the first test can tell that ReportError passes the box's result on
  // to its caller.
  return 7;
}

// The reporter's texts from a test module and a hook that records the box.
class Report : public ::testing::Test {
 protected:
  // The conversions take text, code, file name and line in that order. The brackets and bars make
  // an empty or cut field visible.
  explicit Report(const std::string& format = "[%s|%d|%s|%d]")
      : module_("strings {\n"
                "  20848 \"" + format + "\"\n"
                "  20849 \"Caption A\"\n"
                "  20850 \"Caption B\"\n"
                "  20851 \"The default text\"\n"
                "}\n") {
    // The module is a member and so already installed when this body runs.
    ReportErrorInit();
    previous_ = ReportSetMessageBox(CaptureBox);
    g_shown = {};
  }
  ~Report() override { ReportSetMessageBox(previous_); }

 private:
  ScopedResModule module_;
  ReportMessageBoxProc previous_ = nullptr;
};

TEST_F(Report, ShowsTextCodeFileAndLineInASystemModalBox) {
  EXPECT_EQ(ReportError(1000, "mem_alloc.cpp", 42, "Out of memory", 1), 7);
  EXPECT_EQ(g_shown.text, "[Out of memory|1000|MEM_ALLOC|42]");
  EXPECT_EQ(g_shown.caption, "Caption A");
  EXPECT_EQ(g_shown.style, static_cast<UINT>(MB_SYSTEMMODAL | MB_ICONHAND));
  // The literal pins the flag values themselves: 0x1000 for system modal and 0x10 for the hand
  // icon.
  EXPECT_EQ(g_shown.style, 0x1010u);
}

TEST_F(Report, NullTextGivesTheDefaultTextAndFlagZeroCaptionB) {
  ReportError(5002, "units.cpp", 7, nullptr, 0);
  EXPECT_EQ(g_shown.text, "[The default text|5002|UNITS|7]");
  EXPECT_EQ(g_shown.caption, "Caption B");
  // Only a null text is replaced by the default. An empty one is shown as it is.
  ReportError(-3, "units.cpp", 0, "", 0);
  EXPECT_EQ(g_shown.text, "[|-3|UNITS|0]");
}

// Folders are removed before the first dot is looked for, so dots in a folder name cut nothing.
// Both kinds of slash separate folders.
TEST_F(Report, FileNameIsCutBeforeItsFirstDotAndUpperCased) {
  const std::pair<const char*, const char*> cases[] = {
      {"tile_cache.cpp", "TILE_CACHE"},
      {"two.dots.cpp", "TWO"},
      {"noext", "NOEXT"},
      {"/home/dev/src/foundation/memory/arena.cpp", "ARENA"},  // folders go
      {"dir.with.dots/x.cpp", "X"},
      {"raster\\tile.cpp", "TILE"},
      {".hidden", ""},
      {"", ""},
      {nullptr, ""},
  };
  for (const auto& [file, shown] : cases) {
    ReportError(1, file, 2, "t", 1);
    EXPECT_EQ(g_shown.text, std::string("[t|1|") + shown + "|2]") << (file ? file : "null");
  }
}

TEST_F(Report, LongMessagesAreCutOnACharacterBoundary) {
  // "[x" and then e-acute (two bytes) after e-acute: 259 bytes would end inside one.
  std::string text = "x";
  for (int i = 0; i < 150; ++i) text += "\xC3\xA9";
  ReportError(1000, "x.cpp", 1, text.c_str(), 1);
  // The opening "[x" and 128 two-byte characters make 258 bytes. One more byte would fit, but it
  // would be half a character.
  EXPECT_EQ(g_shown.text.size(), static_cast<size_t>(REPORT_TEXT_BYTES - 2));
  EXPECT_EQ(g_shown.text.substr(g_shown.text.size() - 2), "\xC3\xA9");

  const std::string longName(400, 'n');
  ReportError(1000, (longName + ".cpp").c_str(), 1, "t", 1);
  // Only the upper bound and the start are checked, so the exact place where a long name is cut
  // stays open.
  EXPECT_LE(g_shown.text.size(), static_cast<size_t>(REPORT_TEXT_BYTES - 1));
  EXPECT_EQ(g_shown.text.substr(0, 8), "[t|1000|");
}

class ReportOddFormat : public Report {
 protected:
  ReportOddFormat() : Report("%s %n %5d %ls %d %s %p 100%% %") {}
};

TEST_F(ReportOddFormat, EachConversionTakesTheNextArgumentAsWhatItIs) {
  ReportError(5, "f.c", 9, "t", 1);
  // %5d loses its width and %ls takes a plain string. The fourth %s finds no argument left and
  // becomes empty, %n and %p stay as written without taking one, and a lone % at the end is kept.
  EXPECT_EQ(g_shown.text, "t %n 5 F 9  %p 100% %");
}

TEST(ReportBeforeInit, EmptyTextsAreShown) {
  const HMODULE saved = g_resModule;
  g_resModule = 0;
  ReportErrorInit();
  const ReportMessageBoxProc previous = ReportSetMessageBox(CaptureBox);
  ReportError(1000, "x.cpp", 1, "t", 1);
  EXPECT_EQ(g_shown.text, "");
  EXPECT_EQ(g_shown.caption, "");
  ReportSetMessageBox(previous);
  g_resModule = saved;
  // Reads the texts again from the restored module, so that the empty ones do not outlast this
  // test.
  ReportErrorInit();
}

TEST(ReportMessageBox, DefaultWritesToStderrAndAnswersTheDefaultButton) {
  const ReportMessageBoxProc previous = ReportSetMessageBox(nullptr);
  // The default-button bits pick the answer by position: the second button of OK and Cancel is
  // Cancel. Icon and modality bits do not change it.
  const std::pair<UINT, int> cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_ABORTRETRYIGNORE, IDABORT},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_RETRYCANCEL | MB_TASKMODAL, IDRETRY},
  };
  for (const auto& [style, answer] : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReportMessageBox(0, "the text", "the caption", style), answer) << style;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "the caption: the text\n");
  }
  ReportSetMessageBox(previous);
}

}  // namespace
