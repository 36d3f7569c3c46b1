// Reading the filter list file into the format table.
#include "io/filter/filter_list.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/res_module.h"
#include "foundation/install.h"
#include "foundation/memory/memory.h"
#include "io/filter/filter_manager.h"
#include "io/filter/filter_text.h"
#include "platform/base/handles.h"
#include "platform/base/paths.h"
#include "platform/kernel/files.h"
#include "platform/profile/folders.h"
#include "platform/resource/resource.h"

namespace {

// String resource ids indexed by FLK slot, so their order must follow the FLK constants.
constexpr unsigned KEY_IDS[FLK_COUNT] = {24876, 24877, 24878, 24879, 24880, 24934,
                                         24935, 24936, 24937, 24881, 24882, 24883,
                                         24884, 24885, 24886, 24887, 24888, 24977};
// A limit on the characters of a number's text, not on its value.
constexpr int INT_VALUE_MAX = 99;
constexpr int FAMILY_CHARS = 15;
constexpr int MAX_OPTIONS = 255;
constexpr int MAX_INDEX = 99;

// Folds ASCII letters only, whatever the locale. Other letters in section names and keys must
// match exactly.
char Fold(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

std::string Folded(const char* text) {
  std::string out(text);
  for (char& c : out) c = Fold(c);
  return out;
}

// Folds each line's part before its first '='.
void FoldKeys(std::string* text) {
  // A section header without '=' is folded whole, while values keep their case: "[Main]" becomes
  // "[main]" and "Name=Abc" becomes "name=Abc". Lookups then need to fold only the name they
  // search for.
  bool inKey = true;
  for (char& c : *text) {
    if (c == '\n' || c == '\r') {
      inKey = true;
    } else if (c == '=') {
      inKey = false;
    } else if (inKey) {
      c = Fold(c);
    }
  }
}

size_t LineEnd(const std::string& text, size_t at) {
  const size_t end = text.find_first_of("\r\n", at);
  return end == std::string::npos ? text.size() : end;
}

size_t NextLine(const std::string& text, size_t at) {
  size_t end = LineEnd(text, at);
  // CR LF counts as one line end, and so does either character alone. From any offset inside the
  // text the result is larger than `at`, which is what ends the loops that walk the lines.
  if (end < text.size() && text[end] == '\r') ++end;
  if (end < text.size() && text[end] == '\n') ++end;
  return end;
}

// The offset of the line starting with `header` at or after `from` and below `to`.
size_t FindHeader(const std::string& text, const std::string& header, size_t from, size_t to) {
  // Only a match at the very start of a line counts, so an indented header is not found. Text
  // after the closing bracket is ignored.
  for (size_t at = from; at < to; at = NextLine(text, at))
    if (text.compare(at, header.size(), header) == 0) return at;
  return std::string::npos;
}

// The start of the line holding `offset`.
size_t LineStart(const std::string& text, size_t offset) {
  while (offset > 0 && text[offset - 1] != '\n' && text[offset - 1] != '\r') --offset;
  return offset;
}

// Reads the format section `name` into the manager's scratch entry.
bool ReadSection(FilterManager* m, ListFileText* file, const FilterListKeys& keys,
                 const char* name) {
  size_t begin = 0, end = 0;
  if (!ListFindSection(file, name, &begin, &end)) return false;
  ScratchEntry& s = m->scratch;
  for (char*& text : s.texts) {
    // The text buffers are allocated once and used again for each section; FreeScratch releases
    // them after the whole list is read.
    if (text == nullptr) text = static_cast<char*>(MemCalloc(1, FLT_LIST_VALUE_BYTES));
    if (text == nullptr) return false;
  }
  // One byte is kept for the terminating zero. A longer value is refused, not cut, so the copies
  // below fit their buffers.
  const int maxText = FLT_LIST_VALUE_BYTES - 1;
  std::string value;
  auto text = [&](int slot, char* out) {
    if (!ListReadText(*file, begin, end, keys.key[slot], maxText, &value)) return false;
    std::memcpy(out, value.c_str(), value.size() + 1);
    return true;
  };
  auto number = [&](int slot, int64_t* out) {
    return ListReadInt(*file, begin, end, keys.key[slot], out);
  };
  int64_t index = 0, id = 0, flags = 0, extra = 0, count = 0;
  if (!ListReadText(*file, begin, end, keys.key[FLK_FAMILY], maxText, &value)) return false;
  // Cleared first so that a shorter family keeps no characters of the previous section's. Longer
  // ones are cut to 15 characters.
  std::memset(s.family, 0, sizeof s.family);
  std::memcpy(s.family, value.c_str(), std::min<size_t>(value.size(), FAMILY_CHARS));
  if (!number(FLK_INDEX, &index) || index < 0 || index > MAX_INDEX) return false;
  if (!text(FLK_OPEN_NAME, s.texts[0])) return false;
  // The save name is optional and falls back to the open name, as the save pattern does to the
  // open patterns. The other texts up to there are required, and lacking one rejects the section.
  if (!text(FLK_SAVE_NAME, s.texts[1])) std::strcpy(s.texts[1], s.texts[0]);
  for (int i = 0; i < 4; ++i)
    if (!text(FLK_INFO1 + i, s.texts[2 + i])) return false;
  if (!text(FLK_OPEN_PATTERNS, s.texts[6])) return false;
  if (!text(FLK_SAVE_PATTERN, s.texts[7])) std::strcpy(s.texts[7], s.texts[6]);
  MemFree(s.moduleText);
  // Reset before the optional key is read, or a section without it would inherit the previous
  // section's text.
  s.moduleText = nullptr;
  if (ListReadText(*file, begin, end, keys.key[FLK_MODULE_TEXT], maxText, &value))
    s.moduleText = FltCopyText(value.c_str());
  // ListReadInt also fails for a value of -1, so -1 in one of these keys rejects the section like
  // a missing key.
  if (!number(FLK_FORMAT_ID, &id) || !number(FLK_FLAGS, &flags) || !number(FLK_EXTRA, &extra) ||
      !number(FLK_OPTION_COUNT, &count) || count < 0 || count > MAX_OPTIONS)
    return false;
  s.index = int32_t(index);
  s.formatId = int32_t(id);
  s.flags = uint32_t(flags);
  s.extra = int32_t(extra);
  if (count == 0) return true;

  // Options: "number,text" under the option stem followed by 1, 2, ...
  s.options = static_cast<char**>(MemCalloc(size_t(count), sizeof(char*)));
  if (s.options == nullptr) return false;
  // Set before the texts are read, so that after a failure halfway FreeScratchOptions walks the
  // whole array; slots not reached are still null.
  s.optionCount = int32_t(count);
  for (int k = 0; k < count; ++k) {
    s.options[k] = static_cast<char*>(MemCalloc(1, FMT_OPTION_BYTES));
    const std::string key = std::string(keys.key[FLK_OPTION_STEM]) + std::to_string(k + 1);
    if (s.options[k] == nullptr ||
        !ListReadText(*file, begin, end, key.c_str(), FMT_OPTION_BYTES - 3, &value))
      return false;
    const size_t comma = value.find(',');
    // The first two bytes hold the number's low 15 bits with FMT_OPTION_BIT set, low byte first,
    // and the text follows from byte 2. For "300,Fine" the number is 0x012C before the bit is set,
    // and "Fine" is the text. Without a comma the text stays empty. The limit of FMT_OPTION_BYTES
    // - 3 above leaves room for these two bytes and the terminator.
    const uint16_t word = uint16_t((std::atoi(value.c_str()) & 0x7FFF) | FMT_OPTION_BIT);
    s.options[k][0] = char(word & 0xFF);
    s.options[k][1] = char(word >> 8);
    if (comma != std::string::npos) std::strcpy(s.options[k] + 2, value.c_str() + comma + 1);
  }
  return true;
}

void FreeScratchOptions(ScratchEntry* s) {
  // Runs after each section, also a rejected one. Resetting the pointer and count lets a following
  // section without options start with none.
  for (int k = 0; k < s->optionCount && s->options; ++k) MemFree(s->options[k]);
  MemFree(s->options);
  s->options = nullptr;
  s->optionCount = 0;
}

void FreeScratch(ScratchEntry* s) {
  for (char*& text : s->texts) {
    MemFree(text);
    text = nullptr;
  }
  FreeScratchOptions(s);
  MemFree(s->moduleText);
  s->moduleText = nullptr;
}

}  // namespace

// All or nothing: a string that is missing or empty in the resources fails the load, and the list
// is then not read at all.
bool FilterListKeysLoad(FilterListKeys* keys) {
  for (int slot = 0; slot < FLK_COUNT; ++slot)
    if (LoadStringA(g_resModule, KEY_IDS[slot], keys->key[slot],
                    FLT_LIST_VALUE_BYTES) <= 0)
      return false;
  return true;
}

std::string FltUserListFilePath() {
  const std::string folder = ProfileSettingsFolder();
  // Joined without adding a separator, so the folder has to bring its own.
  return folder.empty() ? std::string() : folder + FLT_LIST_FILE;
}

std::string FltListFilePath() {
  const std::string user = FltUserListFilePath();
  // The user's file replaces the installed one as a whole; the two are not merged. The installed
  // path is returned without a check that the file exists.
  if (!user.empty() && FileIsPlainFile(user.c_str())) return user;
  char folder[MAX_PATH], path[MAX_PATH];
  if (InstCopyInstallDir(folder, MAX_PATH) > 0 && PathJoin(path, MAX_PATH, folder, FLT_LIST_FILE))
    return path;
  return std::string();
}

void ListFileSet(const std::string& text, ListFileText* out) {
  out->text = text;
  // The remembered offset belongs to the old text, so it must be reset together with it.
  out->lastSection = 0;
  FoldKeys(&out->text);
}

void ListFileLoad(const char* path, ListFileText* out) {
  std::string text;
  const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, 0);
  // A file that cannot be opened gives an empty text and no error. ReadFilterList then finds no
  // main section and returns 0.
  if (file != INVALID_HANDLE_VALUE) {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    CloseHandle(file);
  }
  ListFileSet(text, out);
}

