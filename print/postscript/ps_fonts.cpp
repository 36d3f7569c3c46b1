/*
 * Decides for each font in the job's usage list whether text selects it by name or is drawn as
 * outlines, and writes the definitions that names need. PsDownloadFonts marks an entry as outlines
 * first, then tries the installed Type 1 file or a conversion; a Type 1 download that fails leaves
 * that fallback in place. The list in the output state is the shared record: its mode, flags and
 * names tell later entries what the stream already holds. Entries must be handled in list order,
 * because a repeated face and style is looked up only among lower indexes.
 */
#include "print/postscript/ps_fonts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/memory/mem_block.h"
#include "foundation/res_string.h"
#include "print/font_list.h"
#include "print/print_job.h"
#include "print/postscript/ps_output.h"
#include "print/postscript/ps_text.h"
#include "print/postscript/ps_texts.h"
#include "print/postscript/ps_type1.h"
#include "render/fonts/font_files.h"
#include "render/fonts/font_service.h"

namespace {

// These bits of the job's colour flags work together with the output mode. In file mode 0x10 alone
// lets Type 1 fonts be named but not sent, and 0x34 also sends their files and converts the other
// faces. In pass-through mode 0x0C does both.
constexpr uint32_t kConvertTrueType = 1u << 2;
constexpr uint32_t kPassThroughDownloads = 1u << 3;
constexpr uint32_t kFileFonts = 1u << 4;
constexpr uint32_t kFileConvert = 1u << 5;
// Fonts are created at this size, so the widths PsDefineFont writes are measured at 1000 whatever
// size the page's text has.
constexpr int kMetricsSize = 1000;
constexpr uint32_t kItalicBits = 0x2AAAA;  // the odd style bits 1, 3, ... 17

// Odd bits mean italic and bits from 8 upwards mean bold. A masked style of 2 is italic only, 256
// is bold only, and 512 is both.
int StyleIndex(const PsFontEntry* entry) {
  const uint32_t style = entry->styleBits & FONT_STYLE_KEY_MASK;
  return (style & kItalicBits ? FS_FILE_ITALIC : 0) | (style >= 256 ? FS_FILE_BOLD : 0);
}

// A longer name is cut to the field and always ends in a zero byte; null is stored as an empty
// name. The text must not be the field itself, since snprintf does not allow overlap.
void CopyName(char* field, const char* text) {
  std::snprintf(field, FONT_RESOURCE_NAME_BYTES, "%s", text ? text : "");
}

// The length is bounded by the field, so a name that fills it without a terminator is not read
// past its end.
std::string FieldText(const char* field) {
  return std::string(field, strnlen(field, FONT_RESOURCE_NAME_BYTES));
}

void ResourceComment(PrintJob* job, const char* name) {
  PsPrintf(job, "%s %s %s\n", ResLoadString(PS_STR_BEGIN_RESOURCE), ResLoadString(PS_STR_FONT),
           name);
}

// A short read counts as failure, just as an error does.
bool ReadAll(HMMIO file, uint8_t* out, LONG count) {
  return mmioRead(file, reinterpret_cast<HPSTR>(out), count) == count;
}

// A PFB's binary segment as upper-case hexadecimal, 16 digits a piece and 8 pieces a line.
bool SendHexSegment(PrintJob* job, HMMIO file, uint32_t length) {
  static const char kDigits[] = "0123456789ABCDEF";
  int pieces = 0;
  while (length > 0) {
    uint8_t bytes[8];
    const uint32_t n = std::min<uint32_t>(length, 8);
    if (!ReadAll(file, bytes, LONG(n))) return false;
    char text[17];
    for (uint32_t i = 0; i < n; ++i) {
      text[i * 2] = kDigits[bytes[i] >> 4];
      text[i * 2 + 1] = kDigits[bytes[i] & 15];
    }
    PsWriteText(job, text, int(n * 2));
    length -= n;
    // A line ends after 128 digits or with the segment. A segment of 20 bytes gives pieces of 16,
    // 16 and 8 digits and then one line end.
    if (++pieces == 8 || length == 0) {
      PsWriteText(job, "\n", 1);
      pieces = 0;
    }
  }
  return true;
}

// `piece` must not exceed 256, the size of the buffer; the callers pass 16 and 256.
bool SendTextSegment(PrintJob* job, HMMIO file, uint32_t length, uint32_t piece) {
  while (length > 0) {
    char bytes[256];
    const uint32_t n = std::min(length, piece);
    if (!ReadAll(file, reinterpret_cast<uint8_t*>(bytes), LONG(n))) return false;
    PsWriteText(job, bytes, int(n));
    length -= n;
  }
  return true;
}

// The test reads the text behind the first 6-byte segment header, so a file under 35 bytes is not
// taken for a PFB. It moves the file position, and both ways of sending seek back to the start.
bool IsPfb(HMMIO file) {
  uint8_t head[29] = {};
  if (mmioSeek(file, 6, SEEK_SET) != 6 || !ReadAll(file, head, 29)) return false;
  const char* text = reinterpret_cast<const char*>(head);
  return !std::strncmp(text, PS_T1_FILE_HEADERS[0], 28) ||
         !std::strncmp(text, PS_T1_FILE_HEADERS[1], 14) ||
         !std::strncmp(text, PS_T1_FILE_HEADERS[2], 12);
}

bool SendPfb(PrintJob* job, HMMIO file, LONG size) {
  LONG at = 0;
  if (mmioSeek(file, 0, SEEK_SET) != 0) return false;
  while (at + 6 <= size) {
    uint8_t head[6];
    if (!ReadAll(file, head, 6)) return false;
    // The length is stored low byte first: the bytes 00 10 00 00 mean 4096.
    const uint32_t length = uint32_t(head[2]) | uint32_t(head[3]) << 8 | uint32_t(head[4]) << 16 |
                            uint32_t(head[5]) << 24;
    if (head[0] != 0x80 || head[1] >= 3) return head[0] == 0x80;
    // The segment must fit in the rest of the file. The loop's condition keeps this subtraction
    // from going below zero, and the check keeps the cast and sum below within the file's size.
    if (length > uint32_t(size - at - 6)) return false;
    const bool sent = head[1] == 2 ? SendHexSegment(job, file, length)
                                   : SendTextSegment(job, file, length, 16);
    if (!sent) return false;
    at += 6 + LONG(length);
  }
  return at == size;
}

// The face of an entry: the text target lists faces by the hash of their names, so it is the
// face among those the font service knows whose name has the entry's hash.
bool FaceOfEntry(const PsFontEntry* entry, char* out, int bytes) {
  if (entry->face > 0) return FsFaceNameOfId(entry->face, out, bytes) != 0;
  // Ids are tried upwards from 1 until the service knows no face for one. If two names share a
  // hash, the lower id wins, and `out` already holds its name.
  for (int32_t id = 1; FsFaceNameOfId(id, out, bytes); ++id)
    if (PsFontNameHash(out) == entry->face) return true;
  return false;
}

}  // namespace

