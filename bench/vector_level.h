// The vector level of the processor the benchmarks run on, for their context lines: the widest
// of AVX-512BW, AVX2 and SSSE3 it has, else "none".
#pragma once

inline const char* BenchVectorLevel() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512bw")) return "AVX-512BW";
  if (__builtin_cpu_supports("avx2")) return "AVX2";
  if (__builtin_cpu_supports("ssse3")) return "SSSE3";
#endif
  return "none";
}
