/*
 * Reads palettes into a colour context and writes the packed form. PalKindLoad sends the custom
 * kind to the context's own list and loads the other kinds, from files or built-in catalogues,
 * into its one shared list. A packed file is a marker, a count and the entries; the two text forms
 * are parsed line by line into the custom list. Files that cannot be opened are reported and leave
 * an empty list behind. Writing goes through a temporary file that replaces the old one at the
 * end.
 */
#include "color/pal_file.h"

#include <cstring>
#include <string>

#include "color/catalog.h"
#include "color/cms_context.h"
#include "color/cms_context_settings.h"
#include "color/cms_files.h"
#include "color/pal_custom.h"
#include "color/pal_kind.h"
#include "color/shared_file.h"
#include "color/spot_lab.h"
#include "color/text_line.h"
#include "color/tint_list.h"
#include "foundation/install.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/wait_steps.h"
#include "platform/base/bytes.h"
#include "platform/base/codepage.h"
#include "platform/kernel/files.h"
#include "platform/kernel/process.h"
#include "platform/mmio/mmio.h"

namespace {

constexpr UINT STR_QUOTED_EXTENSION = 14422, STR_LETTER_EXTENSION = 14423;
constexpr UINT STR_CUSTOM_FILE = 14415;
constexpr int EMPTY_ROOM = 100;
constexpr int TEXT_LINE_BYTES = 80;  // lines of at most 79 characters
constexpr int TEXT_STEP_LINES = 25;  // the wait cursor steps every so many lines
// Numbers are held to what a 16-bit colour word can store; the cap also keeps the digit loop from
// overflowing.
constexpr int NUMBER_CAP = 65535;

// The file of each named kind (0: none).
constexpr UINT KIND_FILES[PAL_LAST_KIND + 1] = {0,     14345, 14346, 0,     0,     0,
                                                0,     14347, 14349, 14350, 14351, 14352,
                                                0,     14669, 14711, 14712, 14738};
// The name word of the kinds whose older files carry it.
constexpr UINT KIND_WORDS[PAL_LAST_KIND + 1] = {0,     14477, 14476, 0,     0,     0,
                                                0,     14479, 14478, 14480, 14481, 14482,
                                                0,     14667, 0,     0,     0};

// Only a dot after the last separator counts, so a path such as dir.old\colours has no extension.
// The returned text includes the dot.
const char* Extension(const char* path) {
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') name = p + 1;
  return strrchr(name, '.');
}


HMMIO OpenRead(const char* path) {
  return path && *path ? mmioOpenA(const_cast<char*>(path), nullptr, MMIO_READ | MMIO_ALLOCBUF)
                       : 0;
}

// A user's file opens from the settings folder, else from the shared folder.
HMMIO OpenUserFile(const char* path, UINT nameId) {
  if (HMMIO h = OpenRead(path)) return h;
  char user[MAX_PATH], shared[MAX_PATH];
  // The shared folder is tried only when path is exactly the default file in the settings folder;
  // a path the user chose elsewhere simply fails.
  if (!PalUserFilePath(nameId, user, MAX_PATH) || strcmp(user, path) != 0) return 0;
  return ClrSharedFilePath(shared, MAX_PATH, ResLoadString(nameId)) ? OpenRead(shared) : 0;
}

bool ReadBytes(HMMIO h, void* out, LONG count) {
  // A short read counts as failure. Asking for zero bytes succeeds, which an entry without a name
  // relies on.
  return mmioRead(h, static_cast<char*>(out), count) == count;
}

// An empty list of the kind after a file that could not be read.
void MakeEmpty(PalList* list, int kind) {
  PalListDrop(list);
  PalListRoom(list, EMPTY_ROOM);
  list->kind = kind;
  list->touched = 1;
}

// Drops the kind's name word and the blanks after it from an older entry's name.
void DropNameWord(char* name, int kind) {
  if (KIND_WORDS[kind] == 0) return;
  const char* word = ResLoadString(KIND_WORDS[kind]);
  const char* at = *word ? strstr(name, word) : nullptr;
  if (at == nullptr) return;
  // Text in front of the word goes as well, because the remainder is moved to the start of the
  // name.
  const char* rest = at + strlen(word);
  while (*rest == ' ') ++rest;
  // Source and target overlap, hence memmove; the extra byte carries the terminator.
  memmove(name, rest, strlen(rest) + 1);
}

// Reads the entries of a packed file into the list; the count read. A count past the cap is cut
// to it; the data ending early ends the list with the entries read.
int ReadPacked(HMMIO h, PalList* list, int kind) {
  // The header is two little-endian words, marker and count. An unknown marker or a cut header
  // leaves count at 0 and so yields an empty list without a message.
  uint8_t head[4];
  int count = 0, marker = 0;
  if (ReadBytes(h, head, 2)) marker = LeGetU16(head);
  if ((marker == PAL_MARK_CURRENT || marker == PAL_MARK_OLDER) && ReadBytes(h, head + 2, 2))
    count = LeGetU16(head + 2);
  if (count > PAL_MAX_ENTRIES) count = PAL_MAX_ENTRIES;
  if (!PalListRoom(list, count + 1)) {
    ReportError(REPORT_CODE_BLOCK_LOCK, __FILE__, __LINE__, CmsErrorText(), 1);
    return 0;
  }
  auto* entries = static_cast<PalEntry*>(MemBlockLock(list->storage));
  WaitStepsBegin();
  int read = 0;
  for (; read < count; ++read, WaitStep()) {
    PalEntry& entry = entries[read];
    // Sized for the older fixed-length entry; the current form reads just the colour record into
    // it and takes the name separately.
    uint8_t record[PAL_OLDER_ENTRY_BYTES];
    // Cleared first, because the older branch copies one byte less than the buffer and needs this
    // zero as terminator.
    memset(entry.name, 0, sizeof entry.name);
    if (marker == PAL_MARK_OLDER) {
      if (!ReadBytes(h, record, PAL_OLDER_ENTRY_BYTES)) break;
      memcpy(entry.name, record + CLR_RECORD_BYTES, sizeof entry.name - 1);
      DropNameWord(entry.name, kind);
    } else {
      uint8_t length;
      if (!ReadBytes(h, record, CLR_RECORD_BYTES) || !ReadBytes(h, &length, 1)) break;
      // The length is one byte, so 255 characters and the terminator fit; the name is then cut to
      // the entry's size.
      char name[256];
      // Leaving by break keeps the wait steps and the lock balanced, and the incomplete entry is
      // not counted.
      if (!ReadBytes(h, name, length)) break;
      name[length] = 0;
      lstrcpynA(entry.name, name, sizeof entry.name);
    }
    entry.color = ClrRecordRead(record);
  }
  WaitStepsEnd();
  MemBlockUnlock(list->storage);
  return read;
}

// A catalogue as the shared list: each of its colours under its name.
template <typename ColorOf, typename NameOf>
int LoadCatalogue(PalList* list, int kind, ColorOf colorOf, NameOf nameOf) {
  int count = 0;
  // Walks the catalogue once just to count, since the room must be known before the entries are
  // filled in the second pass.
  for (ColorRec c; colorOf(count, &c);) ++count;
  PalListDrop(list);
  if (!PalListRoom(list, count + 1)) return 0;
  auto* entries = static_cast<PalEntry*>(MemBlockLock(list->storage));
  for (int i = 0; i < count; ++i) {
    colorOf(i, &entries[i].color);
    memset(entries[i].name, 0, sizeof entries[i].name);
    lstrcpynA(entries[i].name, nameOf(i), sizeof entries[i].name);
  }
  MemBlockUnlock(list->storage);
  list->count = count;
  list->kind = kind;
  list->modified = 0;
  return 1;
}

// The text forms: the custom list restarted at path, then one entry a line that parses.
int LoadText(ColorContext* context, const char* path, int type) {
  FILE* stream = CmsFileOpenStream(path, 0);
  // Restarted even if the stream did not open, so a failed load leaves an empty list under the new
  // path and not the previous colours.
  PalCustomNew(context, path);
  PalList* list = &context->customList;
  if (stream == nullptr) {
    CmsFileMessage(1, path);
    return 0;
  }
  // Room for the longest text list is taken up front, because the quoted branch below stores
  // entries without asking for more.
  PalListRoom(list, PAL_TEXT_MAX_ENTRIES);
  char line[TEXT_LINE_BYTES];
  WaitStepsBegin();
  for (int lines = 1; list->count < PAL_TEXT_MAX_ENTRIES &&
                      TextReadLine(line, sizeof line, stream) >= 0;
       ++lines) {
    if (lines % TEXT_STEP_LINES == 0) WaitStep();
    if (type == PAL_FILE_QUOTED) {
      char name[PAL_NAME_BYTES];
      int cmyk[4];
      // A line without a usable name is skipped and the reading goes on.
      if (!PalParseQuotedLine(line, name, cmyk)) continue;
      auto* entries = static_cast<PalEntry*>(MemBlockLock(list->storage));
      PalEntry& entry = entries[list->count++];
      entry.color = ClrPlain(CLR_CMYK_PERCENT, cmyk[0], cmyk[1], cmyk[2], cmyk[3]);
      memcpy(entry.name, name, sizeof entry.name);
      MemBlockUnlock(list->storage);
      continue;
    }
    const char* first = PalFirstNonBlank(line);
    int n[5];
    // P takes a colour number and a percentage. Number 0 means black, so P 0 40 becomes CMYK 0, 0,
    // 0, 40; another number becomes a catalogue reference with the number in word 0 and the
    // percentage at offset 2.
    if (*first == 'P' && PalParseTwoNumbers(first + 1, n) == 2) {
      ColorRec color = n[0] != 0 ? ColorRec{CLR_CATALOG, CLR_KIND_CATALOG, nullptr, {}}
                                 : ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, n[1] > 100 ? 100 : n[1]);
      char name[PAL_NAME_BYTES] = "";
      if (n[0] != 0) {
        ClrSetWord(&color, 0, n[0]);
        ClrSetWord(&color, 2, n[1]);
        SpotColorName(n[0], name, sizeof name);
      }
      PalCustomAppend(context, &color, name);
    } else if (*first == 'U' && PalParseFiveNumbers(first + 1, n) == 5) {
      int c[4];
      for (int i = 0; i < 4; ++i) {
        // U takes four components and a strength: U 100 50 0 0 50 gives 50, 25, 0, 0. Two numbers
        // at the cap multiply to more than 32 signed bits hold, hence the 64-bit product.
        const int64_t scaled = int64_t{n[i]} * n[4] / 100;
        c[i] = scaled > 100 ? 100 : int(scaled);
      }
      const ColorRec color = ClrPlain(CLR_CMYK_PERCENT, c[0], c[1], c[2], c[3]);
      PalCustomAppend(context, &color, "");
    }
    // One more append would cut the count back to the cap and overwrite the last entry, so reading
    // stops here.
    if (list->count > PAL_MAX_ENTRIES) break;
  }
  WaitStepsEnd();
  CmsFileCloseStream(stream);
  CmsSaveCustomPalettePath(context);
  // Cleared after the loop because PalCustomAppend marks the list modified for each line it adds.
  list->modified = 0;
  list->touched = 1;
  return 1;
}

