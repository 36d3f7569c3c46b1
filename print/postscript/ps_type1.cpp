/*
 * Builds a Type 1 font in PFB form from a font's glyph outlines, so that the printer can show its
 * characters by name. PsConvertTrueTypeFont gathers the codes the job uses, has PfbWrite produce
 * the font in a temporary file, sends that file and records the names in the usage list. PfbWrite
 * writes a clear segment, an encrypted one with a charstring per glyph, and a clear trailer.
 * Outlines become charstrings in T1BuildCharString, which are encrypted once by themselves and
 * again as part of the eexec stream. That stream's cipher state runs through all writes of the
 * segment, so their order is fixed.
 */
#include "print/postscript/ps_type1.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/memory/mem_block.h"
#include "foundation/temp_storage.h"
#include "print/font_list.h"
#include "print/postscript/ps_fonts.h"
#include "print/postscript/ps_texts.h"
#include "render/fonts/font_service.h"
#include "render/output_device.h"

namespace {

// ISO Latin-1 with the Windows punctuation, as the prolog's re-encoding has it.
const char* const kGlyphNames[256] = {
    ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef",
    ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef",
    ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef",
    ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef",
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle",
    "parenleft", "parenright", "asterisk", "plus", "comma", "minus", "period", "slash",
    "zero", "one", "two", "three", "four", "five", "six", "seven",
    "eight", "nine", "colon", "semicolon", "less", "equal", "greater", "question",
    "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "bracketleft", "backslash", "bracketright", "asciicircum", "underscore",
    "grave", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "braceleft", "bar", "braceright", "asciitilde", ".notdef",
    "Euro", ".notdef", "quotesinglbase", ".notdef", "quotedblbase", "ellipsis", ".notdef", ".notdef",
    ".notdef", "perthousand", ".notdef", "guilsinglleft", ".notdef", ".notdef", ".notdef", ".notdef",
    "dotlessi", "quoteleft", "quoteright", "quotedblleft", "quotedblright", "bullet", "endash", "emdash",
    "dieresis", "trademark", "ring", "guilsinglright", ".notdef", "hungarumlaut", "ogonek", "caron",
    "space", "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar", "section",
    "dieresis", "copyright", "ordfeminine", "guillemotleft", "logicalnot", "hyphen", "registered", "macron",
    "degree", "plusminus", "twosuperior", "threesuperior", "acute", "mu", "paragraph", "periodcentered",
    "cedilla", "onesuperior", "ordmasculine", "guillemotright", "onequarter", "onehalf", "threequarters", "questiondown",
    "Agrave", "Aacute", "Acircumflex", "Atilde", "Adieresis", "Aring", "AE", "Ccedilla",
    "Egrave", "Eacute", "Ecircumflex", "Edieresis", "Igrave", "Iacute", "Icircumflex", "Idieresis",
    "Eth", "Ntilde", "Ograve", "Oacute", "Ocircumflex", "Otilde", "Odieresis", "multiply",
    "Oslash", "Ugrave", "Uacute", "Ucircumflex", "Udieresis", "Yacute", "Thorn", "germandbls",
    "agrave", "aacute", "acircumflex", "atilde", "adieresis", "aring", "ae", "ccedilla",
    "egrave", "eacute", "ecircumflex", "edieresis", "igrave", "iacute", "icircumflex", "idieresis",
    "eth", "ntilde", "ograve", "oacute", "ocircumflex", "otilde", "odieresis", "divide",
    "oslash", "ugrave", "uacute", "ucircumflex", "udieresis", "yacute", "thorn", "ydieresis"};

// Operator codes of Type 1 charstrings; each follows its operands.
constexpr uint8_t kHsbw = 13, kRmoveto = 21, kRlineto = 5, kRrcurveto = 8, kClosepath = 9,
                  kEndchar = 14;
// Put before every charstring, to match the lenIV of 4 in the private part: a reader decrypts that
// many bytes and throws them away.
constexpr uint8_t kLeadBytes[4] = {20, 21, 22, 23};

// A short write counts as failure.
bool WriteAll(HMMIO file, const void* bytes, size_t count) {
  return mmioWrite(file, static_cast<const char*>(bytes), LONG(count)) == LONG(count);
}

// `text` is taken by value because the encryption works in place. The state isn't reset, so each
// call continues the stream where the last one stopped.
bool WriteEncrypted(HMMIO file, uint16_t* eexec, std::string text) {
  auto* bytes = reinterpret_cast<uint8_t*>(text.data());
  T1Encrypt(bytes, int(text.size()), eexec, T1_EEXEC_KEY, 0);
  return WriteAll(file, text.data(), text.size());
}

// Used for both the encoding and the charstrings, whose names must agree. With full encoding code
// 300 is "c300"; without it the low byte picks a name from the table, so 65 is "A".
std::string GlyphName(uint16_t code, int fullEncoding) {
  if (!fullEncoding) return kGlyphNames[code & 0xFF];
  char name[16];
  std::snprintf(name, sizeof name, PS_FMT_T1_NUMBERED_NAME, unsigned(code));
  return name;
}

// A segment header at `start` for the bytes written since, then back to the end.
bool CloseSegment(HMMIO file, LONG start, uint8_t type) {
  const LONG end = mmioSeek(file, 0, SEEK_CUR);
  // Also catches a failed seek, which returns -1.
  if (end < start + 6) return false;
  const uint32_t length = uint32_t(end - start - 6);
  // The length leaves out the header itself and goes low byte first: 1000 bytes of data give E8 03
  // 00 00.
  const uint8_t header[6] = {0x80, type, uint8_t(length), uint8_t(length >> 8),
                             uint8_t(length >> 16), uint8_t(length >> 24)};
  return mmioSeek(file, start, SEEK_SET) == start && WriteAll(file, header, 6) &&
         mmioSeek(file, end, SEEK_SET) == end;
}

// Skips the six bytes of the header, whose length isn't known yet; CloseSegment fills them in.
// Each successful call needs its CloseSegment before the next segment starts.
bool OpenSegment(HMMIO file, LONG* start) {
  *start = mmioSeek(file, 0, SEEK_CUR);
  return *start >= 0 && mmioSeek(file, 6, SEEK_CUR) == *start + 6;
}

bool WriteClearText(HMMIO file, const char* name, int count, const uint16_t* codes,
                    int fullEncoding) {
  std::string text;
  char line[160];
  std::snprintf(line, sizeof line, PS_FMT_T1_HEADER, name);
  text += line;
  std::snprintf(line, sizeof line, PS_FMT_T1_FONT_NAME, name);
  text += PS_T1_CLEAR_START;
  text += line;
  text += PS_T1_CLEAR_TYPE;
  std::snprintf(line, sizeof line, PS_FMT_T1_MATRIX, PS_T1_UNIT, PS_T1_UNIT);
  text += line;
  text += PS_T1_ENCODING_START;
  // Full encoding names every code from 32 to 255, whether or not the font gets a glyph for it;
  // otherwise just the given codes are named and the rest stay .notdef.
  for (int c = 0; c < (fullEncoding ? 256 : count); ++c) {
    const uint16_t code = fullEncoding ? uint16_t(c) : codes[c];
    if (fullEncoding && code < 32) continue;
    std::snprintf(line, sizeof line, PS_FMT_T1_ENCODING, unsigned(code),
                  GlyphName(code, fullEncoding).c_str());
    text += line;
  }
  text += PS_T1_CLEAR_END;
  return WriteAll(file, text.data(), text.size());
}

}  // namespace

