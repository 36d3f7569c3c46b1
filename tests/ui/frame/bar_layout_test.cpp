// The toolbar layout between runs: records of every layout version read into descriptions, the
// whole description's round trip, the frame's toolbars saved and loaded again byte for byte,
// an old user file merged against the built-in layout of its version, a file of today's version
// saved before the registered buttons changed taking the changes since, and damaged streams that
// cost what follows the damage and nothing more.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "framework/core/mem_file.h"
#include "tests/ui/frame/bar_layout_fixture.h"
#include "platform/user/rect.h"
#include "ui/frame/frame_base.h"
#include "ui/frame/layout/layout_store.h"
#include "ui/frame/toolbars/dock_layout.h"
#include "ui/frame/toolbars/button_item.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/frame/toolbars/toolbar_revision.h"
#include "ui/frame/toolbars/toolbar_set.h"
#include "ui/frame/toolbars/toolbar_stream.h"

namespace {

using BarRecords = BarLayoutTest;
using BarSaves = BarLayoutTest;
using BarMerge = BarLayoutTest;
using BarDamage = BarLayoutTest;

// Reads one record of `version` from `bytes`; false when the reading raised.
bool ReadRecord(int version, const std::string& bytes, CToolbarDesc* desc, int records = 1) {
  // The version reaches ToolbarDescRead through the global g_layoutVersion and not as an argument,
  // so it is set here just for the reading. A raising read is caught before the global is put
  // back, so one bad record can't leave the next case reading with an old version.
  CMemFile file;
  file.Write(bytes.data(), UINT(bytes.size()));
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  g_layoutVersion = version;
  bool read = true;
  try {
    // All records go into the same description, so after several of them it holds the last one.
    // That shows whether the reader stopped exactly at the end of each record before it.
    for (int i = 0; i < records; ++i) ToolbarDescRead(ar, desc);
  } catch (CException&) {
    read = false;
  }
  g_layoutVersion = LAYOUT_VERSION_CURRENT;
  // Abort lets go of the file without the work of a normal Close, so an archive whose reading
  // raised doesn't raise again here.
  ar.Abort();
  return read;
}

// Lists the command ids of one set, with 0 for a separator. A description without sets, a key that
// isn't there and an empty set all give an empty vector.
std::vector<UINT> SetCommands(const CToolbarDesc& desc, int key = 0) {
  std::vector<UINT> ids;
  CBarItemArray* set = nullptr;
  if (desc.sets && desc.sets->Lookup(key, set))
    for (INT_PTR i = 0; i < set->GetSize(); ++i) ids.push_back(set->GetAt(i)->commandId);
  return ids;
}

TEST_F(BarRecords, OldRecordsGiveTheirSizesFlagsAndButtons) {
  struct Case {
    const char* what;
    int version;
    int sizeCode;
    std::vector<int> flagValues;
    std::vector<UINT> stored;
    SIZE size;
    UINT flags;
    std::vector<UINT> kept;
  };
  // The records keep their default width and height of 24 by 22, so the 32 by 30 of the first case
  // can come only from size code 1, while code 7 falls back to 24 by 22. Separators {0, A, 0, 0}
  // become {0, A, 0}: a leading one stays and a doubled one shrinks to one. OLD_REMOVED vanishes
  // with its neighbours intact, and OLD_MOVED comes back as CMD_B through the translation.
  const Case cases[] = {
      {"size code 1", 5, 1, {1, 0, 0, 0, 0}, {CMD_A}, {32, 30}, TBD_BUILTIN, {CMD_A}},
      {"size code 7", 5, 7, {1, 0, 0, 0, 0}, {CMD_A}, {24, 22}, TBD_BUILTIN, {CMD_A}},
      {"flag values", 20, 0, {1, 0, 0, 0, 1}, {CMD_A}, {24, 22}, 0x1010, {CMD_A}},
      {"separators", 20, 0, {1, 0, 0, 0, 0}, {0, CMD_A, 0, 0}, {24, 22}, TBD_BUILTIN, {0, CMD_A, 0}},
      {"a command gone", 12, 0, {0, 0, 0, 0, 0}, {CMD_A, OLD_REMOVED, 0, CMD_B}, {24, 22}, 0,
       {CMD_A, 0, CMD_B}},
      {"data of another command", 20, 0, {0, 0, 0, 0, 0}, {OLD_MOVED, CMD_C}, {24, 22}, 0,
       {CMD_B, CMD_C}},
  };
  for (const Case& c : cases) {
    OldRecord r;
    r.barId = 7;
    r.sizeCode = c.sizeCode;
    // flagValues has room for five, so a case must not list more than five values.
    std::copy(c.flagValues.begin(), c.flagValues.end(), r.flagValues);
    r.items = c.stored;
    StreamBytes bytes;
    WriteOldRecord(bytes, c.version, r);
    CToolbarDesc desc;
    ASSERT_TRUE(ReadRecord(c.version, bytes.bytes, &desc)) << c.what;
    EXPECT_EQ(desc.barId, 7) << c.what;
    EXPECT_EQ(desc.buttonWidth, c.size.cx) << c.what;
    EXPECT_EQ(desc.buttonHeight, c.size.cy) << c.what;
    EXPECT_EQ(desc.flags, c.flags) << c.what;
    EXPECT_EQ(SetCommands(desc), c.kept) << c.what;
  }
}

// The writer of the built-in layout of version 5 gives back, byte for byte, the records that
// version wrote, read into descriptions.
TEST_F(BarRecords, TheVersion5WriterGivesBackTheOldRecords) {
  struct Case {
    const char* what;
    int sizeCode;
    int side;
    std::vector<int> flagValues;
    std::vector<UINT> items;
  };
  // The writer is handed only the description, so whatever version 5 stored has to be recoverable
  // from it: the size code, the side, the flags and the items. The cases vary these one against
  // another, down to a record with no items.
  const Case cases[] = {
      {"at the top, size code 1", 1, SIDE_TOP, {1, 0, 0, 0, 0}, {CMD_A, 0, CMD_B}},
      {"on the left, size code 2", 2, SIDE_LEFT, {1, 0, 0, 1, 0}, {CMD_C}},
      {"floating, multi-set", 0, SIDE_FLOATING, {1, 0, 1, 0, 1}, {CMD_D, CMD_A}},
      {"fixed, no buttons", 0, SIDE_RIGHT, {0, 1, 0, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    OldRecord r;
    // Fields that the cases don't vary get values unlike the defaults of OldRecord, so that one
    // lost on the way through the description shows up as a difference in the bytes.
    r.barId = 9;
    r.visible = 0;
    r.name = "Old bar";
    r.sizeCode = c.sizeCode;
    r.side = c.side;
    r.prevSide = 3;
    r.dockedRect = {4, 30, 90, 52};
    r.floatPoint = {120, 140};
    std::copy(c.flagValues.begin(), c.flagValues.end(), r.flagValues);
    r.items = c.items;
    StreamBytes old;
    WriteOldRecord(old, 5, r);
    CToolbarDesc desc;
    ASSERT_TRUE(ReadRecord(5, old.bytes, &desc)) << c.what;
    CMemFile file;
    {
      // The block ends the archive before the length is taken. Until then the last bytes may still
      // be in the archive's buffer and not in the file.
      CArchive ar(&file, CArchive::store);
      ToolbarRecordWriteV5(ar, desc);
    }
    std::string written(size_t(file.GetLength()), '\0');
    // Writing left the position at the end of the file, and a read from there would give nothing.
    file.SeekToBegin();
    file.Read(written.data(), UINT(written.size()));
    EXPECT_EQ(written, old.bytes) << c.what;
  }
}

TEST_F(BarRecords, APlacementBeyondTheScreensCoordinatesIsNotTaken) {
  OldRecord r;
  r.barId = 7;
  // One value is out of range in each group: the width, the top of the docked rectangle and the x
  // of the floating point. The reading still succeeds, each bad value gives way to a default (24,
  // NO_POSITION and 100), and the items behind them are read as usual.
  r.width = 100000;
  r.dockedRect = {0, INT32_MIN + 5, 10, 10};
  r.floatPoint = {INT32_MAX, 3};
  r.items = {CMD_A};
  StreamBytes bytes;
  WriteOldRecord(bytes, 20, r);
  CToolbarDesc desc;
  ASSERT_TRUE(ReadRecord(20, bytes.bytes, &desc));
  EXPECT_EQ(desc.buttonWidth, 24);
  EXPECT_EQ(desc.buttonHeight, 22);
  EXPECT_EQ(desc.dockedRect.top, NO_POSITION) << "docked where the side puts it";
  EXPECT_EQ(desc.floatPoint.x, 100);
  EXPECT_EQ(SetCommands(desc), std::vector<UINT>{CMD_A});
}

TEST_F(BarRecords, AFixedOldRecordHasItsSetsReadAndDropped) {
  OldRecord fixed, next;
  fixed.barId = 3;
  fixed.flagValues[1] = 1;
  fixed.items = {CMD_A, CMD_B};
  next.barId = 4;
  next.items = {CMD_C};
  StreamBytes bytes;
  WriteOldRecord(bytes, 12, fixed);
  CToolbarDesc desc;
  ASSERT_TRUE(ReadRecord(12, bytes.bytes, &desc));
  EXPECT_EQ(desc.flags, TBD_BUILTIN | TBD_FIXED);
  EXPECT_EQ(desc.sets, nullptr);
  // The second record is appended to the same bytes, so the next reading starts at the fixed
  // record again and must pass its two items to find this one. If they were left unread, the
  // second record would begin in the middle of them.
  WriteOldRecord(bytes, 12, next);
  ASSERT_TRUE(ReadRecord(12, bytes.bytes, &desc, 2));
  EXPECT_EQ(desc.barId, 4) << "the fixed record's items were stepped over";
  EXPECT_EQ(SetCommands(desc), std::vector<UINT>{CMD_C});
}

TEST_F(BarRecords, TheWholeDescriptionComesBackField_by_field) {
  CToolbarDesc desc;
  desc.barId = 0xE801;
  desc.name = "Status";
  desc.flags = 0x20;
  desc.visible = 0;
  desc.buttonWidth = 18;
  desc.buttonHeight = 17;
  desc.floatWidthLimit = 300;
  desc.prevSide = 3;
  desc.dockBarId = DOCKBAR_LEFT;
  desc.dockedRect = {1, 2, 3, 4};
  desc.floatPoint = {5, 6};
  desc.ids = {CMD_A, -1, CMD_B};
  desc.sets = new CButtonMap;
  // The keys have a gap, and set 1 stays empty while set 4 gets the items, so that sets have to
  // come back under their own keys and not by their position.
  for (int key : {1, 4}) desc.sets->SetAt(key, new CBarItemArray);
  auto* button = static_cast<CTextButtonItem*>(BarItemPairMake(CMD_A));
  button->text = "Own";
  button->customText = 1;
  button->horzRect = {0, 0, 40, 22};
  desc.sets->operator[](4)->Add(button);
  // Id 0 makes a separator, which the set read back lists as 0.
  desc.sets->operator[](4)->Add(BarItemPairMake(0));

  CMemFile file;
  {
    CArchive out(&file, CArchive::store);
    desc.Serialize(out);
    // Close moves what is buffered into the file, which has to be complete before it is read from
    // the start.
    out.Close();
  }
  file.SeekToBegin();
  CArchive in(&file, CArchive::load);
  CToolbarDesc back;
  back.Serialize(in);
  EXPECT_EQ(back.barId, 0xE801);
  EXPECT_EQ(back.name, "Status");
  EXPECT_EQ(back.flags, 0x20u);
  EXPECT_EQ(back.visible, 0);
  EXPECT_EQ(back.buttonWidth, 18);
  EXPECT_EQ(back.buttonHeight, 17);
  EXPECT_EQ(back.floatWidthLimit, 300);
  EXPECT_EQ(back.prevSide, 3);
  EXPECT_EQ(back.dockBarId, DOCKBAR_LEFT);
  EXPECT_TRUE(EqualRect(&back.dockedRect, &desc.dockedRect));
  EXPECT_EQ(back.floatPoint.x, 5);
  EXPECT_EQ(back.floatPoint.y, 6);
  EXPECT_EQ(back.ids, desc.ids);
  EXPECT_EQ(SetCommands(back, 1), std::vector<UINT>{});
  EXPECT_EQ(SetCommands(back, 4), (std::vector<UINT>{CMD_A, 0}));
  auto* read = static_cast<CTextButtonItem*>(back.sets->operator[](4)->GetAt(0));
  EXPECT_EQ(read->text, "Own");
  EXPECT_EQ(read->horzRect.right, 40);
  in.Abort();
}

// Registers three toolbars for the cases below, on top of what the base fixture sets up. Counts
// include separators, so Standard has 4 entries for three commands, and Floating takes only the
// first command of `tools`.
class BarSets : public BarLayoutTest {
 protected:
  void SetUp() override {
    BarLayoutTest::SetUp();
    const int standard[] = {int(CMD_A), int(CMD_B), 0, int(CMD_C)};
    const int tools[] = {int(CMD_TOGGLE), int(CMD_TOOL)};
    const POINT floatSize = {120, 60};
    RegisterToolbar("Standard", BAR_STANDARD, standard, 4, 0x1, nullptr, 0);
    RegisterToolbar("Tools", 202, tools, 2, 0x201, nullptr, 0);
    RegisterToolbar("Floating", 203, tools, 1, 0x801, &floatSize, 0);
  }
};

TEST_F(BarSets, SavedTwiceAndLoadedAgainTheFileStaysTheSame) {
  ToolbarsLoad(frame_);
  Pump();
  ASSERT_EQ(Bars(frame_).size(), 3u);
  ASSERT_EQ(ToolbarsSave(frame_), 1);
  const std::string first = ReadLayout("toolbars");
  // Each string is led by its length: 6, 13 and 8 characters, which with the three length bytes
  // make 30. The four bytes of the key follow, then the version, 1E 00 for 30. The explicit sizes
  // matter, as a plain literal would end at the closing zero byte.
  const std::string header = std::string("\x06Limner\x0DLimner layout\x08Toolbars", 30) +
                             std::string("\x56\x55\xC9\x1C\x1E\x00", 6);
  EXPECT_EQ(first.substr(0, header.size()), header);
  // Saving must neither change the toolbars nor add to the earlier file, so a second save gives
  // the same bytes.
  ASSERT_EQ(ToolbarsSave(frame_), 1);
  EXPECT_EQ(ReadLayout("toolbars"), first);

  CMDIFrameBase* second = NewFrame();
  ToolbarsLoad(second);
  Pump();
  EXPECT_TRUE(reports_.empty());
  // The second frame has its toolbars only from the file, so equal bytes mean that whatever the
  // saving writes was also restored by the loading.
  ASSERT_EQ(ToolbarsSave(second), 1);
  EXPECT_EQ(ReadLayout("toolbars"), first);
}

TEST_F(BarSets, AFloatingToolbarKeepsItsDockedRectangleAndDocksBackThere) {
  ToolbarsLoad(frame_);
  CAppToolbar* floating = FindBarById(203, frame_);
  ASSERT_NE(floating, nullptr);
  // The docked place is set by hand because this toolbar floats from the start. It must survive in
  // the file beside the floating state, not be replaced by it.
  floating->dockedRect = {0, 26, 80, 52};
  floating->prevDockSide = SIDE_TOP;
  ASSERT_EQ(ToolbarsSave(frame_), 1);

  CMDIFrameBase* second = NewFrame();
  ToolbarsLoad(second);
  Pump();
  CAppToolbar* back = FindBarById(203, second);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->IsFloating());
  EXPECT_EQ(back->dockedRect.top, 26);
  EXPECT_EQ(back->dockedRect.right, 80);
  EXPECT_EQ(back->prevDockSide, SIDE_TOP);
  // Docked again, it stands where it stood.
  CControlBar* top = FrameDockBarForSide(second, SIDE_TOP);
  // dockedRect is in the dock bar's client coordinates while FrameDockBar takes a screen
  // rectangle, hence the conversion before docking.
  CRect r = back->dockedRect;
  top->ClientToScreen(r);
  back->dockSide = SIDE_TOP;
  FrameDockBar(second, back, DOCKBAR_TOP, &r);
  second->RecalcLayout();
  RECT docked;
  BarDockRect(back, &docked, false);
  EXPECT_EQ(docked.left, 0);
  EXPECT_EQ(docked.top, 26) << "the row under the standard bar";
}

TEST_F(BarSets, AnEmptyMultiSetBarWritesItsSetCountAlone) {
  CAppToolbar* bar = MakeBar({}, SIDE_TOP, 9);
  // With the sets deleted and the multi-set flag on, the record ends in the flags and a set count
  // of 0. The last eight bytes are then 0x1000 in little-endian order and four zeros.
  bar->DeleteSets();
  bar->barFlags = TBD_MULTISET;
  CMemFile file;
  CArchive out(&file, CArchive::store);
  ToolbarRecordWrite(out, bar);
  // The archive has to be closed before the seek from the end, or the tail would be taken from an
  // incomplete file.
  out.Close();
  std::string tail(8, '\0');
  file.Seek(-8, CFile::end);
  file.Read(tail.data(), 8);
  EXPECT_EQ(tail, std::string("\x00\x10\x00\x00\x00\x00\x00\x00", 8)) << "flags, then 0 sets";
}

TEST_F(BarMerge, AnOldUserFileKeepsTheUsersChangesAgainstTheOldDefaults) {
  // The merge compares three lists: the user's, the built-in layout of version 5 (A, B, D) and
  // today's registered one. B is in the old defaults but not in the user's list, so the user
  // removed it. C is in neither, so it is new and comes in. TOGGLE and GROUP are missing from the
  // old defaults, so the user added them.
  const int standard[] = {int(CMD_A), int(CMD_B), 0, int(CMD_C)};
  RegisterToolbar("Standard", BAR_STANDARD, standard, 4, 0x1, nullptr, 0);
  OldRecord user, made, gone;
  user.barId = BAR_STANDARD;
  user.items = {CMD_A, CMD_D, CMD_TOGGLE, CMD_GROUP};  // B taken away, two added
  made.barId = 44;
  // Without the built-in flag the record is the user's own toolbar. It is kept although no id 44
  // is registered, whereas the built-in 999 below is dropped, and without a message.
  made.flagValues[0] = 0;
  made.side = SIDE_LEFT;
  made.items = {CMD_C};
  gone.barId = 999;
  gone.items = {CMD_A};
  WriteLayout("toolbars", OldToolbarStream(20, {user, made, gone}));

  ToolbarsLoad(frame_);
  Pump();
  EXPECT_EQ(reports_, std::vector<std::string>{});
  CAppToolbar* bar = FindBarById(BAR_STANDARD, frame_);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(Commands(bar), (std::vector<UINT>{CMD_A, 0, CMD_C, CMD_TOGGLE, 0, CMD_GROUP}))
      << "B stays removed, D (gone from today's defaults) stays out, the added ones at the end";
  CAppToolbar* own = FindBarById(1, frame_);
  ASSERT_NE(own, nullptr) << "the user's toolbar gets the first free id";
  // The file has it docked on the left with a floating point of (0, 0), yet it comes up floating
  // at (100, 100).
  EXPECT_TRUE(own->IsFloating());
  CRect window;
  own->GetParentFrame()->GetWindowRect(window);
  EXPECT_EQ(window.TopLeft(), CPoint(100, 100));
  EXPECT_EQ(Commands(own), std::vector<UINT>{CMD_C});
  EXPECT_EQ(FindBarById(999, frame_), nullptr) << "no longer compiled in";
  // Loading a version 20 file must leave the global at today's version, or later reading and
  // writing would use the old format.
  EXPECT_EQ(g_layoutVersion, LAYOUT_VERSION_CURRENT);
}

// A user's file of today's version saved before the registered sets changed takes the commands
// added since at their registered places and loses the dropped one, keeping what the user did;
// a file saved since is taken as it stands.
TEST_F(BarMerge, AFileOfAnEarlierRevisionTakesTheChangesSinceAndKeepsTheUsers) {
  constexpr int BAR = 210;
  constexpr int32_t TAG = 0x20766552;
  // Sets 1 and 2 (set 0 empty); B and TOGGLE came with revision 1, and D left set 1.
  const int ids[] = {-1, int(CMD_A), int(CMD_B), int(CMD_C), -1, int(CMD_C), int(CMD_D), int(CMD_TOGGLE)};
  RegisterToolbar("Props", BAR, ids, int(std::size(ids)), 0x1001, nullptr, 0);
  // Each entry names a command, the revision that changed it and whether it was dropped. D is
  // dropped from set 1 only and is still registered in set 2, so its absence from the user's set 2
  // counts as the user's choice and must last.
  const BarEntryChange changes[] = {{CMD_B, 1, false}, {CMD_TOGGLE, 1, false}, {CMD_D, 1, true}};
  RegisterBarEntryChanges(BAR, changes, int(std::size(changes)));
  // The user put C first in set 1, took D out of set 2 and added TOOL to it.
  auto stream = [](int count, const StreamBytes& tail) {
    // The bar count is the last number before the records, and a `count` above the one record
    // written makes the stream end too early. `tail` stands where the closing block with its tag
    // and revision goes.
    StreamBytes out;
    out.Header("Toolbars", LAYOUT_KEY_TOOLBARS, 30).I32(2).I32(1).I32(count);
    WriteMultiSetRecord30(out, BAR, TBD_BUILTIN,
                          {{0, {}}, {1, {CMD_C, CMD_A, CMD_D}}, {2, {CMD_C, CMD_TOOL}}});
    return out.bytes + tail.bytes;
  };
  // In set 1, {C, A, D} loses D and gets B behind A, its registered neighbour, with C still first.
  // In set 2, {C, TOOL} gets TOGGLE behind C, since D, which stands between them in the registered
  // set, was taken out by the user.
  const std::vector<UINT> taken1 = {CMD_C, CMD_A, CMD_B}, taken2 = {CMD_C, CMD_TOGGLE, CMD_TOOL};
  const std::vector<UINT> saved1 = {CMD_C, CMD_A, CMD_D}, saved2 = {CMD_C, CMD_TOOL};
  const std::vector<std::string> none, damage = {"Loading: bad Toolbars; load"};
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<UINT> set1, set2;
    std::vector<std::string> reports;
  };
  // Only a complete block with the right tag gives a revision; without one the file counts as
  // saved before the changes. That also holds when damage keeps the reading from getting as far as
  // the block, and the bar read before the damage still takes the changes. A revision above
  // today's 1, such as 7, leaves the sets as saved.
  const Case cases[] = {
      {"saved before revisions", stream(1, {}), taken1, taken2, none},
      {"a closing block of another kind", stream(1, StreamBytes().I32(0x1234).I32(1)), taken1, taken2, none},
      {"a closing block cut short", stream(1, StreamBytes().I32(TAG)), taken1, taken2, none},
      {"damaged behind the bar", stream(2, {}), taken1, taken2, damage},
      {"saved at revision 1", stream(1, StreamBytes().I32(TAG).I32(1)), saved1, saved2, none},
      {"saved by a newer program", stream(1, StreamBytes().I32(TAG).I32(7)), saved1, saved2, none},
  };
  for (const Case& c : cases) {
    WriteLayout("toolbars", c.bytes);
    reports_.clear();
    // Each case loads into a frame of its own, destroyed at the end of the round, so no toolbar of
    // one case is found in the next.
    CMDIFrameBase* frame = NewFrame();
    ToolbarsLoad(frame);
    EXPECT_EQ(reports_, c.reports) << c.what;
    CAppToolbar* bar = FindBarById(BAR, frame);
    ASSERT_NE(bar, nullptr) << c.what;
    EXPECT_EQ(Commands(bar, 1), c.set1) << c.what;
    EXPECT_EQ(Commands(bar, 2), c.set2) << c.what;
    frame->DestroyWindow();
  }

  // Taken once: what the user then takes away stays away.
  WriteLayout("toolbars", stream(1, {}));
  ToolbarsLoad(frame_);
  CAppToolbar* bar = FindBarById(BAR, frame_);
  ASSERT_NE(bar, nullptr);
  // Removal works on the current set, so set 2 is made current first. Item 1 of {C, TOGGLE, TOOL}
  // is TOGGLE.
  bar->currentContext = 2;
  bar->ToolbarRemoveItem(bar->GetCurrentSet()->GetAt(1));
  // The new file carries today's revision, so the next load no longer adds TOGGLE: set 2 stays {C,
  // TOOL}, while set 1 keeps the changes it took.
  ASSERT_EQ(ToolbarsSave(frame_), 1);
  CMDIFrameBase* second = NewFrame();
  ToolbarsLoad(second);
  ASSERT_NE(FindBarById(BAR, second), nullptr);
  EXPECT_EQ(Commands(FindBarById(BAR, second), 1), taken1);
  EXPECT_EQ(Commands(FindBarById(BAR, second), 2), saved2);
}

TEST_F(BarDamage, ADamagedStreamCostsOnlyWhatFollowsTheDamage) {
  const int standard[] = {int(CMD_A), int(CMD_B)};
  RegisterToolbar("Standard", BAR_STANDARD, standard, 2, 0x1, nullptr, 0);
  RegisterToolbar("Tools", 202, standard, 1, 0x201, nullptr, 0);
  // Writes `bars` with ids from 1 and claims `count` of them, whatever the real number. With
  // `items` given, one more record follows that claims that many items but holds a single one.
  auto stream = [](int32_t count, const std::vector<std::vector<UINT>>& bars, int32_t items = -1) {
    StreamBytes out;
    out.Header("Toolbars", LAYOUT_KEY_TOOLBARS, 30).I32(2).I32(1).I32(count);
    int id = 1;
    for (const auto& ids : bars) WriteRecord30(out, id++, 0, ids);
    if (items >= 0) {
      WriteRecord30(out, id, 0, {});
      // An empty set's record ends in its item count, so cutting four bytes removes the 0 and lets
      // the claimed count take its place.
      out.bytes.resize(out.bytes.size() - 4);
      out.I32(items).I32(int32_t(CMD_A));
    }
    return out.bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> bars;
  };
  // A count the stream can't hold is refused before any record is read, so with 1000 claimed even
  // the intact bar 1 is lost. Damage inside a record costs that record and the ones behind it: in
  // the last case bar 1 stays, bar 2 goes whole, and bar 3 goes too although its bytes are good.
  // The registered toolbars are made in every case.
  const Case cases[] = {
      {"a toolbar count of 2^31", stream(INT32_MIN, {}), {BAR_STANDARD, 202}},
      {"more toolbars than bytes", stream(1000, {{CMD_A}}), {BAR_STANDARD, 202}},
      {"more items than bytes", stream(2, {{CMD_B}}, 1 << 30), {1, BAR_STANDARD, 202}},
      {"an item of no kind", stream(3, {{CMD_A}, {CMD_B, CMD_NO_KIND, CMD_C}, {CMD_C}}),
       {1, BAR_STANDARD, 202}},
  };
  for (const Case& c : cases) {
    WriteLayout("toolbars", c.bytes);
    reports_.clear();
    CMDIFrameBase* frame = NewFrame();
    ToolbarsLoad(frame);
    // The whole load gives exactly one message, however much was lost.
    EXPECT_EQ(reports_, std::vector<std::string>{"Loading: bad Toolbars; load"}) << c.what;
    std::vector<int> ids;
    for (CAppToolbar* bar : Bars(frame)) ids.push_back(bar->barId);
    EXPECT_EQ(ids, c.bars) << c.what;
    frame->DestroyWindow();
  }
}

}  // namespace