int LoadCustom(ColorContext* context, const char* path) {
  PalList* list = &context->customList;
  // The pointer comparison avoids copying the path onto itself when the caller passes the list's
  // own buffer.
  if (path != list->path) lstrcpynA(list->path, path ? path : "", MAX_PATH);
  const int form = PalPathForm(list->path);
  // A path without an extension is refused before the entries are touched, though the list already
  // carries the new path.
  if (form < 0) return 0;
  if (form != PAL_FILE_PACKED) return LoadText(context, list->path, form);
  HMMIO h = OpenUserFile(list->path, STR_CUSTOM_FILE);
  if (h == 0) {
    CmsFileMessage(1, list->path);
    MakeEmpty(list, PAL_KIND_CUSTOM);
    return 0;
  }
  PalListDrop(list);
  // ReadPacked fills the block but leaves the count to its caller, so it must be assigned here.
  list->count = ReadPacked(h, list, PAL_KIND_CUSTOM);
  mmioClose(h, 0);
  CmsSaveCustomPalettePath(context);
  list->kind = PAL_KIND_CUSTOM;
  list->modified = 0;
  return 1;
}

// The next run of digits from *text as a number held to the cap; false at the end.
bool NextNumber(const char** text, int* out) {
  // Everything that is not a digit separates numbers, signs and points included: 12.5 reads as 12
  // and 5, and -3 as 3. At the end of the text neither output is changed.
  const char* p = *text;
  while (*p && (*p < '0' || *p > '9')) ++p;
  if (*p == 0) return false;
  int value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > NUMBER_CAP) value = NUMBER_CAP;
  }
  *text = p;
  *out = value;
  return true;
}

