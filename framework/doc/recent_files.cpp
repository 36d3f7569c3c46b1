#include "framework/doc/recent_files.h"

#include "framework/core/module_state.h"
#include "framework/doc/app.h"

CRecentFileList::CRecentFileList(const char* section, const char* entryFormat, int size)
    : m_strSection(section),
      m_strEntryFormat(entryFormat),
      m_names((size_t)(size > 0 ? size : 0)) {}

void CRecentFileList::Add(const char* path) {
  if (path == nullptr || *path == 0 || m_names.empty()) return;
  size_t at = m_names.size() - 1;  // the slot that goes: the entry itself, else the oldest
  for (size_t i = 0; i < m_names.size(); ++i)
    if (m_names[i] == path) {
      at = i;
      break;
    }
  for (size_t i = at; i > 0; --i) m_names[i] = m_names[i - 1];
  m_names[0] = path;
}

void CRecentFileList::Remove(int index) {
  if (index < 0 || index >= GetSize()) return;
  for (size_t i = (size_t)index; i + 1 < m_names.size(); ++i) m_names[i] = m_names[i + 1];
  m_names.back().Empty();
}

CString CRecentFileList::EntryName(size_t index) const {
  CString entry;
  entry.Format(m_strEntryFormat, (int)index + 1);
  return entry;
}

void CRecentFileList::ReadList() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  for (size_t i = 0; i < m_names.size(); ++i)
    m_names[i] = app->GetProfileString(m_strSection, EntryName(i), "");
}

void CRecentFileList::WriteList() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  for (size_t i = 0; i < m_names.size(); ++i)
    app->WriteProfileString(m_strSection, EntryName(i),
                            m_names[i].IsEmpty() ? nullptr : m_names[i].GetString());
}
