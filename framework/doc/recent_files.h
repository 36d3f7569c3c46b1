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

 private:
  // The settings key of entry `index`.
  CString EntryName(size_t index) const;

  CString m_strSection;
  CString m_strEntryFormat;
  std::vector<CString> m_names;
};
