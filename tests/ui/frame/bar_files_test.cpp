// The toolbar and pane-bar layout files: the header each starts with, what a file that is not
// this layout (another program, stream or key, a header cut short, an unknown version) costs,
// read-only files, and the pane bar's own layout: the old record's regions, its place and rows
// kept between runs, and the reset to the built-in layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "tests/ui/frame/bar_layout_fixture.h"
#include "ui/frame/layout/layout_store.h"
#include "ui/frame/pane_bar.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/frame/toolbars/toolbar_set.h"
#include "ui/frame/toolbars/toolbar_stream.h"

namespace fs = std::filesystem;

namespace {

constexpr int PANE_IDS[] = {int(CMD_B), -1, int(CMD_C)};
// Keys of two other streams. The cases below set them under the right program, stream name and
// version, so the refusal can only come from the key.
constexpr uint32_t KEY_MENUS = 196912130, KEY_ROLLUPS = 1246886421;

// Each case runs on the toolbar file and on the pane-bar file.
struct Kind {
  // The file name without folder and ending: LayoutPath makes "toolbars" into toolbars.lyt.
  const char* base;
  const char* stream;
  uint32_t key;
};
// Toolbars must stay first, since the read-only test counts the files in the folder by whether it
// is on the first entry.
constexpr Kind KINDS[] = {{"toolbars", "Toolbars", LAYOUT_KEY_TOOLBARS},
                          {"panebar", "Pane bar", LAYOUT_KEY_PANEBAR}};

class BarFiles : public BarLayoutTest {
 protected:
  void SetUp() override {
    BarLayoutTest::SetUp();
    const int standard[] = {int(CMD_A), int(CMD_B)};
    RegisterToolbar("Standard", BAR_STANDARD, standard, 2, 0x1, nullptr, 0);
  }
  void TearDown() override {
    // A case that never called Pane() has no window here. Where there is one, it goes while the
    // base fixture is still up.
    if (pane_.m_hWnd) pane_.DestroyWindow();
    BarLayoutTest::TearDown();
  }
  // The pane bar of the fixture's frame.
  CPaneBar& Pane() {
    // Created on first use, so a case that tests only toolbars makes no pane bar. EXPECT is used
    // because gtest's ASSERT macros cannot stand in a function that returns a value.
    if (pane_.m_hWnd == 0) { EXPECT_TRUE(pane_.Create(frame_)); }
    return pane_;
  }
  // Loads the kind's layout into a new frame; what the frame then holds, as text: the toolbar
  // ids, or the pane bar's regions.
  std::string Load(const Kind& kind) {
    CMDIFrameBase* frame = NewFrame();
    std::string held;
    if (kind.key == LAYOUT_KEY_TOOLBARS) {
      ToolbarsLoad(frame);
      // Each id is followed by a space, the last one too, so an expected string must end with one
      // as well.
      for (CAppToolbar* bar : Bars(frame)) held += std::to_string(bar->barId) + " ";
    } else {
      CPaneBar pane;
      EXPECT_TRUE(pane.Create(frame));
      pane.LoadLayout(PANE_IDS, int(std::size(PANE_IDS)), 1);
      // A bar appears after each region, empty or not, so the place of an id tells its region: one
      // command in region 2 reads "| id | | | ".
      for (int region = 1; region <= 4; ++region) {
        for (UINT id : Commands(&pane, region)) held += std::to_string(id) + " ";
        held += "| ";
      }
      // The local pane bar loses its window before its frame does and before the object goes out
      // of scope.
      pane.DestroyWindow();
    }
    frame->DestroyWindow();
    return held;
  }
  bool Store(const Kind& kind) {
    if (kind.key == LAYOUT_KEY_TOOLBARS) return ToolbarsSave(frame_) == 1;
    return Pane().SaveLayout(frame_);
  }
  // The full report as Note joins it, caption first: "bad" for the toolbars gives "Loading: bad
  // Toolbars; load".
  static std::string Message(const char* what, const Kind& kind) {
    return std::string("Loading: ") + what + " " + kind.stream + "; load";
  }

