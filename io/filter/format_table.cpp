// The format table: registering the entries the list file describes, and the lookups by id,
// name, pattern, module and file extension.
#include <cctype>
#include <cstring>

#include "foundation/memory/memory.h"
#include "io/filter/filter_manager.h"
#include "io/filter/filter_text.h"
#include "platform/base/paths.h"

namespace {

// The program's own family: entries whose family tag starts with it go to the primary list.
constexpr char OWN_FAMILY[] = "Limner";
// Longer than OWN_FAMILY with its terminator, so strncmp compares the terminator too and the whole
// tag has to match: "Limner" passes, "Limner2" goes to the secondary list.
constexpr int FAMILY_COMPARED = 15;

// Ids that are known formats without a recogniser row.
bool FixedKnownId(int32_t id) {
  // The ranges include both ends and leave a gap: 2137 and 2139 pass, 2138 does not and needs a
  // recogniser row or a listed entry.
  return id == 1292 || id == 1304 || id == 1305 || id == 1312 || (id >= 1340 && id <= 1342) ||
         (id >= 2128 && id <= 2137) || (id >= 2139 && id <= 2158);
}

// Also takes an entry that AddFormat has only partly filled: its block comes zeroed, so unset
// texts are null and a missing option array skips the loop.
void FreeEntry(FormatEntry* e) {
  MemFree(e->folder);
  MemFree(e->modulePath);
  MemFree(e->openName);
  MemFree(e->saveName);
  for (char* text : e->infoText) MemFree(text);
  MemFree(e->openPatterns);
  MemFree(e->savePattern);
  for (int i = 0; i < e->optionCount && e->options; ++i) MemFree(e->options[i]);
  MemFree(e->options);
  MemFree(e->moduleText);
  MemFree(e);
}

void FreeList(FormatList* list) {
  for (int i = 0; i < list->count; ++i) FreeEntry(list->entries[i]);
  MemFree(list->entries);
  *list = FormatList{};
}

// The first entry of `list` with the id (listed only when `listedOnly`); -1 when none.
int FindId(const FormatList& list, int32_t id, bool listedOnly) {
  for (int i = 0; i < list.count; ++i) {
    const FormatEntry* e = list.entries[i];
    if (e->formatId == id && (!listedOnly || e->listed)) return i;
  }
  return -1;
}

// The extension in upper case followed by ';' or the end, right after a '.' in `patterns`.
bool PatternsHoldExtension(const char* patterns, const char* ext) {
  if (patterns == nullptr) return false;
  const size_t n = std::strlen(ext);
  for (const char* p = std::strchr(patterns, '.'); p; p = std::strchr(p + 1, '.')) {
    // The character after the match must end the pattern, so in "*.TIF;*.JPG" the extension "JPG"
    // is found but "JP" is not. It is read only after all n characters matched, which keeps it
    // inside the text.
    if (std::strncmp(p + 1, ext, n) == 0 && (p[1 + n] == ';' || p[1 + n] == 0)) return true;
  }
  return false;
}

// With a null `out` this only tells whether the entry exists. The copy shares the entry's texts,
// so it is good only until FreeFormatLists.
int Copy(const FormatEntry* e, FormatEntry* out) {
  if (e == nullptr) return 0;
  if (out) *out = *e;
  return 1;
}

}  // namespace

uint32_t FormatCategoryOf(uint32_t flags) {
  // The array's order decides when several bits are set: flags 0xC000 give FMT_CAT_RASTER, not
  // FMT_CAT_DRAWING.
  for (uint32_t bit : FMT_CATEGORIES)
    if (flags & bit) return bit;
  return 0;
}

FormatEntry* FilterManager::EntryAt(int isPrimary, int index) {
  const FormatList& list = isPrimary ? primary : secondary;
  return index >= 0 && index < list.count ? list.entries[index] : nullptr;
}

void FilterManager::FreeFormatLists() {
  FreeList(&primary);
  FreeList(&secondary);
}

