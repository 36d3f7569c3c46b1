#include "platform/base/atoms.h"

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/lasterror.h"

namespace {

constexpr int MAX_ATOM_TEXT = 255;
constexpr int STRING_ATOMS = 0x10000 - MAXINTATOM;

struct AtomEntry {
  std::string text;
  int refs = 0;
};

std::mutex g_lock;
std::vector<AtomEntry> g_atoms;  // index i is atom MAXINTATOM + i

// An integer atom given as a value below 65536 or as "#n" (decimal digits only); 0 when the
// text is not one, -1 when it is one out of range.
int IntegerAtom(LPCSTR text) {
  if ((uintptr_t)text < 0x10000) {
    int value = (int)(uintptr_t)text;
    return (value > 0 && value < MAXINTATOM) ? value : -1;
  }
  if (text[0] != '#' || !text[1]) return 0;
  long value = 0;
  for (const char* p = text + 1; *p; p++) {
    if (*p < '0' || *p > '9') return 0;
    value = value * 10 + (*p - '0');
    if (value >= MAXINTATOM) return -1;
  }
  return value > 0 ? (int)value : -1;
}

int FindLocked(LPCSTR text) {
  for (size_t i = 0; i < g_atoms.size(); i++)
    if (g_atoms[i].refs > 0 && CharEqualNoCase(g_atoms[i].text, text)) return (int)i;
  return -1;
}

}  // namespace

ATOM GlobalAddAtomA(LPCSTR text) {
  int integer = IntegerAtom(text);
  if (integer) {
    if (integer < 0) SetLastError(ERROR_INVALID_PARAMETER);
    return integer < 0 ? 0 : (ATOM)integer;
  }
  size_t length = strlen(text);
  if (length == 0 || length > MAX_ATOM_TEXT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::mutex> guard(g_lock);
  int index = FindLocked(text);
  if (index < 0) {
    for (size_t i = 0; i < g_atoms.size() && index < 0; i++)
      if (g_atoms[i].refs == 0) index = (int)i;
    if (index < 0) {
      if ((int)g_atoms.size() >= STRING_ATOMS) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
      }
      index = (int)g_atoms.size();
      g_atoms.emplace_back();
    }
    g_atoms[index].text = text;
  }
  g_atoms[index].refs++;
  return (ATOM)(MAXINTATOM + index);
}

ATOM GlobalFindAtomA(LPCSTR text) {
  int integer = IntegerAtom(text);
  if (integer) return integer < 0 ? 0 : (ATOM)integer;
  std::lock_guard<std::mutex> guard(g_lock);
  int index = FindLocked(text);
  if (index < 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  return (ATOM)(MAXINTATOM + index);
}

ATOM GlobalDeleteAtom(ATOM atom) {
  if (atom < MAXINTATOM) return 0;
  std::lock_guard<std::mutex> guard(g_lock);
  size_t index = atom - MAXINTATOM;
  if (index >= g_atoms.size() || g_atoms[index].refs == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return atom;
  }
  if (--g_atoms[index].refs == 0) g_atoms[index].text.clear();
  return 0;
}

UINT GlobalGetAtomNameA(ATOM atom, LPSTR buffer, int size) {
  if (size <= 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::string text;
  if (atom == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (atom < MAXINTATOM) {
    text = "#" + std::to_string(atom);
  } else {
    std::lock_guard<std::mutex> guard(g_lock);
    size_t index = atom - MAXINTATOM;
    if (index >= g_atoms.size() || g_atoms[index].refs == 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    text = g_atoms[index].text;
  }
  lstrcpynA(buffer, text.c_str(), size);
  return (UINT)strlen(buffer);
}
