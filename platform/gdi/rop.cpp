#include "platform/gdi/rop.h"

namespace {

inline uint32_t Mux(uint32_t select, uint32_t one, uint32_t zero) {
  return zero ^ (select & (one ^ zero));
}

// A truth table as a tree of bitwise choices: by D, then S, then P.
struct Table {
  uint32_t t[8];
  explicit Table(uint8_t code) {
    for (int i = 0; i < 8; ++i) t[i] = (code >> i) & 1 ? 0xFFFFFFFFu : 0;
  }
  uint32_t operator()(uint32_t p, uint32_t s, uint32_t d) const {
    const uint32_t f0 = Mux(s, Mux(d, t[3], t[2]), Mux(d, t[1], t[0]));
    const uint32_t f1 = Mux(s, Mux(d, t[7], t[6]), Mux(d, t[5], t[4]));
    return Mux(p, f1, f0);
  }
};

// The rows never overlap; blocks of a fixed size let the compiler work on several pixels at
// once.
constexpr int BLOCK = 8;

template <bool HasSource, bool HasPattern>
void TableRow(const Table& op, uint32_t* __restrict dst, const uint32_t* __restrict src,
              const uint32_t* __restrict pat, uint32_t patValue, int count, uint32_t mask) {
  auto one = [&](int i) {
    const uint32_t p = HasPattern ? pat[i] : patValue;
    const uint32_t s = HasSource ? src[i] : 0;
    dst[i] = op(p, s, dst[i]) & mask;
  };
  int i = 0;
  for (; i + BLOCK <= count; i += BLOCK)
    for (int k = 0; k < BLOCK; ++k) one(i + k);
  for (; i < count; ++i) one(i);
}

}  // namespace

uint8_t Rop2ToRop3(int rop2) {
  const int table = (rop2 - 1) & 0x0F;
  uint8_t code = 0;
  for (int i = 0; i < 8; ++i) {
    const int p = (i >> 2) & 1, d = i & 1;
    if ((table >> (p * 2 + d)) & 1) code |= static_cast<uint8_t>(1 << i);
  }
  return code;
}

void Rop3Row(uint8_t code, uint32_t* dst, const uint32_t* src, const uint32_t* pat,
             uint32_t patValue, int count, uint32_t mask) {
  // The common operations get loops of their own; every other code goes by the table.
  switch (code) {
    case 0xCC:  // SRCCOPY
      if (src) {
        for (int i = 0; i < count; ++i) dst[i] = src[i] & mask;
      } else {
        for (int i = 0; i < count; ++i) dst[i] = 0;
      }
      return;
    case 0xF0:  // PATCOPY
      if (pat) {
        for (int i = 0; i < count; ++i) dst[i] = pat[i] & mask;
      } else {
        for (int i = 0; i < count; ++i) dst[i] = patValue & mask;
      }
      return;
    case 0xAA:  // D
      return;
    case 0x00:
      for (int i = 0; i < count; ++i) dst[i] = 0;
      return;
    case 0xFF:
      for (int i = 0; i < count; ++i) dst[i] = mask;
      return;
    case 0x55:  // DSTINVERT
      for (int i = 0; i < count; ++i) dst[i] = ~dst[i] & mask;
      return;
    case 0x88:  // SRCAND
      if (src) {
        for (int i = 0; i < count; ++i) dst[i] &= src[i];
        return;
      }
      break;
    case 0xEE:  // SRCPAINT
      if (src) {
        for (int i = 0; i < count; ++i) dst[i] = (dst[i] | src[i]) & mask;
        return;
      }
      break;
    case 0x66:  // SRCINVERT
      if (src) {
        for (int i = 0; i < count; ++i) dst[i] = (dst[i] ^ src[i]) & mask;
        return;
      }
      break;
    case 0x5A:  // PATINVERT
      if (pat) {
        for (int i = 0; i < count; ++i) dst[i] = (dst[i] ^ pat[i]) & mask;
      } else {
        for (int i = 0; i < count; ++i) dst[i] = (dst[i] ^ patValue) & mask;
      }
      return;
    case 0xB8:  // PSDPxax: the destination where the source is set, else the pattern
      if (src && !pat) {
        for (int i = 0; i < count; ++i) dst[i] = (((dst[i] ^ patValue) & src[i]) ^ patValue) & mask;
        return;
      }
      break;
    case 0xE2:  // DSPDxax: the pattern where the source is set, else the destination
      if (src && !pat) {
        for (int i = 0; i < count; ++i) dst[i] = (((dst[i] ^ patValue) & src[i]) ^ dst[i]) & mask;
        return;
      }
      break;
    default:
      break;
  }
  const Table op(code);
  if (src && pat) {
    TableRow<true, true>(op, dst, src, pat, patValue, count, mask);
  } else if (src) {
    TableRow<true, false>(op, dst, src, pat, patValue, count, mask);
  } else if (pat) {
    TableRow<false, true>(op, dst, src, pat, patValue, count, mask);
  } else {
    TableRow<false, false>(op, dst, src, pat, patValue, count, mask);
  }
}
