/*
 * Turns image bytes into printable text and prepares rows for it. PsWriteRowData picks hexadecimal
 * or ASCII85; both collect characters in a small line buffer and stop with 0 once a write fails.
 * ASCII85 works on groups of four bytes, so the remainder of a call is kept in the job's output
 * state, and the calls of one stream must run in order, from one with `first` to one with `last`.
 */
#include "print/postscript/ps_encode.h"

#include <cstring>

#include "print/postscript/ps_output.h"
#include "print/postscript/ps_texts.h"
#include "print/print_job.h"

namespace {

constexpr int kHexLine = 120;
constexpr int kA85LineAfter = 74;

// Five base-85 digits of a big-endian group, the first `keep` of them into `out`.
int A85Group(const uint8_t* g, char* out, int keep) {
  uint32_t v = (uint32_t(g[0]) << 24) | (uint32_t(g[1]) << 16) | (uint32_t(g[2]) << 8) | g[3];
  char digits[5];
  for (int i = 4; i >= 0; --i) {
    digits[i] = char('!' + v % 85);
    v /= 85;
  }
  std::memcpy(out, digits, size_t(keep));
  return keep;
}

}  // namespace

int PsWriteHexRow(PrintJob* job, const uint8_t* bytes, int count) {
  char line[kHexLine + 1];
  int n = 0;
  for (int i = 0; i < count; ++i) {
    line[n++] = PS_HEX_DIGITS[bytes[i] >> 4];
    line[n++] = PS_HEX_DIGITS[bytes[i] & 15];
    // Digits are added in pairs and 120 is even, so the count cannot step over the limit.
    if (n == kHexLine) {
      line[n++] = '\n';
      if (!PsWriteText(job, line, n)) return 0;
      n = 0;
    }
  }
  return n == 0 ? !job->cancelled : PsWriteText(job, line, n);
}

int PsWriteAscii85(PrintJob* job, const uint8_t* bytes, int count, int first, int last) {
  PrintOutputState* state = job->outputState;
  if (first) state->a85CarryCount = 0;
  // A line holds at most 74 characters before a group adds up to five, so 79 and the line feed
  // fit.
  char line[kA85LineAfter + 8];
  int n = 0;
  auto flushLine = [&]() {
    line[n++] = '\n';
    const int ok = PsWriteText(job, line, n);
    n = 0;
    return ok;
  };
  int at = 0;
  uint8_t group[4];
  int have = state->a85CarryCount;
  std::memcpy(group, state->a85Carry, size_t(have));
  for (;;) {
    while (have < 4 && at < count) group[have++] = bytes[at++];
    if (have < 4) break;
    // The short form stands only for a full group of zeros; a partial final group is written digit
    // by digit.
    if (group[0] == 0 && group[1] == 0 && group[2] == 0 && group[3] == 0)
      line[n++] = 'z';
    else
      n += A85Group(group, line + n, 5);
    have = 0;
    if (n > kA85LineAfter && !flushLine()) return 0;
  }
  if (last) {
    if (have > 0) {
      std::memset(group + have, 0, size_t(4 - have));
      // A remainder of n bytes is padded with zeros and gives n + 1 digits: the single byte 0x41
      // becomes "5l".
      n += A85Group(group, line + n, have + 1);
    }
    state->a85CarryCount = 0;
    if (n > 0 && !PsWriteText(job, line, n)) return 0;
    return PsWriteText(job, PS_A85_END, int(sizeof PS_A85_END) - 1);
  }
  std::memcpy(state->a85Carry, group, size_t(have));
  state->a85CarryCount = have;
  return n == 0 ? !job->cancelled : PsWriteText(job, line, n);
}

int PsWriteRowData(PrintJob* job, const uint8_t* bytes, int count, int ascii85, int first,
                   int last) {
  return ascii85 ? PsWriteAscii85(job, bytes, count, first, last)
                 : PsWriteHexRow(job, bytes, count);
}

int PsPackRunLength(const uint8_t* row, int width, uint8_t* out, int last) {
  int o = 0, i = 0;
  while (i < width) {
    // A repeat run of 2 to 128 equal bytes.
    int run = 1;
    while (i + run < width && run < 128 && row[i + run] == row[i]) ++run;
    if (run >= 2) {
      // Three equal bytes give 254 and the byte.
      out[o++] = uint8_t(257 - run);
      out[o++] = row[i];
      i += run;
      continue;
    }
    // A literal run up to the next pair of equal bytes, at most 127 bytes.
    int lit = 1;
    // A B C C stops before the pair and packs as 1, A, B, then 255, C. Literal runs give length
    // bytes up to 126 and repeats 129 to 255, so 128 is left for the end of data.
    while (i + lit < width && lit < 127 &&
           !(i + lit + 1 < width && row[i + lit] == row[i + lit + 1]))
      ++lit;
    out[o++] = uint8_t(lit - 1);
    std::memcpy(out + o, row + i, size_t(lit));
    o += lit;
    i += lit;
  }
  if (last) out[o++] = 128;
  return o;
}

void PsRgbRowToGrey(uint8_t* row, int n) {
  for (int i = 0; i < n; ++i) {
    const uint8_t* p = row + 3 * i;
    // The grey byte at i never overtakes the pixel read at 3 * i, so no unread pixel is
    // overwritten. The weights add up to 100, so white stays 255.
    row[i] = uint8_t((p[2] * 30 + p[1] * 59 + p[0] * 11) / 100);
  }
}

void PsSwapRgbRow(uint8_t* row, int n) {
  for (int i = 0; i < n; ++i) {
    const uint8_t b = row[3 * i];
    row[3 * i] = row[3 * i + 2];
    row[3 * i + 2] = b;
  }
}
