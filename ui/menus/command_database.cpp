// The database's bindings at run time: ranges, the mode, the accelerator table, the reserved
// keys, the command index and the key texts.
#include "ui/menus/command_database.h"

#include <filesystem>

#include "foundation/app_folders.h"
#include "foundation/app_handles.h"
#include "platform/user/input.h"
#include "ui/menus/key_names.h"
#include "ui/menus/ui_manager.h"
#include "ui/menus/ui_record.h"
#include "ui/menus/user_commands.h"

namespace {

constexpr char MODIFIER_SEPARATOR[] = "+";
constexpr char SEQUENCE_SEPARATOR[] = ", ";

// The keys that are never translated: F1, Alt+F6, Alt+Shift+F6, Alt+Esc, Ctrl+Esc, Alt+Tab and
// Alt+Shift+Tab.
constexpr uint32_t ALWAYS_RESERVED[] = {0x70, 0x100075, 0x140075, 0x10001B, 0x8001B, 0x100009,
                                        0x140009};

// Lets PositionsOfKey hand out a reference for a key without bindings, with no need to insert an
// empty entry into the index from a const method.
const std::vector<int> NO_POSITIONS;

}  // namespace

CommandDatabase::CommandDatabase() {
  userCommands = UiGetUserCommands();
  settingsFile = g_uiEnv.settingsPath;
  const std::filesystem::path folder =
      std::filesystem::path(settingsFile.GetString()).parent_path();
  // Despite its name this is the folder of the settings file, with a closing slash; it stays empty
  // when the settings path has no folder part.
  if (!folder.empty()) installFolder = (folder.string() + "/").c_str();
  UiSetCommandDatabase(this);
}

CommandDatabase::~CommandDatabase() { UiRecordForget(this); }

// The ranges are half-open, and an empty one may have first above end (1 and 0 for an empty list),
// so callers have to compare with < and not with !=. With 10 bindings and a split of 4, the first
// group is 1 to 3 and the main group 4 to 9. The mode is passed as the type, so mode 1 means the
// range of both groups.
void CommandDatabase::GetRange(int type, int* first, int* end) const {
  const int count = static_cast<int>(bindings.size());
  // A split beyond the list (a list edited shorter) is held to it.
  const int split = groupSplit < 0 ? 0 : groupSplit > count ? count : groupSplit;
  if (type == SHORTCUT_RANGE_MAIN) {
    *first = split;
    *end = count;
  } else if (type == SHORTCUT_RANGE_FIRST) {
    *first = 1;
    *end = split;
  } else {
    *first = 1;
    *end = count;
  }
}

void CommandDatabase::SetMode(int value) {
  const int wanted = value == 2 ? 2 : 1;
  if (wanted == mode) return;
  // The mode is stored first because the two rebuilds below take their range from it. The command
  // index has to stand while the menus are refreshed, since GetShortcutText finds nothing without
  // it.
  mode = wanted;
  RebuildAcceleratorTable();
  BuildCommandIndex();
  if (CUIManager* ui = GetUIManager()) ui->UiRefreshMenuShortcuts();
  FreeCommandIndex();
}

void CommandDatabase::RebuildKeyIndex() {
  m_keyIndex.clear();
  int first = 0, end = 0;
  GetRange(&first, &end);
  for (int p = first; p < end; ++p)
    if (bindings[p].keys[0]) m_keyIndex[KeyCodeOf(bindings[p])].push_back(p);
}

const std::vector<int>& CommandDatabase::PositionsOfKey(uint32_t keyCode) const {
  const auto it = m_keyIndex.find(keyCode);
  return it == m_keyIndex.end() ? NO_POSITIONS : it->second;
}

void CommandDatabase::RebuildAcceleratorTable() {
  // Comes before the early returns, so the key index follows the list even when the accelerator
  // table is kept as it is.
  RebuildKeyIndex();
  int first = 0, end = 0;
  GetRange(&first, &end);
  if (first >= end) return;
  accelerators.clear();
  for (int p = first; p < end; ++p) {
    // This overwrites `current`, which GetHeaderVersion uses as well: its content does not outlast
    // a call. Bindings with a second, third or fourth key are left out, as a table entry can hold
    // one key only.
    current = bindings[p];
    if (current.keys[0] == 0 || current.keys[1] || current.keys[2] || current.keys[3]) continue;
    // A character key keeps its bit 15 and so never fires through the table.
    const BYTE flags = FVIRTKEY | FNOINVERT | (current.ctrl ? FCONTROL : 0) |
                       (current.shift ? FSHIFT : 0) | (current.alt ? FALT : 0);
    accelerators.push_back({flags, current.keys[0], current.commandId});
  }
  // The frames need a table: one without a single key keeps the one there is.
  if (accelerators.empty() || accelHandle == nullptr || *accelHandle == 0) return;
  // The old handle is invalid from here on. The new one goes into the same shared slot, so users
  // of the table have to read it through that slot and not keep a copy.
  DestroyAcceleratorTable(*accelHandle);
  *accelHandle = CreateAcceleratorTableA(accelerators.data(), static_cast<int>(accelerators.size()));
}