// Writes a charstring number in its shortest form and returns the bytes used; `out` must have room
// for 5.
int T1EncodeNumber(uint8_t* out, int32_t value) {
  if (value >= -107 && value <= 107) {
    // One byte from 32 to 246: -107 gives 32, 0 gives 139 and 107 gives 246.
    out[0] = uint8_t(value + 139);
    return 1;
  }
  if (value >= 108 && value <= 1131) {
    // 1000 - 108 = 892 = 3 x 256 + 124, so the bytes are 250 and 124.
    out[0] = uint8_t((value - 108) / 256 + 247);
    out[1] = uint8_t((value - 108) % 256);
    return 2;
  }
  if (value >= -1131 && value <= -108) {
    // The same on the magnitude with a different base: -1000 gives 254 and 124.
    out[0] = uint8_t((-value - 108) / 256 + 251);
    out[1] = uint8_t((-value - 108) % 256);
    return 2;
  }
  // Anything else takes the mark 255 and four bytes, high byte first: 2000 gives 255, 0, 0, 7,
  // 208. The unsigned copy keeps the shifts well defined for negative values.
  const uint32_t v = uint32_t(value);
  out[0] = 255;
  out[1] = uint8_t(v >> 24);
  out[2] = uint8_t(v >> 16);
  out[3] = uint8_t(v >> 8);
  out[4] = uint8_t(v);
  return 5;
}

