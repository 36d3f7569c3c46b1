// The report of a request's error. Every text names the file: one that does not is shown
// under the file's name. Why a file would not open (missing, a folder, not to be read) or a
// save found no place to write is told as such.
#include <cstring>
#include <string>

#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/handles.h"
#include "platform/base/lasterror.h"
#include "platform/base/msgbox_codes.h"
#include "platform/base/paths.h"
#include "platform/kernel/files.h"
#include "io/filter/filter_request.h"
#include "io/import/import_run.h"

namespace {

constexpr unsigned STR_NO_MEMORY = 2001;
constexpr unsigned STR_MODULE_MISSING = 2017;
constexpr unsigned STR_CANNOT_READ_NAMED = 2023;
constexpr unsigned STR_CANNOT_WRITE = 2024;
constexpr unsigned STR_CANNOT_READ = 2025;
constexpr unsigned STR_CANNOT_CONVERT = 2033;
constexpr unsigned STR_CANNOT_OPEN_NAMED = 2068;
constexpr unsigned STR_CAPTION_ERROR = 1303;
constexpr unsigned STR_MISSING = 34402;              // ID_STR_FILE_MISSING
constexpr unsigned STR_FOLDER = 34403;               // ID_STR_FILE_IS_FOLDER
constexpr unsigned STR_NOT_READABLE = 34404;         // ID_STR_FILE_NOT_READABLE
constexpr unsigned STR_FOLDER_NOT_WRITABLE = 34405;  // ID_STR_FOLDER_NOT_WRITABLE
constexpr unsigned STR_FILE_READ_ONLY = 35344;       // ID_STR_SAVE_FILE_READ_ONLY

// Why the file cannot be opened to be read, as the file system tells: it does not exist, it
// is a folder, or it may not be read; 0 for none of these.
unsigned OpenRefusal(const char* path) {
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return GetLastError() == ERROR_ACCESS_DENIED ? STR_NOT_READABLE : STR_MISSING;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return STR_FOLDER;
  const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return 0;
  }
  return GetLastError() == ERROR_ACCESS_DENIED ? STR_NOT_READABLE : 0;
}

std::string TextOfCode(uint32_t code, const char* name, int withFileName) {
  switch (code) {
    case FLT_ERR_MEMORY: return ResLoadString(STR_NO_MEMORY);
    case FLT_ERR_MAP: return ResLoadString(STR_CANNOT_READ);
    case FLT_ERR_WRITE: return ResLoadString(STR_CANNOT_WRITE);
    case FLT_ERR_MODULE: return ResLoadString(STR_MODULE_MISSING);
    case FLT_ERR_OPEN:
      return name ? ResFormatString(STR_CANNOT_OPEN_NAMED, name) : std::string(ResLoadString(STR_CANNOT_READ));
    default:
      if (!withFileName) return ResLoadString(STR_CANNOT_CONVERT);
      return name ? ResFormatString(STR_CANNOT_READ_NAMED, name) : std::string(ResLoadString(STR_CANNOT_READ));
  }
}

// The text for the request's error: why the file would not open, the layer's or module's own
// text, else the program's text for the code.
std::string ErrorText(const FilterRequest* request, int withFileName) {
  const uint32_t code = request->errorCode;
  const char* name = request->fileName;
  // Why a file would not open says more than the layer's text for it.
  const unsigned refusal = name && (code == FLT_ERR_OPEN || code == FLT_ERR_MAP) ? OpenRefusal(name) : 0;
  if (refusal) return ResFormatString(refusal, name);
  if (request->errorText && *request->errorText) return request->errorText;
  return TextOfCode(code, name, withFileName);
}

// The message under the file's name when it does not name the file itself.
std::string UnderName(const FilterRequest* request, std::string text) {
  const char* path = request->fileName;
  const char* name = path && *path ? PathFileName(path) : nullptr;
  if (name && *name && text.find(name) == std::string::npos) text = std::string(name) + "\n\n" + text;
  return text;
}

void Show(const FilterRequest* request, const std::string& text) {
  ReportMessageBox(request->parentWindow, UnderName(request, text).c_str(),
                   ResLoadString(STR_CAPTION_ERROR), MB_OK | MB_ICONHAND);
}

}  // namespace

namespace {
thread_local bool g_held = false;
}  // namespace

void ReportFilterErrorHold(bool hold) { g_held = hold; }

char* FilterErrorText(const FilterRequest* request, int withFileName) {
  if (request->errorCode == 0 || request->errorCode == FLT_ERR_CANCEL) return nullptr;
  const std::string text = UnderName(request, ErrorText(request, withFileName));
  char* copy = static_cast<char*>(MemAlloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

void ReportFilterError(FilterRequest* request, int withFileName) {
  if (request->errorCode == 0 || request->errorCode == FLT_ERR_CANCEL || g_held) return;
  Show(request, ErrorText(request, withFileName));
  MemFree(request->errorText);
  request->errorText = nullptr;
}

void ReportSaveError(FilterRequest* request) {
  // The old file is read-only and was kept, or the new file beside it could not be made: the
  // folder takes no files. That says more than the layer's own text for the code, which the
  // request holds by now; the reasons a file would not open to be read do not apply to a file
  // being written.
  if (request->errorCode == FLT_ERR_OPEN && request->fileName) {
    const DWORD attributes = GetFileAttributesA(request->fileName);
    const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    Show(request, ResFormatString(readOnly ? STR_FILE_READ_ONLY : STR_FOLDER_NOT_WRITABLE, request->fileName));
    MemFree(request->errorText);
    request->errorText = nullptr;
    return;
  }
  ReportFilterError(request, 1);
}
