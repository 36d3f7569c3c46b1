// Private settings files and the system profile over the settings-file text.
#include "platform/profile/profile.h"

#include <cstring>
#include <sys/stat.h>

#include "platform/base/paths.h"
#include "platform/profile/folders.h"
#include "platform/profile/ini_text.h"
#include "platform/profile/locale_answers.h"

namespace {

struct ProfileTarget {
  std::string read;   // the file that reads use
  std::string write;  // the file that writes replace
};

// A name without a folder is a file of the settings folder; `\` separates folders too.
std::string ProfilePath(const char* file) {
  std::string path = PathToHost(file);
  if (path.find('/') == std::string::npos) path = ProfileSettingsFolder() + path;
  return path;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

ProfileTarget ResolveTarget(const char* file) {
  std::string path = ProfilePath(file);
  std::string overlay = ProfileOverlayPath(path);
  if (overlay.empty()) return {path, path};
  return {FileExists(overlay) ? overlay : path, overlay};
}

IniDoc LoadDoc(const std::string& path) {
  std::string bytes;
  if (!ProfileReadFile(path, bytes)) return {};
  return IniParse(bytes);
}

DWORD CopyText(std::string_view text, LPSTR buf, DWORD size) {
  if (!buf || size == 0) return 0;
  DWORD n = DWORD(std::min<size_t>(text.size(), size - 1));
  memcpy(buf, text.data(), n);
  buf[n] = 0;
  return n;
}

// Names each followed by a terminator and the list by an empty name. A list that does not fit
// is cut, its last name shortened, and still ends in two terminators; the answer is then
// size - 2.
DWORD CopyList(const std::vector<std::string>& items, LPSTR buf, DWORD size) {
  if (!buf || size == 0) return 0;
  if (size == 1) {
    buf[0] = 0;
    return 0;
  }
  DWORD pos = 0;
  for (const auto& item : items) {
    if (pos + item.size() + 2 > size) {
      if (pos < size - 2) memcpy(buf + pos, item.data(), size - 2 - pos);
      buf[size - 2] = 0;
      buf[size - 1] = 0;
      return size - 2;
    }
    memcpy(buf + pos, item.data(), item.size());
    pos += DWORD(item.size());
    buf[pos++] = 0;
  }
  buf[pos] = 0;
  if (pos == 0 && size > 1) buf[1] = 0;
  return pos;
}

std::string_view DefaultText(LPCSTR def) {
  std::string_view d = def ? def : "";
  while (!d.empty() && d.back() == ' ') d.remove_suffix(1);
  return d;
}

UINT ParseInt(std::string_view text) {
  size_t i = 0;
  bool negative = !text.empty() && text[0] == '-';
  if (negative) i = 1;
  UINT value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10 + UINT(text[i] - '0');
  return negative ? 0u - value : value;
}

bool HasLineBreak(LPCSTR text) { return text && strpbrk(text, "\r\n"); }

// The value of the key, when the section holds it.
bool FindValue(const IniDoc& doc, LPCSTR section, LPCSTR key, std::string& value) {
  int sec = IniFindSection(doc, section);
  int at = sec < 0 ? -1 : IniFindKey(doc, sec, key);
  if (at < 0) return false;
  value = doc.lines[at].value;
  return true;
}

DWORD ReadString(const IniDoc& doc, LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf,
                 DWORD size) {
  if (!section) return CopyList(IniSectionNames(doc), buf, size);
  if (!key) {
    int sec = IniFindSection(doc, section);
    return CopyList(sec < 0 ? std::vector<std::string>() : IniKeyNames(doc, sec), buf, size);
  }
  std::string value;
  if (FindValue(doc, section, key, value)) return CopyText(value, buf, size);
  return CopyText(DefaultText(def), buf, size);
}

IniDoc LoadSystemProfile() { return LoadDoc(ProfileSettingsFolder() + PROFILE_SYSTEM_FILE); }

bool IsIntlSection(LPCSTR section) {
  return section && IniNameEqual(section, PROFILE_INTL_SECTION);
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, DWORD size,
                               LPCSTR file) {
  if (!file) return GetProfileStringA(section, key, def, buf, size);
  return ReadString(LoadDoc(ResolveTarget(file).read), section, key, def, buf, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT def, LPCSTR file) {
  if (!file) return GetProfileIntA(section, key, def);
  std::string value;
  if (!section || !key || !FindValue(LoadDoc(ResolveTarget(file).read), section, key, value))
    return UINT(def);
  return ParseInt(value);
}

DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR buf, DWORD size, LPCSTR file) {
  if (!section || !file) return CopyList({}, buf, size);
  IniDoc doc = LoadDoc(ResolveTarget(file).read);
  int sec = IniFindSection(doc, section);
  return CopyList(sec < 0 ? std::vector<std::string>() : IniSectionLines(doc, sec), buf, size);
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  if (!section) return !key && !value;  // nothing is cached, so there is nothing to flush
  if (!file || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return FALSE;
  ProfileTarget target = ResolveTarget(file);
  std::string folder = target.write.substr(0, target.write.find_last_of('/'));
  if (!ProfileMakeFolders(folder)) return FALSE;
  ProfileFolderLock lock(folder);
  // Under the lock, read the file as it is now: another process may have changed it.
  target = ResolveTarget(file);
  IniDoc doc = LoadDoc(target.read);
  bool changed = !key     ? IniDeleteSection(doc, section)
                 : !value ? IniDeleteKey(doc, section, key)
                          : IniSetValue(doc, section, key, value);
  if (!changed) return TRUE;
  return ProfileReplaceFile(target.write, IniFormat(doc));
}

DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, DWORD size) {
  IniDoc doc = LoadSystemProfile();
  if (!IsIntlSection(section)) return ReadString(doc, section, key, def, buf, size);
  std::string value;
  if (!key) {
    int sec = IniFindSection(doc, section);
    std::vector<std::string> names;
    if (sec >= 0) names = IniKeyNames(doc, sec);
    for (const auto& k : ProfileIntlKeys()) {
      bool present = !ProfileIntlValue(k.c_str(), value);
      for (const auto& n : names) present = present || IniNameEqual(n, k);
      if (!present) names.push_back(k);
    }
    return CopyList(names, buf, size);
  }
  if (FindValue(doc, section, key, value) || ProfileIntlValue(key, value))
    return CopyText(value, buf, size);
  return CopyText(DefaultText(def), buf, size);
}

UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT def) {
  if (!section || !key) return UINT(def);
  std::string value;
  if (FindValue(LoadSystemProfile(), section, key, value) ||
      (IsIntlSection(section) && ProfileIntlValue(key, value)))
    return ParseInt(value);
  return UINT(def);
}
