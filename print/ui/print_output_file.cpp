#include "print/ui/print_output_file.h"

#include <cstring>
#include <string>

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "platform/base/paths.h"
#include "platform/comdlg/commdlg.h"
#include "print/print_job.h"

namespace {

constexpr DWORD ASK_FLAGS = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                            OFN_NOREADONLYRETURN | OFN_OVERWRITEPROMPT;
// The filter's entries: PostScript files first, then the print files of other printers.
constexpr DWORD FILTER_POSTSCRIPT = 1, FILTER_PRINTER = 2;

// The filter text with each '|' turned into a text end.
std::string FilterOf(UINT id) {
  std::string filter = ResLoadString(id);
  for (char& c : filter)
    if (c == '|') c = '\0';
  filter.push_back('\0');
  return filter;
}

// The document's folder and its name with `extension` in place of its own; the job's output
// folder for a document that has none.
void ProposedFile(const PrintJob* job, const char* extension, std::string* folder, std::string* name) {
  const char* path = job->documentPath;
  const char* file = PathFileName(path);
  folder->assign(path, size_t(file - path));
  while (folder->size() > 1 && PathIsSeparator(folder->back())) folder->pop_back();
  if (folder->empty()) folder->assign(job->outputFolder);
  name->assign(file);
  const size_t dot = name->rfind('.');
  if (dot != std::string::npos && dot > 0) name->resize(dot);
  if (!name->empty()) name->append(extension);
}

// The chosen path into the job: the folder before the name, without its closing separator.
bool StoreChoice(PrintJob* job, const char* path, size_t nameAt) {
  std::string folder(path, nameAt);
  while (folder.size() > 1 && PathIsSeparator(folder.back())) folder.pop_back();
  char name[PRN_PATH_BYTES], where[PRN_PATH_BYTES];
  if (!PathCopy(name, PRN_PATH_BYTES, path + nameAt) || !PathCopy(where, PRN_PATH_BYTES, folder.c_str()))
    return false;
  std::memcpy(job->outputName, name, PRN_PATH_BYTES);
  std::memcpy(job->outputFolder, where, PRN_PATH_BYTES);
  return true;
}

}  // namespace

int32_t PrnAskOutputFile(HWND window, PrintJob* job, int) {
  if (!(job->outputFlags & OUT_TO_FILE)) return 1;
  const bool postScript = job->deviceFlags & DEV_POSTSCRIPT;
  std::string folder, name;
  ProposedFile(job, postScript ? ".ps" : ".prn", &folder, &name);
  char path[PRN_PATH_BYTES] = "";
  if (!PathCopy(path, PRN_PATH_BYTES, name.c_str())) return 0;

  const std::string filter = FilterOf(PRN_STR_OUTPUT_FILE_FILTER);
  const std::string title = ResLoadString(PRN_STR_OUTPUT_FILE_TITLE);
  OPENFILENAMEA block{};
  block.lStructSize = sizeof block;
  block.hwndOwner = window;
  block.hInstance = AppGetResourceModule();
  block.lpstrFilter = filter.c_str();
  block.nFilterIndex = postScript ? FILTER_POSTSCRIPT : FILTER_PRINTER;
  block.lpstrFile = path;
  block.nMaxFile = PRN_PATH_BYTES;
  block.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  block.lpstrTitle = title.c_str();
  block.Flags = ASK_FLAGS;
  block.lpstrDefExt = postScript ? "ps" : "prn";
  if (!GetSaveFileNameA(&block)) return 0;
  return StoreChoice(job, path, block.nFileOffset) ? 1 : 0;
}