// The upper byte of the 16-bit state masks the plain byte, and the resulting cipher byte goes into
// the next state. Each byte thus depends on all those before it, so nothing can be inserted or
// reordered afterwards.
uint8_t T1EncryptByte(uint16_t* state, uint8_t plain, uint16_t key, int reset) {
  if (reset) *state = key;
  const uint8_t cipher = uint8_t(plain ^ (*state >> 8));
  *state = uint16_t((cipher + *state) * 52845u + 22719u);
  return cipher;
}

// Encrypts in place. `key` matters just when `reset` is set; otherwise the state carried in from
// the previous call goes on.
void T1Encrypt(uint8_t* bytes, int count, uint16_t* state, uint16_t key, int reset) {
  if (reset) *state = key;
  for (int i = 0; i < count; ++i) bytes[i] = T1EncryptByte(state, bytes[i], key, 0);
}

const char* T1GlyphName(uint8_t code) { return kGlyphNames[code]; }

// Turns an outline into an unencrypted charstring with the lead bytes in front. `count` must be at
// least 1, as the first point is read at once, and `out` must hold T1_CHARSTRING_MAX bytes.
// Returns the length, or 0 with `out` untouched if the glyph is too long.
int T1BuildCharString(const int32_t* points, const uint8_t* types, int count, int32_t width,
                      uint8_t* out) {
  // The smallest x of all points, control points included, serves as the left side bearing.
  int32_t left = points[0];
  for (int i = 1; i < count; ++i) left = std::min(left, points[i * 2]);
  std::vector<uint8_t> bytes(kLeadBytes, kLeadBytes + 4);
  auto number = [&](int32_t v) {
    uint8_t b[5];
    bytes.insert(bytes.end(), b, b + T1EncodeNumber(b, v));
  };
  number(left);
  number(width);
  bytes.push_back(kHsbw);
  // hsbw leaves the current point at (left, 0), so the first move is measured from there and not
  // from the origin.
  int32_t cx = left, cy = 0, startX = 0, startY = 0;
  // Charstrings hold relative coordinates: going from (100, 0) to (150, 20) writes 50 and 20. cx
  // and cy must follow each point written, or all later ones shift.
  auto to = [&](int i) {
    number(points[i * 2] - cx);
    number(points[i * 2 + 1] - cy);
    cx = points[i * 2];
    cy = points[i * 2 + 1];
  };
  for (int i = 0; i < count; ++i) {
    // The node's kind is in the upper two bits; the others don't matter here.
    const uint8_t kind = types[i] & 0xC0;
    // The node before a move, and the last one, close their subpath.
    const bool closes = i + 1 == count || (types[i + 1] & 0xC0) == NODE_MOVE;
    if (kind == NODE_MOVE) {
      to(i);
      bytes.push_back(kRmoveto);
      startX = cx;
      startY = cy;
    } else if (kind == NODE_CONTROL && i + 2 < count) {
      to(i);
      to(i + 1);
      to(i + 2);
      bytes.push_back(kRrcurveto);
      i += 2;
      // Tested anew because `closes` was worked out for the first of the three nodes, not for the
      // end point.
      if (i + 1 == count || (types[i + 1] & 0xC0) == NODE_MOVE) bytes.push_back(kClosepath);
    } else if (closes && points[i * 2] == startX && points[i * 2 + 1] == startY) {
      bytes.push_back(kClosepath);  // the current point stays where it was
    } else {
      to(i);
      bytes.push_back(kRlineto);
      if (closes) bytes.push_back(kClosepath);
    }
    // The extra byte is reserved for endchar.
    if (bytes.size() + 1 > size_t(T1_CHARSTRING_MAX)) return 0;
  }
  bytes.push_back(kEndchar);
  std::memcpy(out, bytes.data(), bytes.size());
  return int(bytes.size());
}