// A kind of 0 is stored as 3. Neither text may point into the field it is copied to, so callers
// that keep a selection name pass a copy of it.
void PsSetEntryNames(PsFontEntry* entry, const char* resourceName, const char* selectionName,
                     int32_t kind) {
  entry->nameKind = kind ? kind : 3;
  CopyName(entry->resourceName, resourceName);
  CopyName(entry->selectionName, selectionName);
}

void PsStyleSuffix(char* name, int bytes, const PsFontEntry* entry) {
  const uint32_t style = entry->styleBits & FONT_STYLE_KEY_MASK;
  // Only a style of exactly one bit gets a suffix. 4 takes the suffix at index 2; 6 has two bits
  // and leaves the name as it is, as do 0 and 64.
  if (!style || (style & (style - 1)) || style == 64) return;
  int bit = 0;
  while (!(style & (1u << bit))) ++bit;
  const size_t used = std::strlen(name);
  if (used + 1 < size_t(bytes))
    std::snprintf(name + used, size_t(bytes) - used, "%s", PS_FONT_STYLE_SUFFIXES[bit]);
}

int PsFontBaseName(FsFont* font, const PsFontEntry* entry, char* out, int bytes) {
  char face[FS_FACE_NAME_BYTES] = {};
  FsGetFaceName(font, face, sizeof face);
  // Blanks are dropped because a blank would end a PostScript name: "Old Face" becomes "OldFace".
  // If the result is still not a plain name the answer is 0, and PsDownloadFonts passes over the
  // entry.
  std::string name;
  for (const char* c = face; *c; ++c)
    if (*c != ' ') name += *c;
  std::snprintf(out, size_t(bytes), "%s", name.c_str());
  PsStyleSuffix(out, bytes, entry);
  return PsIsPlainName(out);
}

int PsSameFontFace(const PsFontEntry* a, const PsFontEntry* b) {
  return a->face == b->face &&
         (a->styleBits & FONT_STYLE_KEY_MASK) == (b->styleBits & FONT_STYLE_KEY_MASK);
}

