/*
 * Works on std::string copies of the paths and writes a result back through Store, which checks
 * the length first. Splitting, joining and extension changes rest on NameStart and ExtensionStart,
 * while absolute and relative paths are built from folder components. The two settings-file
 * functions sit on top: one writes a path relative to the file's folder, the other resolves it
 * against the same folder when reading.
 */
#include "foundation/file_path.h"

#include <cstring>
#include <string>
#include <vector>

#include "foundation/res_string.h"
#include "foundation/text_util.h"
#include "platform/base/codepage.h"
#include "platform/base/paths.h"
#include "platform/profile/profile.h"

namespace {

// Copies `text` into a MAX_PATH buffer; false, with the buffer untouched, when it does not fit.
bool Store(LPSTR out, const std::string& text) {
  // The terminator counts, so the longest text that fits has MAX_PATH - 1 bytes.
  if (text.size() + 1 > MAX_PATH) return false;
  memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

// Where the file name begins: behind the last separator.
size_t NameStart(const std::string& path) {
  size_t i = path.find_last_of("/\\");
  return i == std::string::npos ? 0 : i + 1;
}

// Where the extension begins within the path (its length when there is none).
size_t ExtensionStart(const std::string& path) {
  size_t name = NameStart(path);
  size_t dot = path.find_last_of('.');
  // A dot in a folder name lies before the name and does not count, nor does one that begins it:
  // "a.b/c" and ".profile" have no extension, "x.tar.gz" has ".gz".
  if (dot == std::string::npos || dot <= name) return path.size();
  return dot;
}

// The folder components of a path: each name up to its separator, separators made '/'.
// Empty names (doubled separators) are dropped; `last` gets the text behind the last
// separator.
std::vector<std::string> Components(const std::string& path, std::string* last) {
  // "/a//b/c" gives "a/" and "b/" with "c" in `last`. The leading separator leaves no trace, so
  // callers must check for an absolute path themselves.
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (PathIsSeparator(c)) {
      if (!part.empty()) parts.push_back(part + '/');
      part.clear();
    } else {
      part += c;
    }
  }
  if (last) *last = part;
  return parts;
}

// An absolute path with "." and ".." resolved and single '/' separators; a trailing separator
// stays.
std::string Normalize(const std::string& path) {
  std::string last;
  std::vector<std::string> parts = Components(path, &last);
  if (!last.empty()) parts.push_back(last);
  std::vector<std::string> kept;
  for (const std::string& p : parts) {
    std::string name = p.back() == '/' ? p.substr(0, p.size() - 1) : p;
    if (name == ".") continue;
    if (name == "..") {
      // At the root there is nothing left to drop, so a further ".." is ignored.
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(name);
  }
  std::string out = "/";
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i) out += '/';
    out += kept[i];
  }
  // Reads the last character, so the path must not be empty; the joined path from FileMakeAbsolute
  // always holds a separator.
  if (!kept.empty() && PathIsSeparator(path.back())) out += '/';
  return out;
}

std::string Trimmed(LPCSTR text) {
  std::string s = text ? text : "";
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

}  // namespace

BOOL FileIsSeparator(LPCSTR text) { return text && PathIsSeparator(text[0]); }

BOOL FileAddSeparator(LPSTR path) { return FileAddSeparatorAt(path, int(strlen(path))) >= 0; }

int FileAddSeparatorAt(LPSTR path, int length) {
  if (length > 0 && PathIsSeparator(path[length - 1])) return length;
  // Room is needed for the separator and the terminator.
  if (length + 2 > MAX_PATH) return -1;
  path[length] = '/';
  path[length + 1] = 0;
  return length + 1;
}

void FileRemoveSeparator(LPSTR path) {
  size_t n = strlen(path);
  if (n > 0 && PathIsSeparator(path[n - 1])) path[n - 1] = 0;
}

void FileTrimDirSeparator(LPSTR path) {
  size_t n = strlen(path);
  if (n > 1 && PathIsSeparator(path[n - 1])) path[n - 1] = 0;
}

void FileSplitPath(LPCSTR path, LPSTR folderOut, LPSTR nameOut) {
  // Working from a copy lets an output buffer be the path itself.
  std::string p = path ? path : "";
  size_t name = NameStart(p);
  if (folderOut) Store(folderOut, p.substr(0, name));
  if (nameOut) Store(nameOut, p.substr(name));
}

BOOL FileCombine(LPSTR out, LPCSTR folderPath, LPCSTR namePath) {
  std::string folder = folderPath ? folderPath : "";
  // An empty folder becomes the root, so the name "x" gives "/x".
  if (folder.empty() || !PathIsSeparator(folder.back())) folder += '/';
  std::string name = namePath ? namePath : "";
  return Store(out, folder + name.substr(NameStart(name)));
}

BOOL FileSetExtension(LPSTR path, LPCSTR extensionPath) {
  std::string p = path;
  std::string result = p.substr(0, ExtensionStart(p));
  if (extensionPath) {
    std::string e = extensionPath;
    // The argument is read as a file name: "a.txt" supplies ".txt", but "txt" and ".txt" have no
    // extension by this rule and only strip the old one.
    result += e.substr(ExtensionStart(e));
  }
  return Store(path, result);
}

