/*
 * Gives the tool code access to one section of the settings file and chooses which file is used.
 * ToolSection keeps its own copy of the section name and turns key ids into names through string
 * resources. The three file classes switch the file in their constructors and switch back in their
 * destructors, so they work by scope and must be nested, not overlapped. Two helpers build
 * configuration paths.
 */
#include "tools/tool_settings_io.h"

#include <cstring>

#include "foundation/install.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/base/codepage.h"

ToolSection::ToolSection(UINT id) { lstrcpynA(name, ResLoadString(id), TOOL_SECTION_CHARS + 1); }

ToolSection::ToolSection(LPCSTR text) { lstrcpynA(name, text, sizeof name); }

int ToolSection::Get(UINT key, int def) const { return IniGetInt(name, ResLoadString(key), def); }

// The default is returned unchecked, so it should lie within the range itself.
int ToolSection::Get(UINT key, int def, int lo, int hi) const {
  const int value = Get(key, def);
  return value >= lo && value <= hi ? value : def;
}

void ToolSection::Set(UINT key, int value) const { IniSetInt(name, ResLoadString(key), value); }

bool ToolSection::GetText(LPCSTR key, LPCSTR def, char* out, int size) const {
  // A marker no settings text can hold tells a missing key from an empty one.
  static constexpr char MISSING[] = "\x01";
  // The marker is read into `out`, so the buffer needs at least 3 bytes; in 2 it would still fit,
  // but in 1 it would be cut and the missing key taken for an empty one.
  IniGetString(name, key, MISSING, out, DWORD(size));
  if (std::strcmp(out, MISSING) != 0) return true;
  lstrcpynA(out, def, size);
  return false;
}

bool ToolSection::GetText(UINT key, LPCSTR def, char* out, int size) const {
  char keyName[TOOL_NAME_BYTES];
  lstrcpynA(keyName, ResLoadString(key), sizeof keyName);
  return GetText(keyName, def, out, size);
}

void ToolSection::SetText(LPCSTR key, LPCSTR text) const { IniSetString(name, key, text); }

void ToolSection::SetText(UINT key, LPCSTR text) const {
  IniSetString(name, ResLoadString(key), text);
}

void ToolSection::Remove() const { IniSetString(name, nullptr, nullptr); }

CAltSettingsFile::CAltSettingsFile(LPCSTR path) {
  // The path is set before the switch and cleared after switching back, so the alternative file is
  // not in use without its path.
  IniSetAltPath(path);
  m_previous = IniUseAltFile(1);
}

CAltSettingsFile::~CAltSettingsFile() {
  IniUseAltFile(m_previous);
  IniSetAltPath(nullptr);
}

CMainSettingsFile::CMainSettingsFile() : m_previous(IniUseAltFile(0)) {}

CMainSettingsFile::~CMainSettingsFile() { IniUseAltFile(m_previous); }

CNamedSettingsFile::CNamedSettingsFile(LPCSTR path) { IniSetPathOverride(path, 1); }

CNamedSettingsFile::~CNamedSettingsFile() { IniSetPathOverride("", 0); }

bool ToolConfigPath(UINT nameId, char* out) {
  char folder[MAX_PATH];
  if (InstGetConfigDir(folder, MAX_PATH) <= 0) return false;
  return InstMakePath(folder, ResLoadString(nameId), out, MAX_PATH) != 0;
}

bool ToolPathSetExtension(char* path, UINT extensionId) {
  const char* extension = ResLoadString(extensionId);
  char* name = std::strrchr(path, '/');
  name = name ? name + 1 : path;
  // Searched only after the last slash: in "/a.b/nib" the dot belongs to the folder, and the
  // extension is appended to "nib".
  char* dot = std::strrchr(name, '.');
  const size_t stem = size_t((dot ? dot : name + std::strlen(name)) - path);
  // Uses >= to leave room for the terminator; on failure the path is unchanged.
  if (stem + std::strlen(extension) >= MAX_PATH) return false;
  std::strcpy(path + stem, extension);
  return true;
}
