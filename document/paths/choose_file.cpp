/*
 * Runs the open or save dialog for collection files. The filter and default extension come from a
 * document template's strings, the start folder from the settings. The caller's path is both the
 * proposed name and the answer, and it is written only after the user confirms.
 */
#include <cstring>
#include <string>

#include "document/paths/path_collection.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "framework/core/module_state.h"
#include "framework/doc/app.h"
#include "framework/doc/doc_template.h"
#include "platform/comdlg/commdlg.h"

namespace {

constexpr UINT STR_FOLDER_SECTION = 7020;
constexpr UINT STR_FOLDER_KEY = 7142;

// The walk ends on the template registered last, so the order of registration decides which file
// type a null template stands for.
CDocTemplate* LastTemplate() {
  CWinApp* app = AfxGetApp();
  if (!app) return nullptr;
  CDocTemplate* last = nullptr;
  for (POSITION pos = app->GetFirstDocTemplatePosition(); pos;) {
    last = app->GetNextDocTemplate(pos);
  }
  return last;
}

}  // namespace

void PathCollectionFileType(const CDocTemplate* docTemplate, CString* name, CString* ext) {
  name->Empty();
  ext->Empty();
  if (!docTemplate) docTemplate = LastTemplate();
  if (!docTemplate) return;
  // The program's templates share the image type's strings; a type resource of its own names
  // the collection files.
  CString strings;
  if (!strings.LoadString(docTemplate->m_nIDResource)) strings = docTemplate->m_strDocStrings;
  CDocTemplate::DocStringField(strings, *name, CDocTemplate::filterName);
  CDocTemplate::DocStringField(strings, *ext, CDocTemplate::filterExt);
}

bool PathCollectionChooseFile(char* path, UINT titleId, DWORD extraFlags, bool open,
                              CDocTemplate* docTemplate) {
  char folder[MAX_PATH] = {};
  IniGetString(ResLoadString(STR_FOLDER_SECTION), ResLoadString(STR_FOLDER_KEY), "", folder,
               sizeof(folder));
  // The filter: the document type's name and its extension, as pairs ended by an empty one.
  CString filterName, ext;
  PathCollectionFileType(docTemplate, &filterName, &ext);
  CString pattern("*");
  pattern += ext;
  std::string filter;
  // For the extension .abc the text is the name, a zero, *.abc, a zero and one closing zero;
  // without a name the list is empty.
  if (!filterName.IsEmpty()) {
    filter.append(filterName.GetString()).push_back('\0');
    filter.append(pattern.GetString()).push_back('\0');
  }
  filter.push_back('\0');
  // The dialog wants the extension without its dot: .abc is passed as abc.
  const char* defExt = ext.GetLength() > 0 && ext[0] == '.' ? ext.GetString() + 1 : ext.GetString();

  auto* buffer = static_cast<char*>(MemAlloc(MAX_PATH));
  if (!buffer) {
    ReportError(1000, __FILE__, __LINE__, nullptr, 0);
    return false;
  }
  std::strncpy(buffer, path, MAX_PATH - 1);
  // strncpy leaves no end mark when the source fills the room.
  buffer[MAX_PATH - 1] = '\0';
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hInstance = AfxGetResourceHandle();  // where the dialog's template lives
  // The structure only borrows filter, buffer, folder and ext, so they must live until the dialog
  // returns.
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = buffer;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrInitialDir = folder[0] ? folder : nullptr;
  ofn.lpstrTitle = ResLoadString(titleId);
  ofn.Flags = extraFlags | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  ofn.lpstrDefExt = defExt;
  const BOOL ok = open ? GetOpenFileNameA(&ofn) : GetSaveFileNameA(&ofn);
  if (ok) std::strcpy(path, buffer);
  MemFree(buffer);
  return ok != FALSE;
}
