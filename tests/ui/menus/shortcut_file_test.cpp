// The shortcut file: its bytes, what the reader refuses (each told after the file's name), the
// way from the current file to the default file to the defaults built and written, the paths in
// the settings file, and a save that cannot finish.
#include <cstring>
#include <filesystem>

#include "platform/kernel/files.h"
#include "platform/profile/profile.h"
#include "tests/ui/menus/menus_fixture.h"
#include "ui/menus/user_commands.h"

namespace {

namespace fs = std::filesystem;

using ShortcutFile = MenusTest;

uint32_t U16At(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return U16At(b, at) | (U16At(b, at + 2) << 16);
}

KeyBinding Header(int32_t signature = 1211981, int32_t version = 3, const char* name = "Limner") {
  KeyBinding header = Bind(0, 0, 0, {}, 0, name, "Shortcuts");
  header.ctrl = signature;
  header.alt = version;
  return header;
}

// A file of the records (a u16 count) and, when given, the split.
std::vector<uint8_t> FileOf(const std::vector<KeyBinding>& records, int64_t split = -1) {
  std::vector<uint8_t> bytes = {uint8_t(records.size()), uint8_t(records.size() >> 8)};
  for (const KeyBinding& r : records) {
    uint8_t record[KEY_BINDING_BYTES];
    KeyBindingWrite(r, record);
    bytes.insert(bytes.end(), record, record + KEY_BINDING_BYTES);
  }
  for (int i = 0; split >= 0 && i < 4; ++i) bytes.push_back(uint8_t(split >> (8 * i)));
  return bytes;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

const KeyBinding DEFAULT_KEY = Bind(1, 0, 0, {'D'}, 555, "File", "Default");

bool Holds(const CommandDatabase& db, uint16_t command) {
  for (const KeyBinding& b : db.bindings)
    if (b.commandId == command) return true;
  return false;
}

TEST_F(ShortcutFile, BytesOfTheRecordsTheCountAndTheSplit) {
  UserCommandTable table;
  table.firstId = 34100;
  table.lastId = 34300;
  const UINT tidy = table.GetCommandId("Scripts", "Tidy");
  ASSERT_EQ(tidy, 34100u);
  CommandDatabase db;
  KeyBinding sequence = Bind(1, 1, 1, {'K', 0x8021, VK_F5, '9'}, 0xE100, "File", "New...");
  sequence.containerKey = 1;
  Fill(&db, {Bind(0, 0, 1, {'Q'}, 300, "Edit", "Quick"), sequence,
             Bind(1, 0, 0, {'T'}, uint16_t(tidy), "Scripts", "Tidy")},
       1);
  ASSERT_TRUE(db.SaveAs(File("out.shortcuts").c_str()));
  const std::vector<uint8_t> bytes = ReadBytes(File("out.shortcuts"));
  ASSERT_EQ(bytes.size(), 2u + 4 * 108 + 4);
  const size_t header = 2, second = 2 + 2 * 108, user = 2 + 3 * 108;
  struct Field {
    size_t at;
    int width;
    uint32_t value;
  };
  const Field fields[] = {
      {0, 2, 4},                          // the count
      {header + 80, 4, 1211981},          // signature in ctrl
      {header + 84, 4, 3},                // version in alt
      {header + 88, 4, 0},
      {second + 80, 4, 1}, {second + 84, 4, 1}, {second + 88, 4, 1},  // ctrl, alt, shift
      {second + 92, 2, 'K'}, {second + 94, 2, 0x8021}, {second + 96, 2, VK_F5},
      {second + 98, 2, '9'}, {second + 100, 2, 0xE100}, {second + 104, 4, 1},
      {user + 80, 4, 1}, {user + 92, 2, 'T'}, {user + 100, 2, 0},  // a user command: id 0
      {2 + 4 * 108, 4, 2},                // the split
  };
  for (const Field& f : fields)
    EXPECT_EQ(f.width == 2 ? U16At(bytes, f.at) : U32At(bytes, f.at), f.value) << f.at;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[header])), "Limner");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[header + 40])), "Shortcuts");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[second])), "File");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[second + 40])), "New...");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[user])), "Scripts");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[user + 40])), "Tidy");
  EXPECT_EQ(db.bindings[3].commandId, tidy) << "the id comes back after the write";
  EXPECT_TRUE(fs::exists(File("out.shortcuts")));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
      << "nothing left beside it";

  // Read back while another pair holds the first id: the user command gets today's id, and a
  // write gives the same bytes again.
  table.Release(db.bindings[3].commandId);
  db.bindings[3].commandId = 0;
  const UINT other = table.GetCommandId("Scripts", "Other");
  db.LoadFrom(File("out.shortcuts").c_str());
  EXPECT_TRUE(app_->boxes.empty());
  ASSERT_EQ(db.bindings.size(), 4u);
  EXPECT_EQ(other, 34100u);
  EXPECT_EQ(db.bindings[3].commandId, 34101);
  EXPECT_EQ(table.GetParameter(34101), std::string("Tidy"));
  ASSERT_TRUE(db.SaveAs(File("again.shortcuts").c_str()));
  EXPECT_EQ(ReadBytes(File("again.shortcuts")), bytes);
}