// The mode alone is not enough: PsDefineFont also marks unused or unprintable entries as by name,
// yet writes no definition for them. Both flags are therefore required before a later entry may
// rely on this one.
const PsFontEntry* PsEarlierDefinedFont(const FontUsageData* list, uint32_t index) {
  const PsFontEntry* entry = &list->entries[index];
  for (uint32_t i = 0; i < index; ++i) {
    const PsFontEntry* e = &list->entries[i];
    if (PsSameFontFace(e, entry) && e->mode == PS_FONT_BY_NAME &&
        (e->flags & (FONT_FLAG_USED | FONT_FLAG_PRINTABLE)) == (FONT_FLAG_USED | FONT_FLAG_PRINTABLE))
      return e;
  }
  return nullptr;
}

void PsDefineFont(PrintJob* job, FsFont* font, FontUsageData* list, uint32_t index,
                  const char* name) {
  PsFontEntry* entry = &list->entries[index];
  entry->mode = PS_FONT_BY_NAME;
  if ((entry->flags & (FONT_FLAG_USED | FONT_FLAG_PRINTABLE)) != (FONT_FLAG_USED | FONT_FLAG_PRINTABLE))
    return;
  // The face and style are already defined in the stream, so the entry only takes over that
  // selection name and no second width table is written.
  if (const PsFontEntry* defined = PsEarlierDefinedFont(list, index)) {
    CopyName(entry->selectionName, FieldText(defined->selectionName).c_str());
    return;
  }
  // A name with this prefix is already a re-encoded font. It is selected as it stands, without
  // widths or a copy.
  if (!std::strncmp(name, PS_REENCODED_PREFIX, std::strlen(PS_REENCODED_PREFIX))) {
    CopyName(entry->selectionName, name);
    return;
  }
  // The advances the page was laid out with, then the re-encoded copy under a derived name.
  PsPrintf(job, "%s", PS_FONT_WIDTHS_OPEN);
  for (int code = 0; code < 256; ++code) {
    int32_t width = 0;
    FsCharAdvance(font, uint16_t(code), &width);
    PsPrintf(job, PS_FMT_FONT_WIDTH, int(width));
    // Lines break after codes 15, 31 and so on up to 239. The closing text follows code 255
    // directly.
    if (code % 16 == 15 && code > 0 && code < 255) PsPrintf(job, "\n");
  }
  PsPrintf(job, "%s", PS_FONT_WIDTHS_CLOSE);
  char derived[FONT_RESOURCE_NAME_BYTES];
  PsDerivedFontName(entry, name, derived, sizeof derived);
  // Text selects the derived name from here on, while `name` stays the font that the copy is made
  // from.
  CopyName(entry->selectionName, derived);
  PsPrintf(job, PS_FMT_FONT_COPY, derived);
  PsPrintf(job, PS_FMT_FONT_DEFINE, name);
}

int PsSendFontFile(PrintJob* job, HMMIO file, const char* name) {
  const LONG size = mmioSeek(file, 0, SEEK_END);
  if (size < 0) return 0;
  ResourceComment(job, name);
  bool sent;
  if (IsPfb(file)) {
    sent = SendPfb(job, file, size);
  } else {
    sent = mmioSeek(file, 0, SEEK_SET) == 0 && SendTextSegment(job, file, uint32_t(size), 256);
  }
  // The end comment is written even when sending failed, so the resource comments stay paired.
  PsPrintf(job, "\n%s\n", ResLoadString(PS_STR_END_RESOURCE));
  return sent && !job->cancelled;
}

// Answers 0 when there is no usable name, 1 when the file is still to be sent and 2 when the name
// is enough. Outside file mode, 2 means an earlier entry has defined the font. In file mode it
// means that files are not to be embedded, and repeats are left to PsDownloadFontFile.
int PsFontPostScriptName(PrintJob* job, const FontUsageData* list, uint32_t index,
                         const char* face, char* out, int bytes) {
  const PsFontEntry* entry = &list->entries[index];
  if (PrnOutputMode(job) != PRN_MODE_FILE) {
    if (const PsFontEntry* defined = PsEarlierDefinedFont(list, index)) {
      std::snprintf(out, size_t(bytes), "%s", FieldText(defined->resourceName).c_str());
      return 2;
    }
  }
  if (FsFontFileName(face, StyleIndex(entry), out, bytes) != 1 || !PsIsPlainName(out)) return 0;
  if (PrnOutputMode(job) != PRN_MODE_FILE) return 1;
  return job->colorFlags & kFileConvert ? 1 : 2;
}

