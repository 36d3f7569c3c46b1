// The main of a raster benchmark program: the engine and the tile cache, over a scratch swap
// folder that is removed afterwards, run around the registered benchmarks; the context lines
// give the processor's vector level and the worker threads.
#pragma once
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/vector_level.h"
#include "raster/cache/tile_cache.h"
#include "raster/kernels/engine.h"
#include "raster/workers.h"

// `name` marks the swap folder; `check` (if any) runs once the cache has started and the
// benchmarks only when it answers true. 1 when the engine or the cache cannot start or the
// check fails; the folder is removed either way.
inline int RunWithScratchCache(int argc, char** argv, const char* name,
                               bool (*check)() = nullptr) {
  benchmark::Initialize(&argc, argv);
  benchmark::AddCustomContext("vector level", BenchVectorLevel());
  benchmark::AddCustomContext("worker threads", std::to_string(ImgWorkersCount()));
  std::string folder = std::string("/tmp/limner-") + name + "-XXXXXX";
  if (!mkdtemp(folder.data())) return 1;
  folder += "/";
  int status = 1;
  if (ImgEngineStart()) {
    if (TileCacheStart(60, 0, 65536, 20, 0, folder.c_str(), folder.c_str(), nullptr)) {
      status = check && !check() ? 1 : 0;
      if (status == 0) benchmark::RunSpecifiedBenchmarks();
      TileCacheStop();
    }
    ImgEngineStop();
  }
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  benchmark::Shutdown();
  return status;
}