bool ListFindSection(ListFileText* file, const char* name, size_t* begin, size_t* end) {
  if (std::strlen(name) > size_t(FLT_LIST_SECTION_MAX)) return false;
  const std::string header = "[" + Folded(name) + "]";
  const std::string& text = file->text;
  // The search starts at the section found last and wraps round: with that at offset 500, it tries
  // 500 to the end, then 0 to 500. If a name occurs twice, the position therefore decides which
  // one is found.
  const size_t from = LineStart(text, std::min(file->lastSection, text.size()));
  size_t at = FindHeader(text, header, from, text.size());
  if (at == std::string::npos) at = FindHeader(text, header, 0, from);
  if (at == std::string::npos) return false;
  file->lastSection = at;
  *begin = NextLine(text, at);
  // The section ends at the next line that begins with '[', whether or not that line is a proper
  // header.
  size_t stop = *begin;
  while (stop < text.size() && text[stop] != '[') stop = NextLine(text, stop);
  *end = stop;
  return true;
}

bool ListReadText(const ListFileText& file, size_t begin, size_t end, const char* key,
                  int maxChars, std::string* value) {
  // The '=' is part of the match, so a key ending in 1 does not match one ending in 10. A space
  // before the '=' prevents a match, and one after it becomes part of the value.
  const std::string wanted = Folded(key) + "=";
  const std::string& text = file.text;
  for (size_t at = begin; at < end; at = NextLine(text, at)) {
    if (text.compare(at, wanted.size(), wanted) != 0) continue;
    const size_t from = at + wanted.size();
    const size_t stop = std::min(LineEnd(text, from), end);
    // A value that is too long ends the search and looks like a missing key to the caller, even if
    // the key occurs again further down.
    if (stop - from > size_t(maxChars)) return false;
    value->assign(text, from, stop - from);
    return true;
  }
  return false;
}