namespace {

// Encrypts `bytes` in place with the charstring key, starting afresh for each glyph, then sends
// the whole line through the eexec stream. `length` includes the lead bytes, as RD reads exactly
// that many.
bool WriteCharStringLine(HMMIO file, uint16_t* eexec, const std::string& name, uint8_t* bytes,
                         int length) {
  uint16_t state = 0;
  T1Encrypt(bytes, length, &state, T1_CHARSTRING_KEY, 1);
  char head[96];
  std::snprintf(head, sizeof head, PS_FMT_T1_CHARSTRING, name.c_str(), length);
  std::string line = head;
  // Appended with its length, since encrypted data may contain zero bytes.
  line.append(reinterpret_cast<const char*>(bytes), size_t(length));
  line += PS_T1_CHARSTRING_END;
  return WriteEncrypted(file, eexec, line);
}

}  // namespace

int PfbWriteCharString(HMMIO file, uint16_t* eexec, const int32_t* points, const uint8_t* types,
                       int count, int32_t width, int fullEncoding, uint16_t code) {
  // An outline without points gets no charstring and isn't an error. One that is too long returns
  // 0, which makes PfbWrite give up the whole font.
  if (count < 1) return 1;
  uint8_t bytes[T1_CHARSTRING_MAX];
  const int length = T1BuildCharString(points, types, count, width, bytes);
  return length > 0 && WriteCharStringLine(file, eexec, GlyphName(code, fullEncoding), bytes, length);
}

// Writes the complete font from the start of `file` and returns 1, or 0 at the first failure,
// which leaves a partial file behind. The position ends up behind the last byte, so the caller
// must rewind before reading.
int PfbWrite(const char* name, FsFont* font, int count, const uint16_t* codes, int fullEncoding,
             HMMIO file) {
  LONG start = 0;
  if (!file || mmioSeek(file, 0, SEEK_SET) != 0 || !OpenSegment(file, &start) ||
      !WriteClearText(file, name, count, codes, fullEncoding) || !CloseSegment(file, start, 1))
    return 0;
  // The private part and the charstrings: one eexec stream.
  if (!OpenSegment(file, &start)) return 0;
  // Seeded once here; everything up to the closing text continues from this state.
  uint16_t eexec = T1_EEXEC_KEY;
  // The eexec reader discards the first four bytes it decrypts. The explicit length takes them in
  // whatever their values are.
  std::string privateStart(PS_T1_EEXEC_LEAD, 4);
  privateStart += PS_T1_PRIVATE;
  if (!WriteEncrypted(file, &eexec, privateStart)) return 0;
  char line[96];
  // The two extra places are for .notdef and the space, so 10 codes ask for 12. Characters skipped
  // below leave places unused.
  std::snprintf(line, sizeof line, PS_FMT_T1_CHARSTRINGS, count + 2);
  if (!WriteEncrypted(file, &eexec, line)) return 0;
  // .notdef and space: the space's width and nothing drawn.
  int32_t space = 0;
  FsCharAdvance(font, ' ', &space);
  // Put together by hand, as T1BuildCharString needs at least one point. The longest case is 4
  // lead bytes, 1 for the bearing, 5 for the width and 2 operators: 12 of the 16 bytes.
  for (const std::string& blank : {std::string(".notdef"), GlyphName(' ', fullEncoding)}) {
    uint8_t bytes[16];
    int n = 4;
    std::memcpy(bytes, kLeadBytes, 4);
    n += T1EncodeNumber(bytes + n, 0);
    n += T1EncodeNumber(bytes + n, space);
    bytes[n++] = kHsbw;
    bytes[n++] = kEndchar;
    if (!WriteCharStringLine(file, &eexec, blank, bytes, n)) return 0;
  }
  for (int c = 0; c < count; ++c) {
    int32_t width = 0;
    // A character without an advance or an outline is left out, and the font goes on without it.
    if (!FsCharAdvance(font, codes[c], &width)) continue;
    MemBlock* outline = FsGlyphOutline(font, codes[c]);
    const auto* data = static_cast<const uint8_t*>(MemBlockLock(outline));
    if (!data) {
      MemBlockFree(outline);
      continue;
    }
    uint16_t n = 0;
    std::memcpy(&n, data, 2);
    std::vector<int32_t> points(size_t(n) * 2);
    // Count, coordinate pairs, then types; the coordinates start at offset 2, so they are copied
    // into aligned storage. Everything is copied before the block is freed.
    std::memcpy(points.data(), data + 2, size_t(n) * 8);
    std::vector<uint8_t> types(data + 2 + size_t(n) * 8, data + 2 + size_t(n) * 9);
    MemBlockFree(outline);
    if (!PfbWriteCharString(file, &eexec, points.data(), types.data(), n, width, fullEncoding,
                            codes[c]))
      return 0;
  }
  // The closing text still belongs to the encrypted stream, so the segment is closed after it, as
  // type 2 (binary).
  if (!WriteEncrypted(file, &eexec, PS_T1_CLOSING) || !CloseSegment(file, start, 2)) return 0;
  if (!OpenSegment(file, &start)) return 0;
  std::string trailer;
  // The 512 zeros that the Type 1 format expects after the encrypted part, in 8 lines of 64;
  // cleartomark then removes what they leave on the stack.
  for (int i = 0; i < 8; ++i) trailer += std::string(64, '0') + "\r";
  trailer += PS_T1_TRAILER_END;
  if (!WriteAll(file, trailer.data(), trailer.size()) || !CloseSegment(file, start, 1)) return 0;
  // Type 3 marks the end of a PFB file.
  const uint8_t end[6] = {0x80, 3, 0, 0, 0, 0};
  return WriteAll(file, end, 6) ? 1 : 0;
}