BOOL FileHasDirAndName(LPCSTR path) {
  std::string p = path ? path : "";
  size_t name = NameStart(p);
  return name > 0 && name < p.size();
}

int FileShortenForDisplay(LPSTR path, int maximum) {
  std::string p = path;
  if (int(p.size()) <= maximum) return 0;
  char ellipsis[10];
  lstrcpynA(ellipsis, ResLoadString(FILE_STR_ELLIPSIS), sizeof ellipsis);
  // The bytes to remove, with the ellipsis counted in. With a 3-byte ellipsis,
  // "/home/user/docs/a.txt" (21 bytes) and a maximum of 15, over is 9; the cut moves on to the
  // separator at 10 and leaves "/docs/a.txt" behind the ellipsis, 14 bytes.
  int over = int(strlen(ellipsis)) + int(p.size()) - maximum;
  size_t nameAt = NameStart(p), extAt = ExtensionStart(p);
  std::string folder = p.substr(0, nameAt);
  std::string name = p.substr(nameAt, extAt - nameAt);
  std::string ext = p.substr(extAt);
  // Leading folders go first, up to a separator, so whole trailing folders stay.
  if (int(folder.size()) > over) {
    size_t cut = size_t(over);
    while (cut < folder.size() && !PathIsSeparator(folder[cut])) ++cut;
    folder.erase(0, cut);
  } else {
    over -= int(folder.size());
    folder.clear();
    // Then the start of the name, on a character boundary, then the start of the extension.
    std::string* part = int(name.size()) > over ? &name : &ext;
    if (part == &ext) {
      over -= int(name.size());
      name.clear();
    }
    // CharNextA steps over whole characters, so slightly more than `over` may go, but no character
    // is split. If even the extension is too short, the ellipsis alone remains.
    const char* start = part->c_str();
    const char* cut = start;
    while (*cut && cut - start < over) cut = CharNextA(cut);
    part->erase(0, size_t(cut - start));
  }
  Store(path, ellipsis + folder + name + ext);
  return 1;
}

int FileMakeAbsolute(LPCSTR folder, LPCSTR path, LPSTR out) {
  std::string p = path ? path : "";
  std::string f = folder ? folder : "";
  // These paths are copied as they stand, with any ".." or doubled separators left in.
  if ((!p.empty() && PathIsSeparator(p[0])) || f.empty()) return Store(out, p) ? 0 : -1;
  std::string joined = f + '/' + p;
  // Folder "/cfg/" and path "../x.ini" join to "/cfg//../x.ini", which becomes "/x.ini".
  std::string result = Normalize(joined);
  // An empty path names the folder itself.
  if (p.empty() && result.back() != '/') result += '/';
  return Store(out, result) ? 1 : -1;
}

int FileMakeRelative(LPCSTR folder, LPCSTR path, LPSTR out, int minimumShared) {
  std::string f = Trimmed(folder), p = Trimmed(path);
  if (!f.empty() && PathIsSeparator(f[0]) && !p.empty() && PathIsSeparator(p[0])) {
    std::string name;
    // The added separator makes the folder's last name a component too; if one was there already,
    // the doubled one is dropped.
    std::vector<std::string> fc = Components(f + '/', nullptr);
    std::vector<std::string> pc = Components(p, &name);
    // Counts the shared leading components, compared whole and with case. For "/a/b" and
    // "/a/c/x.txt" k is 1, so the result is "../c/x.txt".
    size_t k = 0;
    while (k < fc.size() && k < pc.size() && fc[k] == pc[k]) ++k;
    if (int(k) >= minimumShared) {
      std::string result;
      for (size_t i = k; i < fc.size(); ++i) result += "../";
      if (result.empty()) result = "./";
      for (size_t i = k; i < pc.size(); ++i) result += pc[i];
      result += name;
      if (Store(out, result)) return 1;
    }
  }
  // Also reached when the relative form does not fit; the path goes out with its blanks.
  Store(out, path ? path : "");
  return 0;
}

int IniGetPathValue(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out, int size, LPCSTR iniFile) {
  char value[MAX_PATH], folder[MAX_PATH], absolute[MAX_PATH];
  GetPrivateProfileStringA(section, key, def, value, MAX_PATH, iniFile);
  FileSplitPath(iniFile, folder, nullptr);
  // An empty value yields the settings file's folder, not an empty text.
  if (FileMakeAbsolute(folder, value, absolute) < 0) return 0;
  int length = int(strlen(absolute));
  if (length + 1 > size) return 0;
  memcpy(out, absolute, size_t(length) + 1);
  return length;
}

BOOL IniSetPathValue(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR iniFile) {
  // A null value removes the key.
  if (!value) return WritePrivateProfileStringA(section, key, nullptr, iniFile);
  char folder[MAX_PATH], relative[MAX_PATH];
  FileSplitPath(iniFile, folder, nullptr);
  // A path sharing no top folder with the settings file is written unchanged, and IniGetPathValue
  // then takes an absolute one as it is.
  FileMakeRelative(folder, value, relative, 1);
  return WritePrivateProfileStringA(section, key, relative, iniFile);
}
