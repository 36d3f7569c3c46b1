// The main of a raster benchmark program: the engine and the tile cache, over a scratch swap
// folder that is removed afterwards, run around the registered benchmarks.
#pragma once
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "raster/cache/tile_cache.h"
#include "raster/kernels/engine.h"

// `name` marks the swap folder; 1 when the engine or the cache cannot start.
inline int RunWithScratchCache(int argc, char** argv, const char* name) {
  benchmark::Initialize(&argc, argv);
  std::string folder = std::string("/tmp/limner-") + name + "-XXXXXX";
  if (!mkdtemp(folder.data())) return 1;
  folder += "/";
  if (!ImgEngineStart() ||
      !TileCacheStart(60, 0, 65536, 20, 0, folder.c_str(), folder.c_str(), nullptr)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  TileCacheStop();
  ImgEngineStop();
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  benchmark::Shutdown();
  return 0;
}
