#pragma once
// The memory a decoded picture's pixels are written to.
//
// A bitmap of 2 MB or more gets a mapping of its own, whose whole 2 MB blocks are offered
// to the kernel as large pages: every fresh small page costs its first write a fault, and
// for the design picture's 530 pages that was about 5 ms of the first frame on a virtual
// machine, where one large page takes a tenth of it. The memory held is the same either
// way (the rest of the bitmap is small pages); a kernel that gives no large pages maps
// small ones, as before. Smaller bitmaps come from the allocator. Like the allocator, it
// keeps the mapping given back last for the next bitmap that fits it.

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

    // What the mappings of their own in use hold now, in bytes (the allocator does not see
    // them); the one kept for reuse is not counted.
    static std::size_t mappedNow();

private:
    void release();

    unsigned char* data_ = nullptr;
    std::size_t mapped_ = 0;  // the mapping's length; 0 for the allocator's memory
};

}  // namespace forms
