// The file-type tests that walk a file's structure: GIF blocks, JPEG markers, executable
// headers, a MacPaint scan line, PostScript comment headers, CGM commands, DXF groups, plotter
// commands, the record walk and the records of a Windows metafile without its placeable header.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "io/filter/recognise_bytes.h"

const char REC_PS_BBOX_KEYWORD[] = "%%BoundingBox";
const uint8_t REC_GIF87[6] = {'G', 'I', 'F', '8', '7', 'a'};
const uint8_t REC_GIF89[6] = {'G', 'I', 'F', '8', '9', 'a'};

namespace {

// Bytes of a GIF colour table whose size field is `packed` & 7.
int64_t GifTableBytes(int packed) { return 3 * (int64_t{2} << (packed & 7)); }

// Skips data sub-blocks from `pos`; -1 when the data end first.
int64_t GifSkipSubBlocks(const ProbeBytes& b, int64_t pos) {
  for (;;) {
    const int size = b.At(pos);
    if (size < 0) return -1;
    pos += 1 + size;
    if (size == 0) return pos;
  }
}

// The PostScript comment words a header carries.
constexpr const char* PS_MARKERS[] = {"%!PS-Adobe", "%%Creator", "%%Title"};
constexpr char PS_END_COMMENTS[] = "%%EndComments";
constexpr char PS_BBOX_FIRST_DELIMITERS[] = ":";
constexpr char PS_BBOX_DELIMITERS[] = " \t";
constexpr int PS_LINE_MAX = 159;

// The tokens strtok would find in `line`: the first cut by `first`, the next ones by `rest`.
int CountTokens(const std::string& line, const char* first, const char* rest, int wanted) {
  size_t pos = 0;
  int count = 0;
  const char* delimiters = first;
  while (count < wanted) {
    pos = line.find_first_not_of(delimiters, pos);
    if (pos == std::string::npos) break;
    const size_t end = line.find_first_of(delimiters, pos);
    ++count;
    delimiters = rest;
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return count;
}

// CGM command header at `pos`: class, id and the bytes to the next command; false when the
// header does not fit.
struct CgmHeader {
  int cls;
  int id;
  int64_t bytes;
};
bool ReadCgmHeader(const ProbeBytes& b, int64_t pos, CgmHeader* h) {
  uint32_t w = 0;
  if (!b.U16Be(pos, &w)) return false;
  h->cls = int(w >> 12);
  h->id = int((w >> 5) & 0x7F);
  int64_t length = w & 0x1F, header = 2;
  if (length == 31) {
    uint32_t longLength = 0;
    if (!b.U16Be(pos + 2, &longLength)) return false;
    length = longLength & 0x7FFF;
    header = 4;
  }
  h->bytes = header + length + (length & 1);
  return true;
}
constexpr char CGM_CLEAR_TEXT_KEYWORD[] = "BEGMF";

// DXF: a line of at most 134 characters ended by CR, LF or CR LF, from `pos`; false without an
// end inside the data and the limit.
constexpr int DXF_LINE_MAX = 134;
constexpr char DXF_SECTION_WORD[] = "SECTION";
bool ReadDxfLine(const ProbeBytes& b, int64_t* pos, std::string* line) {
  line->clear();
  for (int n = 0; n <= DXF_LINE_MAX; ++n) {
    const int c = b.At(*pos + n);
    if (c < 0) return false;
    if (c == '\r' || c == '\n') {
      *pos += n + 1;
      if (c == '\r' && b.Is(*pos, '\n')) ++*pos;
      return true;
    }
    line->push_back(char(c));
  }
  return false;
}

// Plotter commands and what each does to the scan.
enum HpglAction { HP_PLAIN, HP_INIT, HP_PEN, HP_LABEL, HP_TERMINATOR };
struct HpglCommand {
  char name[3];
  HpglAction action;
};
constexpr HpglCommand HPGL_COMMANDS[] = {
    {"IN", HP_INIT},  {"SP", HP_PEN},   {"LB", HP_LABEL}, {"DT", HP_TERMINATOR},
    {"PU", HP_PLAIN}, {"PD", HP_PLAIN}, {"PA", HP_PLAIN}, {"PR", HP_PLAIN},
    {"DF", HP_PLAIN}, {"DI", HP_PLAIN}, {"DR", HP_PLAIN}, {"SI", HP_PLAIN},
    {"SR", HP_PLAIN}, {"SC", HP_PLAIN}, {"IP", HP_PLAIN}, {"IW", HP_PLAIN},
    {"CI", HP_PLAIN}, {"AA", HP_PLAIN}, {"AR", HP_PLAIN}, {"EA", HP_PLAIN},
    {"ER", HP_PLAIN}, {"RA", HP_PLAIN}, {"RR", HP_PLAIN}, {"EW", HP_PLAIN},
    {"WG", HP_PLAIN}, {"FT", HP_PLAIN}, {"LT", HP_PLAIN}, {"PT", HP_PLAIN},
    {"SL", HP_PLAIN}, {"SS", HP_PLAIN}, {"SA", HP_PLAIN}, {"CS", HP_PLAIN},
    {"CA", HP_PLAIN}, {"PG", HP_PLAIN}, {"VS", HP_PLAIN}, {"TL", HP_PLAIN},
    {"XT", HP_PLAIN}, {"YT", HP_PLAIN}, {"OA", HP_PLAIN}, {"OC", HP_PLAIN},
    {"OI", HP_PLAIN}, {"OS", HP_PLAIN}, {"RO", HP_PLAIN}, {"CP", HP_PLAIN},
    {"PM", HP_PLAIN}, {"EP", HP_PLAIN}, {"FP", HP_PLAIN}, {"PE", HP_PLAIN},
    {"BP", HP_PLAIN}, {"PS", HP_PLAIN}, {"NR", HP_PLAIN}, {"CT", HP_PLAIN},
};
// A command that is followed by this ends the scan with a pass.
constexpr char HPGL_PASS_TEXT[] = "DF;";
constexpr int HPGL_WINDOW = 1024;
constexpr uint8_t HPGL_ETX = 0x03;
constexpr uint8_t ESC = 0x1B;

bool HpglSeparator(int c) {
  return c == 0x03 || c == 0x0A || c == 0x0D || c == 0x1A || c == ' ' || c == ',' || c == ';';
}

const HpglCommand* FindHpgl(int a, int b) {
  for (const HpglCommand& c : HPGL_COMMANDS)
    if (c.name[0] == a && c.name[1] == b) return &c;
  return nullptr;
}

// Skips a printer-language escape sequence at `pos` (the ESC): a parameter character, a group
// character and values ended by an upper-case letter (lower-case ones chain another value),
// or a two-character sequence.
int64_t SkipEscape(const ProbeBytes& b, int64_t pos, int64_t end) {
  ++pos;
  const int c = b.At(pos);
  if (c < 0x21 || c > 0x2F) return pos + 1;
  ++pos;
  if (b.In(pos, 0x60, 0x7E)) ++pos;
  while (pos < end) {
    int v = b.At(pos);
    while (pos < end && (std::isdigit(v) || v == '+' || v == '-' || v == '.')) v = b.At(++pos);
    if (pos >= end) break;
    ++pos;
    if (v < 0x60 || v > 0x7E) break;
  }
  return pos;
}

// Record walk: records of a type byte, a length byte and that many bytes.
int64_t RecordEnd(const ProbeBytes& b, int64_t pos) { return pos + 2 + b.At(pos + 1); }
bool RecordIs(const ProbeBytes& b, int64_t pos, int type, int b2) {
  return b.Has(pos, 4) && b.At(pos) == type && b.At(pos + 2) == b2;
}
// Passes over records of type 1; true when that reaches the end of the data.
bool SkipStep(const ProbeBytes& b, int64_t* pos) {
  while (*pos < b.length - 2 && b.At(*pos) == 1) *pos = RecordEnd(b, *pos);
  return *pos > b.length - 3;
}

}  // namespace

int GifImageCount(const ProbeBytes& b) {
  int64_t pos = 13;
  const int screen = b.At(10);
  if (screen < 0) return 0;
  if (screen & 0x80) pos += GifTableBytes(screen);
  int images = 0;
  uint32_t width = 0, height = 0;
  for (;;) {
    const int block = b.At(pos);
    if (block == 0x21) {
      const int label = b.At(pos + 1);
      if (label == 0xF9) {
        pos += 8;
        continue;
      }
      if (label == 0xFE) {
        pos = GifSkipSubBlocks(b, pos + 2);
      } else {
        const int size = b.At(pos + 2);
        if (size < 0) return images;
        pos = GifSkipSubBlocks(b, pos + 3 + size);
      }
      if (pos < 0) return images;
    } else if (block == 0x2C) {
      if (++images > 1) return images;
      const int packed = b.At(pos + 9);
      if (!b.U16(pos + 5, &width) || !b.U16(pos + 7, &height) || packed < 0) return images;
      pos += 10;
      if (packed & 0x80) pos += GifTableBytes(packed);
      // The next image of the same size, past the pixel data.
      int64_t next = -1;
      for (int64_t i = pos; i >= 0 && b.length - i >= 12; ++i) {
        uint32_t w = 0, h = 0;
        if (b.At(i) == 0x2C && b.U16(i + 5, &w) && b.U16(i + 7, &h) && w == width && h == height) {
          next = i;
          break;
        }
      }
      if (next < 0) return images;
      pos = next;
    } else {
      return images;
    }
  }
}

bool TiffHeader(const ProbeBytes& b) {
  static const uint8_t ii[4] = {'I', 'I', 0x2A, 0x00}, mm[4] = {'M', 'M', 0x00, 0x2A};
  return b.Eq(0, ii, 4) || b.Eq(0, mm, 4);
}

bool JpegMarkerWalk(const ProbeBytes& b) {
  if (TiffHeader(b)) return true;
  bool startOfImage = false;
  int64_t pos = 0;
  while (pos < b.length) {
    const int marker = b.At(pos + 1);
    if (b.At(pos) != 0xFF || marker < 0) return false;
    uint32_t length = 0;
    switch (marker) {
      case 0xC0: {
        const int components = b.At(pos + 9);
        return startOfImage && (components == 1 || components == 3 || components == 4);
      }
      case 0xC2:
        return true;
      case 0xD8:
        startOfImage = true;
        pos += 2;
        break;
      case 0xD9:
        startOfImage = false;
        pos += 2;
        break;
      case 0x01:
      case 0xD0: case 0xD1: case 0xD2: case 0xD3: case 0xD4: case 0xD5: case 0xD6: case 0xD7:
        pos += 2;
        break;
      case 0xDC:
        pos += 4;
        break;
      case 0xDD:
        pos += 6;
        break;
      case 0xDF:
        pos += 3;
        break;
      default:
        if (marker == 0xC4 || marker == 0xCC || marker == 0xDA || marker == 0xDB ||
            marker == 0xDE || (marker >= 0xE0 && marker <= 0xEE) || marker == 0xFE) {
          if (!b.U16Be(pos + 2, &length)) return false;
          pos += 2 + length;
          break;
        }
        return false;
    }
  }
  return false;
}

bool WindowsExecutable(const ProbeBytes& b) {
  uint32_t e = 0, version = 0;
  if (!b.Text(0, "MZ") || !b.U32(60, &e) || e >= uint64_t(b.length)) return false;
  static const uint8_t pe[4] = {'P', 'E', 0, 0};
  if (b.Eq(e, pe, 4)) return true;
  return b.Text(e, "NE") && b.Is(e + 54, 2) && b.U16(e + 62, &version) && version >= 0x300;
}

bool MacPaintLine(const ProbeBytes& b) {
  if (b.length < 70 || !b.Is(0, 0)) return false;
  int64_t pos = b.Text(65, "PNTG") ? 640 : 512;
  int made = 0;
  bool lastLiteral = false;
  while (made < 72) {
    const int d = b.At(pos);
    if (d < 0) return false;
    int count = 0, taken = 0;
    if (d & 0x80) {
      count = (257 - d) % 256;
      taken = 2;
      lastLiteral = false;
    } else {
      if (lastLiteral) return false;
      count = d + 1;
      taken = d + 2;
      lastLiteral = true;
    }
    if (!b.Has(pos, taken) || made + count > 72) return false;
    made += count;
    pos += taken;
  }
  return made == 72;
}

bool BinaryEpsHeader(const ProbeBytes& b) {
  static const uint8_t eps[4] = {0xC5, 0xD0, 0xD3, 0xC6};
  return b.Eq(0, eps, 4);
}

bool PostScriptHeaderScan(const ProbeBytes& b) {
  bool marker = false;
  int64_t pos = 0;
  for (;;) {
    while (b.At(pos) == '\r' || b.At(pos) == '\n') ++pos;
    if (pos >= b.length) return marker;
    std::string line;
    while (pos < b.length && int(line.size()) < PS_LINE_MAX) {
      const int c = b.At(pos);
      if (c == '\r' || c == '\n') break;
      line.push_back(char(c));
      ++pos;
    }
    if (line.find(REC_PS_BBOX_KEYWORD) != std::string::npos &&
        CountTokens(line, PS_BBOX_FIRST_DELIMITERS, PS_BBOX_DELIMITERS, 5) < 5)
      return false;
    for (const char* word : PS_MARKERS)
      if (line.find(word) != std::string::npos) marker = true;
    if (line.find(PS_END_COMMENTS) != std::string::npos) return marker;
  }
}

bool CgmCheck(const ProbeBytes& b) {
  if (b.length < 4) return false;
  CgmHeader h;
  if (ReadCgmHeader(b, 0, &h) && h.cls == 0 && h.id == 1) {
    int64_t pos = h.bytes;
    while (pos < b.length - 4) {
      if (!ReadCgmHeader(b, pos, &h)) return true;
      if ((h.cls == 0 && h.id == 3) || (h.cls == 1 && h.id == 1)) return true;
      if (h.cls != 0 && h.cls != 1 && h.cls != 6 && h.cls != 7) return false;
      pos += h.bytes;
    }
    return true;
  }
  int64_t pos = 0;
  while (b.At(pos) == ' ') ++pos;
  if (b.Has(pos, 5)) {
    char word[6] = {};
    for (int i = 0; i < 5; ++i) word[i] = char(std::toupper(b.At(pos + i)));
    if (std::strcmp(word, CGM_CLEAR_TEXT_KEYWORD) == 0) return true;
  }
  const int c = b.At(2);
  return b.Is(0, '0') && b.Is(1, ' ') && (c == 0x7E || c == 0x1B || c == 0x9C);
}

bool DxfCheck(const ProbeBytes& b, const char* binarySentinel) {
  if (b.length < 4) return false;
  if (binarySentinel && std::strlen(binarySentinel) == 18 && b.Eq(0, binarySentinel, 18))
    return true;
  int64_t pos = 0;
  std::string line;
  if (!ReadDxfLine(b, &pos, &line) || std::atoi(line.c_str()) != 0) return false;
  return ReadDxfLine(b, &pos, &line) && line.compare(0, 7, DXF_SECTION_WORD) == 0;
}

bool HpglScan(const ProbeBytes& b) {
  const int64_t end = b.length < HPGL_WINDOW ? b.length : HPGL_WINDOW;
  const int64_t start = b.Is(0, 0x11) ? 2 : 0;
  int64_t pos = start;
  bool label = false;
  for (;;) {
    while (end - pos >= 3 && HpglSeparator(b.At(pos))) ++pos;
    if (end - pos < 3) return false;
    if (b.At(pos) == ESC) {
      pos = SkipEscape(b, pos, end);
      continue;
    }
    const int c1 = std::toupper(b.At(pos)), c2 = std::toupper(b.At(pos + 1));
    const HpglCommand* command = FindHpgl(c1, c2);
    if (command == nullptr) return false;
    const int64_t after = pos + 2;
    const char three[4] = {char(c1), char(c2), char(b.At(after)), 0};
    if (command->action == HP_INIT && pos == start && b.Is(after, ';')) return true;
    if (std::strcmp(three, HPGL_PASS_TEXT) == 0) return true;
    pos = after;
    switch (command->action) {
      case HP_PEN: {
        int64_t p = pos;
        if (b.Is(p, ' ')) ++p;
        if (label && b.In(p, '1', '8')) return true;
        break;
      }
      case HP_LABEL:
        label = true;
        while (pos < end && b.At(pos) != HPGL_ETX) ++pos;
        ++pos;
        continue;
      case HP_TERMINATOR:
        while (pos < end && b.At(pos) != ';') ++pos;
        ++pos;
        continue;
      default:
        break;
    }
    if (b.Is(pos, ';')) {
      ++pos;
      continue;
    }
    while (pos < end) {
      const int c = b.At(pos);
      if (std::isalpha(c) || c == ESC || c == ';') break;
      ++pos;
    }
  }
}

bool RecordWalk(const ProbeBytes& b) {
  if (b.length < 3) return false;
  int64_t pos = (b.Is(0, 2) && b.Is(2, 0)) ? RecordEnd(b, 0) : 0;
  // A group of records of type 2 with byte +2 equal to 1, from 0x7E to 0x7F.
  if (SkipStep(b, &pos)) return true;
  if (RecordIs(b, pos, 2, 1) && b.Is(pos + 3, 0x7E)) {
    pos += 4;
    for (;;) {
      if (pos > b.length - 3) return true;
      if (!RecordIs(b, pos, 2, 1)) return false;
      const bool last = b.Is(pos + 3, 0x7F);
      pos = RecordEnd(b, pos);
      if (last) break;
    }
  }
  // A bracket of records with byte +2 equal to 4.
  if (SkipStep(b, &pos)) return true;
  if (RecordIs(b, pos, 2, 4) && b.Is(pos + 3, 0x7E)) {
    pos += 4;
    if (!RecordIs(b, pos, 2, 4)) return false;
    pos = RecordEnd(b, pos);
    if (pos > b.length - 3) return true;
    if (!RecordIs(b, pos, 2, 4) || !b.Is(pos + 3, 0x7F)) return false;
    pos += 4;
  }
  if (SkipStep(b, &pos)) return true;
  static const uint8_t tail[4] = {2, 2, 2, 0x7E};
  return b.Eq(pos, tail, 4);
}

int64_t ProbeBytes::Find(const char* text, int64_t from, int64_t end) const {
  const int64_t n = int64_t(std::strlen(text));
  if (end < 0 || end > length) end = length;
  for (int64_t i = from < 0 ? 0 : from; i + n <= end; ++i)
    if (std::memcmp(data + i, text, size_t(n)) == 0) return i;
  return -1;
}

bool BareWmfWalk(const ProbeBytes& b) {
  constexpr int64_t HEADER_BYTES = 18, END_RECORD_WORDS = 3;
  uint32_t type = 0, headerWords = 0, version = 0, fileWords = 0;
  if (!b.U16(0, &type) || !b.U16(2, &headerWords) || !b.U16(4, &version) || !b.U32(6, &fileWords))
    return false;
  if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
    return false;
  // The size in words holds the header and the end record; a probe shorter than the probe's
  // limit is the whole file, which holds that size, else the file reaches past the probe.
  const int64_t end = int64_t{fileWords} * 2;
  const bool whole = b.length < FLT_PROBE_MAX;
  if (end < HEADER_BYTES + 2 * END_RECORD_WORDS || (whole ? end > b.length : end < b.length))
    return false;
  // Records of at least 3 words that stay within the size, up to the end record that closes it.
  int64_t at = HEADER_BYTES;
  uint32_t words = 0, function = 0;
  while (b.U32(at, &words) && b.U16(at + 4, &function)) {
    if (words < END_RECORD_WORDS || int64_t{words} * 2 > end - at) return false;
    if (function == 0) return words == END_RECORD_WORDS && at + 2 * END_RECORD_WORDS == end;
    at += int64_t{words} * 2;
  }
  return !whole;
}
