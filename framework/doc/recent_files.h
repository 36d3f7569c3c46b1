// The list of the files opened last, newest first, kept in the application's settings file
// (section "Recent File List", keys File1, File2, ...). Its entries are the commands from
// ID_FILE_MRU_FILE1 on.
#pragma once
#include <vector>

#include "framework/core/fw_string.h"

class CCmdUI;

class CRecentFileList {
 public:
  CRecentFileList(const char* section, const char* entryFormat, int size);

  int GetSize() const { return (int)m_names.size(); }
  // The entry at `index` (empty when there is none).
  const CString& operator[](int index) const { return m_names[(size_t)index]; }
  // Puts `path` first; an entry already there moves up, the oldest drops out when full.
  void Add(const char* path);
  void Remove(int index);

  void ReadList();
  void WriteList();

  // The entry as a menu shows it: the file name alone when the file lies in `currentFolder`,
  // else the path, its middle folders left out ("/home/.../name") when it is longer than
  // `maxLength`; "&" doubled. Empty when there is no entry.
  CString GetDisplayName(int index, const char* currentFolder, int maxLength = 30) const;
  // Puts the entries into the menu the update stands for, at its item (the first of the
  // list's commands), as "&1 name", "&2 name", ...; the walk goes on after them. With no
  // entries the item shows the text it had at first, disabled. Anything but a menu item is
  // just enabled when the list holds an entry.
  void UpdateMenu(CCmdUI* ui);

 private:
  // The settings key of entry `index`.
  CString EntryName(size_t index) const;

  CString m_strSection;
  CString m_strEntryFormat;
  CString m_strOriginal;  // the text of the menu item the entries replace
  std::vector<CString> m_names;
};
