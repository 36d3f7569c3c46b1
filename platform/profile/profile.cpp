// Private settings files and the system profile over the settings-file text.
#include "platform/profile/profile.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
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

using Text = std::shared_ptr<const std::string>;

// What a file's text was read from: while the file at the path is the same file with the same
// size and times, its text is the one read (a program reads its settings hundreds of times at
// start-up; a rewrite replaces the file, and an edit in place changes its times).
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = -1;
  timespec modified = {}, changed = {};
  bool operator==(const FileStamp& o) const {
    return device == o.device && inode == o.inode && size == o.size &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
           changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
  }
};

// A file changed in the last two seconds may change again within the same tick of the file
// system's clock and keep its times, so a text read from it is not kept.
bool ChangedLately(const FileStamp& stamp) {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec - stamp.modified.tv_sec < 2 || now.tv_sec - stamp.changed.tv_sec < 2;
}

bool StampOf(const std::string& path, FileStamp* stamp) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *stamp = {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
  return true;
}

struct ReadText {
  FileStamp stamp;
  Text text;
};
std::mutex g_textsLock;
std::map<std::string, ReadText> g_texts;

// The text of the file at `path` as it stands now, just written under the folder lock (other
// writers of settings replace files under that lock too).
void KeepText(const std::string& path, Text text) {
  FileStamp stamp;
  std::lock_guard<std::mutex> hold(g_textsLock);
  if (StampOf(path, &stamp))
    g_texts[path] = {stamp, std::move(text)};
  else
    g_texts.erase(path);
}

// The file's text in `text` and how the read went (a text kept from an earlier read of the
// same file reads as that read did).
ProfileReadResult ReadTextOf(const std::string& path, Text* text) {
  FileStamp stamp;
  const bool stamped = StampOf(path, &stamp);
  if (stamped) {
    std::lock_guard<std::mutex> hold(g_textsLock);
    auto kept = g_texts.find(path);
    if (kept != g_texts.end() && kept->second.stamp == stamp) {
      *text = kept->second.text;
      return PROFILE_READ_OK;
    }
  }
  auto bytes = std::make_shared<std::string>();
  const ProfileReadResult result = ProfileReadFile(path, *bytes);
  FileStamp after;
  {
    std::lock_guard<std::mutex> hold(g_textsLock);
    // Kept only when it was read whole and the file did not change meanwhile.
    if (result == PROFILE_READ_OK && stamped && StampOf(path, &after) && after == stamp &&
        !ChangedLately(stamp))
      g_texts[path] = {stamp, bytes};
    else
      g_texts.erase(path);
  }
  *text = std::move(bytes);
  return result;
}

// The file's text; a file that cannot be read reads as an empty one.
Text LoadText(const std::string& path) {
  Text text;
  ReadTextOf(path, &text);
  return text;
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

Text LoadSystemProfile() {
  std::string folder = ProfileSettingsFolder();
  return folder.empty() ? std::make_shared<const std::string>() : LoadText(folder + PROFILE_SYSTEM_FILE);
}

bool IsIntlSection(LPCSTR section) {
  return section && IniNameEqual(section, PROFILE_INTL_SECTION);
}

std::atomic<ProfilePrinterSectionsProc> g_printerSections = nullptr;

// The printer source when it answers the question, or null.
ProfilePrinterSectionsProc PrinterSource(LPCSTR section, LPCSTR key) {
  const ProfilePrinterSectionsProc source = g_printerSections.load();
  if (!section || !source) return nullptr;
  if (IniNameEqual(section, "windows")) return key && IniNameEqual(key, "device") ? source : nullptr;
  return IniNameEqual(section, "devices") || IniNameEqual(section, "PrinterPorts") ? source : nullptr;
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
  return ReadString(*LoadText(ResolveTarget(file).read), section, key, def, buf, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT def, LPCSTR file) {
  if (!file) return GetProfileIntA(section, key, def);
  std::string_view value;
  const Text text = section && key ? LoadText(ResolveTarget(file).read) : nullptr;
  if (!text || !IniFindValue(*text, section, key, &value)) return UINT(def);
  return ParseInt(value);
}

DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR buf, DWORD size, LPCSTR file) {
  ListWriter list(buf, size);
  if (section && file) {
    const Text text = LoadText(ResolveTarget(file).read);
    IniSectionEntries(*text, section, [&](const IniLine& entry) {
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
  if (!section) return !key && !value;  // every write goes to the file, so there is nothing to flush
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
  Text text;
  if (target.write.empty() || ReadTextOf(target.read, &text) == PROFILE_READ_REFUSED)
    return FALSE;
  std::string edited;
  bool changed = !key     ? IniDeleteSection(*text, section, &edited)
                 : !value ? IniDeleteKey(*text, section, key, &edited)
                          : IniSetValue(*text, section, key, value, &edited);
  if (!changed) return TRUE;
  if (!ProfileReplaceFile(target.write, edited)) return FALSE;
  // Still under the lock: the file now is the text written.
  KeepText(target.write, std::make_shared<const std::string>(std::move(edited)));
  return TRUE;
}

void ProfileSetPrinterSections(ProfilePrinterSectionsProc source) { g_printerSections = source; }

DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, DWORD size) {
  if (const ProfilePrinterSectionsProc source = PrinterSource(section, key))
    return ReadString(source(), section, key, def, buf, size);
  const Text held = LoadSystemProfile();
  const std::string& text = *held;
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
  const Text text = LoadSystemProfile();
  std::string_view found;
  if (IniFindValue(*text, section, key, &found)) return ParseInt(found);
  std::string value;
  if (IsIntlSection(section) && ProfileIntlValue(key, value)) return ParseInt(value);
  return UINT(def);
}
