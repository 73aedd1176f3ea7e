#include "platform/VectorState.h"

#include "platform/Platform.h"

#if MARLOVEX_PLATFORM(X86_GNU)
#include <immintrin.h>

namespace {

// Built for AVX on its own, so the rest of the program keeps its baseline instruction set; only
// called where the processor has AVX.
__attribute__((target("avx"))) void zeroUpper()
{
    _mm256_zeroupper();
}

} // namespace

void clearUpperVectorState()
{
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx)
        zeroUpper();
}

#elif MARLOVEX_PLATFORM(X86_MSVC)
#include <immintrin.h>
#include <intrin.h>

namespace {

// AVX in the processor (CPUID 1, ECX bit 28) and its registers saved by the system (OSXSAVE, bit
// 27, with XCR0 keeping the SSE and AVX state, bits 1 and 2).
bool processorHasAvx()
{
    int registers[4] = {};
    __cpuid(registers, 1);
    const bool avx = (registers[2] & (1 << 28)) != 0;
    const bool saved = (registers[2] & (1 << 27)) != 0;
    return avx && saved && (_xgetbv(0) & 6) == 6;
}

} // namespace

void clearUpperVectorState()
{
    static const bool hasAvx = processorHasAvx();
    if (hasAvx)
        _mm256_zeroupper();
}

#else

void clearUpperVectorState()
{
}

#endif
