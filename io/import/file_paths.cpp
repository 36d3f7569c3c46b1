/*
 * Takes paths apart and rebuilds them by plain byte scanning, touching the disk only to get the
 * current folder and to test whether a file exists. The splitting functions and the temporary name
 * share one search for where the file name starts, and the split and join results go through one
 * bounded copy that cuts long text silently.
 */
#include "io/import/file_paths.h"

#include <cstring>
#include <string>

#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "platform/base/codepage.h"
#include "platform/base/paths.h"
#include "platform/kernel/files.h"

namespace {

constexpr UINT STR_CAPTION_QUESTION = 1301;

// The file-name part of a path: after the last separator or ':'.
LPCSTR NameStart(LPCSTR path) {
  LPCSTR name = path;
  for (LPCSTR p = path; *p; ++p)
    if (PathIsSeparator(*p) || *p == ':') name = p + 1;
  return name;
}

// Requires `size` of at least 1, since the cut leaves a byte for the zero: with size 256, a
// 300-byte text keeps 255 bytes.
void CopyCut(LPSTR out, const char* from, size_t length, size_t size) {
  if (out == nullptr) return;
  if (length >= size) length = size - 1;
  std::memcpy(out, from, length);
  out[length] = '\0';
}

}  // namespace

void FileGetCurrentDir(LPSTR buffer) {
  if (buffer == nullptr) return;
  const DWORD n = GetCurrentDirectoryA(MAX_PATH, buffer);
  // A result of MAX_PATH or more is the size needed, not a length written, so the buffer is
  // emptied and the next call turns it into "/".
  if (n == 0 || n >= MAX_PATH) buffer[0] = '\0';
  FileAddBackslash(buffer);
}

void FileAddBackslash(LPSTR path) {
  const size_t length = std::strlen(path);
  if (length > 0 && PathIsSeparator(path[length - 1])) return;
  // Separator and zero need two bytes past the text, so a path of MAX_PATH - 2 bytes is the
  // longest one extended.
  if (length + 1 >= MAX_PATH) return;
  path[length] = '/';
  path[length + 1] = '\0';
}

void FileNamePart(LPCSTR path, LPSTR nameOut) {
  const LPCSTR name = NameStart(path);
  CopyCut(nameOut, name, std::strlen(name), MAX_PATH);
}

void FileSplitDirNameExt(LPCSTR path, LPSTR dirOut, LPSTR nameOut, LPSTR extOut) {
  const LPCSTR name = NameStart(path);
  // Searching from the name keeps a dot in a folder out of it: "a.b/c" has no extension,
  // "x.tar.gz" gives "x.tar" and ".gz", and ".cfg" gives an empty name.
  const LPCSTR dot = std::strrchr(name, '.');
  const LPCSTR end = name + std::strlen(name);
  const LPCSTR ext = dot ? dot : end;
  CopyCut(extOut, ext, size_t(end - ext), 256);
  CopyCut(nameOut, name, size_t(ext - name), 256);
  CopyCut(dirOut, path, size_t(name - path), MAX_PATH);
}

void FileChangeExtension(LPSTR path, LPCSTR ext) {
  char dir[MAX_PATH], name[MAX_PATH];
  FileSplitDirNameExt(path, dir, name, nullptr);
  FileMakePath(path, dir, name, ext);
}

int FileMakePath(LPSTR out, LPCSTR dir, LPCSTR name, LPCSTR ext) {
  // Joined in a string of its own, so `out` may be the same buffer as an input.
  std::string made = std::string(dir) + name;
  if (ext && *ext) made += ext;
  CopyCut(out, made.data(), made.size(), MAX_PATH);
  return 0;
}

int FileMakeTempName(LPCSTR path, LPSTR out) {
  out[0] = '\0';
  if (path == nullptr || *path == '\0') return 0;
  std::string twin = path;
  const char* dot = std::strrchr(NameStart(path), '.');
  if (dot == nullptr)
    twin += ".$";
  else if (dot[1] == '\0')
    twin += '$';
  else
    twin.back() = '$';
  // "a.ti$" would be its own twin, and using it would hit the file itself.
  if (twin == path || twin.size() >= MAX_PATH) return 0;
  std::memcpy(out, twin.c_str(), twin.size() + 1);
  return 1;
}

int FileCheckExists(LPCSTR path, int forWriting, int ask) {
  // A folder of that name counts as existing too.
  const bool exists = GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
  if (!forWriting) {
    if (!exists) FrameWarning(ResFormatString(FILE_STR_MISSING, path).c_str());
    return exists ? 1 : 0;
  }
  if (!exists) return 0;
  if (!ask) return 1;
  char caption[80];
  lstrcpynA(caption, ResLoadString(STR_CAPTION_QUESTION), sizeof caption);
  const int answer = ReportMessageBox(0, ResFormatString(FILE_STR_REPLACE, path).c_str(), caption,
                                      MB_YESNO | MB_ICONQUESTION);
  return answer == IDNO ? 0 : 1;
}
