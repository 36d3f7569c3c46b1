#include "io/dialogs/flt_open_dialog.h"

#include <cstdio>
#include <cstring>

#include "foundation/app_handles.h"
#include "foundation/memory/memory.h"
#include "io/filter/dialog_texts.h"
#include "io/filter/filter_manager.h"
#include "io/import/open_dialog.h"
#include "platform/base/paths.h"

namespace {

// Room for the names chosen at once: many where the open kinds are not offered (a list of
// files to take as they are), fewer otherwise.
constexpr size_t MANY_FILES_BYTES = 96720, SEVERAL_FILES_BYTES = 5200;

}  // namespace

CFltOpenDialog::CFltOpenDialog(FormatDialogList* list, OpenDialogSetup* setup,
                               FilterRequest* request, HWND parent)
    : m_list(list), m_setup(setup), m_request(request) {
  const bool several = (setup->optionFlags & OPEN_DLG_SEVERAL) != 0;
  m_file.assign(!several                                      ? MAX_PATH
                : (setup->optionFlags & OPEN_DLG_NO_KINDS) ? MANY_FILES_BYTES
                                                           : SEVERAL_FILES_BYTES,
                '\0');
  std::snprintf(m_file.data(), m_file.size(), "%s", PathFileName(setup->path));
  m_folder = PathFolderOf(setup->path);
  if (m_folder.empty() && list->lastFolder) m_folder = list->lastFolder;
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.hwndOwner = parent;
  m_ofn.hInstance = AppGetResourceModule();
  m_ofn.lpstrFilter = list->filterString;
  m_ofn.nFilterIndex =
      list->lastFilter > 0 && list->lastFilter <= list->filterCount ? DWORD(list->lastFilter) : 1;
  m_ofn.lpstrFile = m_file.data();
  m_ofn.nMaxFile = DWORD(m_file.size());
  m_ofn.lpstrInitialDir = m_folder.empty() ? nullptr : m_folder.c_str();
  m_ofn.lpstrTitle = setup->title[0] ? setup->title : nullptr;
  m_ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_EXPLORER |
                (several ? OFN_ALLOWMULTISELECT : 0);
}

int CFltOpenDialog::DoModal() {
  if (!GetOpenFileNameA(&m_ofn)) {
    m_request->errorCode = CommDlgExtendedError();
    return IDCANCEL;
  }
  OnOk();
  return m_request->fileName ? IDOK : IDCANCEL;
}

void CFltOpenDialog::OnOk() {
  char* text = m_file.data();
  const size_t size = m_file.size();
  size_t first = strnlen(text, size);
  if (first >= size) return;
  // The names after the folder, when there are several: the folder's terminator becomes a
  // separator, so that the text starts with the first file's full path.
  if (m_ofn.nFileOffset > first && first + 1 < size && text[first + 1] != '\0') text[first] = '/';
  size_t end = first;
  while (end + 1 < size && text[end + 1] != '\0') end += 1 + strnlen(text + end + 1, size - end - 1);
  const size_t used = std::min(end + 1, size);
  auto* copy = static_cast<char*>(MemCalloc(used + 1, 1));
  if (copy == nullptr) {
    m_request->errorCode = FLT_ERR_MEMORY;
    return;
  }
  std::memcpy(copy, text, used);
  MemFree(m_request->fileName);
  m_request->fileName = copy;
  m_setup->nameOffset = int32_t(m_ofn.nFileOffset);
  m_setup->resultKind = 0;
  const int index = int(m_ofn.nFilterIndex) - 1;
  m_request->formatId =
      index >= 0 && index < m_list->filterCount && m_list->formatIds ? m_list->formatIds[index] : 0;
  m_list->lastFilter = int32_t(m_ofn.nFilterIndex);
  const std::string folder = PathFolderOf(copy);
  MemFree(m_list->lastFolder);
  m_list->lastFolder = static_cast<char*>(MemCalloc(folder.size() + 1, 1));
  if (m_list->lastFolder) std::memcpy(m_list->lastFolder, folder.c_str(), folder.size());
}
