/*
 * Gives each menu test a small set of resources and an empty folder, and builds the byte strings
 * and key bindings the tests work with. SetUp starts with the base fixture, then sets the resource
 * module, the folder and the application's folder settings, and builds the key table last;
 * TearDown ends with the base. The byte helpers nest: Text, U16 and U32 encode single values, Item
 * joins them into a menu record, and Cat strings records into a stream for WriteBytes or a
 * comparison.
 */
#include "tests/ui/menus/menus_fixture.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/app_folders.h"
#include "foundation/res_module.h"
#include "tests/ui/frame/layout/layout_messages.h"
#include "ui/menus/key_names.h"

namespace fs = std::filesystem;

namespace {

// The tests quote these titles and ids, and layout 201 is built from menus 10221 and 10131, so an
// edit here changes both its bytes and the expected strings.
constexpr char SCRIPT[] = R"(
menu 10221 {
  popup "&File" {
    item 100 "&New\tTMAC"
    item 101 "&Open...\tTMA"
    separator
    item 102 "Save"
  }
  popup "&Edit" {
    item 110 "&Undo"
    item 111 "&Redo"
    item 112 "Paste\tC"
    popup "Sub" {
      item 113 "Deep"
    }
    item 0xE110 "Recent File\tTMA"
  }
}
accelerators 10222 {
  key 0x4E 100 control
  key 0x4F 101 control
  char 19 102
  key 0x4E 102 control
  key 0x5A 110 control
  key 0x59 111 control
  key 0x5A 111 control shift
  char "a" 112
  char "A" 113
}
accelerators 10229 {
  key 0x4B 110 control
}
menu 10131 {
  popup "Zero" {
    item 110 "&Undo"
    popup "More" {
      item 111 "&Redo"
    }
  }
  popup "One" {
    item 100 "&New"
  }
}
strings {
  16415 "xyz"
  21791 "<separator>"
  21792 "<empty>"
  21798 "&File"
  21799 "&View"
  21800 "&Tools"
  21801 "&Window"
  21802 "&Help"
  21980 "&Update"
  21981 "Save Copy &As..."
  21821 ": access denied"
  21822 ": not written"
  21823 ": not shortcuts"
  21824 ": another program's"
  21826 ": another version"
  21947 "Program Scripts"
  21948 "Script Folder"
  21973 "%2 of %1 cannot run"
  21974 "%2 (%1) is not there"
  34406 "Ctrl"
  34407 "Alt"
  34408 "Shift"
  34490 "F5"
  34491 "Tab"
}
data 10 34470 { u16 0x11 34406 0x12 34407 0x10 34408 0x74 34490 0x09 34491 0 0 }
menulayout 201 menus 10221 context 10131
)";

}  // namespace

MenusTest::MenusTest(const std::string& extra)
    : FrameworkTest(LAYOUT_STORE_MESSAGES + std::string(SCRIPT) + extra) {}

void MenusTest::SetUp() {
  FrameworkTest::SetUp();
  g_resModule = module_.handle();
  const char* tmp = std::getenv("TEST_TMPDIR");
  // The process id keeps test processes running side by side apart. Tests within one process share
  // the path, so it is emptied first.
  folder_ = (fs::path(tmp ? tmp : "/tmp") / ("menus-" + std::to_string(getpid()))).string();
  fs::remove_all(folder_);
  fs::create_directories(folder_);
  // AppFolders holds bare pointers, so the text behind settingsPath has to outlast this function;
  // folder_ does so as a member.
  static std::string settings;
  settings = Settings();
  AppFolders folders;
  AppFoldersClear(&folders);
  folders.settingsPath = settings.c_str();
  folders.configFolder = folder_.c_str();
  folders.textA = "";
  folders.title = "Test";
  folders.textB = "";
  folders.templateId = 10221;
  AppFoldersSet(&folders);
  KeyCharTableBuild();
}

void MenusTest::TearDown() {
  fs::remove_all(folder_);
  g_resModule = 0;
  FrameworkTest::TearDown();
}

std::string MenusTest::File(const std::string& name) const { return folder_ + "/" + name; }

KeyBinding Bind(int ctrl, int shift, int alt, std::vector<uint16_t> keys, uint16_t command,
                const char* popup, const char* item) {
  KeyBinding b = {};
  std::strncpy(b.popupName, popup, sizeof b.popupName - 1);
  std::strncpy(b.itemName, item, sizeof b.itemName - 1);
  b.ctrl = ctrl;
  b.shift = shift;
  b.alt = alt;
  for (size_t i = 0; i < keys.size() && i < 4; ++i) b.keys[i] = keys[i];
  b.commandId = command;
  return b;
}

void Fill(CommandDatabase* db, const std::vector<KeyBinding>& bindings, int firstGroup) {
  db->bindings.clear();
  db->AddHeaderRecord();
  db->bindings.insert(db->bindings.end(), bindings.begin(), bindings.end());
  // Positions count the header record at 0: with firstGroup 2 the first group stands at 1 and 2,
  // and the second starts at 3.
  db->groupSplit = 1 + firstGroup;
  db->RebuildAcceleratorTable();
}

Bytes Text(const std::string& text) {
  // One length byte, then the characters without a closing zero: "Own" gives 3, 'O', 'w', 'n'.
  // This holds for texts under 255 characters; longer ones need the archive's 16-bit form.
  Bytes bytes(text.size() + 1, static_cast<uint8_t>(text.size()));
  std::memcpy(bytes.data() + 1, text.data(), text.size());
  return bytes;
}
// Low byte first: 300 gives 0x2C, 0x01.
Bytes U16(uint16_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
Bytes U32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
Bytes Item(const std::string& text, uint32_t id) { return Cat({U16(11), Text(text), U32(id)}); }

std::vector<uint8_t> ReadBytes(const std::string& path) {
  // A file that cannot be opened reads as no bytes, without an error.
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  // The stream is a temporary and closes at the end of the statement, so the file can be read at
  // once. The folder has to exist already.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}