  CPaneBar pane_;
};

TEST_F(BarFiles, EachFileBeginsWithItsHeader) {
  // There is no toolbar file yet, so this fills the frame from the built-in layout and gives Store
  // a bar to write.
  ToolbarsLoad(frame_);
  ASSERT_TRUE(Store(KINDS[0]));
  ASSERT_TRUE(Store(KINDS[1]));
  // Both strings are built with an explicit length. It matters for the six-byte tail below, whose
  // last byte is zero: a plain C string would end before it.
  const std::string common("\x06Limner\x0DLimner layout\x08", 22);
  // After the name come the key, low byte first, and the version in two bytes: 1E 00 is 30.
  EXPECT_EQ(ReadLayout("toolbars").substr(0, 36),
            common + "Toolbars" + std::string("\x56\x55\xC9\x1C\x1E\x00", 6));
  EXPECT_EQ(ReadLayout("panebar").substr(0, 36),
            common + "Pane bar" + std::string("\x67\x98\xC6\x37\x1E\x00", 6));
  EXPECT_TRUE(reports_.empty());
}

TEST_F(BarFiles, AFileThatIsNotThisLayoutCostsTheMessageAndNothingMore) {
  const std::string builtInBars = std::to_string(BAR_STANDARD) + " ";
  const std::string builtInPane = "| " + std::to_string(CMD_A) + " | | | ";
  for (const Kind& kind : KINDS) {
    const std::string builtIn = kind.key == LAYOUT_KEY_TOOLBARS ? builtInBars : builtInPane;
    const std::string good = StreamBytes().Header(kind.stream, kind.key, 30).bytes;
    // Three texts with a length byte each, then key and version: 7 + 14 + 9 + 4 + 2 = 36. Both
    // stream names have eight letters, so the sum holds for both kinds.
    ASSERT_EQ(good.size(), 36u);
    struct Case {
      std::string what;
      std::string bytes;
      std::string message;
    };
    std::vector<Case> cases = {
        {"another program", StreamBytes().Header(kind.stream, kind.key, 30, "Lumen").bytes, "bad"},
        {"another stream", StreamBytes().Header("Menus", kind.key, 30).bytes, "bad"},
        {"the menus' key", StreamBytes().Header(kind.stream, KEY_MENUS, 30).bytes, "bad"},
        {"the roll-ups' key", StreamBytes().Header(kind.stream, KEY_ROLLUPS, 30).bytes, "bad"},
        {"version 25", StreamBytes().Header(kind.stream, kind.key, 25).bytes, "version"},
    };
    // Cuts run from 0 to 35 bytes. The first is an empty file, which is reported as bad, unlike
    // the missing file further down; the last lacks just the high byte of the version.
    for (size_t cut = 0; cut < good.size(); ++cut)
      cases.push_back({"cut at " + std::to_string(cut), good.substr(0, cut), "bad"});
    for (const Case& c : cases) {
      WriteLayout(kind.base, c.bytes);
      // Cleared for each case, so the comparison below also proves that one load makes exactly one
      // report.
      reports_.clear();
      EXPECT_EQ(Load(kind), builtIn) << kind.base << ": " << c.what;
      EXPECT_EQ(reports_, std::vector<std::string>{Message(c.message.c_str(), kind)})
          << kind.base << ": " << c.what;
    }
    fs::remove(LayoutPath(kind.base));
    reports_.clear();
    EXPECT_EQ(Load(kind), builtIn) << kind.base << ": no file";
    EXPECT_TRUE(reports_.empty()) << "a missing file is silent";
  }
}

TEST_F(BarFiles, AReadOnlyFileIsLoadedAndNeverWritten) {
  ToolbarsLoad(frame_);
  // Puts CMD_B in the saved pane bar. The built-in layout holds CMD_A instead, so finding CMD_B
  // after the load shows that the file was used.
  Pane().DescFromIds(PANE_IDS, int(std::size(PANE_IDS)));
  for (const Kind& kind : KINDS) {
    ASSERT_TRUE(Store(kind));
    const std::string saved = ReadLayout(kind.base);
    const fs::path path = LayoutPath(kind.base);
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    reports_.clear();
    const std::string held = Load(kind);
    const std::string file = "file " + path.string();
    EXPECT_EQ(reports_, std::vector<std::string>{"Loading: read-only " + file + "; loaded"});
    EXPECT_NE(held.find(kind.key == LAYOUT_KEY_TOOLBARS ? std::to_string(BAR_STANDARD)
                                                        : std::to_string(CMD_B)),
              std::string::npos)
        << kind.base << " was loaded";
    reports_.clear();
    EXPECT_FALSE(Store(kind));
    // Guards the index on the next line. Only the first report is compared; others may follow it.
    ASSERT_FALSE(reports_.empty());
    EXPECT_EQ(reports_[0], "Saving: read-only " + file + "; store");
    EXPECT_EQ(ReadLayout(kind.base), saved) << "nothing written";
    // On the first pass only the toolbar file exists, so 1 is expected, and 2 on the second. The
    // address test works because kind is a reference into KINDS; a copy would never match.
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()),
              2 - (&kind == KINDS ? 1 : 0))
        << "no file left beside it";
  }
}

