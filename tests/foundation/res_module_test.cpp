/*
 * Checks that loading a resource module makes it the program's module, and that a refused load
 * leaves the current one in place and shows a box naming the path. CaptureBox records that box in
 * g_box. The first test needs the real module installed in the share folder beside the
 * executable's own folder.
 */
#include "foundation/res_module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/resource/resource.h"

namespace {

struct Shown {
  std::string text;
  std::string caption;
  UINT style = 0;
};
Shown g_box;

int CaptureBox(HWND, LPCSTR text, LPCSTR caption, UINT style) {
  g_box = {text, caption, style};
  return IDOK;
}

class ResLoadModuleTest : public ::testing::Test {
 protected:
  ResLoadModuleTest() : saved_(g_resModule), previous_(ReportSetMessageBox(CaptureBox)) {
    g_box = {};
  }
  ~ResLoadModuleTest() override {
    // Only a module that the test itself loaded is closed. The saved one goes back into use, and
    // the reporter then has to read its texts again.
    if (g_resModule != saved_) ResModuleClose(g_resModule);
    g_resModule = saved_;
    ReportErrorInit();
    ReportSetMessageBox(previous_);
  }

  // Loading fails with the fixed message naming `shownPath`, and leaves the module as it was.
  void ExpectRefused(const std::string& path, const std::string& shownPath) {
    EXPECT_EQ(ResLoadModule(path.c_str()), 0u) << path;
    EXPECT_EQ(g_resModule, saved_);
    // g_box is not cleared between calls, so each call needs a path of its own, or an older
    // message could satisfy this check.
    EXPECT_NE(g_box.text.find("\"" + shownPath + "\""), std::string::npos) << g_box.text;
    EXPECT_EQ(g_box.caption, "Limner");
    EXPECT_EQ(g_box.style, static_cast<UINT>(MB_TASKMODAL | MB_ICONEXCLAMATION));
  }

  HMODULE saved_;
  ReportMessageBoxProc previous_;
};

TEST_F(ResLoadModuleTest, TheInstalledModuleIsFoundByNameAndServesTheReporter) {
  const HMODULE module = ResLoadModule(RES_MODULE_NAME);
  ASSERT_NE(module, 0u) << g_box.text;
  EXPECT_EQ(g_resModule, module);
  EXPECT_STREQ(ResLoadString(REPORT_STR_DEFAULT), "An internal error occurred.");

  // The installed format takes text, code, file and line in that order.
  ReportErrorInit();
  ReportError(1000, "mem_arena.cpp", 12, nullptr, 1);
  EXPECT_EQ(g_box.text, "An internal error occurred.\n\nError 1000 in MEM_ARENA, line 12.");
  EXPECT_EQ(g_box.caption, "Limner Error");
}

TEST_F(ResLoadModuleTest, AMissingOrDamagedModuleStopsWithItsPath) {
  namespace fs = std::filesystem;
  // The ".." is left unresolved because the message is compared as text and shows the path in this
  // form.
  const fs::path installed = fs::read_symlink("/proc/self/exe").parent_path() / "../share/limner";
  ExpectRefused("no-such.res", (installed / "no-such.res").string());
  ExpectRefused("/nonexistent/folder/limner.res", "/nonexistent/folder/limner.res");

  const fs::path damaged = fs::temp_directory_path() / ("limner-damaged-" + std::to_string(getpid()) + ".res");
  // The file exists and can be read, so the refusal comes from its content. The temporary stream
  // closes at the end of the statement, which puts the bytes on disk before the load. The process
  // id in the name keeps parallel runs apart.
  std::ofstream(damaged, std::ios::binary) << "LRES and then nothing that fits";
  ExpectRefused(damaged.string(), damaged.string());
  fs::remove(damaged);

  // A path longer than the path buffer is refused, never cut into another file's name.
  const std::string tooLong = "/tmp/" + std::string(300, 'x') + ".res";
  EXPECT_EQ(ResLoadModule(tooLong.c_str()), 0u);
  // Only the start of the path is looked for, as the message need not hold all of it.
  EXPECT_NE(g_box.text.find("/tmp/xxxx"), std::string::npos);
}

}  // namespace
