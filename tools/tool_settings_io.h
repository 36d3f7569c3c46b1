// The settings-file plumbing the tools share: sections named by string ids (tool sections cut
// to 29 characters), integers read with a range (a value outside it, or no number, keeps the
// default), texts read within a length, the settings files of the tools' own selected for a
// while, and file paths in the configuration folder. Every value read is outside input.
#pragma once
#include "platform/base/types.h"

inline constexpr int TOOL_SECTION_CHARS = 29;
inline constexpr int TOOL_NAME_BYTES = 260;

struct ToolSection {
  // A tool section: the string of the id, cut.
  explicit ToolSection(UINT id);
  // A section named by the text, whole.
  explicit ToolSection(LPCSTR text);

  int Get(UINT key, int def) const;
  int Get(UINT key, int def, int lo, int hi) const;
  void Set(UINT key, int value) const;
  // At most `size` - 1 bytes; the default when the key is missing. Whether the key exists.
  bool GetText(UINT key, LPCSTR def, char* out, int size) const;
  void SetText(UINT key, LPCSTR text) const;
  // The same with the key's name given as text.
  bool GetText(LPCSTR key, LPCSTR def, char* out, int size) const;
  void SetText(LPCSTR key, LPCSTR text) const;
  void Remove() const;

  char name[TOOL_NAME_BYTES];
};

// While it lives, the settings calls work on the alternate file at the path.
class CAltSettingsFile {
 public:
  explicit CAltSettingsFile(LPCSTR path);
  ~CAltSettingsFile();
  CAltSettingsFile(const CAltSettingsFile&) = delete;
  CAltSettingsFile& operator=(const CAltSettingsFile&) = delete;

 private:
  int m_previous;
};

// While it lives, the settings calls work on the main file (a file the tools selected for a
// while is set aside).
class CMainSettingsFile {
 public:
  CMainSettingsFile();
  ~CMainSettingsFile();
  CMainSettingsFile(const CMainSettingsFile&) = delete;
  CMainSettingsFile& operator=(const CMainSettingsFile&) = delete;

 private:
  int m_previous;
};

// While it lives, the settings calls work on the file at the path, whatever else is selected.
class CNamedSettingsFile {
 public:
  explicit CNamedSettingsFile(LPCSTR path);
  ~CNamedSettingsFile();
  CNamedSettingsFile(const CNamedSettingsFile&) = delete;
  CNamedSettingsFile& operator=(const CNamedSettingsFile&) = delete;
};

// The configuration folder's file named by string `nameId` into `out` (MAX_PATH); false when
// the folder cannot be had or the path does not fit.
bool ToolConfigPath(UINT nameId, char* out);
// Replaces the extension of the path's file name (or adds one) with the string `extensionId`;
// false, the path unchanged, when the result does not fit MAX_PATH.
bool ToolPathSetExtension(char* path, UINT extensionId);