// Returns how many were found; slots past that are left unset, so callers must test the count
// before using them.
int ParseNumbers(const char* text, int* out, int most) {
  int found = 0;
  while (found < most && NextNumber(&text, &out[found])) ++found;
  return found;
}

}  // namespace

int PalPathForm(const char* path) {
  const char* extension = Extension(path);
  if (extension == nullptr) return -1;
  // The two text extensions come from the string resources and are compared without regard to
  // case. Each other extension counts as packed.
  if (CharEqualNoCase(extension, ResLoadString(STR_QUOTED_EXTENSION))) return PAL_FILE_QUOTED;
  if (CharEqualNoCase(extension, ResLoadString(STR_LETTER_EXTENSION))) return PAL_FILE_LETTERS;
  return PAL_FILE_PACKED;
}

int PalKindLoad(ColorContext* context, int kind, const char* path) {
  if (context == nullptr) return 0;
  if (kind == PAL_KIND_CUSTOM) return LoadCustom(context, path);
  if (kind < 1 || kind > PAL_LAST_KIND || kind == PAL_KIND_DOCUMENT || kind == PAL_KIND_SHARED)
    return 0;
  PalList* list = &context->sharedList;
  if (list->kind == PAL_KIND_TINTS) TintListFetch(list);
  // A kind that is already in the shared list is not read again; asking for a different one
  // replaces the list.
  if (list->kind == kind && list->storage) return 1;
  PalKindFree(list);
  if (kind == CLR_KIND_CATALOG) return LoadCatalogue(list, kind, ClrCatalogColorByOrder, PalCatalogName);
  if (kind == PAL_KIND_SPOT_LAB)
    return LoadCatalogue(list, kind, ClrSpotLabColorByOrder, PalSpotLabName);

  // The tint list another context holds is taken over; it is read only when nobody holds it.
  if (kind == PAL_KIND_TINTS) {
    list->kind = kind;
    if (TintListFetch(list)) return 1;
  }
  HMMIO h = 0;
  if (kind == PAL_KIND_TINTS) {
    PalUserFilePath(KIND_FILES[kind], list->path, MAX_PATH);
    // The tint file is looked for in the settings folder, then in the shared folder, and only then
    // is a default one created and opened.
    h = OpenUserFile(list->path, KIND_FILES[kind]);
    if (h == 0 && TintListCreateDefault()) h = OpenRead(list->path);
  } else {
    ClrSharedFilePath(list->path, MAX_PATH, ResLoadString(KIND_FILES[kind]));
    h = OpenRead(list->path);
  }
  if (h == 0) {
    CmsFileMessage(1, list->path);
    // The kind is set even on failure, and PalCustomAppend depends on that to add a first tint to
    // the empty list.
    MakeEmpty(list, kind);
    return 0;
  }
  list->count = ReadPacked(h, list, kind);
  mmioClose(h, 0);
  list->kind = kind;
  list->modified = 0;
  list->touched = 0;
  // Published only after count and kind are set, so that the list is complete when it is handed
  // on.
  if (kind == PAL_KIND_TINTS) TintListPublish(list);
  return 1;
}

