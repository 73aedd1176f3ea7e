#pragma once

// Which system's own calls the platform functions make. Each platform function has a branch for
// the system calls and a portable branch of Qt and standard C++; MARLOVEX_PORTABLE_PLATFORM (the
// CMake option of that name) takes the portable branch of every one of them on any system, so that
// the fallbacks are built and tested where the system calls exist too.
//
// The systems are told apart by the compiler's own macros, as the toolkit's Q_OS_UNIX, Q_OS_LINUX
// and Q_OS_WIN are, so that code without the toolkit can ask too.
//
// Asked as #if MARLOVEX_PLATFORM(UNIX): a file that forgot this header, or a misspelt name, is a
// compile error rather than a silent portable branch.
//   UNIX     POSIX calls: descriptors, poll, signals, stat, rename over a file
//   LINUX    Linux's own: unnamed files, /proc, cgroups, madvise, fallocate
//   WINDOWS  the Win32 API: the wide command line, console control events, FlushFileBuffers
//   SSE2     the x86 processor's SSE2 instructions (every x86-64 one has them)
//   X86_GNU  x86 intrinsics the GNU way (target attributes, __builtin_cpu_supports)
//   X86_MSVC x86 intrinsics the Microsoft way (__cpuid, _xgetbv)
#define MARLOVEX_PLATFORM(name) (MARLOVEX_PLATFORM_##name())

#if defined(MARLOVEX_PORTABLE_PLATFORM)
#define MARLOVEX_PLATFORM_UNIX() 0
#define MARLOVEX_PLATFORM_LINUX() 0
#define MARLOVEX_PLATFORM_WINDOWS() 0
#define MARLOVEX_PLATFORM_SSE2() 0
#define MARLOVEX_PLATFORM_X86_GNU() 0
#define MARLOVEX_PLATFORM_X86_MSVC() 0
#else

#if (defined(__unix__) || defined(__unix) || defined(__APPLE__)) && !defined(_WIN32)
#define MARLOVEX_PLATFORM_UNIX() 1
#else
#define MARLOVEX_PLATFORM_UNIX() 0
#endif

#if defined(__linux__)
#define MARLOVEX_PLATFORM_LINUX() 1
#else
#define MARLOVEX_PLATFORM_LINUX() 0
#endif

#if defined(_WIN32)
#define MARLOVEX_PLATFORM_WINDOWS() 1
#else
#define MARLOVEX_PLATFORM_WINDOWS() 0
#endif

// GCC and clang say __SSE2__; MSVC never does: its x64 target always has SSE2, and its 32-bit
// one says so by /arch:SSE2 (_M_IX86_FP 2).
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define MARLOVEX_PLATFORM_SSE2() 1
#else
#define MARLOVEX_PLATFORM_SSE2() 0
#endif

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define MARLOVEX_PLATFORM_X86_GNU() 1
#else
#define MARLOVEX_PLATFORM_X86_GNU() 0
#endif

#if defined(_MSC_VER) && !defined(__clang__) && (defined(_M_X64) || defined(_M_IX86))
#define MARLOVEX_PLATFORM_X86_MSVC() 1
#else
#define MARLOVEX_PLATFORM_X86_MSVC() 0
#endif

#endif
