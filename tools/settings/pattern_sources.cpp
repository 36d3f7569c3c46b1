/*
 * Keeps the list of pattern files in a profile file, finds the pattern drawings on disk and reads
 * a drawing's page rectangle from its RIFF header. The list is read from the profile at each call,
 * so nothing is cached here; its entries are numbered from 0 without gaps, which adding and
 * removing must preserve. For drawings, the list box holds bare names that are joined to the
 * folder again when a path is needed. The header is read in two steps: the form is checked first,
 * then its chunks are searched inside it.
 */
#include "tools/settings/pattern_sources.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/install.h"
#include "foundation/res_string.h"
#include "platform/controls/controls.h"
#include "platform/kernel/files.h"
#include "platform/profile/profile.h"
#include "platform/user/queue.h"
#include "tools/settings/fill_module.h"

namespace {

constexpr char kSection[] = "Patterns";
constexpr char kCount[] = "Count";
constexpr char kCurrent[] = "Current";

inline constexpr UINT STR_DRAWING_MASK = 22790;

std::string EntryKey(int index) { return "File" + std::to_string(index); }

int GetInt(const char* key) {
  return int(GetPrivateProfileIntA(kSection, key, 0, FillPatternListFile()));
}

bool SetInt(const char* key, int value) {
  return WritePrivateProfileStringA(kSection, key, std::to_string(value).c_str(),
                                    FillPatternListFile()) != 0;
}

std::string Entry(int index) {
  char value[MAX_PATH] = "";
  GetPrivateProfileStringA(kSection, EntryKey(index).c_str(), "", value, sizeof value,
                           FillPatternListFile());
  return value;
}

// A null value deletes the key.
bool SetEntry(int index, const char* value) {
  return WritePrivateProfileStringA(kSection, EntryKey(index).c_str(), value,
                                    FillPatternListFile()) != 0;
}

// Form types are compared byte for byte, so case counts. An `old` form is refused when the caller
// asks for new ones only.
struct Form {
  char type[5];
  int32_t version;
  bool old;
};
constexpr Form kForms[] = {
    {"KVG ", 300, true}, {"KVG4", 404, false}, {"KVHN", 404, false}, {"KVG5", 501, false},
    {"KVT5", 501, false}, {"KVG6", 600, false}, {"KVT6", 600, false}, {"kvg6", 600, false},
    {"kvt6", 600, false}, {"KVQ7", 700, false}, {"KVG7", 700, false}, {"KVT7", 700, false},
};

// Lowest byte first, put together unsigned so that a high top byte does not overflow a signed
// shift.
int32_t Le32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

}  // namespace

int PatternFileCount() { return std::clamp(GetInt(kCount), 0, PATTERN_FILE_MAX); }

// The stored number as it stands, not held to the list; PatternFilePath gives an empty path for
// one outside it.
int PatternFileCurrent() { return GetInt(kCurrent); }

int PatternFileSetCurrent(int index) {
  return index >= 0 && index < PatternFileCount() && SetInt(kCurrent, index) ? 1 : 0;
}

int PatternFileAdd(const char* path) {
  const int count = PatternFileCount();
  if (count >= PATTERN_FILE_MAX) return -1;
  const std::string folder = FillFolder();
  const char* stored = path;
  // Only a file directly in the folder is shortened: with the folder /d/fills/, /d/fills/a.bmp is
  // stored as a.bmp, but /d/fills/x/a.bmp keeps its full path.
  if (!folder.empty() && std::strncmp(path, folder.c_str(), folder.size()) == 0 &&
      !std::strchr(path + folder.size(), '/'))
    stored = path + folder.size();
  // The entry goes in before the count: if the count cannot be written, the list stays as it was
  // and the next add overwrites the stray entry.
  if (!SetEntry(count, stored) || !SetInt(kCount, count + 1)) return -1;
  return count;
}

int PatternFileRemove(int index) {
  const int count = PatternFileCount();
  if (index < 0 || index >= count) return 0;
  // Removing 1 of 4 copies File2 to File1 and File3 to File2, then deletes File3 and sets the
  // count to 3. A current entry of 3 becomes 2, and one of 0 stays.
  for (int i = index; i + 1 < count; ++i) SetEntry(i, Entry(i + 1).c_str());
  SetEntry(count - 1, nullptr);
  SetInt(kCount, count - 1);
  const int current = PatternFileCurrent();
  if (current == index) {
    SetInt(kCurrent, 0);
  } else if (current > index) {
    SetInt(kCurrent, current - 1);
  }
  return 1;
}

int PatternFilePath(int index, char* out, int size) {
  out[0] = 0;
  const std::string entry = index >= 0 && index < PatternFileCount() ? Entry(index) : "";
  if (entry.empty()) return 0;
  const std::string path = entry[0] == '/' ? entry : FillFolder() + entry;
  // The terminator must fit too: 260 bytes hold a path of at most 259 characters.
  if (path.size() >= size_t(size)) return 0;
  std::memcpy(out, path.c_str(), path.size() + 1);
  return int(path.size());
}

