// The thread count of a benchmark round, set alike for our worker pool and for every peer the
// program is linked with (the LIMNER_PEER_* definitions of its CMake block).
#pragma once
#include "raster/workers.h"

#if LIMNER_PEER_VIPS
#include <vips/vips.h>
#endif
#if LIMNER_PEER_OPENCV
#include <opencv2/core.hpp>
#endif
#if LIMNER_PEER_MAGICK
#include <magick/MagickCore.h>
#endif

inline void SetThreads(int threads) {
  ImgWorkersSetCount(threads);
#if LIMNER_PEER_OPENCV
  cv::setNumThreads(threads);
#endif
#if LIMNER_PEER_VIPS
  vips_concurrency_set(threads);
#endif
#if LIMNER_PEER_MAGICK
  SetMagickResourceLimit(ThreadResource, MagickSizeType(threads));
#endif
}
