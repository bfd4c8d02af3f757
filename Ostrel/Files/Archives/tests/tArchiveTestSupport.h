#pragma once

// Reading archive members whole in tests, and the heap a step takes.

#include "Files/tests/tFilesTestSupport.h"
#include "IOInterface/tIOUnarchive.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The AddressSanitizer runtime's allocator interface (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#define OSTREL_TEST_HEAP_PEAK 1
#endif

// The open member to its end, in reads of the given size.
inline std::string ReadMember(tIOUnarchive& reader, size_t piece = 1000)
{
    std::string all;
    std::vector<char> buffer(piece);
    for (;;)
    {
        const unsigned long long n = reader.mRead(buffer.data(), piece);
        if (n == 0)
            break;
        all.append(buffer.data(), n);
    }
    return all;
}

inline std::vector<std::string> Names(const std::vector<tString>& list)
{
    std::vector<std::string> out;
    for (const tString& s : list)
        out.push_back(U(s));
    return out;
}

#ifdef OSTREL_TEST_HEAP_PEAK
inline std::atomic<size_t> gTestHeapPeak{0};

inline void TestHeapPeakHook(const volatile void*, size_t)
{
    const size_t now = __sanitizer_get_current_allocated_bytes();
    size_t peak = gTestHeapPeak.load(std::memory_order_relaxed);
    while (now > peak && !gTestHeapPeak.compare_exchange_weak(peak, now))
    {
    }
}

inline void TestHeapFreeHook(const volatile void*)
{
}
#endif

// The most heap in use at once while step runs, beyond what was in use before it;
// -1 where the allocator cannot tell (builds without AddressSanitizer).
template <class Step>
long long HeapPeakOf(Step&& step)
{
#ifdef OSTREL_TEST_HEAP_PEAK
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(TestHeapPeakHook, TestHeapFreeHook) != 0;
    const size_t before = __sanitizer_get_current_allocated_bytes();
    gTestHeapPeak = before;
    step();
    return installed ? static_cast<long long>(gTestHeapPeak.load() - before) : -1;
#else
    step();
    return -1;
#endif
}