std::string PatternDrawingFolder() {
  char folder[MAX_PATH] = "";
  std::string result;
  if (InstGetNamedFolder(folder, sizeof folder, "PatternDrawing") > 0) {
    result = folder;
  } else if (InstGetDataDir(folder, sizeof folder) > 0) {
    result = folder;
    if (result.back() != '/') result += '/';
    result += "fills/drawings";
  }
  if (!result.empty() && result.back() != '/') result += '/';
  return result;
}

int PatternDrawingList(HWND list) {
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  const std::string folder = PatternDrawingFolder();
  if (folder.empty()) return 0;
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((folder + ResLoadString(STR_DRAWING_MASK)).c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(find, &found));
    FindClose(find);
  }
  // The search promises no order, so the names are gathered first and sorted by byte value,
  // capitals before small letters.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) SendMessageA(list, LB_ADDSTRING, 0, LPARAM(name.c_str()));
  return int(names.size());
}

int PatternDrawingPath(HWND list, int index, char* out, int size) {
  out[0] = 0;
  // An index not in the list box gives LB_ERR, which is negative and ends here as 0.
  const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, WPARAM(index), 0);
  if (index < 0 || length <= 0) return 0;
  std::string name(size_t(length) + 1, '\0');
  SendMessageA(list, LB_GETTEXT, WPARAM(index), LPARAM(name.data()));
  // The length reported may exceed the text's, so the name is cut at its terminator before it is
  // joined to the folder.
  name.resize(std::strlen(name.c_str()));
  const std::string path = PatternDrawingFolder() + name;
  if (path.size() >= size_t(size)) return 0;
  std::memcpy(out, path.c_str(), path.size() + 1);
  return int(path.size());
}

void PatternSourceInit(BitmapFillParams* params) {
  std::memset(params, 0, sizeof *params);
  params->tileWidth = params->tileHeight = PATTERN_ONE_INCH;
  params->rect[1] = params->rect[2] = 500000;
}

int RiffFormVersion(HMMIO file, uint32_t* remaining, int newOnly, int32_t* version,
                    MMCKINFO* form) {
  // The form must lie within the file as well.
  const LONG start = mmioSeek(file, 0, SEEK_CUR);
  // Seeking to the end gives the file's length; the position must then go back, as mmioDescend
  // reads from where the file stands.
  const LONG end = mmioSeek(file, 0, SEEK_END);
  if (start < 0 || end < 0 || mmioSeek(file, start, SEEK_SET) != start) return 0;
  MMCKINFO chunk{};
  // The chunk's size counts the form type: data at 8 with a size of 100 needs a file of at least
  // 108 bytes and leaves 96 behind the type. The sum is 64-bit so that a huge size cannot wrap
  // past the check.
  if (mmioDescend(file, &chunk, nullptr, 0) != MMSYSERR_NOERROR || chunk.ckid != FOURCC_RIFF ||
      int64_t(chunk.dwDataOffset) + chunk.cksize > end)
    return 0;
  for (const Form& f : kForms) {
    if (chunk.fccType != mmioFOURCC(f.type[0], f.type[1], f.type[2], f.type[3])) continue;
    if (f.old && newOnly) return 0;
    *version = f.version;
    *remaining = chunk.cksize > 3 ? chunk.cksize - 4 : 0;
    if (form) *form = chunk;
    return 1;
  }
  return 0;
}

int DrawingHeaderRead(const char* path, int32_t rect[4]) {
  HMMIO file = mmioOpenA(path, nullptr, MMIO_READ | MMIO_ALLOCBUF);
  if (!file) return 0;
  uint32_t remaining = 0;
  int32_t version = 0;
  MMCKINFO form{}, list{}, page{};
  // Version 404 passes the form check but is turned down here.
  int ok = RiffFormVersion(file, &remaining, 1, &version, &form) && remaining > 0 &&
           (version == 501 || version == 600 || version == 700);
  list.fccType = mmioFOURCC('d', 'o', 'c', ' ');
  page.ckid = mmioFOURCC('p', 't', 'r', 't');
  // Each search is bounded by its parent: the list within the form, then the page chunk within
  // that list.
  ok = ok && mmioDescend(file, &list, &form, MMIO_FINDLIST) == MMSYSERR_NOERROR &&
       mmioDescend(file, &page, &list, MMIO_FINDCHUNK) == MMSYSERR_NOERROR;
  // Version 501 holds four signed 16-bit values, scaled by 254: bytes E8 03 are 1000 and give
  // 254000, one inch. The later versions hold 32-bit values, taken as they are.
  const uint32_t need = version == 501 ? 8 : 16;
  uint8_t bytes[16] = {};
  ok = ok && page.cksize >= need && mmioRead(file, reinterpret_cast<HPSTR>(bytes), LONG(need)) == LONG(need);
  // The rectangle is written only once all its bytes are read, so a failure leaves the caller's
  // values alone.
  if (ok) {
    for (int i = 0; i < 4; ++i)
      rect[i] = version == 501 ? int32_t(int16_t(bytes[i * 2] | bytes[i * 2 + 1] << 8)) * 254
                               : Le32(bytes + i * 4);
  }
  mmioClose(file, 0);
  return ok;
}
