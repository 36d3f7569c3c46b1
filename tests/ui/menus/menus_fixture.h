// The menus' tests: a resource module with a small main menu (10221) and its keys (10222 the
// main group, 10229 the first), the database's messages, the key names, the context menus, the
// layout store's messages and the built-in layout 201 of those menus;
// the UI record ready over a settings folder of the case's own, whose files the helpers name;
// the key table of the layout built. Bindings for the cases are made by a helper.
#pragma once
#include <string>
#include <vector>

#include "tests/framework/framework_fixture.h"
#include "ui/menus/command_database.h"

class MenusTest : public FrameworkTest {
 protected:
  // `extra`: what a case's resources add to the script.
  explicit MenusTest(const std::string& extra = "");
  void SetUp() override;
  void TearDown() override;

  // A path in the case's settings folder.
  std::string File(const std::string& name) const;
  std::string Settings() const { return File("limner.ini"); }

  std::string folder_;
};

// A binding of Ctrl, Shift and Alt (each 0 or 1) with up to four keys and a command.
KeyBinding Bind(int ctrl, int shift, int alt, std::vector<uint16_t> keys, uint16_t command,
                const char* popup = "", const char* item = "");
// A database over `bindings`, behind the header, the first `firstGroup` of them the first group.
void Fill(CommandDatabase* db, const std::vector<KeyBinding>& bindings, int firstGroup = 0);

std::vector<uint8_t> ReadBytes(const std::string& path);

// Menu layout stream bytes by hand: a short text with its length, numbers little-endian, parts
// joined, and an item record (tag 11, text, id) without children.
using Bytes = std::vector<uint8_t>;
Bytes Text(const std::string& text);
Bytes U16(uint16_t v);
Bytes U32(uint32_t v);
Bytes Cat(std::initializer_list<Bytes> parts);
Bytes Item(const std::string& text, uint32_t id);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
