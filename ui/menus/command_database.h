// The command and shortcut database: the one ordered list of keyboard bindings (position 0 the
// shortcut file's header, then the first group, from accelerator resource 10229, and from the
// group split the main group, from 10222), the keys that are never translated, the command
// index of the menu texts and the shared accelerator table of the document frames, kept in step
// with the single-key bindings. Mode 2 (normal) uses the main group, mode 1 (while the text tool
// takes typed text) both groups. The bindings persist in a shortcut file of their own, whose
// path and the default file's are kept in the private settings file; the default bindings come
// from the main menu (10221) and the two accelerator resources. One database; the UI container
// owns it and it is registered in the UI record while it lives. GUI thread only.
//
// Shortcut file: an archive of the record count (u16, or 0xFFFF and a u32), the 108-byte
// records and a u32 group split (read only for a version above 2). The header record holds the
// texts "Limner" and "Shortcuts", signature 1211981 in ctrl and version 3 in alt. A user
// command is stored with command id 0 and its provider's name and parameter.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/core/fw_string.h"
#include "platform/user/accel.h"
#include "ui/menus/key_binding.h"

class UserCommandTable;

inline constexpr int32_t SHORTCUT_FILE_SIGNATURE = 1211981;
inline constexpr int32_t SHORTCUT_FILE_VERSION = 3;
inline constexpr char SHORTCUT_HEADER_NAME[] = "Limner";
inline constexpr char SHORTCUT_HEADER_ITEM[] = "Shortcuts";
// The default file is the settings folder's <title>.shortcuts.
inline constexpr char SHORTCUT_FILE_SUFFIX[] = ".shortcuts";
// Where the settings file keeps the two paths.
inline constexpr char SHORTCUT_SETTINGS_SECTION[] = "Shortcuts";
inline constexpr char SHORTCUT_DEFAULT_KEY[] = "DefaultFile";
inline constexpr char SHORTCUT_CURRENT_KEY[] = "CurrentFile";

// The messages: access denied while writing, any other write failure, not a shortcut file (or
// a damaged one), another program's file, another version.
inline constexpr UINT SHORTCUT_STR_ACCESS_DENIED = 21821;
inline constexpr UINT SHORTCUT_STR_WRITE_FAILED = 21822;
inline constexpr UINT SHORTCUT_STR_NOT_SHORTCUTS = 21823;
inline constexpr UINT SHORTCUT_STR_OTHER_PROGRAM = 21824;
inline constexpr UINT SHORTCUT_STR_OTHER_VERSION = 21826;

// The ranges of GetRange.
inline constexpr int SHORTCUT_RANGE_ALL = 1;
inline constexpr int SHORTCUT_RANGE_MAIN = 2;
inline constexpr int SHORTCUT_RANGE_FIRST = 3;

class CommandDatabase {
 public:
  // Registers the database in the UI record and takes its user-command table.
  CommandDatabase();
  ~CommandDatabase();
  CommandDatabase(const CommandDatabase&) = delete;
  CommandDatabase& operator=(const CommandDatabase&) = delete;

  // The positions first <= p < end of a range: (groupSplit, count) for the main group, (1,
  // groupSplit) for the first, (1, count) for any other type; without a type, the mode's.
  void GetRange(int type, int* first, int* end) const;
  void GetRange(int* first, int* end) const { GetRange(mode, first, end); }
  // 2 selects mode 2, any other value mode 1; a change rebuilds the accelerator table and
  // refreshes the shortcut texts of the menus.
  void SetMode(int value);
  // The shared table from the single-key bindings of the mode's range; an empty range, or one
  // without a single key, keeps the table there is. Every change of the list ends with it.
  void RebuildAcceleratorTable();
  void InitReservedKeys();
  // The first key with the modifier bits of the binding.
  static uint32_t KeyCodeOf(const KeyBinding& binding);
  bool IsReservedKey(const KeyBinding& binding) const;
  // The command index of the shortcut texts: command -> the first binding of the mode's range
  // that has a key. It exists only between the two calls.
  void BuildCommandIndex();
  void FreeCommandIndex();
  // A tab and the keys of the command's binding from the index; false (and empty) when it has
  // none.
  bool GetShortcutText(UINT commandId, CString* out) const;
  bool GetUserShortcutText(const char* providerName, const char* parameter, CString* out) const;
  // Appends "Ctrl+Alt+Shift+K, K2, ..." for the binding's modifiers and keys.
  static void FormatKeyText(const KeyBinding& binding, CString* text);
  WORD GetMenuId() const { return static_cast<WORD>(menuId); }
  // The version field of the header; 0 for an empty list.
  int GetHeaderVersion();
  // The positions of the mode's range whose modifiers and first key make `keyCode`, in list
  // order; for the key translator, kept by RebuildAcceleratorTable.
  const std::vector<int>& PositionsOfKey(uint32_t keyCode) const;

