// LIMNER_VECTOR_CLONES before a function builds it for AVX2 as well, the loader taking the
// processor's best. Under ThreadSanitizer only the plain build: the loader's choice runs
// before the sanitizer has started, and instrumented like the rest it would crash.
#pragma once

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LIMNER_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define LIMNER_THREAD_SANITIZER 1
#endif

#if defined(__x86_64__) && !defined(LIMNER_THREAD_SANITIZER)
#define LIMNER_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define LIMNER_VECTOR_CLONES
#endif
