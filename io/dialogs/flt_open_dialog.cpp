#include "io/dialogs/flt_open_dialog.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>

#include "foundation/app_handles.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "io/filter/filter_api.h"
#include "io/filter/dialog_texts.h"
#include "io/filter/filter_manager.h"
#include "io/import/import_run.h"
#include "io/import/open_dialog.h"
#include "platform/base/paths.h"
#include "platform/controls/controls.h"
#include "platform/kernel/files.h"
#include "platform/user/dialog.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace {

// Room for the names chosen at once: many where the open kinds are not offered (a list of
// files to take as they are), fewer otherwise.
constexpr size_t MANY_FILES_BYTES = 96720, SEVERAL_FILES_BYTES = 5200;

constexpr int DLG_OPEN_NEW_SHELL = 24844;
constexpr int ID_OPTION_TEXT = 60024, ID_SIZE_TEXT = 60028, ID_FORMAT_TEXT = 60033;
// Hide read-only, no change of folder, hook, template, path and file must exist, long names;
// and the explorer form.
constexpr DWORD OPEN_FLAGS_NEW_SHELL = 0x20186C | OFN_EXPLORER;
// Depth texts: 1, 4, 8 bits of grey levels, 8 bits of colours, 16 and 24 bits, 32 bits.
constexpr UINT STR_DEPTH_BW = 24924, STR_DEPTH_16 = 24925, STR_DEPTH_GREYS = 24926,
               STR_DEPTH_256 = 24927, STR_DEPTH_TRUE = 24928, STR_DEPTH_ALPHA = 24929,
               STR_SIZE_FORMAT = 24930;
constexpr uint32_t FLAGS2_ASK_ONLY = 0x4000;

std::map<HWND, CFltOpenDialog*> g_running;

// The depth's text; empty for a depth without one (and for 8 bits without a palette).
std::string DepthText(const FilterRequest& r) {
  switch (r.bitsPerPixel) {
    case 1: return ResLoadString(STR_DEPTH_BW);
    case 4: return ResLoadString(STR_DEPTH_16);
    case 8:
      if (r.palette == nullptr || r.paletteCount <= 0) return "";
      return ResLoadString(PaletteIsGreyRamp(r.palette, r.paletteCount) ? STR_DEPTH_GREYS
                                                                          : STR_DEPTH_256);
    case 16:
    case 24: return ResLoadString(STR_DEPTH_TRUE);
    case 32: return ResLoadString(STR_DEPTH_ALPHA);
    default: return "";
  }
}

}  // namespace

CFltOpenDialog::CFltOpenDialog(FormatDialogList* list, OpenDialogSetup* setup,
                               FilterRequest* request, HWND parent, bool newShell)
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
  if (newShell) {
    m_ofn.Flags = OPEN_FLAGS_NEW_SHELL | (several ? OFN_ALLOWMULTISELECT : 0);
    m_ofn.lpTemplateName = MAKEINTRESOURCEA(DLG_OPEN_NEW_SHELL);
    m_ofn.lpfnHook = Hook;
    m_ofn.lCustData = LPARAM(this);
  }
}

UINT_PTR CALLBACK CFltOpenDialog::Hook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    g_running[dialog] =
        reinterpret_cast<CFltOpenDialog*>(reinterpret_cast<OPENFILENAMEA*>(lParam)->lCustData);
    return TRUE;
  }
  const auto running = g_running.find(dialog);
  if (running == g_running.end()) return 0;
  if (message == WM_DESTROY) {
    g_running.erase(running);
    return 0;
  }
  if (message != WM_NOTIFY) return 0;
  const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
  if (code == CDN_SELCHANGE || code == CDN_FOLDERCHANGE) running->second->OnSelectionChange(dialog);
  return 0;
}

void CFltOpenDialog::OnSelectionChange(HWND dialog) {
  char chosen[MAX_PATH] = {};
  SendMessageA(GetParent(dialog), CDM_GETFILEPATH, sizeof chosen, LPARAM(chosen));
  // Several names come quoted; a folder or another kind of file is no picture.
  const DWORD attributes = GetFileAttributesA(chosen);
  const bool file = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  m_path = std::strchr(chosen, '"') || !file ? "" : chosen;
  UpdateFileInfo(dialog);
}

void CFltOpenDialog::UpdateFileInfo(HWND dialog) {
  for (int id : {ID_OPTION_TEXT, ID_SIZE_TEXT, ID_FORMAT_TEXT}) SetDlgItemTextA(dialog, id, "");
  if (m_path.empty()) return;
  FilterRequest request = {};
  request.size = sizeof request;
  request.flags = FRQ_NO_DIALOG;
  request.flags2 = FLAGS2_ASK_ONLY;
  request.fileName = m_path.data();
  if (FltBegin(&request)) {
    FormatEntry entry = {};
    if (FltGetManager()->GetFormatInfoAny(request.formatId, &entry) && entry.openName) {
      std::string name = entry.openName;
      if (request.subFormatText && request.subFormatText[0])
        name += std::string(", ") + request.subFormatText;
      SetDlgItemTextA(dialog, ID_FORMAT_TEXT, name.c_str());
    }
    // A picture without width or height has no size to tell.
    if (request.width > 0 && request.height > 0) {
      char size[128];
      std::snprintf(size, sizeof size, ResLoadString(STR_SIZE_FORMAT),
                    FormatThousands(uint64_t(request.width)).c_str(),
                    FormatThousands(uint64_t(request.height)).c_str());
      const std::string depth = DepthText(request);
      SetDlgItemTextA(dialog, ID_SIZE_TEXT, (size + (depth.empty() ? "" : ", " + depth)).c_str());
    }
    if (request.optionText) SetDlgItemTextA(dialog, ID_OPTION_TEXT, request.optionText);
  }
  FltEnd(&request);
  request.fileName = nullptr;
  FreeRequestBlocks(&request);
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
