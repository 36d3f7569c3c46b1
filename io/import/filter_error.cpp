// The report of a request's error.
#include <cstdio>
#include <string>

#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/msgbox_codes.h"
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

// The string with the file name put in for its %s.
std::string Named(unsigned id, const char* name) {
  const std::string format = ResLoadString(id);
  const int length = std::snprintf(nullptr, 0, format.c_str(), name);
  if (length < 0) return format;
  std::string text(size_t(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format.c_str(), name);
  text.resize(size_t(length));
  return text;
}

std::string TextOfCode(uint32_t code, const char* name, int withFileName) {
  switch (code) {
    case FLT_ERR_MEMORY: return ResLoadString(STR_NO_MEMORY);
    case FLT_ERR_MAP: return ResLoadString(STR_CANNOT_READ);
    case FLT_ERR_WRITE: return ResLoadString(STR_CANNOT_WRITE);
    case FLT_ERR_MODULE: return ResLoadString(STR_MODULE_MISSING);
    case FLT_ERR_OPEN:
      return name ? Named(STR_CANNOT_OPEN_NAMED, name) : std::string(ResLoadString(STR_CANNOT_READ));
    default:
      if (!withFileName) return ResLoadString(STR_CANNOT_CONVERT);
      return name ? Named(STR_CANNOT_READ_NAMED, name) : std::string(ResLoadString(STR_CANNOT_READ));
  }
}

}  // namespace

void ReportFilterError(FilterRequest* request, int withFileName) {
  if (request->errorCode == 0 || request->errorCode == FLT_ERR_CANCEL) return;
  const std::string text = request->errorText && *request->errorText
                               ? std::string(request->errorText)
                               : TextOfCode(request->errorCode, request->fileName, withFileName);
  ReportMessageBox(0, text.c_str(), ResLoadString(STR_CAPTION_ERROR), MB_OK | MB_ICONHAND);
  MemFree(request->errorText);
  request->errorText = nullptr;
}
