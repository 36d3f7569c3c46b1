// The database's shortcut files: start-up, the two paths in the settings file, reading with its
// checks and fallbacks, writing beside the old file, and the user commands' ids around both.
#include "ui/menus/command_database.h"

#include <cstring>
#include <filesystem>

#include "foundation/app_folders.h"
#include "foundation/file_path.h"
#include "foundation/res_string.h"
#include "framework/core/archive.h"
#include "framework/doc/app.h"
#include "platform/base/lasterror.h"
#include "platform/kernel/files.h"
#include "platform/profile/profile.h"
#include "ui/menus/user_commands.h"

namespace {

// Whether the file is there with something in it.
bool HasContent(const CString& path) {
  std::error_code ec;
  const std::filesystem::path p(path.GetString());
  return std::filesystem::is_regular_file(p, ec) && std::filesystem::file_size(p, ec) > 0 && !ec;
}

CString AfterLastSeparator(const CString& path) {
  const char* name = path.GetString();
  for (const char* c = name; *c; ++c)
    if (*c == '/' || *c == '\\') name = c + 1;
  return name;
}

}  // namespace

bool CommandDatabase::Init(HACCEL* handle, UINT mainId, UINT reservedId, int plainKeys,
                           UINT firstGroupId) {
  menuId = static_cast<UINT>(g_uiEnv.templateId);
  if (mainId == 0) return false;
  accelHandle = handle;
  mainAccelId = mainId;
  reservedAccelId = reservedId;
  plainKeysAllowed = plainKeys;
  firstGroupAccelId = firstGroupId;
  InitReservedKeys();
  std::error_code ec;
  if (!std::filesystem::exists(settingsFile.GetString(), ec)) WriteDefaultFileNames();
  ReadFileNames();
  Load();
  return true;
}

void CommandDatabase::WriteDefaultFileNames() {
  const CString path = installFolder + g_uiEnv.title + SHORTCUT_FILE_SUFFIX;
  IniSetPathValue(SHORTCUT_SETTINGS_SECTION, SHORTCUT_DEFAULT_KEY, path, settingsFile);
  IniSetPathValue(SHORTCUT_SETTINGS_SECTION, SHORTCUT_CURRENT_KEY, path, settingsFile);
  defaultFile = currentFile = path;
}

void CommandDatabase::ReadFileNames() {
  char path[MAX_PATH];
  for (auto [key, file] : {std::pair{SHORTCUT_DEFAULT_KEY, &defaultFile},
                           std::pair{SHORTCUT_CURRENT_KEY, &currentFile}}) {
    if (IniGetPathValue(SHORTCUT_SETTINGS_SECTION, key, "", path, MAX_PATH, settingsFile) > 0)
      *file = path;
    else
      WriteDefaultFileNames();
  }
}

void CommandDatabase::SaveCurrentFileName() {
  IniSetPathValue(SHORTCUT_SETTINGS_SECTION, SHORTCUT_CURRENT_KEY, currentFile, settingsFile);
}

CString CommandDatabase::GetCurrentFileName() const { return AfterLastSeparator(workingPath); }

CString CommandDatabase::GetCurrentFileFolder() const {
  const CString name = AfterLastSeparator(workingPath);
  const int length = workingPath.GetLength() - name.GetLength();
  return length > 0 ? workingPath.Left(length - 1) : CString();
}

CString CommandDatabase::GetDefaultFileName() const { return AfterLastSeparator(defaultFile); }

void CommandDatabase::Load() {
  workingPath = currentFile;
  if (HasContent(currentFile) && ReadFile(currentFile)) {
    AcquireUserCommandIds();
    RebuildAcceleratorTable();
    return;
  }
  LoadDefault();
}

void CommandDatabase::LoadDefault() {
  workingPath = defaultFile;
  // A default file that is the current one has just failed as such.
  if (defaultFile != currentFile && HasContent(defaultFile) && ReadFile(defaultFile)) {
    AcquireUserCommandIds();
    RebuildAcceleratorTable();
    return;
  }
  CreateDefault();
}

void CommandDatabase::CreateDefault() {
  ReleaseUserCommandIds();
  bindings.clear();
  BuildDefaultBindings();
  WriteDefaultFileNames();
  workingPath = defaultFile;
  // A run that leaves the settings as they are (a batch) keeps the defaults in memory only.
  const int cause = ProfileWritesDropped() ? -1 : WriteFile(workingPath);
  if (cause >= 0)
    ShowFileMessage(cause == CFileException::accessDenied ? SHORTCUT_STR_ACCESS_DENIED
                                                          : SHORTCUT_STR_WRITE_FAILED);
  AcquireUserCommandIds();
  RebuildAcceleratorTable();
}

bool CommandDatabase::SaveAs(const char* path) {
  if (path && *path) currentFile = path;
  workingPath = currentFile;
  ReleaseUserCommandIds();
  const int cause = WriteFile(workingPath);
  AcquireUserCommandIds();
  if (cause >= 0)
    ShowFileMessage(cause == CFileException::accessDenied ? SHORTCUT_STR_ACCESS_DENIED
                                                          : SHORTCUT_STR_WRITE_FAILED);
  return cause < 0;
}