TEST_F(ShortcutFile, ALongListCountsInThirtyTwoBits) {
  CommandDatabase db;
  std::vector<KeyBinding> many(70000, Bind(1, 0, 0, {'M'}, 7));
  Fill(&db, many);
  ASSERT_TRUE(db.SaveAs(File("long.shortcuts").c_str()));
  const std::vector<uint8_t> bytes = ReadBytes(File("long.shortcuts"));
  ASSERT_EQ(bytes.size(), 2u + 4 + 70001u * 108 + 4);
  EXPECT_EQ(U16At(bytes, 0), 0xFFFFu);
  EXPECT_EQ(U32At(bytes, 2), 70001u);
  db.LoadFrom(File("long.shortcuts").c_str());
  EXPECT_EQ(db.bindings.size(), 70001u);
  EXPECT_TRUE(app_->boxes.empty());
}

// Each refused current file is told of after its name, once, and the default file comes in its
// place; the list it had before is not kept.
TEST_F(ShortcutFile, RefusedFilesAreToldOfAndTheDefaultFileIsUsed) {
  KeyBinding unended = Header();
  std::memset(unended.itemName, 'x', sizeof unended.itemName);  // byte 39 ends it anyway
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* box;  // null: none
  };
  const Case cases[] = {
      {"wrong signature", FileOf({Header(1211980)}, 1), "cur.shortcuts: not shortcuts"},
      {"no records", FileOf({}, 1), "cur.shortcuts: not shortcuts"},
      {"another program", FileOf({Header(1211981, 3, "Paint")}, 1),
       "cur.shortcuts: another program's"},
      {"version 4", FileOf({Header(1211981, 4)}, 1), "cur.shortcuts: another version"},
      // Version 2 has no split: read without it, the file is whole and only its version fails.
      {"version 2", FileOf({Header(1211981, 2), DEFAULT_KEY}), "cur.shortcuts: another version"},
      {"split 0", FileOf({Header(), DEFAULT_KEY}, 0), "cur.shortcuts: not shortcuts"},
      {"split past the end", FileOf({Header(), DEFAULT_KEY}, 3), "cur.shortcuts: not shortcuts"},
      {"no split", FileOf({Header(), DEFAULT_KEY}), nullptr},
      {"cut short", Cut(FileOf({Header(), DEFAULT_KEY}, 1), 150), nullptr},
      {"a count it cannot hold", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}, nullptr},
  };
  WritePrivateProfileStringA("Shortcuts", "DefaultFile", "def.shortcuts", Settings().c_str());
  WritePrivateProfileStringA("Shortcuts", "CurrentFile", "cur.shortcuts", Settings().c_str());
  WriteBytes(File("def.shortcuts"), FileOf({unended, DEFAULT_KEY}, 1));
  for (const Case& c : cases) {
    app_->boxes.clear();
    WriteBytes(File("cur.shortcuts"), c.bytes);
    CommandDatabase db;
    db.groupSplit = 99;
    ASSERT_TRUE(db.Init(nullptr, 10222, 0, 0, 10229)) << c.what;
    if (c.box) {
      ASSERT_EQ(app_->boxes.size(), 1u) << c.what;
      EXPECT_EQ(app_->boxes[0], c.box) << c.what;
    } else {
      EXPECT_TRUE(app_->boxes.empty()) << c.what << ": " << app_->boxes[0];
    }
    EXPECT_TRUE(Holds(db, 555)) << c.what << ": the default file's key";
    EXPECT_EQ(db.bindings.size(), 2u) << c.what;
    EXPECT_EQ(db.groupSplit, 1) << c.what;
    EXPECT_STREQ(db.bindings[0].itemName, std::string(39, 'x').c_str()) << c.what;
    EXPECT_EQ(db.GetCurrentFileName(), CString("def.shortcuts")) << c.what;
  }
  // A file of no bytes is a missing one, not a damaged one.
  app_->boxes.clear();
  WriteBytes(File("cur.shortcuts"), {});
  CommandDatabase db;
  db.Init(nullptr, 10222, 0, 0, 10229);
  EXPECT_TRUE(app_->boxes.empty());
  EXPECT_TRUE(Holds(db, 555));
}