bool PalFileCheck(const char* path, int type, bool* reported) {
  // Separates the two kinds of false: with reported set the user has already seen a message,
  // otherwise the file opened but does not fit the type.
  if (reported) *reported = false;
  const auto unopened = [path, reported] {
    CmsFileMessage(1, path);
    if (reported) *reported = true;
    return false;
  };
  if (type == PAL_FILE_PACKED) {
    HMMIO h = OpenRead(path);
    if (h == 0) return unopened();
    uint8_t marker[2];
    // Only the marker is checked; the count and the entries are left to the load.
    const bool packed = ReadBytes(h, marker, 2) &&
                        (LeGetU16(marker) == PAL_MARK_CURRENT || LeGetU16(marker) == PAL_MARK_OLDER);
    mmioClose(h, 0);
    return packed;
  }
  FILE* stream = CmsFileOpenStream(path, 0);
  if (stream == nullptr) return unopened();
  char line[TEXT_LINE_BYTES];
  bool fits = false;
  // The first line decides for the whole file, so a text palette that begins with a heading or a
  // blank line does not fit.
  if (TextReadLine(line, sizeof line, stream) >= 0) {
    char name[PAL_NAME_BYTES];
    int n[5];
    const char* first = PalFirstNonBlank(line);
    fits = type == PAL_FILE_QUOTED ? PalParseQuotedLine(line, name, n) != 0
           : type == PAL_FILE_LETTERS ? (*first == 'P' || *first == 'U') &&
                                            PalParseFiveNumbers(first + 1, n) >= 2
                                      : false;
  }
  CmsFileCloseStream(stream);
  return fits;
}

void PalCustomLoad(ColorContext* context, const char* path, int type) {
  if (context == nullptr) return;
  PalList* list = &context->customList;
  lstrcpynA(list->path, path ? path : "", MAX_PATH);
  // The function returns nothing, so the outcome is kept in loadResult. For text the given type
  // decides the parser, not the extension of the path.
  list->loadResult = type == PAL_FILE_PACKED ? LoadCustom(context, list->path)
                                             : LoadText(context, list->path, type);
}