void CommandDatabase::LoadFrom(const char* path) {
  if (path && *path) currentFile = path;
  Load();
}

void CommandDatabase::RevertToDefault() {
  currentFile = defaultFile;
  Load();
}

bool CommandDatabase::ReadFile(const CString& path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return false;
  ReleaseUserCommandIds();
  bindings.clear();
  const int keptSplit = groupSplit;
  bool read = false;
  try {
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
    const ULONGLONG count = ar.ReadCount();
    // A count the file cannot hold is damage, whatever it claims.
    if (count > ar.GetBytesLeft() / KEY_BINDING_BYTES)
      FwThrowArchiveException(CArchiveException::endOfFile, path);
    bindings.resize(static_cast<size_t>(count));
    uint8_t record[KEY_BINDING_BYTES];
    for (KeyBinding& binding : bindings) {
      ar.ReadExact(record, KEY_BINDING_BYTES);
      KeyBindingRead(record, &binding);
    }
    if (GetHeaderVersion() > 2) {
      uint32_t split = 0;
      ar >> split;
      groupSplit = split > 0x7FFFFFFF ? -1 : static_cast<int>(split);
    }
    ar.Close();
    read = true;
  } catch (CException&) {
    file.Abort();
  }
  // The header is checked before any user command takes an id.
  if (read && ValidateHeader()) {
    // User-command ids are the table's to give: one that a file names means nothing.
    for (size_t p = 1; p < bindings.size(); ++p)
      if (userCommands && bindings[p].commandId >= userCommands->firstId &&
          bindings[p].commandId <= userCommands->lastId)
        bindings[p].commandId = 0;
    return true;
  }
  bindings.clear();
  groupSplit = keptSplit;
  return false;
}

int CommandDatabase::WriteFile(const CString& path) {
  // A new file in the same folder, renamed over the old one once complete.
  const CString name = AfterLastSeparator(path);
  CString folder = path.Left(path.GetLength() - name.GetLength());
  if (folder.IsEmpty()) folder = ".";
  char temp[MAX_PATH];
  if (GetTempFileNameA(folder, "key", 0, temp) == 0)
    return CFileException::OsErrorToException(static_cast<int32_t>(GetLastError()));
  CFile file;
  CFileException error;
  if (!file.Open(temp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error)) {
    DeleteFileA(temp);
    return error.m_cause;
  }
  int cause = -1;
  try {
    CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
    ar.WriteCount(bindings.size());
    uint8_t record[KEY_BINDING_BYTES];
    for (const KeyBinding& binding : bindings) {
      KeyBindingWrite(binding, record);
      ar.Write(record, KEY_BINDING_BYTES);
    }
    ar << static_cast<uint32_t>(groupSplit);
    ar.Close();
    file.Close();
  } catch (CFileException& e) {
    cause = e.m_cause;
  } catch (CException&) {
    cause = CFileException::genericException;
  }
  if (cause < 0 && !MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING))
    cause = CFileException::OsErrorToException(static_cast<int32_t>(GetLastError()));
  if (cause >= 0) {
    file.Abort();
    DeleteFileA(temp);
  }
  return cause;
}

bool CommandDatabase::ValidateHeader() {
  if (!bindings.empty()) current = bindings[0];
  if (bindings.empty() || current.ctrl != SHORTCUT_FILE_SIGNATURE) {
    ShowFileMessage(SHORTCUT_STR_NOT_SHORTCUTS);
    return false;
  }
  if (std::strcmp(current.popupName, SHORTCUT_HEADER_NAME) != 0) {
    ShowFileMessage(SHORTCUT_STR_OTHER_PROGRAM);
    return false;
  }
  if (current.alt != SHORTCUT_FILE_VERSION) {
    ShowFileMessage(SHORTCUT_STR_OTHER_VERSION);
    return false;
  }
  // The main group starts within the list.
  if (groupSplit < 1 || groupSplit > static_cast<int>(bindings.size())) {
    ShowFileMessage(SHORTCUT_STR_NOT_SHORTCUTS);
    return false;
  }
  return true;
}

void CommandDatabase::ShowFileMessage(UINT stringId) const {
  AfxMessageBox(GetCurrentFileName() + ResLoadString(stringId), MB_OK);
}

void CommandDatabase::ReleaseUserCommandIds() {
  if (userCommands == nullptr) return;
  for (size_t p = 1; p < bindings.size(); ++p) {
    KeyBinding& binding = bindings[p];
    if (!userCommands->HasProvider(binding.popupName)) continue;
    userCommands->Release(binding.commandId);
    binding.commandId = 0;
  }
}

void CommandDatabase::AcquireUserCommandIds() {
  if (userCommands == nullptr) return;
  for (size_t p = 1; p < bindings.size(); ++p) {
    KeyBinding& binding = bindings[p];
    if (binding.commandId == 0)
      binding.commandId =
          static_cast<uint16_t>(userCommands->GetCommandId(binding.popupName, binding.itemName));
  }
}
