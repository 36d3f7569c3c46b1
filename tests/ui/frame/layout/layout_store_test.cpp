// The layout store over a settings folder of the case's own and a resource module with the
// store's messages and two built-in streams: what opens, what is refused with which message,
// and that a save that fails keeps the old file.
#include "ui/frame/layout/layout_store.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/res_module.h"
#include "platform/kernel/files.h"
#include "tests/framework/framework_fixture.h"
#include "tests/ui/frame/layout/layout_messages.h"

namespace fs = std::filesystem;

namespace {

// Each string is preceded by its length, as in a stored file: 6 for "Limner", 13 for "Limner
// layout", 8 for "Toolbars". Stream 4000 is complete, with version 30 and one body byte, 7. Stream
// 4001 stops before its version, so its header cannot be read to the end.
constexpr char BUILT_IN[] = R"(
data 21504 4000 { u8 6 "Limner" 13 "Limner layout" 8 "Toolbars" u32 482956630 u16 30 u8 7 }
data 21504 4001 { u8 6 "Limner" 13 "Limner layout" 8 "Toolbars" u32 482956630 }
)";

// Global because the report hook is a plain function with no pointer to the fixture. SetUp empties
// it, and a case that checks several reports clears it in between.
std::vector<std::string> g_reports;
// Joins caption and text, so that one comparison checks both.
void NoteReport(const char* text, const char* caption) {
  g_reports.push_back(std::string(caption) + ": " + text);
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A header as the store writes it, for files made by hand.
std::string Header(const std::string& application, const std::string& name, uint32_t key,
                   uint16_t version) {
  std::string bytes;
  // One length byte, then the characters without a terminator, so a text may have at most 255. For
  // "Menus" the three strings take 7 + 14 + 6 = 27 bytes, and key and version bring the header to
  // 33.
  for (const std::string& text : {application, std::string("Limner layout"), name}) {
    bytes += static_cast<char>(text.size());
    bytes += text;
  }
  // Low byte first, written by shifts so that the result does not depend on the host's byte order;
  // version 12 becomes 0C 00.
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(key >> (8 * i));
  bytes += static_cast<char>(version & 0xFF);
  bytes += static_cast<char>(version >> 8);
  return bytes;
}

class LayoutStoreTest : public FrameworkTest {
 protected:
  LayoutStoreTest() : FrameworkTest(LAYOUT_STORE_MESSAGES + std::string(BUILT_IN)) {}
  void SetUp() override {
    FrameworkTest::SetUp();
    g_resModule = module_.handle();
    const char* tmp = std::getenv("TEST_TMPDIR");
    // The process id keeps cases running side by side in separate folders; whatever an earlier
    // process with the same id left there is removed first.
    root_ = fs::path(tmp ? tmp : "/tmp") / ("layout-" + std::to_string(getpid()));
    fs::remove_all(root_);
    // Made here because WriteFile opens its file without creating folders.
    fs::create_directories(root_ / "limner" / "layouts");
    setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    before_ = LayoutSetReportHook(NoteReport);
    g_reports.clear();
  }
  void TearDown() override {
    LayoutSetReportHook(before_);
    FileSetWriteLimit(-1);
    unsetenv("XDG_CONFIG_HOME");
    // Many cases end without a menu file. With an error code the permission change then fails
    // quietly instead of throwing.
    std::error_code ignored;
    fs::permissions(File(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_);
    g_resModule = 0;
    FrameworkTest::TearDown();
  }
  fs::path File() const { return root_ / "limner" / "layouts" / "menus.lyt"; }
  void WriteFile(const std::string& bytes) const {
    // The temporary stream is closed at the end of the statement, so the bytes are on file before
    // the store opens it.
    std::ofstream(File(), std::ios::binary) << bytes;
  }
  // Opens the menu stream for reading: the version read, or -1 when it did not open.
  int Load() {
    // Filled in by the open when loading, whereas Store passes in the version to write. An
    // unsigned 0xFFFE comes back as 65534, so it cannot be confused with the -1 for a refusal.
    int version = 0;
    CArchive* ar = LayoutOpenFileStream(true, "Menus", LAYOUT_KEY_MENUS, version, "menus", nullptr);
    if (ar == nullptr) return -1;
    LayoutCloseStream(ar);
    return version;
  }
  // Stores a version-12 menu stream with one more u32.
  bool Store(uint32_t body) {
    int version = 12;
    CArchive* ar = LayoutOpenFileStream(false, "Menus", LAYOUT_KEY_MENUS, version, "menus", "");
    if (ar == nullptr) return false;
    *ar << body;
    return LayoutCloseStream(ar);
  }

  fs::path root_;
  LayoutReportHook before_ = nullptr;
};

TEST_F(LayoutStoreTest, VersionsMapToTheRowsOfTheVersionTable) {
  // Only exact versions have a row: 25 lies between 20 and 30 and still gives -1.
  const std::pair<int, int> cases[] = {{5, 0}, {12, 1}, {20, 2}, {30, 3}, {25, -1}, {0, -1}, {3, -1}};
  for (const auto& [version, index] : cases) EXPECT_EQ(LayoutVersionIndex(version), index) << version;
  EXPECT_EQ(std::string(LayoutFilePath("menus", nullptr)), (root_ / "limner/layouts/menus.lyt").string());
  EXPECT_EQ(std::string(LayoutFilePath("x", "bak")), (root_ / "limner/layouts/x.bak").string());
}

TEST_F(LayoutStoreTest, AStoredStreamIsItsHeaderAndBodyAndReadsBack) {
  // Four different bytes, so the comparison below also shows their order in the file.
  ASSERT_TRUE(Store(0x01020304));
  EXPECT_EQ(ReadAll(File()), Header("Limner", "Menus", LAYOUT_KEY_MENUS, 12) + "\x04\x03\x02\x01");
  EXPECT_EQ(Load(), 12);
  EXPECT_TRUE(g_reports.empty());
  // Only the layout file is left in the folder: the new file was renamed over it.
  EXPECT_EQ(std::distance(fs::directory_iterator(File().parent_path()), fs::directory_iterator()), 1);
}

TEST_F(LayoutStoreTest, StreamsThatAreNotTheOneAskedForAreRefused) {
  // The short header ends after 25 bytes, three letters into "Menus". In the last case the length
  // byte claims 255 characters with only two bytes behind it; its explicit size of 3 keeps the
  // zero byte in the string.
  struct Case {
    const char* what;
    std::string bytes;  // the file; empty: no file
    int version;
    const char* report;
  } cases[] = {
      {"no file", "", -1, nullptr},
      {"plain", Header("Limner", "Menus", LAYOUT_KEY_MENUS, 12), 12, nullptr},
      {"unsigned version", Header("Limner", "Menus", LAYOUT_KEY_MENUS, 0xFFFE), 0xFFFE, nullptr},
      {"another application", Header("Other", "Menus", LAYOUT_KEY_MENUS, 12), -1, "Loading: bad Menus; load"},
      {"another stream", Header("Limner", "Toolbars", LAYOUT_KEY_MENUS, 12), -1, "Loading: bad Menus; load"},
      {"another key", Header("Limner", "Menus", LAYOUT_KEY_TOOLBARS, 12), -1, "Loading: bad Menus; load"},
      {"header cut short", Header("Limner", "Menus", LAYOUT_KEY_MENUS, 12).substr(0, 25), -1,
       "Loading: bad Menus; load"},
      {"a string longer than the file", std::string("\xFF\x00\x10", 3), -1, "Loading: bad Menus; load"},
  };
  for (const Case& c : cases) {
    fs::remove(File());
    if (!c.bytes.empty()) WriteFile(c.bytes);
    g_reports.clear();
    EXPECT_EQ(Load(), c.version) << c.what;
    if (c.report) {
      EXPECT_EQ(g_reports, std::vector<std::string>{c.report}) << c.what;
    } else {
      EXPECT_TRUE(g_reports.empty()) << c.what;
    }
  }
}

TEST_F(LayoutStoreTest, AReadOnlyFileLoadsWithAWarningAndIsNotOverwritten) {
  const std::string old = Header("Limner", "Menus", LAYOUT_KEY_MENUS, 12);
  WriteFile(old);
  fs::permissions(File(), fs::perms::owner_read);
  const std::string path = File().string();
  EXPECT_EQ(Load(), 12);
  // Built from the string table: "file %1" takes the path, "read-only %1" takes that, and ";
  // loaded" marks a warning where a refusal ends in "; load" or "; store".
  EXPECT_EQ(g_reports, std::vector<std::string>{"Loading: read-only file " + path + "; loaded"});
  g_reports.clear();
  EXPECT_FALSE(Store(7));
  EXPECT_EQ(g_reports, std::vector<std::string>{"Saving: read-only file " + path + "; store"});
  EXPECT_EQ(ReadAll(File()), old);
}

TEST_F(LayoutStoreTest, ASaveCutShortKeepsTheOldFile) {
  const std::string old = Header("Limner", "Menus", LAYOUT_KEY_MENUS, 12) + "old!";
  WriteFile(old);
  // The new stream needs 37 bytes, 33 of header and 4 of body, so a limit of 10 stops it within
  // the header.
  FileSetWriteLimit(10);
  EXPECT_FALSE(Store(7));
  FileSetWriteLimit(-1);
  EXPECT_EQ(g_reports, std::vector<std::string>{"Saving: open file " + File().string() + "; store"});
  EXPECT_EQ(ReadAll(File()), old);
  // The failed save leaves no partly written file beside the old one.
  EXPECT_EQ(std::distance(fs::directory_iterator(File().parent_path()), fs::directory_iterator()), 1);
}

TEST_F(LayoutStoreTest, BuiltInStreamsAndTheToolbarVersions) {
  int version = 0;
  CArchive* ar = LayoutOpenResourceStream("Toolbars", LAYOUT_KEY_TOOLBARS, version, 4000);
  ASSERT_NE(ar, nullptr);
  EXPECT_EQ(version, 30);
  // The open has already consumed the header, so the first read yields the body.
  uint8_t body = 0;
  *ar >> body;
  EXPECT_EQ(body, 7);
  EXPECT_TRUE(LayoutCloseStream(ar));
  EXPECT_EQ(LayoutOpenResourceStream("Toolbars", LAYOUT_KEY_TOOLBARS, version, 4002), nullptr);
  EXPECT_TRUE(g_reports.empty()) << "a missing resource is silent";
  EXPECT_EQ(LayoutOpenResourceStream("Toolbars", LAYOUT_KEY_TOOLBARS, version, 4001), nullptr);
  EXPECT_EQ(g_reports, std::vector<std::string>{"Loading: bad Toolbars; load"});

  // The toolbar stream of the user's file: known versions set the reading version.
  const fs::path toolbars = root_ / "limner/layouts/toolbars.lyt";
  // Both headers are well formed; 25 is refused for its version alone, with a message of its own
  // instead of "bad".
  for (const auto& [stored, opens] : {std::pair{20, true}, {25, false}}) {
    std::ofstream(toolbars, std::ios::binary) << Header("Limner", "Toolbars", LAYOUT_KEY_TOOLBARS, stored);
    g_reports.clear();
    CArchive* toolbar = ToolbarStreamOpen(true);
    EXPECT_EQ(toolbar != nullptr, opens) << stored;
    // The reading version follows the file only while its stream is open: 20 after the open, 30
    // again after the close. A refused open leaves it at 30.
    EXPECT_EQ(g_layoutVersion, opens ? stored : 30);
    // Also reached with a null stream when the open was refused, and the close must still report
    // success.
    EXPECT_TRUE(ToolbarStreamClose(toolbar));
    EXPECT_EQ(g_layoutVersion, 30);
    const std::vector<std::string> reports = {"Loading: version Toolbars; load"};
    EXPECT_EQ(g_reports, opens ? std::vector<std::string>{} : reports) << stored;
  }
}

}  // namespace