// Layout: the colour record, one length byte, then the name without a terminator, so a five-byte
// name takes CLR_RECORD_BYTES + 6 bytes. ReadPacked reads this back and must change with it. A
// null name is stored with length 0.
int PalEncodeEntry(const ColorRec& color, const char* name, uint8_t out[PAL_ENTRY_MAX_BYTES]) {
  ClrRecordWrite(color, out);
  const int length = name ? CharCutLength(name, PAL_NAME_BYTES - 1) : 0;
  out[CLR_RECORD_BYTES] = uint8_t(length);
  if (length > 0) memcpy(out + CLR_RECORD_BYTES + 1, name, size_t(length));
  return CLR_RECORD_BYTES + 1 + length;
}

int PalWritePacked(const char* path, const PalEntry* entries, int count) {
  // The process id keeps two running programs from writing the same temporary file. It lies beside
  // the target, so the final move stays within one folder.
  const std::string part = std::string(path) + "." + std::to_string(GetCurrentProcessId()) + ".part";
  HMMIO h = mmioOpenA(const_cast<char*>(part.c_str()), nullptr,
                      MMIO_CREATE | MMIO_WRITE | MMIO_ALLOCBUF);
  // The header has 16 bits for the count; a larger one is refused rather than stored truncated.
  bool written = h != 0 && count >= 0 && count <= 0xFFFF;
  if (written) {
    uint8_t head[4];
    LePutU16(head, PAL_MARK_CURRENT);
    LePutU16(head + 2, uint32_t(count));
    written = mmioWrite(h, reinterpret_cast<char*>(head), 4) == 4;
    for (int i = 0; written && i < count; ++i) {
      uint8_t stored[PAL_ENTRY_MAX_BYTES];
      const int bytes = PalEncodeEntry(entries[i].color, entries[i].name, stored);
      written = mmioWrite(h, reinterpret_cast<char*>(stored), bytes) == bytes;
    }
  }
  // Closing flushes the buffer, so a full disk may show up only here. It also has to come before
  // the move, which needs the file released.
  if (h != 0 && mmioClose(h, 0) != MMSYSERR_NOERROR) written = false;
  if (written) written = MoveFileExA(part.c_str(), path, MOVEFILE_REPLACE_EXISTING) != FALSE;
  if (!written) {
    // The temporary file is removed only if this call opened it; the previous palette at path is
    // still in place.
    if (h != 0) DeleteFileA(part.c_str());
    CmsFileMessage(1, path);
  }
  return written ? 1 : 0;
}

int PalUserFilePath(unsigned nameId, char* out, int size) {
  char folder[MAX_PATH];
  if (InstGetConfigDir(folder, MAX_PATH) <= 0 ||
      InstMakePath(folder, ResLoadString(nameId), out, size) == 0) {
    // On failure the output is an empty string, which OpenRead treats as no file.
    if (size > 0) out[0] = 0;
    return 0;
  }
  return 1;
}

const char* PalFirstNonBlank(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  return text;
}

int PalParseTwoNumbers(const char* text, int out[2]) { return ParseNumbers(text, out, 2); }
int PalParseFiveNumbers(const char* text, int out[5]) { return ParseNumbers(text, out, 5); }

// Reads the name between the first two quotes and up to four numbers after it: "Sky" 80 20 gives
// 80, 20, 0, 0. Without a closing quote the rest of the line is the name and all components are 0.
// Returns 0 for a line with no quote or a blank name.
int PalParseQuotedLine(const char* line, char name[32], int cmyk[4]) {
  const char* open = strchr(line, '"');
  if (open == nullptr) return 0;
  const char* close = strchr(open + 1, '"');
  size_t length = close ? size_t(close - open - 1) : strlen(open + 1);
  // Keeps the copy inside the local buffer whatever length of line a caller passes.
  if (length > TEXT_LINE_BYTES - 1) length = TEXT_LINE_BYTES - 1;
  char whole[TEXT_LINE_BYTES];
  memcpy(whole, open + 1, length);
  whole[length] = 0;
  lstrcpynA(name, whole, PAL_NAME_BYTES);
  const int found = ParseNumbers(close ? close + 1 : "", cmyk, 4);
  // The found test comes first because the slots past it were never written; values above 100 are
  // held at 100.
  for (int i = 0; i < 4; ++i) cmyk[i] = i >= found ? 0 : cmyk[i] > 100 ? 100 : cmyk[i];
  return PalHasText(name) ? 1 : 0;
}

bool PalHasText(const char* text) {
  for (; text && *text; ++text)
    if (static_cast<unsigned char>(*text) > ' ') return true;
  return false;
}
