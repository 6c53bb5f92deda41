#include "forms/pictures/pixel_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <new>
#include <utility>

namespace forms {

namespace {

// Pictures are made and painted on the one thread the program has, so plain counters do.
std::size_t g_mapped = 0;

// The mapping given back last, kept for the next bitmap it fits, as the allocator keeps a
// freed block: a picture decoded again after one was dropped then writes to pages it has.
struct Spare {
    unsigned char* data = nullptr;
    std::size_t length = 0;
};
Spare g_spare;

std::size_t roundUp(std::size_t n, std::size_t multiple) { return (n + multiple - 1) / multiple * multiple; }

std::size_t pageSize() {
    static const std::size_t size = std::size_t(::sysconf(_SC_PAGESIZE));
    return size;
}

// The transparent large pages' size as the kernel gives it; 0 for a kernel or a build
// that has none, or a size that is not a whole number of small pages.
std::size_t readLargePage() {
#if defined(MADV_HUGEPAGE)
    std::ifstream file("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size");
    std::size_t size = 0;
    if (file >> size && size > pageSize() && size % pageSize() == 0) return size;
#endif
    return 0;
}

}  // namespace

PixelMemory::~PixelMemory() { release(); }

PixelMemory::PixelMemory(PixelMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), mapped_(std::exchange(other.mapped_, 0)) {}

PixelMemory& PixelMemory::operator=(PixelMemory&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

void PixelMemory::discard() {
    if (mapped_) {
        g_mapped -= mapped_;
        ::munmap(data_, mapped_);
        data_ = nullptr;
        mapped_ = 0;
    }
    release();
}

void PixelMemory::release() {
    if (mapped_) {
        g_mapped -= mapped_;
        const Spare previous = std::exchange(g_spare, Spare{data_, mapped_});
        if (previous.data) ::munmap(previous.data, previous.length);
    } else {
        delete[] data_;
    }
    data_ = nullptr;
    mapped_ = 0;
}

PixelMemory PixelMemory::allocate(std::size_t bytes) {
    PixelMemory memory;
    const std::size_t large = largePage();
    if (large == 0 || bytes < large) {
        memory.data_ = new (std::nothrow) unsigned char[bytes ? bytes : 1];
        return memory;
    }
    if (bytes > SIZE_MAX - 2 * large) return memory;
    const std::size_t length = roundUp(bytes, pageSize());
    // Not one much larger than asked for: that would hold what the bitmap does not need.
    if (g_spare.data && g_spare.length >= length && g_spare.length - length < large) {
        memory.data_ = std::exchange(g_spare.data, nullptr);
        memory.mapped_ = std::exchange(g_spare.length, 0);
        g_mapped += memory.mapped_;
        return memory;
    }
    // Room to start on a large page's boundary; what is left over on either side is given back.
    void* mapping = ::mmap(nullptr, length + large, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) return memory;
    auto* const base = static_cast<unsigned char*>(mapping);
    auto* const start =
        base + (roundUp(reinterpret_cast<std::uintptr_t>(base), large) - reinterpret_cast<std::uintptr_t>(base));
    if (start != base) ::munmap(base, std::size_t(start - base));
    ::munmap(start + length, std::size_t(base + length + large - (start + length)));
#if defined(MADV_HUGEPAGE)
    // Advice only: without large pages the mapping simply keeps small ones.
    ::madvise(start, length / large * large, MADV_HUGEPAGE);
#endif
    memory.data_ = start;
    memory.mapped_ = length;
    g_mapped += length;
    return memory;
}

std::size_t PixelMemory::mappedNow() { return g_mapped; }

std::size_t PixelMemory::keptNow() { return g_spare.length; }

std::size_t PixelMemory::largePage() {
    static const std::size_t size = readLargePage();
    return size;
}

}  // namespace forms
