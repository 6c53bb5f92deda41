#pragma once
// The memory a decoded picture's pixels are written to.
//
// A bitmap of at least one large page (the kernel's size for them, 2 MB on x86-64) gets a
// mapping of its own, whose whole large pages are offered to the kernel as such: every
// fresh small page costs its first write a fault, a large page one fault for all of them.
// The memory held is the same either way (the rest of the bitmap is small pages); a kernel
// that declines keeps small ones. Smaller bitmaps, and every bitmap where the kernel has
// no large pages, come from the allocator. Like the allocator, it keeps the mapping given
// back last for the next bitmap that fits it.

#include <cstddef>

namespace forms {

class PixelMemory {
public:
    PixelMemory() = default;
    ~PixelMemory();
    PixelMemory(PixelMemory&& other) noexcept;
    PixelMemory& operator=(PixelMemory&& other) noexcept;
    PixelMemory(const PixelMemory&) = delete;
    PixelMemory& operator=(const PixelMemory&) = delete;

    // `bytes` of writable memory, or none (data() null) when the system has no room for it.
    static PixelMemory allocate(std::size_t bytes);

    unsigned char* data() const { return data_; }
    explicit operator bool() const { return data_ != nullptr; }
    // Whether the memory is a mapping of its own rather than the allocator's.
    bool mapped() const { return mapped_ != 0; }
    // Gives the memory back to the system now, rather than keeping a mapping for the next bitmap.
    void discard();

    // The size of the kernel's large pages, from which on a bitmap gets a mapping of its own;
    // 0 where it has none.
    static std::size_t largePage();

    // What the mappings of their own in use hold now, in bytes (the allocator does not see
    // them); the one kept for reuse is not counted.
    static std::size_t mappedNow();
    // What the mapping kept for reuse holds, in bytes.
    static std::size_t keptNow();

private:
    void release();

    unsigned char* data_ = nullptr;
    std::size_t mapped_ = 0;  // the mapping's length; 0 for the allocator's memory
};

}  // namespace forms
