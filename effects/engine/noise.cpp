/*
 * Adds a random deviation to a share of the pixels. FxNoiseRows scales the percentages, picks a
 * kernel by noise family and pixel layout, and hands both to FxMapRows in a NoiseMap, which calls
 * the kernel for each run of pixels. The kernel starts a generator per pixel from seed and
 * position; its first draw decides whether the pixel changes, and the family turns that draw or
 * later ones into deviations. The order of draws within a pixel is thus part of the result.
 */
#include "effects/engine/noise.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "effects/engine/fx_helpers.h"
#include "effects/engine/fx_pixels.h"
#include "effects/engine/fx_random.h"
#include "raster/image.h"

namespace {

// Parameter words.
enum { KIND = 0, AMPLITUDE = 1, DENSITY = 2, PER_CHANNEL = 5 };

// The table's fixed points, every 32 entries and the last; straight lines between them.
constexpr int32_t SHAPE_AT[9] = {0, 32, 64, 96, 128, 160, 192, 224, 255};
// Has to ascend, since FxNoiseShapeMagnitude searches these values and the table built from them.
constexpr int32_t SHAPE_OF[9] = {0, 39, 156, 464, 1180, 2656, 5364, 9807, 16384};

// Entry 48 lies halfway between 32 and 64: 39 + (156 - 39) * 16 / 32 = 97 in whole numbers. Each
// inner fixed point is written by both its neighbours with the same value.
constexpr std::array<int32_t, 256> ShapeTable() {
  std::array<int32_t, 256> t{};
  for (int s = 0; s < 8; ++s) {
    for (int32_t k = SHAPE_AT[s]; k <= SHAPE_AT[s + 1]; ++k) {
      t[k] = SHAPE_OF[s] + (SHAPE_OF[s + 1] - SHAPE_OF[s]) * (k - SHAPE_AT[s]) /
                               (SHAPE_AT[s + 1] - SHAPE_AT[s]);
    }
  }
  return t;
}

// The families: the share of the decision draw that passes (of 128 or 256), the first
// deviation (from the decision draw itself, or from a draw of its own) and each further one.
struct Shaped {
  static constexpr int32_t MODULO = 128;
  // Takes a fresh draw because the shape uses all fifteen bits, and the density test has already
  // restricted the low seven of v.
  static int32_t First(FxNoiseDraws* draws, int32_t, int32_t a) {
    return FxNoiseShapedDeviation(a, draws->Next());
  }
  static int32_t Further(FxNoiseDraws* draws, int32_t a) {
    return FxNoiseShapedDeviation(a, draws->Next());
  }
};
struct Spike {
  static constexpr int32_t MODULO = 256;
  static int32_t First(FxNoiseDraws*, int32_t v, int32_t a) { return FxNoiseSpikeDeviation(a, v); }
  static int32_t Further(FxNoiseDraws* draws, int32_t a) {
    return FxNoiseSpikeDeviation(a, draws->Next());
  }
};
struct Uniform {
  static constexpr int32_t MODULO = 128;
  // v can serve twice here: the density test looks at its low seven bits, the deviation at the
  // eight above them.
  static int32_t First(FxNoiseDraws*, int32_t v, int32_t a) {
    return FxNoiseUniformDeviation(a, v);
  }
  static int32_t Further(FxNoiseDraws* draws, int32_t a) {
    return FxNoiseUniformDeviation(a, draws->Next());
  }
};

// One pixel kernel: `channels` bytes a pixel; `lab` keeps a and b unless each channel deviates
// on its own.
template <class Family, int channels, bool lab>
void NoisePixels(uint8_t* dst, const uint8_t* src, int32_t count, int32_t amplitude,
                 int32_t density, int32_t perChannel, const FxNoisePlace& place) {
  for (int32_t i = 0; i < count; ++i, src += channels, dst += channels) {
    FxNoiseDraws draws = FxNoiseDrawsAt(place.seed, place.x + i, place.y);
    const int32_t v = draws.Next();
    // Density 0 lets no pixel through.
    if (v % Family::MODULO >= density) {
      // memmove, unlike memcpy, also allows dst and src to be the same pixels.
      std::memmove(dst, src, channels);
      continue;
    }
    const int32_t first = Family::First(&draws, v, amplitude);
    dst[0] = FxClampByte(src[0] + first);
    for (int k = 1; k < channels; ++k) {
      // Each further channel uses up one more draw, in channel order; the first channel has its
      // deviation already.
      if (perChannel)
        dst[k] = FxClampByte(src[k] + Family::Further(&draws, amplitude));
      else
        dst[k] = lab ? src[k] : FxClampByte(src[k] + first);
    }
  }
}

// The values are the column numbers of KERNELS, so the two must keep the same order.
enum { GREY, RGB, LAB, CMYK };
int LayoutOf(const EffectDesc* desc) {
  if (desc->bytesPerPixel == 1) return GREY;
  if (desc->bytesPerPixel == 4) return CMYK;
  return desc->type == IMG_LAB24 ? LAB : RGB;
}

struct NoiseMap {
  FxNoisePixels pixels;
  int32_t amplitude;
  int32_t density;
  int32_t perChannel;
  uint64_t seed;
  bool operator()(uint8_t* out, const uint8_t* in, int32_t count, int32_t x, int32_t y) const {
    pixels(out, in, count, amplitude, density, perChannel, {seed, x, y});
    return true;
  }
};

}  // namespace