  // Takes the menu id from the UI record, the reserved keys and the two paths from the settings
  // file (both written with the default path when there is none), and loads the bindings.
  // False, with the list empty, when mainAccelId is 0.
  bool Init(HACCEL* accelHandle, UINT mainAccelId, UINT reservedAccelId, int plainKeysAllowed,
            UINT firstGroupAccelId);
  // The current file; when it is missing, empty or not a valid shortcut file (told of after its
  // name), the default file; failing that, the defaults built from the resources, written as
  // the default file.
  void Load();
  void LoadDefault();
  void CreateDefault();
  // Writes the list to `path` (the current file when empty), which then is the current file: a
  // new file beside it takes its place once complete, so a failure leaves the old file as it
  // was; a failure is told of (21821 when access is denied, else 21822). True when written.
  bool SaveAs(const char* path);
  void LoadFrom(const char* path);
  void RevertToDefault();
  void SaveCurrentFileName();
  const char* GetInstallFolder() const { return installFolder; }
  // The last read or written path's name after its last separator, and its folder before it.
  CString GetCurrentFileName() const;
  CString GetCurrentFileFolder() const;
  CString GetDefaultFileName() const;

  // The steps of the default bindings (each pass walks the main menu over one accelerator
  // resource; a key is bound once a pass, to the first command that has it).
  void BuildDefaultBindings();
  void AddMenuBindings(const char* popupName, HMENU menu);
  // The text without '&' up to its tab into `clean` (40 bytes); 1 when an upper-case C follows
  // the tab.
  static int ParseMenuText(const char* raw, char* clean);
  void AddDefaultKeysOfCommand();
  static void ConvertCharAccelerator(ACCEL* entry);
  bool RegisterDefaultKey();
  void AddHeaderRecord();
  bool ValidateHeader();
  void ShowFileMessage(UINT stringId) const;
  void ReleaseUserCommandIds();
  void AcquireUserCommandIds();
  void WriteDefaultFileNames();
  void ReadFileNames();

  int groupSplit = 0;
  int mode = 2;
  UINT firstGroupAccelId = 0;
  std::vector<KeyBinding> bindings;
  std::unordered_map<UINT, KeyBinding> commandIndex;
  std::unordered_set<uint32_t> reservedKeys;
  KeyBinding current = {};
  std::vector<ACCEL> accelerators;
  HACCEL* accelHandle = nullptr;
  UserCommandTable* userCommands = nullptr;
  UINT reservedAccelId = 0;
  int plainKeysAllowed = 0;
  UINT menuId = 0;
  UINT mainAccelId = 0;
  CString currentFile, defaultFile, workingPath, settingsFile, installFolder;
  std::unordered_set<uint32_t> usedDefaultKeys;

 private:
  // Reads the file into the list and the split and checks it (telling what is wrong); false,
  // with the list empty and the split as it was, for a file that cannot be read or is not sound.
  bool ReadFile(const CString& path);
  // Writes the list and the split to `path`; the file error's cause, or -1 when written.
  int WriteFile(const CString& path);
  void CopyAccelerators(UINT resourceId);
  void RebuildKeyIndex();

  std::unordered_map<uint32_t, std::vector<int>> m_keyIndex;
};
