// Private settings files and the system profile over the settings-file text.
#include "platform/profile/profile.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/base/paths.h"
#include "platform/profile/folders.h"
#include "platform/profile/ini_text.h"
#include "platform/profile/locale_answers.h"

namespace {

std::atomic<bool> g_writesDropped{false};

struct ProfileTarget {
  std::string read;   // the file that reads use
  std::string write;  // the file that writes replace; empty when none may be written
};

std::mutex g_refusedLock;
std::set<std::string> g_refusedOverlays;

// A name without a folder is a file of the settings folder (none while there is no settings
// folder); `\` separates folders too.
std::string ProfilePath(const char* file) {
  std::string path = PathToHost(file);
  if (path.find('/') != std::string::npos) return path;
  std::string folder = ProfileSettingsFolder();
  return folder.empty() ? folder : folder + path;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsRefused(const std::string& overlay) {
  std::lock_guard<std::mutex> hold(g_refusedLock);
  return g_refusedOverlays.count(overlay) != 0;
}

// Files of the installation are read from the user's copy once there is one, and only that
// copy is ever written.
ProfileTarget ResolveTarget(const char* file) {
  std::string path = ProfilePath(file);
  if (!ProfileInInstallation(path)) return {path, path};
  std::string overlay = ProfileOverlayPath(path);
  if (overlay.empty() || IsRefused(overlay)) return {path, {}};
  return {IsRegularFile(overlay) ? overlay : path, overlay};
}

// The folder, ending in '/', a write of the file replaces it in; empty when it may not be
// written.
std::string WriteFolder(const ProfileTarget& target) {
  return target.write.substr(0, target.write.find_last_of('/') + 1);
}

// The file's text; a file that cannot be read reads as an empty one.
std::string LoadText(const std::string& path) {
  std::string bytes;
  ProfileReadFile(path, bytes);
  return bytes;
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
class ListWriter {
 public:
  ListWriter(LPSTR buf, DWORD size) : buf_(buf), size_(buf ? size : 0) {}
  // Appends the name made of the parts; false once the list is full.
  bool Add(std::string_view name, std::string_view more = {}) {
    if (cut_ || size_ <= 1) return false;
    size_t length = name.size() + more.size();
    if (pos_ + length + 2 > size_) {
      size_t room = pos_ < size_ - 2 ? size_ - 2 - pos_ : 0;
      Put(name.substr(0, room));
      Put(more.substr(0, room - std::min(room, name.size())));
      buf_[size_ - 2] = 0;
      buf_[size_ - 1] = 0;
      cut_ = true;
      return false;
    }
    Put(name);
    Put(more);
    buf_[pos_++] = 0;
    return true;
  }
  DWORD Finish() {
    if (size_ == 0) return 0;
    if (cut_) return size_ - 2;
    buf_[pos_] = 0;
    if (pos_ == 0 && size_ > 1) buf_[1] = 0;
    return DWORD(pos_);
  }

 private:
  void Put(std::string_view s) {
    if (s.empty()) return;  // an empty view may hold no pointer
    memcpy(buf_ + pos_, s.data(), s.size());
    pos_ += s.size();
  }
  LPSTR buf_;
  size_t size_;
  size_t pos_ = 0;
  bool cut_ = false;
};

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

DWORD ReadString(std::string_view text, LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf,
                 DWORD size) {
  ListWriter list(buf, size);
  if (!section) {
    IniSectionNames(text, [&](std::string_view name) { return list.Add(name); });
    return list.Finish();
  }
  if (!key) {
    IniKeyNames(text, section, [&](std::string_view name) { return list.Add(name); });
    return list.Finish();
  }
  std::string_view value;
  if (IniFindValue(text, section, key, &value)) return CopyText(value, buf, size);
  return CopyText(DefaultText(def), buf, size);
}

std::string LoadSystemProfile() {
  std::string folder = ProfileSettingsFolder();
  return folder.empty() ? folder : LoadText(folder + PROFILE_SYSTEM_FILE);
}

bool IsIntlSection(LPCSTR section) {
  return section && IniNameEqual(section, PROFILE_INTL_SECTION);
}

}  // namespace

void ProfileRefuseOverlay(LPCSTR file, BOOL refused) {
  std::string overlay = ProfileOverlayPath(PathToHost(file ? file : ""));
  if (overlay.empty()) return;
  std::lock_guard<std::mutex> hold(g_refusedLock);
  if (refused)
    g_refusedOverlays.insert(overlay);
  else
    g_refusedOverlays.erase(overlay);
}

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, DWORD size,
                               LPCSTR file) {
  if (!file) return GetProfileStringA(section, key, def, buf, size);
  return ReadString(LoadText(ResolveTarget(file).read), section, key, def, buf, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT def, LPCSTR file) {
  if (!file) return GetProfileIntA(section, key, def);
  std::string_view value;
  std::string text;
  if (section && key) text = LoadText(ResolveTarget(file).read);
  if (!section || !key || !IniFindValue(text, section, key, &value)) return UINT(def);
  return ParseInt(value);
}

DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR buf, DWORD size, LPCSTR file) {
  ListWriter list(buf, size);
  if (section && file) {
    std::string text = LoadText(ResolveTarget(file).read);
    IniSectionEntries(text, section, [&](const IniLine& entry) {
      return list.Add(std::string(entry.name) + "=", entry.raw);
    });
  }
  return list.Finish();
}

ProfileFileLock::ProfileFileLock(LPCSTR file) {
  const std::string folder = file ? WriteFolder(ResolveTarget(file)) : std::string();
  if (!folder.empty() && ProfileMakeFolders(folder)) lock_ = new ProfileFolderLock(folder);
}

ProfileFileLock::~ProfileFileLock() { delete lock_; }

void ProfileDropWrites(BOOL dropped) { g_writesDropped = dropped != 0; }
BOOL ProfileWritesDropped() { return g_writesDropped ? TRUE : FALSE; }

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  if (!section) return !key && !value;  // nothing is cached, so there is nothing to flush
  if (g_writesDropped) return TRUE;
  if (!file || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return FALSE;
  ProfileTarget target = ResolveTarget(file);
  if (target.write.empty()) return FALSE;
  const std::string folder = WriteFolder(target);
  if (!ProfileMakeFolders(folder)) return FALSE;
  ProfileFolderLock lock(folder);
  // Under the lock, read the file as it is now: another process may have changed it. A file
  // that is there but cannot be read is never replaced.
  target = ResolveTarget(file);
  std::string text;
  if (target.write.empty() || ProfileReadFile(target.read, text) == PROFILE_READ_REFUSED)
    return FALSE;
  std::string edited;
  bool changed = !key     ? IniDeleteSection(text, section, &edited)
                 : !value ? IniDeleteKey(text, section, key, &edited)
                          : IniSetValue(text, section, key, value, &edited);
  if (!changed) return TRUE;
  return ProfileReplaceFile(target.write, edited);
}

DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, DWORD size) {
  std::string text = LoadSystemProfile();
  if (!IsIntlSection(section)) return ReadString(text, section, key, def, buf, size);
  std::string value;
  if (!key) {
    // The file's keys, then those the locale answers that the file does not hold.
    const auto& intl = ProfileIntlKeys();
    std::vector<bool> held(intl.size());
    ListWriter list(buf, size);
    IniKeyNames(text, section, [&](std::string_view name) {
      for (size_t i = 0; i < intl.size(); ++i) held[i] = held[i] || IniNameEqual(name, intl[i]);
      return list.Add(name);
    });
    for (size_t i = 0; i < intl.size(); ++i)
      if (!held[i] && ProfileIntlValue(intl[i].c_str(), value) && !list.Add(intl[i])) break;
    return list.Finish();
  }
  std::string_view found;
  if (IniFindValue(text, section, key, &found)) return CopyText(found, buf, size);
  if (ProfileIntlValue(key, value)) return CopyText(value, buf, size);
  return CopyText(DefaultText(def), buf, size);
}

UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT def) {
  if (!section || !key) return UINT(def);
  std::string text = LoadSystemProfile();
  std::string_view found;
  if (IniFindValue(text, section, key, &found)) return ParseInt(found);
  std::string value;
  if (IsIntlSection(section) && ProfileIntlValue(key, value)) return ParseInt(value);
  return UINT(def);
}