int PsDownloadFontFile(PrintJob* job, FsFont* font, FontUsageData* list, uint32_t index,
                       const char* face) {
  PsFontEntry* entry = &list->entries[index];
  char name[FS_FILE_PS_NAME_BYTES];
  const int found = PsFontPostScriptName(job, list, index, face, name, sizeof name);
  if (!found) return 0;
  // The selection name is held in a buffer of its own because PsSetEntryNames writes the same
  // field it would otherwise be read from.
  char selection[FONT_RESOURCE_NAME_BYTES];
  if (found == 2) {
    PsDefineFont(job, font, list, index, name);
    std::snprintf(selection, sizeof selection, "%s", FieldText(entry->selectionName).c_str());
    // In file mode the font was only named, so it is recorded as needed. In the other modes an
    // earlier entry has supplied it.
    PsSetEntryNames(entry, name, selection,
                    PrnOutputMode(job) == PRN_MODE_FILE ? FONT_NAME_NEEDED : FONT_NAME_SUPPLIED);
    return 1;
  }
  if (const PsFontEntry* defined = PsEarlierDefinedFont(list, index)) {
    // PsDefineFont is not called for a repeat, so the mode has to be set here.
    entry->mode = PS_FONT_BY_NAME;
    std::snprintf(selection, sizeof selection, "%s", FieldText(defined->selectionName).c_str());
  } else {
    char path[1024];
    if (FsFontFilePath(face, StyleIndex(entry), path, sizeof path) != 1) return 0;
    HMMIO file = mmioOpenA(path, nullptr, MMIO_READ);
    if (!file) return 0;
    const int sent = PsSendFontFile(job, file, name);
    mmioClose(file, 0);
    // The entry is defined only after the whole file has gone out. A failed send returns with the
    // mode still at outlines, so no text selects a font that is incomplete.
    if (!sent) return 0;
    PsDefineFont(job, font, list, index, name);
    std::snprintf(selection, sizeof selection, "%s", FieldText(entry->selectionName).c_str());
  }
  PsSetEntryNames(entry, name, selection, FONT_NAME_SUPPLIED);
  return 1;
}

int PsDownloadFonts(PrintJob* job) {
  MemBlock* block = job->outputState ? job->outputState->fontUsage : nullptr;
  auto* list = static_cast<FontUsageData*>(MemBlockLock(block));
  if (!list || MemBlockSize(block) < FontListBytes(0)) return !job->cancelled;
  // The stored count is held to the entries that fit in the block: a count of 5 in a block with
  // room for 3 gives 3.
  const uint32_t count = std::min<uint32_t>(
      list->count, uint32_t((MemBlockSize(block) - FontListBytes(0)) / sizeof(PsFontEntry)));
  const int mode = PrnOutputMode(job);
  const bool handled = mode == PRN_MODE_PASS_THROUGH ||
                       (mode == PRN_MODE_FILE && (job->colorFlags & kFileFonts));
  const bool convert = (job->colorFlags & kConvertTrueType) &&
                       ((mode == PRN_MODE_PASS_THROUGH && (job->colorFlags & kPassThroughDownloads)) ||
                        (mode == PRN_MODE_FILE && (job->colorFlags & kFileConvert)));
  for (uint32_t i = 0; i < count && !job->cancelled; ++i) {
    PsFontEntry* entry = &list->entries[i];
    // Driver fonts need the driver's font escapes, which no platform printer offers: such
    // fonts keep their mode and are drawn as outlines.
    if (mode == PRN_MODE_PASS_THROUGH && entry->driverFont) continue;
    char face[FS_FACE_NAME_BYTES] = {};
    FsFont* font = FaceOfEntry(entry, face, sizeof face)
                       ? FsCreateFont(FsFaceId(face), entry->styleBits, kMetricsSize)
                       : nullptr;
    char name[FONT_RESOURCE_NAME_BYTES];
    if (!font || !PsFontBaseName(font, entry, name, sizeof name)) {
      FsReleaseFont(font);
      continue;
    }
    // Outlines are the starting point, under the face's own names. A successful download replaces
    // both the mode and the names.
    entry->mode = PS_FONT_OUTLINES;
    PsSetEntryNames(entry, face, name, 0);
    // A face with an installed Type 1 file is sent as that file; the others are outline faces
    // to convert.
    if (handled && (entry->flags & FONT_FLAG_PRINTABLE)) {
      char file[FS_FILE_PS_NAME_BYTES];
      const bool type1 = FsFontFileName(face, StyleIndex(entry), file, sizeof file) == 1;
      const bool sendFiles = mode == PRN_MODE_FILE || (job->colorFlags & kPassThroughDownloads);
      // The result is not needed, since a failed download leaves the outline mode set above. A
      // Type 1 face whose files may not be sent also stays as outlines and is not converted.
      if (type1 && sendFiles) PsDownloadFontFile(job, font, list, i, face);
      else if (!type1 && convert) PsConvertTrueTypeFont(job, font, list, i);
    }
    FsReleaseFont(font);
  }
  return !job->cancelled;
}