// Declared extern in the header, without which a const at namespace scope would be local to this
// file.
const std::array<int32_t, 256> g_noiseShapeTable = ShapeTable();

FxNoiseDraws FxNoiseDrawsAt(uint64_t seed, int32_t x, int32_t y) {
  return {uint32_t(FxPositionHash(seed, x, y))};
}

int32_t FxNoiseUniformDeviation(int32_t amplitude, int32_t u) {
  // For draws of 0..32767, u / 128 is 0..255. Amplitude 256 and u = 20000 give 256 * (156 - 128)
  // >> 7 = 56; the full range at 256 is -256 to 254.
  return (amplitude * ((u / 128) % 256 - 128)) >> 7;
}

int32_t FxNoiseSpikeDeviation(int32_t amplitude, int32_t u) {
  const int32_t e = (u / 128) % 256;
  // Below 234 the deviation is 0, so a pixel that passed the density test can still stay
  // unchanged. 234 to 244 give the negative spike, 245 to 255 the positive.
  if (e < 234) return 0;
  const int32_t product = amplitude * ((amplitude * 255) >> 8);
  // The shift rounds down, so the two signs can differ by one: amplitude 128 has product 16256 and
  // gives -64 or 63.
  return e < 245 ? (-product) >> 8 : product >> 8;
}

int32_t FxNoiseShapeMagnitude(int32_t w) {
  // The search starts at the fixed point below w's bracket.
  int32_t k = 0;
  // For w = 500 this stops at k = 96, whose entry is 464; the scan passes 486 at 97 and ends at 98
  // with 508.
  for (int s = 1; s < 8 && w > SHAPE_OF[s]; ++s) k = SHAPE_AT[s];
  while (k < 255 && g_noiseShapeTable[k] < w) ++k;
  return k;
}

int32_t FxNoiseShapedDeviation(int32_t amplitude, int32_t u) {
  // Splits the draws into equal halves, 0..16383 and 16384..32767. At amplitude 128, u = 500 has
  // magnitude 98 and gives 49, and u = 16883 gives -49.
  const bool minus = u > 16383;
  const int32_t d = FxNoiseShapeMagnitude(minus ? u - 16383 : u);
  return (amplitude * (minus ? -d : d)) >> 8;
}

