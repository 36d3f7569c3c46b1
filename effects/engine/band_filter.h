// The frequency band filter: each channel of the bounds, extended by mirroring to the smallest
// powers of two not below its width + 1 and height + 1, taken through a two-dimensional
// Fourier transform, its frequencies scaled by one of three gains after their distance from
// the mean (inside the inner size, up to the outer size, beyond it; the mean itself kept), and
// transformed back. With the preview flag the run also leaves the centred log spectrum of the
// luminance as a grey image, for a dialog to show. A whole-image handler on the worker pool;
// the descriptor is the caller's, freed with FxFree.
#pragma once
#include <complex>
#include <cstdint>

#include "effects/engine/effect_desc.h"

struct ImageHeader;

// The smallest power of two not below n + 1.
int32_t FxBandFilterSide(int32_t n);

// Gains in percent (0..100); the sizes in frequency steps. With `previewFlag` each run frees
// the image at `*preview` and leaves a new one there (type 5, the extended size, the zero
// frequency at (width / 2, height / 2)); `preview` must then outlive the descriptor's runs.
// Null when memory runs out.
EffectDesc* FxCreateBandFilter(int32_t type, int32_t inner, int32_t outer, int32_t gainA,
                               int32_t gainB, int32_t gainC, ImageHeader** preview,
                               int32_t previewFlag);

// The whole-image handler: 0, 1 cancelled, -108 when memory or a pixel transfer fails.
int FxBandFilterImage(ImageHeader* dst, ImageHeader* src, const RectL* dstRect,
                      const RectL* srcRect, const RectL* bounds, EffectDesc* desc,
                      FxProgress* progress);

// The n / 2 factors e^(-2 pi i k / n) of a transform of length n (a power of two).
void FxFourierTwiddles(int32_t n, std::complex<double>* out);
// The radix-2 transform in place of `batch` interleaved sequences of length n: element k of
// sequence b at data[k x step + b]; forward e^(-2 pi i jk / n), the inverse unscaled.
void FxFourier(std::complex<double>* data, int32_t n, int64_t step, int32_t batch,
               const std::complex<double>* twiddles, bool inverse);
