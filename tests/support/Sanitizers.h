#pragma once

// MARLOVEX_ASAN is defined in a build with the address sanitizer, whose shadow memory takes more
// address space than any limit a test sets leaves, under gcc and clang alike.
#if defined(__SANITIZE_ADDRESS__)
#define MARLOVEX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MARLOVEX_ASAN 1
#endif
#endif