TEST_F(ShortcutFile, BothFilesFailingGivesTheDefaultsWrittenAsTheDefaultFile) {
  struct Case {
    const char* current;
    const char* fallback;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"cur.shortcuts", "def.shortcuts",
       {"cur.shortcuts: not shortcuts", "def.shortcuts: another version"}},
      // One file for both: it is told of once.
      {"def.shortcuts", "def.shortcuts", {"def.shortcuts: not shortcuts"}},
  };
  for (const Case& c : cases) {
    app_->boxes.clear();
    fs::remove(File("Test.shortcuts"));
    WritePrivateProfileStringA("Shortcuts", "DefaultFile", c.fallback, Settings().c_str());
    WritePrivateProfileStringA("Shortcuts", "CurrentFile", c.current, Settings().c_str());
    WriteBytes(File("cur.shortcuts"), FileOf({Header(5)}, 1));
    WriteBytes(File("def.shortcuts"), c.current == std::string(c.fallback)
                                          ? FileOf({Header(5)}, 1)
                                          : FileOf({Header(1211981, 4)}, 1));
    CommandDatabase db;
    db.Init(nullptr, 10222, 0, 0, 10229);
    EXPECT_EQ(app_->boxes, c.boxes) << c.current;
    EXPECT_EQ(db.bindings.size(), 10u) << "the defaults of 10221, 10222 and 10229";
    EXPECT_TRUE(Holds(db, 113));
    // Written as the default file, which both keys now name.
    ASSERT_TRUE(fs::exists(File("Test.shortcuts"))) << c.current;
    EXPECT_EQ(ReadBytes(File("Test.shortcuts")).size(), 2u + 10 * 108 + 4);
    EXPECT_EQ(db.defaultFile, CString(File("Test.shortcuts").c_str()));
    EXPECT_EQ(db.currentFile, db.defaultFile);
  }
}

TEST_F(ShortcutFile, AFirstStartWritesBothPathsAndTheDefaultFile) {
  ASSERT_FALSE(fs::exists(Settings()));
  CommandDatabase db;
  ASSERT_TRUE(db.Init(nullptr, 10222, 0, 0, 10229));
  EXPECT_TRUE(app_->boxes.empty());
  char value[MAX_PATH];
  for (const char* key : {"DefaultFile", "CurrentFile"}) {
    GetPrivateProfileStringA("Shortcuts", key, "", value, MAX_PATH, Settings().c_str());
    EXPECT_STREQ(value, "./Test.shortcuts") << key;
  }
  EXPECT_EQ(db.currentFile, CString(File("Test.shortcuts").c_str()));
  EXPECT_EQ(db.bindings.size(), 10u);
  EXPECT_TRUE(fs::exists(File("Test.shortcuts")));
  // Without a main table there is nothing to load.
  CommandDatabase none;
  EXPECT_FALSE(none.Init(nullptr, 0, 0, 0, 10229));
  EXPECT_TRUE(none.bindings.empty());
}

// A run that must leave the settings as they are (a batch) keeps the defaults in memory: no file
// is written and nothing is told, even where no file could be.
TEST_F(ShortcutFile, DroppedSettingsWritesLeaveTheDefaultsUnwritten) {
  ProfileDropWrites(TRUE);
  CommandDatabase db;
  const bool ready = db.Init(nullptr, 10222, 0, 0, 10229);
  ProfileDropWrites(FALSE);
  ASSERT_TRUE(ready);
  EXPECT_TRUE(app_->boxes.empty());
  EXPECT_EQ(db.bindings.size(), 10u);
  EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(ShortcutFile, ASaveCutShortKeepsTheOldFileAndSaysSo) {
  CommandDatabase db;
  Fill(&db, {DEFAULT_KEY});
  ASSERT_TRUE(db.SaveAs(File("keys.shortcuts").c_str()));
  const std::vector<uint8_t> old = ReadBytes(File("keys.shortcuts"));
  db.bindings.push_back(Bind(1, 0, 0, {'E'}, 556));
  FileSetWriteLimit(100);
  EXPECT_FALSE(db.SaveAs(""));
  FileSetWriteLimit(-1);
  EXPECT_EQ(app_->boxes, std::vector<std::string>{"keys.shortcuts: not written"});
  EXPECT_EQ(ReadBytes(File("keys.shortcuts")), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
      << "the unfinished file is gone";
  app_->boxes.clear();
  EXPECT_FALSE(db.SaveAs(File("no-such-folder/keys.shortcuts").c_str()));
  EXPECT_EQ(app_->boxes, std::vector<std::string>{"keys.shortcuts: not written"});
}

}  // namespace