TEST_F(BarFiles, TheOldPaneBarRecordFillsRegionsTwoAndFour) {
  StreamBytes old;
  old.Header("Pane bar", LAYOUT_KEY_PANEBAR, 20);
  old.I32(0).I32(0).I32(3).I32(0).I32(0x20);  // position top, two rows
  for (int i = 0; i < 4; ++i) old.I32(0);
  old.I32(3);
  // Five numbers for a pane, in the order WriteOldRecord uses for a button: id, text shown, own
  // text, value, length.
  old.I32(PANE_FIVE).I32(0).I32(0).I32(0).I32(24);
  old.I32(2);
  old.I32(PANE_SIX).I32(0).I32(0).I32(0).I32(24);
  WriteLayout("panebar", old.bytes);
  CPaneBar& pane = Pane();
  pane.LoadLayout(PANE_IDS, int(std::size(PANE_IDS)), 1);
  EXPECT_TRUE(reports_.empty());
  EXPECT_EQ(Commands(&pane, PANE_REGION_ROW1_LEFT), std::vector<UINT>{PANE_FIVE});
  EXPECT_EQ(Commands(&pane, PANE_REGION_ROW2_LEFT), std::vector<UINT>{PANE_SIX});
  // PANE_IDS would have put CMD_B in this region, so its being empty shows that the record decides
  // and not the ids passed in.
  EXPECT_TRUE(Commands(&pane, PANE_REGION_ROW1_RIGHT).empty());
  EXPECT_TRUE(pane.AtTop());
  EXPECT_EQ(pane.m_rows, 2);
}

TEST_F(BarFiles, ThePaneBarComesBackWhereAndAsTheUserLeftIt) {
  CPaneBar& pane = Pane();
  pane.LoadLayout(PANE_IDS, int(std::size(PANE_IDS)), 0);
  // No user file exists yet. The built-in resource wins over PANE_IDS, which would have given
  // CMD_C here.
  EXPECT_EQ(Commands(&pane, PANE_REGION_ROW1_LEFT), std::vector<UINT>{CMD_A}) << "layout 202";
  // Ids before the -1 go to the right of row one and those after it to the left: CMD_B right,
  // CMD_C left, as checked after the reload.
  pane.DescFromIds(PANE_IDS, int(std::size(PANE_IDS)));
  // The position, row count, visibility and commands now all differ from the built-in layout, so
  // none of the checks below can pass by default.
  pane.TogglePosition();
  pane.SetRows(2);
  frame_->ShowControlBar(&pane, FALSE, FALSE);
  ASSERT_TRUE(pane.SaveLayout(frame_));

  CMDIFrameBase* frame = NewFrame();
  // A second bar in a new frame shares no state with the first, so what it shows must come from
  // the file.
  CPaneBar again;
  ASSERT_TRUE(again.Create(frame));
  again.LoadLayout(PANE_IDS, int(std::size(PANE_IDS)), 1);
  EXPECT_TRUE(again.AtTop());
  EXPECT_EQ(again.m_rows, 2);
  EXPECT_FALSE(again.GetStyle() & WS_VISIBLE);
  EXPECT_EQ(Commands(&again, PANE_REGION_ROW1_RIGHT), std::vector<UINT>{CMD_B});
  EXPECT_EQ(Commands(&again, PANE_REGION_ROW1_LEFT), std::vector<UINT>{CMD_C});
  // The reset leaves the user's file out: the built-in layout again.
  again.ResetLayout();
  EXPECT_EQ(Commands(&again, PANE_REGION_ROW1_LEFT), std::vector<UINT>{CMD_A});
  EXPECT_FALSE(again.AtTop());
  EXPECT_EQ(again.m_rows, 1);
  EXPECT_TRUE(reports_.empty());
  again.DestroyWindow();
}

TEST_F(BarFiles, ADamagedPaneBarStreamKeepsWhatWasRead) {
  StreamBytes bytes;
  bytes.Header("Pane bar", LAYOUT_KEY_PANEBAR, 30);
  bytes.I32(0xE801).Str("").I32(0x10).I32(1).I32(16).I32(16).I32(0).I32(2).I32(0xE81B);
  for (int i = 0; i < 6; ++i) bytes.I32(0);
  // The numbers before the items: 0, then two regions, then region 1 with one item. Region 2
  // follows with two items.
  bytes.I32(0).I32(2).I32(1).I32(1);
  WriteItem30(bytes, CMD_B);
  bytes.I32(2).I32(2);
  WriteItem30(bytes, CMD_C);
  // Reading fails at this last item. By then CMD_B and CMD_C have been read, and both stay in
  // their regions.
  WriteItem30(bytes, CMD_NO_KIND);
  WriteLayout("panebar", bytes.bytes);
  CPaneBar& pane = Pane();
  pane.LoadLayout(PANE_IDS, int(std::size(PANE_IDS)), 1);
  // The same report as for a bad header, but a different outcome: a bad header brings back the
  // built-in layout, while damage further on keeps the part already read.
  EXPECT_EQ(reports_, std::vector<std::string>{"Loading: bad Pane bar; load"});
  EXPECT_EQ(Commands(&pane, PANE_REGION_ROW1_RIGHT), std::vector<UINT>{CMD_B});
  EXPECT_EQ(Commands(&pane, PANE_REGION_ROW1_LEFT), std::vector<UINT>{CMD_C});
}

}  // namespace
