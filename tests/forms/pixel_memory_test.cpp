#include "forms/pictures/pixel_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

using forms::PixelMemory;

const std::size_t kLargePage = PixelMemory::largePage();

// Either side of the size that gets a mapping of its own, and a bitmap of the design picture's size.
TEST(PixelMemory, EverySizeIsWritableWholeAndGivenBack) {
    if (!kLargePage) GTEST_SKIP() << "the kernel has no large pages: every bitmap is the allocator's";
    for (const std::size_t bytes : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, kLargePage - 1, kLargePage,
                                    kLargePage + 1, std::size_t{2167520}, 5 * kLargePage + 123}) {
        SCOPED_TRACE(bytes);
        const std::size_t mappedBefore = PixelMemory::mappedNow();
        {
            const PixelMemory memory = PixelMemory::allocate(bytes);
            ASSERT_TRUE(memory);
            EXPECT_EQ(memory.mapped(), bytes >= kLargePage);
            if (memory.mapped()) {
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory.data()) % kLargePage, 0u)
                    << "the first large page's worth cannot be one large page";
                EXPECT_GE(PixelMemory::mappedNow() - mappedBefore, bytes);
                EXPECT_LT(PixelMemory::mappedNow() - mappedBefore, bytes + kLargePage);
            }
            if (bytes > 0) {
                std::memset(memory.data(), 0x5a, bytes);
                EXPECT_EQ(memory.data()[bytes - 1], 0x5a);
            }
        }
        EXPECT_EQ(PixelMemory::mappedNow(), mappedBefore) << "the mapping was not given back";
    }
}

TEST(PixelMemory, MovesOwnershipOnce) {
    const std::size_t mappedBefore = PixelMemory::mappedNow();
    PixelMemory first = PixelMemory::allocate(3 * kLargePage);
    unsigned char* const data = first.data();
    PixelMemory second = std::move(first);
    EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): moved-from is empty by contract
    EXPECT_EQ(second.data(), data);
    second = PixelMemory::allocate(16);  // the mapping is given back as it is replaced
    EXPECT_EQ(PixelMemory::mappedNow(), mappedBefore);
    EXPECT_FALSE(second.mapped());
}

// A picture decoded again after one was dropped writes to the pages the dropped one had,
// as it would with the allocator's memory; a much smaller bitmap does not take them.
TEST(PixelMemory, TheMappingGivenBackLastIsReusedWhereItFits) {
    if (!kLargePage) GTEST_SKIP() << "the kernel has no large pages";
    constexpr std::size_t kDesign = 2167520;
    unsigned char* dropped = nullptr;
    {
        const PixelMemory first = PixelMemory::allocate(kDesign);
        dropped = first.data();
    }
    const std::size_t mappedBefore = PixelMemory::mappedNow();
    const PixelMemory again = PixelMemory::allocate(kDesign - 100);
    EXPECT_EQ(again.data(), dropped);
    EXPECT_GE(PixelMemory::mappedNow() - mappedBefore, kDesign - 100) << "a reused mapping is in use again";
    const PixelMemory larger = PixelMemory::allocate(kDesign + kLargePage);
    EXPECT_NE(larger.data(), dropped);

    unsigned char* spare = nullptr;
    {
        const PixelMemory big = PixelMemory::allocate(3 * kLargePage);
        spare = big.data();
    }
    const PixelMemory small = PixelMemory::allocate(kLargePage);
    EXPECT_NE(small.data(), spare) << "a one-page bitmap took a three-page mapping";
}

// The mapping an earlier picture or case gave back, given back to the system: a case that counts
// what is kept starts from none.
void dropKept() {
    if (const std::size_t kept = PixelMemory::keptNow()) PixelMemory::allocate(kept).discard();
}

TEST(PixelMemory, DiscardedMemoryIsNotKeptForReuse) {
    if (!kLargePage) GTEST_SKIP() << "the kernel has no large pages";
    dropKept();
    { const PixelMemory dropped = PixelMemory::allocate(kLargePage); }
    ASSERT_EQ(PixelMemory::keptNow(), kLargePage);
    const std::size_t mappedBefore = PixelMemory::mappedNow();
    PixelMemory taken = PixelMemory::allocate(kLargePage);
    EXPECT_EQ(PixelMemory::keptNow(), 0u) << "the kept mapping was not reused";
    taken.discard();
    EXPECT_FALSE(taken);
    EXPECT_EQ(PixelMemory::keptNow(), 0u);
    EXPECT_EQ(PixelMemory::mappedNow(), mappedBefore);
}

TEST(PixelMemory, SizeBeyondTheAddressSpaceIsRefused) {
    const std::size_t mappedBefore = PixelMemory::mappedNow();
    EXPECT_FALSE(PixelMemory::allocate(SIZE_MAX - 4096));
    EXPECT_FALSE(PixelMemory::allocate(SIZE_MAX / 2));
    EXPECT_EQ(PixelMemory::mappedNow(), mappedBefore);
}

}  // namespace
