/*
 * Offers the script files of one folder as commands that can be listed, described and run by item
 * name. A walk with FindFirst and FindNext yields the names, and ItemFile later turns a name back
 * into a file by searching the folder again, so Execute and GetDescription work with a file found
 * on disk and not with a path made from the name. The two derived classes differ only in how their
 * constructors choose m_name and m_folder.
 */
#include "ui/menus/command_providers.h"

#include <cctype>
#include <filesystem>
#include <string>

#include "automation/script_files.h"
#include "automation/script_run.h"
#include "foundation/app_folders.h"
#include "foundation/install.h"
#include "foundation/res_string.h"
#include "framework/doc/app.h"
#include "platform/kernel/files.h"

IMPLEMENT_DYNCREATE(CCommandRecordBase, CCommandProvider)
IMPLEMENT_DYNCREATE(CConfiguredScriptRecord, CCommandRecordBase)
IMPLEMENT_DYNCREATE(CProgramScriptRecord, CCommandRecordBase)

namespace {

namespace fs = std::filesystem;

constexpr UINT STR_PROGRAM_SCRIPTS = 21947;
constexpr UINT STR_SCRIPT_FOLDER = 21948;
constexpr char SCRIPT_FOLDER_KEY[] = "Script";
constexpr char DEFAULT_SCRIPT_FOLDER[] = "scripts/";
constexpr int DESCRIPTION_BYTES = 120;

// Never null, since ScriptProviderSetRunner puts ScriptRunFile in place of a null runner; Execute
// calls it unchecked.
ScriptRunProc g_runScript = ScriptRunFile;

// The item of a file name: the name without its extension, its first letter upper case and
// the rest lower case.
std::string ItemOf(const char* fileName) {
  // Only the last extension goes, and a dot in first place is no extension: "myTool.V2.abc"
  // becomes "Mytool.v2", while ".abc" stays whole. Bytes from 0x80 up are left as they are.
  std::string item = fileName;
  const size_t dot = item.rfind('.');
  if (dot != std::string::npos && dot > 0) item.erase(dot);
  for (size_t i = 0; i < item.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(item[i]);
    if (c < 0x80) item[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
  }
  return item;
}

bool IsPlainName(const char* parameter) {
  // A null name counts as empty and is refused. Two dots in a row are refused anywhere, so "a..b"
  // is no item either.
  const std::string name = parameter ? parameter : "";
  return !name.empty() && name.find_first_of("/\\") == std::string::npos &&
         name.find("..") == std::string::npos;
}

// Whether `file` lies in `folder` once links and dots are resolved.
bool LiesIn(const std::string& file, const std::string& folder) {
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(file, ec);
  if (ec) return false;
  fs::path base = fs::weakly_canonical(folder, ec);
  // A folder given with a closing separator can keep an empty last part, which would never equal a
  // file's parent path. The comparison accepts direct children only, not files of subfolders.
  if (!base.has_filename()) base = base.parent_path();
  return !ec && real.parent_path() == base;
}

}  // namespace

void ScriptProviderSetRunner(ScriptRunProc run) { g_runScript = run ? run : ScriptRunFile; }

// Reads one item ahead: the first name waits in m_currentItem until FindNext returns it. A missing
// folder or one without scripts gives 0, which means there is nothing to walk.
HANDLE CCommandRecordBase::FindFirst() {
  if (m_folder.empty()) return 0;
  const std::string pattern = m_folder + "*." + ScriptGetExtension();
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  m_currentItem = ItemOf(found.cFileName).c_str();
  return search;
}

// Returns the item read before and fetches the next. With files a and b, the first call returns
// "A" and keeps the handle; the second returns "B", closes the search and sets the handle to 0.
// Callers have to go on until it is 0, or the search stays open. The returned text lives in a
// member that the next call changes.
const char* CCommandRecordBase::FindNext(HANDLE& handle) {
  WIN32_FIND_DATAA found;
  if (handle && FindNextFileA(handle, &found)) {
    m_previousItem = m_currentItem;
    m_currentItem = ItemOf(found.cFileName).c_str();
    return m_previousItem;
  }
  if (handle) FindClose(handle);
  handle = 0;
  return m_currentItem;
}

std::string CCommandRecordBase::ItemFile(const char* parameter) const {
  if (m_folder.empty() || !IsPlainName(parameter)) return std::string();
  const std::string pattern = m_folder + "*." + ScriptGetExtension();
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::string();
  std::string file;
  do {
    // The comparison is exact, so the parameter must be spelled as ItemOf spells it. When two
    // files give the same item, the first one the search finds is taken.
    if (ItemOf(found.cFileName) == parameter) file = m_folder + found.cFileName;
  } while (file.empty() && FindNextFileA(search, &found));
  FindClose(search);
  return !file.empty() && LiesIn(file, m_folder) ? file : std::string();
}

void CCommandRecordBase::Execute(const char* parameter) {
  const std::string file = ItemFile(parameter);
  if (file.empty()) {
    AfxMessageBox(UserCommandText(USER_COMMAND_STR_CANNOT_RUN, m_name, parameter), MB_OK);
    return;
  }
  g_runScript(file.c_str());
}

const char* CCommandRecordBase::GetDescription(const char* parameter) {
  static char description[DESCRIPTION_BYTES];
  description[0] = 0;
  const std::string file = ItemFile(parameter);
  // A failed read may leave part of a text behind, so the buffer is emptied again. Below, a line
  // end "\r\n" turns into "; ".
  if (file.empty() || ScriptReadDescription(file.c_str(), description) != 0) description[0] = 0;
  for (char* c = description; *c; ++c) {
    if (*c == '\r') *c = ';';
    if (*c == '\n') *c = ' ';
  }
  return description;
}

CConfiguredScriptRecord::CConfiguredScriptRecord() {
  m_name = ResLoadString(STR_SCRIPT_FOLDER);
  char folder[MAX_PATH];
  if (InstGetNamedFolder(folder, MAX_PATH, SCRIPT_FOLDER_KEY) > 0) {
    // FindFirst and ItemFile append to m_folder directly, so it has to end in a separator. If
    // neither source gives a folder it stays empty, and the provider lists and runs nothing.
    m_folder = folder;
  } else if (!g_uiEnv.settingsPath.IsEmpty()) {
    m_folder = fs::path(g_uiEnv.settingsPath.GetString()).parent_path().string() + "/" +
               DEFAULT_SCRIPT_FOLDER;
  }
}

CProgramScriptRecord::CProgramScriptRecord() {
  m_name = ResLoadString(STR_PROGRAM_SCRIPTS);
  char folder[MAX_PATH];
  if (InstCopyInstallDir(folder, MAX_PATH) > 0) m_folder = folder;
}