// Looks through the primary list only. One module can hold several formats, so path and index must
// both match; the path compare is case-sensitive.
bool FilterManager::FindFormatByModule(const char* modulePath, int markListed, int32_t index) {
  for (int i = 0; i < primary.count; ++i) {
    FormatEntry* e = primary.entries[i];
    if (e->index == index && std::strcmp(e->modulePath, modulePath) == 0) {
      if (markListed) e->listed = 1;
      return true;
    }
  }
  return false;
}

// Registers what the scratch entry holds. A format already in the primary list is just marked
// listed, and the scratch buffers stay where they are. An empty path, the program's own format,
// skips that test. On failure the scratch entry still owns its buffers, because they are taken
// over only after the last step that can fail.
int FilterManager::AddFormat(const char* modulePath) {
  ScratchEntry& s = scratch;
  if (*modulePath && FindFormatByModule(modulePath, 1, s.index)) return 1;
  const bool own = std::strncmp(s.family, OWN_FAMILY, FAMILY_COMPARED) == 0;
  FormatList& list = own ? primary : secondary;
  auto** grown = static_cast<FormatEntry**>(
      MemRealloc(list.entries, sizeof(FormatEntry*) * size_t(list.count + 1)));
  if (grown == nullptr) return 0;
  // Stored at once because the old array may be gone after the realloc. The count rises only at
  // the end, so a failure below leaves an unused place and no null entry.
  list.entries = grown;
  auto* e = static_cast<FormatEntry*>(MemCalloc(1, sizeof(FormatEntry)));
  char* path = FltCopyText(modulePath);
  if (e == nullptr || path == nullptr) {
    MemFree(e);
    MemFree(path);
    return 0;
  }
  e->modulePath = path;
  LPCSTR name = PathFileName(path);
  if (name != path) {
    // The length runs up to the file name and so keeps the separator: "F\x.flt" gives the folder
    // "F\".
    const size_t folder = size_t(name - path);
    e->folder = static_cast<char*>(MemAlloc(folder + 1));
    if (e->folder == nullptr) {
      FreeEntry(e);
      return 0;
    }
    std::memcpy(e->folder, path, folder);
    e->folder[folder] = 0;
  }
  // The entry takes the scratch entry's buffers over.
  e->index = s.index;
  e->openName = s.texts[0];
  e->saveName = s.texts[1];
  for (int i = 0; i < 4; ++i) e->infoText[i] = s.texts[2 + i];
  e->openPatterns = s.texts[6];
  e->savePattern = s.texts[7];
  e->formatId = s.formatId;
  e->listed = s.listed;
  e->flags = s.flags;
  e->extra = s.extra;
  e->optionCount = s.optionCount;
  e->options = s.options;
  e->moduleText = s.moduleText;
  e->category = FormatCategoryOf(s.flags);
  // The entry now owns these buffers and FreeEntry will release them; a pointer left here would
  // give them a second owner.
  for (char*& text : s.texts) text = nullptr;
  s.options = nullptr;
  s.optionCount = 0;
  s.moduleText = nullptr;
  list.entries[list.count++] = e;
  return 1;
}

// Any shared bit of `mask` is enough, and a mask of 0 finds nothing. The save name counts in the
// primary list only. `pattern` is looked for as a part of the open patterns, so "*.TI" also finds
// "*.TIF".
int FilterManager::LookupFormat(const char* pattern, const char* name, int32_t* idOut,
                                uint32_t mask) {
  if (name == nullptr) return 0;
  const bool anyPattern = pattern == nullptr || pattern[0] == 0;
  for (int pass = 0; pass < 2; ++pass) {
    const FormatList& list = pass == 0 ? primary : secondary;
    for (int i = 0; i < list.count; ++i) {
      const FormatEntry* e = list.entries[i];
      if (!(e->flags & mask)) continue;
      const bool named = (e->openName && std::strcmp(e->openName, name) == 0) ||
                         (pass == 0 && e->saveName && std::strcmp(e->saveName, name) == 0);
      if (!named) continue;
      if (!anyPattern && !(e->openPatterns && std::strstr(e->openPatterns, pattern))) continue;
      if (idOut) *idOut = e->formatId;
      return 1;
    }
  }
  return 0;
}