// Any non-zero modifier field sets its bit. Alt+Shift+Tab, for one, gives 0x140009, the form used
// in ALWAYS_RESERVED and as the key of m_keyIndex.
uint32_t CommandDatabase::KeyCodeOf(const KeyBinding& binding) {
  return binding.keys[0] | (binding.ctrl ? KEY_CODE_CTRL : 0) |
         (binding.shift ? KEY_CODE_SHIFT : 0) | (binding.alt ? KEY_CODE_ALT : 0);
}

bool CommandDatabase::IsReservedKey(const KeyBinding& binding) const {
  // KeyCodeOf looks at the first key only, so a sequence that begins with a reserved key is
  // reserved too.
  return reservedKeys.count(KeyCodeOf(binding)) != 0;
}

void CommandDatabase::InitReservedKeys() {
  reservedKeys.clear();
  for (uint32_t code : ALWAYS_RESERVED) reservedKeys.insert(code);
  if (reservedAccelId == 0) return;
  // Uses `accelerators` as its buffer, so the entries of the last table rebuild are lost.
  CopyAccelerators(reservedAccelId);
  for (const ACCEL& entry : accelerators) {
    uint32_t modifiers = ((entry.fVirt & FCONTROL) ? KEY_CODE_CTRL : 0) |
                         ((entry.fVirt & FSHIFT) ? KEY_CODE_SHIFT : 0) |
                         ((entry.fVirt & FALT) ? KEY_CODE_ALT : 0);
    UINT key = entry.key;
    if (!(entry.fVirt & FVIRTKEY)) {
      // A character entry is turned into the virtual key that types it on the current keyboard
      // layout. Its Shift has to be added before KeyNormalize, which is told the Shift state.
      const SHORT scan = VkKeyScanA(static_cast<CHAR>(entry.key));
      key = scan & 0xFF;
      if (scan & 0x100) modifiers |= KEY_CODE_SHIFT;
    }
    KeyNormalize(&key, (modifiers & KEY_CODE_SHIFT) != 0);
    reservedKeys.insert(key | modifiers);
  }
}

// emplace leaves an existing entry alone, which is what makes the first binding of a command win.
// Bindings with command id 0 share one entry, and GetShortcutText refuses that id before it looks.
void CommandDatabase::BuildCommandIndex() {
  commandIndex.clear();
  int first = 0, end = 0;
  GetRange(&first, &end);
  for (int p = first; p < end; ++p)
    if (bindings[p].keys[0]) commandIndex.emplace(bindings[p].commandId, bindings[p]);
}

void CommandDatabase::FreeCommandIndex() { commandIndex.clear(); }

bool CommandDatabase::GetShortcutText(UINT commandId, CString* out) const {
  out->Empty();
  if (commandId == 0) return false;
  const auto it = commandIndex.find(commandId);
  if (it == commandIndex.end()) return false;
  CString keys;
  FormatKeyText(it->second, &keys);
  if (!keys.IsEmpty()) *out = CString("\t") + keys;
  return !out->IsEmpty();
}

bool CommandDatabase::GetUserShortcutText(const char* providerName, const char* parameter,
                                          CString* out) const {
  // Without a user-command table the id is 0, for which GetShortcutText empties the text and
  // returns false.
  const UINT id = userCommands ? userCommands->FindCommandId(providerName, parameter) : 0;
  return GetShortcutText(id, out);
}

// The text is appended to, not replaced, so callers start with an empty one. Modifiers are written
// once, before the first key: Ctrl with K and then S gives "Ctrl+K, S". Only a field of exactly 1
// counts as a modifier, unlike in KeyCodeOf.
void CommandDatabase::FormatKeyText(const KeyBinding& binding, CString* text) {
  const struct {
    int32_t on;
    UINT key;
  } MODIFIERS[] = {{binding.ctrl, VK_CONTROL}, {binding.alt, VK_MENU}, {binding.shift, VK_SHIFT}};
  for (const auto& m : MODIFIERS)
    if (m.on == 1) {
      KeyGetName(text, m.key);
      *text += MODIFIER_SEPARATOR;
    }
  if (binding.keys[0]) KeyGetName(text, binding.keys[0]);
  for (int i = 1; i < 4; ++i)
    if (binding.keys[i]) {
      *text += SEQUENCE_SEPARATOR;
      KeyGetName(text, binding.keys[i]);
    }
}

int CommandDatabase::GetHeaderVersion() {
  if (bindings.empty()) return 0;
  current = bindings[0];
  return current.alt;
}

// Leaves `accelerators` empty when the resource is missing. The first copy call, without a buffer,
// only returns the number of entries to make room for.
void CommandDatabase::CopyAccelerators(UINT resourceId) {
  accelerators.clear();
  const HACCEL table = LoadAcceleratorsA(AppGetResourceModule(), MAKEINTRESOURCEA(resourceId));
  if (table == 0) return;
  const int count = CopyAcceleratorTableA(table, nullptr, 0);
  if (count > 0) {
    accelerators.resize(static_cast<size_t>(count));
    CopyAcceleratorTableA(table, accelerators.data(), count);
  }
  DestroyAcceleratorTable(table);
}