const FxNoisePixels FxNoiseShapedGrey = NoisePixels<Shaped, 1, false>;
const FxNoisePixels FxNoiseShapedRgb = NoisePixels<Shaped, 3, false>;
const FxNoisePixels FxNoiseShapedLab = NoisePixels<Shaped, 3, true>;
const FxNoisePixels FxNoiseShapedCmyk = NoisePixels<Shaped, 4, false>;
const FxNoisePixels FxNoiseSpikeGrey = NoisePixels<Spike, 1, false>;
const FxNoisePixels FxNoiseSpikeRgb = NoisePixels<Spike, 3, false>;
const FxNoisePixels FxNoiseSpikeLab = NoisePixels<Spike, 3, true>;
const FxNoisePixels FxNoiseSpikeCmyk = NoisePixels<Spike, 4, false>;
const FxNoisePixels FxNoiseUniformGrey = NoisePixels<Uniform, 1, false>;
const FxNoisePixels FxNoiseUniformRgb = NoisePixels<Uniform, 3, false>;
const FxNoisePixels FxNoiseUniformLab = NoisePixels<Uniform, 3, true>;
const FxNoisePixels FxNoiseUniformCmyk = NoisePixels<Uniform, 4, false>;

namespace {

// By family (shaped, spike, uniform) and layout.
const FxNoisePixels KERNELS[3][4] = {
    {FxNoiseShapedGrey, FxNoiseShapedRgb, FxNoiseShapedLab, FxNoiseShapedCmyk},
    {FxNoiseSpikeGrey, FxNoiseSpikeRgb, FxNoiseSpikeLab, FxNoiseSpikeCmyk},
    {FxNoiseUniformGrey, FxNoiseUniformRgb, FxNoiseUniformLab, FxNoiseUniformCmyk},
};

}  // namespace

// The kind is stored unchecked; FxNoiseRows treats an unknown one as spikes.
EffectDesc* FxCreateNoise(int32_t type, int32_t kind, int32_t amplitude, int32_t density,
                          int32_t perChannel) {
  EffectDesc* desc = FxCreate(FX_ID_NOISE, type);
  if (!desc) return nullptr;
  desc->param[KIND] = kind;
  desc->param[AMPLITUDE] = std::clamp(amplitude, 0, 100);
  desc->param[DENSITY] = std::clamp(density, 0, 100);
  desc->param[PER_CHANNEL] = perChannel;
  desc->rowKernel = FxNoiseRows;
  desc->mapping = FxMappingSame;
  return desc;
}

int FxNoiseRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                int32_t height, const uint8_t* src, int32_t srcStride, int32_t, int32_t,
                const RectL*, FxProgress* progress, EffectDesc* desc) {
  const int32_t a = desc->param[AMPLITUDE] * 256 / 100;
  const int32_t d7 = desc->param[DENSITY] * 127 / 100;
  const int32_t d8 = desc->param[DENSITY] * 255 / 100;
  // Shaped and uniform noise pass 127 of 128 draws at the most, spikes 255 of 256; uniform
  // noise grows up to four times as strong with its density.
  const int32_t flag = desc->param[PER_CHANNEL];
  const int32_t layout = LayoutOf(desc);
  NoiseMap map;
  // The rows of KERNELS do not follow the kind values: shaped (1) is row 0, spike (2) row 1 and
  // uniform (3) row 2.
  switch (desc->param[KIND]) {
    case FX_NOISE_SHAPED:
      map = {KERNELS[0][layout], a, d7, flag, desc->runSeed};
      break;
    case FX_NOISE_UNIFORM:
      // The whole-number factor runs from 1 to 4: density 50 gives d7 = 63 and (63 + 32) / 32 = 2,
      // so full amplitude becomes 512.
      map = {KERNELS[2][layout], a * ((d7 + 32) / 32), d7, flag, desc->runSeed};
      break;
    default:
      map = {KERNELS[1][layout], a, d8, flag, desc->runSeed};
      break;
  }
  return FxMapRows(dst, dstStride, x, y, width, height, src, srcStride, desc->bytesPerPixel,
                   progress, map);
}