bool ListReadInt(const ListFileText& file, size_t begin, size_t end, const char* key,
                 int64_t* value) {
  std::string text;
  if (!ListReadText(file, begin, end, key, INT_VALUE_MAX, &text)) return false;
  // "0x1F" gives 31. Only a small x is recognised, as values are not folded: "0X1F" is read as
  // decimal and stops at the X with 0. Text that is no number also gives 0 and counts as read.
  const int base = text.size() > 1 && text[1] == 'x' ? 16 : 10;
  const int64_t v = std::strtoll(text.c_str(), nullptr, base);
  if (v == -1) return false;
  *value = v;
  return true;
}

int FilterManager::ReadFilterList(const char* mainSection, uint32_t) {
  FilterListKeys* keys = static_cast<FilterListKeys*>(MemAlloc(sizeof(FilterListKeys)));
  if (keys == nullptr) return 0;
  if (!FilterListKeysLoad(keys)) {
    MemFree(keys);
    return 0;
  }
  char filters[MAX_PATH];
  ListFileText file;
  const std::string path = FltListFilePath();
  if (!path.empty()) ListFileLoad(path.c_str(), &file);
  if (InstGetFilterDir(filters, MAX_PATH) <= 0) filters[0] = 0;

  int registered = 0;
  std::string value;
  // Entries are numbered from 1 without gaps: if 1, 2 and 4 exist, reading stops at 3 and entry 4
  // is not seen.
  for (int n = 1;; ++n) {
    // The list key, or its hidden form.
    size_t begin = 0, end = 0;
    if (!ListFindSection(&file, mainSection, &begin, &end)) break;
    const std::string key = std::string(keys->key[FLK_LIST_STEM]) + std::to_string(n);
    const std::string hidden = std::string(FLT_LIST_HIDDEN_PREFIX) + key;
    bool listed = true;
    if (!ListReadText(file, begin, end, key.c_str(), FLT_LIST_VALUE_BYTES - 1, &value)) {
      // The hidden form fills the same number, so an entry can be hidden without breaking the
      // sequence. It is still registered, with `listed` at 0.
      if (!ListReadText(file, begin, end, hidden.c_str(), FLT_LIST_VALUE_BYTES - 1, &value)) break;
      listed = false;
    }
    const size_t comma = value.find(',');
    // An entry without a comma is passed over but keeps its number, and the next one is still
    // read.
    if (comma == std::string::npos) continue;
    const std::string section = value.substr(0, comma), module = value.substr(comma + 1);
    // A format the program writes itself names no module and has none to find.
    char* modulePath = module.empty() ? FltCopyText("") : PathJoinAlloc(filters, module.c_str());
    // Ends the reading, but formats registered so far stay and still count for the result.
    if (modulePath == nullptr) break;
    // A section that is incomplete, or whose module file is absent, is left out without ending the
    // list.
    if (ReadSection(this, &file, *keys, section.c_str()) &&
        (module.empty() || FileIsPlainFile(modulePath))) {
      // Set after ReadSection, which does not touch it, and before AddFormat, which is given only
      // the path as an argument.
      scratch.listed = listed ? 1 : 0;
      if (AddFormat(modulePath)) ++registered;
    }
    FreeScratchOptions(&scratch);
    MemFree(modulePath);
  }
  FreeScratch(&scratch);
  MemFree(keys);
  // One registered format is enough for success.
  return registered > 0 ? 1 : 0;
}
