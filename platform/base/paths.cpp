/*
 * The functions that fill a caller's buffer both go through one length test in PathCopy, which
 * runs before the first byte is written.
 */
#include "platform/base/paths.h"

#include <cstring>

#include "platform/base/lasterror.h"

BOOL PathIsSeparator(char c) { return c == '/' || c == '\\'; }

std::string PathToHost(LPCSTR path) {
  std::string host(path);
  for (char& c : host)
    if (c == '\\') c = '/';
  return host;
}

BOOL PathCopy(LPSTR dst, int size, LPCSTR src) {
  size_t length = strlen(src);
  // The terminator needs a byte too: size 4 takes "abc" but refuses "abcd".
  if (size <= 0 || length >= (size_t)size) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return FALSE;
  }
  memmove(dst, src, length + 1);
  return TRUE;
}

BOOL PathJoin(LPSTR dst, int size, LPCSTR folder, LPCSTR name) {
  // Joining in a separate string lets `dst` be `folder` or `name` itself; an empty folder gets no
  // separator.
  std::string joined(folder);
  if (!joined.empty() && !PathIsSeparator(joined.back())) joined += '/';
  joined += name;
  return PathCopy(dst, size, joined.c_str());
}

LPCSTR PathFileName(LPCSTR path) {
  LPCSTR name = path;
  for (LPCSTR p = path; *p; p++)
    if (PathIsSeparator(*p)) name = p + 1;
  return name;
}

BOOL PathFitsMax(LPCSTR path) { return strlen(path) < MAX_PATH; }
