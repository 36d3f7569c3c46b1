// LIMNER_SANITIZED is defined in a build under AddressSanitizer or ThreadSanitizer, whose
// shadow memory and slower runs some tests allow for.
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LIMNER_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LIMNER_SANITIZED 1
#endif
#endif
