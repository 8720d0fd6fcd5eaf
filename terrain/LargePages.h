#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace varnolt {

/// Asks the system to back the reserved storage of a large array with 2 MB pages where it
/// can (transparent huge pages). Call it after reserve and before the storage is first
/// written: a whole-tile model fills a few hundred MB of fresh memory, and taking that 4 KB
/// page by page costs the system one fault per page, which is much of the time of loading
/// and building a model. Only advice: without the support nothing changes.
template <class T>
void PreferLargePages(std::vector<T>& v)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
    const std::size_t dBytes = v.capacity() * sizeof(T);
    if (dBytes < 2 * kLarge) return;
    const auto start = reinterpret_cast<std::uintptr_t>(v.data());
    const std::uintptr_t from = (start + kLarge - 1) & ~(kLarge - 1);
    const std::uintptr_t to = (start + dBytes) & ~(kLarge - 1);
    if (to > from) (void)::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)v;
#endif
}

/// Makes room for n elements (only when there is less) and advises large pages for it.
template <class T>
void ReserveLarge(std::vector<T>& v, std::size_t n)
{
    if (n <= v.capacity()) return;
    v.reserve(n);
    PreferLargePages(v);
}

/// v.resize(n) on storage advised for large pages: for a fresh array that is filled next.
template <class T>
void ResizeLarge(std::vector<T>& v, std::size_t n)
{
    ReserveLarge(v, n);
    v.resize(n);
}

} // namespace varnolt
