// Merge kernels for 1-bit pixels (most significant bit first), for the seven bitwise codes. A run
// starts at any bit of its first byte; no destination bit outside the run changes. Coverage is
// all or nothing: any coverage byte other than 0 merges the pixel.
#include <cstring>
#include <type_traits>

#include "raster/kernels/merge_tables.h"

namespace {

// The codes' functions on whole bytes of bits. They stay byte-wide rather than borrow the byte
// kernels' 32-bit ones, with which the whole-byte loops ran up to half as fast.
struct BitNormal {
  static constexpr bool kReadsSource = true;
  static uint8_t Of(uint8_t, uint8_t s) { return s; }
};
struct BitAnd {
  static constexpr bool kReadsSource = true;
  static uint8_t Of(uint8_t d, uint8_t s) { return d & s; }
};
struct BitOr {
  static constexpr bool kReadsSource = true;
  static uint8_t Of(uint8_t d, uint8_t s) { return d | s; }
};
struct BitXor {
  static constexpr bool kReadsSource = true;
  static uint8_t Of(uint8_t d, uint8_t s) { return d ^ s; }
};
struct BitAndNot {
  static constexpr bool kReadsSource = true;
  static uint8_t Of(uint8_t d, uint8_t s) { return uint8_t(d & ~s); }
};
struct BitInvert {
  static constexpr bool kReadsSource = false;
  static uint8_t Of(uint8_t d, uint8_t) { return uint8_t(~d); }
};
struct BitInvertedSource {
  static constexpr bool kReadsSource = true;
  static uint8_t Of(uint8_t, uint8_t s) { return uint8_t(~s); }
};

// Merges the pixel at bit position dp of dst with the one at sp of src (positions count on
// across bytes). The source is addressed only by operations that read it.
template <class Op>
inline void MergeBit(uint8_t* dst, uint32_t dp, const uint8_t* src, uint32_t sp) {
  uint8_t s = 0;
  if constexpr (Op::kReadsSource) s = (src[sp >> 3] << (sp & 7)) & 0x80 ? 0xFF : 0;
  uint8_t& d = dst[dp >> 3];
  uint8_t mask = uint8_t(0x80 >> (dp & 7));
  d = uint8_t((d & ~mask) | (Op::Of(d, s) & mask));
}

// Full coverage: bit by bit up to a destination byte boundary, whole destination bytes, then the
// last bits one at a time.
template <class Op>
void MergeBitsFull(const MergeArgs* args, uint32_t count, uint8_t* dst, const uint8_t* src) {
  uint32_t dp = uint32_t(args->dstBitOffset);
  uint32_t sp = uint32_t(args->srcBitOffset);
  uint32_t i = 0;
  for (; i < count && (dp & 7) != 0; ++i) MergeBit<Op>(dst, dp++, src, sp++);

  uint32_t bytes = (count - i) / 8;
  if (bytes != 0) {
    uint8_t* d = dst + (dp >> 3);
    if constexpr (!Op::kReadsSource) {
      for (uint32_t j = 0; j < bytes; ++j) d[j] = Op::Of(d[j], 0);
    } else {
      const uint8_t* s = src + (sp >> 3);
      uint32_t t = sp & 7;
      if (t == 0) {
        if constexpr (std::is_same_v<Op, BitNormal>) {
          std::memmove(d, s, bytes);
        } else {
          for (uint32_t j = 0; j < bytes; ++j) d[j] = Op::Of(d[j], s[j]);
        }
      } else {
        for (uint32_t j = 0; j < bytes; ++j) {
          d[j] = Op::Of(d[j], uint8_t(s[j] << t | s[j + 1] >> (8 - t)));
        }
      }
    }
    dp += 8 * bytes;
    sp += 8 * bytes;
    i += 8 * bytes;
  }

  for (; i < count; ++i) MergeBit<Op>(dst, dp++, src, sp++);
}

template <int V>
inline bool CoverageOn(const KernelCoverage* cov, uint32_t i) {
  if constexpr (V == COV_ROW || V == COV_ROW_CONST) {
    return cov->row0[i] != 0;
  } else {
    static_assert(V == COV_TWO_ROWS || V == COV_TWO_ROWS_CONST);
    return cov->row0[i] != 0 && cov->row1[i] != 0;
  }
}

template <class Op, int V>
void MergeBitsRun(const MergeArgs* args, uint32_t count, uint8_t* dst, const uint8_t* src,
                  const KernelCoverage* coverage) {
  constexpr bool withConstant = V == COV_CONST || V == COV_ROW_CONST || V == COV_TWO_ROWS_CONST;
  if constexpr (withConstant) {
    if (coverage->constant == 0) return;
  }
  if constexpr (V == COV_NONE || V == COV_CONST) {
    MergeBitsFull<Op>(args, count, dst, src);
  } else {
    uint32_t dp = uint32_t(args->dstBitOffset);
    uint32_t sp = uint32_t(args->srcBitOffset);
    for (uint32_t i = 0; i < count; ++i) {
      if (CoverageOn<V>(coverage, i)) MergeBit<Op>(dst, dp + i, src, sp + i);
    }
  }
}

template <class Op>
constexpr MergeKernelRow BitsRow() {
  return {{&MergeBitsRun<Op, COV_NONE>, &MergeBitsRun<Op, COV_ROW>,
           &MergeBitsRun<Op, COV_CONST>, &MergeBitsRun<Op, COV_TWO_ROWS>,
           &MergeBitsRun<Op, COV_ROW_CONST>, &MergeBitsRun<Op, COV_TWO_ROWS_CONST>}};
}

}  // namespace

constexpr MergeTable g_mergeTableBits = [] {
  MergeTable t{};
  t[MERGE_NORMAL] = BitsRow<BitNormal>();
  t[MERGE_AND] = BitsRow<BitAnd>();
  t[MERGE_OR] = BitsRow<BitOr>();
  t[MERGE_XOR] = BitsRow<BitXor>();
  t[MERGE_AND_NOT] = BitsRow<BitAndNot>();
  t[MERGE_INVERT] = BitsRow<BitInvert>();
  t[MERGE_INVERTED_SOURCE] = BitsRow<BitInvertedSource>();
  return t;
}();