int FilterManager::GetFormatInfo(int32_t formatId, FormatEntry* out) {
  int isPrimary = 0, index = 0;
  return LocateFormat(formatId, &isPrimary, &index) ? Copy(EntryAt(isPrimary, index), out) : 0;
}

// Unlike GetFormatInfo, this finds hidden entries too.
int FilterManager::GetFormatInfoAny(int32_t formatId, FormatEntry* out) {
  int i = FindId(primary, formatId, false);
  if (i >= 0) return Copy(primary.entries[i], out);
  i = FindId(secondary, formatId, false);
  return i >= 0 ? Copy(secondary.entries[i], out) : 0;
}

// A listed entry of the primary list wins over one with the same id in the secondary. The outputs
// stay untouched when nothing is found.
bool FilterManager::LocateFormat(int32_t formatId, int* isPrimaryOut, int* indexOut) {
  int i = FindId(primary, formatId, true);
  int isPrimary = 1;
  if (i < 0) {
    i = FindId(secondary, formatId, true);
    isPrimary = 0;
  }
  if (i < 0) return false;
  if (isPrimaryOut) *isPrimaryOut = isPrimary;
  if (indexOut) *indexOut = i;
  return true;
}

bool FilterManager::IsKnownFormat(int32_t formatId) {
  if (formatId >= FMT_ID_PLUGIN_FIRST || FixedKnownId(formatId)) return true;
  // Before a start and after a shut-down there is no copy, so the fixed table answers.
  const FltRecogniserRow* rows = recogniserCopy ? recogniserCopy : FltRecogniserTable;
  for (int i = 0; i < recogniserCount; ++i)
    if (int32_t(rows[i].formatId) == formatId) return true;
  return LocateFormat(formatId, nullptr, nullptr);
}

bool FilterManager::IsCategory(int isPrimary, int index, uint32_t bit) {
  const FormatEntry* e = EntryAt(isPrimary, index);
  // Compares the single category picked at registration: an entry with flags 0xC000 is raster here
  // and not drawing.
  return e != nullptr && e->category == bit;
}

void FilterManager::SetFormatListed(const char* modulePath, int32_t index, int value) {
  for (int i = 0; i < primary.count; ++i) {
    FormatEntry* e = primary.entries[i];
    // Goes on after a match, so duplicates change together. The next Startup then rereads the list
    // file.
    if (e->index == index && std::strcmp(e->modulePath, modulePath) == 0) e->listed = value;
  }
  tableChanged = 1;
}

int32_t FilterManager::FormatFromExtension(const char* fileName) {
  if (fileName == nullptr || std::strlen(fileName) <= 1) return 0;
  // Takes the file name first, so a dot in a folder name is not mistaken for the extension.
  const char* dot = std::strrchr(PathFileName(fileName), '.');
  if (dot == nullptr) return 0;
  const size_t n = std::strlen(dot + 1);
  // Longer extensions are refused, not cut: "a.jpeg" gives 0, while "a.jpg" is looked up as "JPG".
  if (n == 0 || n > 3) return 0;
  char ext[4] = {};
  for (size_t i = 0; i < n; ++i) {
    const char c = dot[1 + i];
    ext[i] = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
  }
  for (int pass = 0; pass < 2; ++pass) {
    const FormatList& list = pass == 0 ? primary : secondary;
    for (int i = 0; i < list.count; ++i)
      if (list.entries[i]->listed && PatternsHoldExtension(list.entries[i]->openPatterns, ext))
        return list.entries[i]->formatId;
  }
  return 0;
}