// Makes the font of entry `index` available to the printer by name. Returns 1 when the entry has
// its names, 0 when there was nothing to convert or a step failed.
int PsConvertTrueTypeFont(PrintJob* job, FsFont* font, FontUsageData* list, uint32_t index) {
  PsFontEntry* entry = &list->entries[index];
  // A face that an earlier entry has already defined isn't sent again; this entry takes over its
  // names.
  if (const PsFontEntry* defined = PsEarlierDefinedFont(list, index)) {
    entry->mode = 3;
    PsSetEntryNames(entry, defined->resourceName, defined->selectionName, FONT_NAME_SUPPLIED);
    return 1;
  }
  // This entry's printable codes, then those of the later entries of its face and style.
  std::vector<uint16_t> codes;
  // Later entries are included because the font is sent once for all of them. Entries using "AB"
  // and "BC" give the codes A, B, C; the space is left out, as PfbWrite adds it itself.
  for (uint32_t i = index; i < list->count && codes.size() < size_t(FONT_CHARS_MAX); ++i) {
    const PsFontEntry& e = list->entries[i];
    if (i != index && !PsSameFontFace(&e, entry)) continue;
    // Keeps the count between 0 and FONT_CHARS_MAX before it is used as a limit for reading
    // `chars`.
    const int n = std::min(std::max(e.charCount, 0), FONT_CHARS_MAX);
    for (int c = 0; c < n && codes.size() < size_t(FONT_CHARS_MAX); ++c)
      if (e.chars[c] > 32 && e.chars[c] < 256 &&
          std::find(codes.begin(), codes.end(), e.chars[c]) == codes.end())
        codes.push_back(e.chars[c]);
  }
  if (codes.empty()) return 0;
  char name[FONT_RESOURCE_NAME_BYTES];
  if (!PsFontBaseName(font, entry, name, sizeof name)) return 0;

  TEMPID id = 0;
  HMMIO file = TempFileCreate(&id, 0);
  if (!file) return 0;
  // The rewind is needed because PfbWrite leaves the position at the end. The file is closed and
  // its block freed below whether or not this worked.
  const bool sent = PfbWrite(name, font, int(codes.size()), codes.data(), 0, file) &&
                    mmioSeek(file, 0, SEEK_SET) == 0 && PsSendFontFile(job, file, name);
  mmioClose(file, 0);
  TempBlockFree(id);
  if (!sent) return 0;
  PsDefineFont(job, font, list, index, name);
  // A terminated copy, so that PsSetEntryNames isn't given a pointer into the entry it changes.
  char selection[FONT_RESOURCE_NAME_BYTES];
  std::memcpy(selection, entry->selectionName, sizeof selection);
  selection[sizeof selection - 1] = 0;
  PsSetEntryNames(entry, name, selection, FONT_NAME_SUPPLIED);
  return 1;
}
