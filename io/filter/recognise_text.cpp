// The file-type tests that classify documents by scanning their bytes: word-processor headers,
// printer control codes, dot commands, tagged text, blocks of 128 bytes, a versioned signature
// and plain text.
#include <cstring>

#include "io/filter/recognise_bytes.h"

namespace {

// Printer control codes {first byte, second byte at `distance`, kind}; kind 9 marks a file
// that is not of the format.
struct ControlCode {
  uint8_t first;
  uint8_t second;
  // Counted from the first byte: 2 leaves one byte between the pair, which may be anything but a
  // repeat of the first.
  uint8_t distance;
  uint8_t kind;
};
constexpr ControlCode CONTROL_CODES[23] = {
    {0x1B, '@', 1, 1}, {0x1B, 'E', 1, 1}, {0x1B, 'F', 1, 1}, {0x1B, 'G', 1, 1},
    {0x1B, 'H', 1, 1}, {0x1B, '-', 1, 1}, {0x1B, '4', 1, 1}, {0x1B, '5', 1, 1},
    {0x1B, 'W', 1, 1}, {0x1B, 'x', 1, 1}, {0x1B, 'M', 1, 1}, {0x1B, 'P', 1, 1},
    {0x1B, 'g', 1, 1}, {0x1B, '0', 1, 1}, {0x1B, '2', 1, 1}, {0x1B, 'C', 1, 2},
    {0x1B, 'l', 1, 2}, {0x1B, 'Q', 1, 2}, {0x0E, 0x0F, 2, 3}, {0x0F, 0x12, 2, 3},
    {0x1B, 'S', 1, 3}, {0x1B, 'T', 1, 3}, {0x00, 0x00, 2, 9},
};
// 1 lowers the thresholds of the control-code and dot-command scans.
constexpr int SCAN_SWITCH = 0;

// Dot commands as the table holds them (lower case; files carry the upper-case form), each
// with the kind it stands for.
struct DotCommand {
  char name[3];
  // The kind the command votes for; the highest among the commands matched wins.
  int weight;
};
constexpr DotCommand DOT_COMMANDS[17] = {
    {"pa", 0}, {"cp", 0}, {"lh", 0}, {"mt", 0}, {"mb", 0}, {"he", 1}, {"fo", 1}, {"pn", 1},
    {"op", 1}, {"pl", 1}, {"po", 1}, {"lm", 2}, {"rm", 2}, {"pf", 2}, {"oj", 2}, {"uj", 2},
    {"ig", 2},
};

constexpr uint8_t COMPOUND_FILE[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr char TYPESETTING_COMMAND[] = ".se ttname '";

// Row 105's block signature, at offsets of 128.
constexpr char BLOCK_SIGNATURE[] = "DOCBLOCK01";

// Row 110's signatures: the version byte follows A or B, or an A found in blocks of 512
// behind C.
constexpr char VERSION_SIG_A[] = "MVI1";
constexpr char VERSION_SIG_B[] = "MVHD";
constexpr char VERSION_SIG_C[] = "MOVIHEAD";

int Upper(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

}  // namespace

// Returns 0 unless the digit and tag match. The 128-byte minimum keeps the four word reads inside
// the data, so their results need no check.
int WordProcessorHeader(const ProbeBytes& b) {
  static const uint8_t tag[5] = {0xBE, 0, 0, 0, 0xAB};
  if (b.length < 128 || !(b.Is(0, '1') || b.Is(0, '2')) || !b.Eq(1, tag, 5)) return 0;
  uint32_t a = 0, bb = 0, c = 0, d = 0;
  b.U16(0x1C, &a);
  b.U16(0x6A, &bb);
  b.U16(0x76, &c);
  b.U16(0x74, &d);
  if (!b.Is(0x60, 0) || !b.Is(0x61, 0) || a == 0 || bb == 0) return 78;
  return c == 0 && d == 0 ? 79 : 80;
}

// Passes at the tenth counted code, but reads on to the end of the probe, because a later zero
// byte can still reject the file.
bool ControlCodeScan(const ProbeBytes& b) {
  const int threshold = SCAN_SWITCH == 1 ? 2 : 10;
  int count = 0;
  bool taken = false, notFormat = false;
  int64_t pos = 0;
  while (pos < b.length) {
    const int here = b.At(pos);
    int64_t step = 1;
    for (const ControlCode& e : CONTROL_CODES) {
      if (here != e.first) continue;
      if (b.At(pos + e.distance) != e.second) {
        // Only the zero pair has equal bytes, so a zero without another two places on, or too near
        // the end, fails at once.
        if (e.first == e.second) return false;
        continue;
      }
      // In a run of zeros only the last one gets here to set notFormat, so every zero byte the
      // scan stops at rejects the file.
      if (b.At(pos + 1) != here) {
        if (e.kind == 9) {
          notFormat = true;
        } else if (!taken && ++count >= threshold) {
          taken = true;
        } else {
          // Moves to the code's second byte, which may begin another code: 0E x 0F y 12 counts
          // twice.
          step = e.distance;
        }
        break;
      }
    }
    pos += step;
  }
  if (!taken || notFormat) return false;
  static const uint8_t icon[4] = {0, 0, 1, 0};
  const bool pcx = b.Is(0, 0x0A) && b.In(1, 0, 0x0A) && b.In(2, 0, 0x01) && b.In(3, 0, 0x40);
  return !pcx && !b.Eq(0, icon, 4);
}

// Kind 0 is a real answer, so callers must test for -1 and not for zero. Dot commands and frames
// are tried in one pass, and marked word ends only when that pass decides nothing.
int DotCommandKind(const ProbeBytes& b) {
  if ((b.length > 8 && b.Eq(0, COMPOUND_FILE, 8)) || b.length < 13 || b.Text(0, "PK") ||
      b.Text(0, ".****") || b.Text(0, TYPESETTING_COMMAND))
    return -1;
  const int threshold = SCAN_SWITCH == 1 ? 3 : 5;
  const int64_t end = b.length - 5;
  int kind = 0, matches = 0, framed = 0;
  bool lineStart = true;
  for (int64_t pos = 0; pos < end; ++pos) {
    const int c = b.At(pos);
    if (c == '.' && lineStart) {
      const int c1 = b.At(pos + 1), c2 = b.At(pos + 2);
      for (const DotCommand& d : DOT_COMMANDS) {
        if (Upper(d.name[0]) != c1 || Upper(d.name[1]) != c2) continue;
        if (d.weight > kind) kind = d.weight;
        // The sixth match decides: five PA and one HE give kind 1, the highest weight seen so far.
        if (++matches > threshold) return kind;
      }
    } else if (c == 0x1D && b.length - pos > 20 && b.Is(pos + 2, 0)) {
      // The length counts the bytes after its own two, up to and including the closing 0x1D, and
      // is repeated two bytes before that. With length 4, the repeat is at pos + 4 and the close
      // at pos + 6.
      const int len = b.At(pos + 1);
      const int64_t n = len + 2;
      if (pos + n < end && b.Is(pos + n, 0x1D) && b.Is(pos + n - 2, len) && ++framed >= 4) return 3;
    }
    // 0x8A is a line feed with the high bit set.
    lineStart = c == 0x0A || c == 0x8A;
  }
  int places = 0;
  for (int64_t i = 2; i < end; ++i) {
    const int prev = b.At(i - 1);
    // Counts words whose last character has the high bit set before a space; 0xB0 to 0xDF are left
    // out, and the hundredth place decides.
    if (b.Is(i, ' ') && (prev & 0x80) && !(prev >= 0xB0 && prev <= 0xDF) &&
        b.In(i - 2, 0x21, 0x7F) && ++places >= 100)
      return 2;
  }
  return -1;
}

bool TaggedText(const ProbeBytes& b) {
  if (b.Text(0, "PK") || b.length <= 3 || b.Is(0, 0) || b.Is(1, 0) || b.Is(2, 0)) return false;
  const int64_t end = b.length - 2;
  int64_t lastTag = -1;
  for (int64_t i = 0; i < end; ++i) {
    const int c = b.At(i);
    if (c == 0xAE && b.Is(i + 1, 'T') && b.Is(i + 2, 'S')) {
      // For TS a comma within the next six bytes is enough; other tags need the closing 0xAF.
      for (int64_t k = i + 3; k <= i + 8 && k < end; ++k)
        if (b.Is(k, ',') || b.Is(k, 0xAF)) return true;
    }
    if (c == 0xAE && b.In(i + 1, 'A', 'Z') && b.In(i + 2, 'A', 'Z')) {
      lastTag = i;
      i += 2;
    } else if (c == 0xAF && lastTag >= 0 && i - lastTag <= 10) {
      return true;
    }
  }
  return false;
}

bool BlockScan(const ProbeBytes& b) {
  if (b.length <= 128) return false;
  static const uint8_t ones[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  // A block counts only with more than 256 bytes left from its start: in 384 bytes only the block
  // at 0 is tested.
  for (int64_t at = 0; at + 256 < b.length; at += 128)
    if (b.Eq(at, BLOCK_SIGNATURE, 10) && b.Eq(at + 0x44, ones, 4)) return true;
  return false;
}

bool VersionSignatureSearch(const ProbeBytes& b) {
  int64_t version = -1;
  if (b.Text(0, VERSION_SIG_A)) {
    version = 4;
  } else if (b.Text(0, VERSION_SIG_B)) {
    // Three bytes lie between this signature and its version byte.
    version = 7;
  } else if (b.Text(0, VERSION_SIG_C)) {
    // The first block that starts with A settles the version offset, even if its version is then
    // refused.
    for (int64_t at = 512; at < b.length && version < 0; at += 512)
      if (b.Text(at, VERSION_SIG_A)) version = at + 4;
  }
  return version >= 0 && b.In(version, 2, 4);
}

bool DocumentFrameHeader(const ProbeBytes& b, int row) {
  static const uint8_t head[4] = {0x1D, 0x7D, 0, 0}, tail[3] = {0x7D, 0, 0x1D};
  // The same frame that DotCommandKind counts, with length 0x7D: repeated at 125 and closed at
  // 127.
  if (b.length < 128 || !b.Eq(0, head, 4) || !b.Eq(125, tail, 3)) return false;
  const int c = b.At(4);
  if (row == 90) return c == 'p';
  if (row == 91) return c == 0x60;
  return c == 'P' || c == 'U';
}

bool PlainText(const ProbeBytes& b) {
  // Documents of the classifiers before it.
  if (DotCommandKind(b) >= 0) return false;
  for (int row = 90; row <= 92; ++row)
    if (DocumentFrameHeader(b, row)) return false;

  int64_t crlf = 0, cr = 0, lf = 0, blanks = 0, ats = 0, high = 0, low = 0;
  bool binary = false;
  for (int64_t i = 0; i + 1 < b.length && !binary; ++i) {
    const int c = b.At(i);
    if (c >= 0x80) {
      ++high;
    } else {
      ++low;
    }
    if (c == '\r' && b.Is(i + 1, '\n')) {
      // The pair is consumed as one line end, so its second byte is added to low here.
      ++crlf;
      ++low;
      ++i;
    } else if (c == '\r') {
      ++cr;
    } else if (c == '\n') {
      ++lf;
    } else if (c == ' ') {
      ++blanks;
    } else if (c == '@') {
      ++ats;
    } else if ((c < 0x20 && c != '\t' && c != 0x12 && c != 0x08) || c >= 0xE0) {
      binary = true;
    }
  }
  // A binary byte ends the count but is forgiven when more @ than blanks came before it; the tests
  // below then use the counts up to that byte.
  if (binary && ats <= blanks) return false;
  // One line end is expected per 302 bytes, up to 10, and each other style may reach a quarter of
  // that. 1510 bytes need 5 of one style and allow 1 of each other; below 302 bytes both limits
  // are 0, so text without line ends passes but mixed styles fail.
  const int64_t n = b.length / 302 < 10 ? b.length / 302 : 10, q = n / 4;
  const bool oneStyle = (crlf >= n && lf <= q && cr <= q) || (lf >= n && crlf <= q && cr <= q) ||
                        (cr >= n && crlf <= q && lf <= q);
  if (!oneStyle) return false;
  // With 20 high and 100 low bytes, ordinary text passes (80 <= 100), but text with more @ than
  // blanks fails (120 > 100).
  return ats > blanks ? 6 * high <= low : 4 * high <= low;
}
