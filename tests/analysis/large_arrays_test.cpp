#include "analysis/large_arrays.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace junction::analysis {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// A large array's room fills whole huge pages with the allocator's header; a small one's is as
// asked.
TEST(LargeArrays, RoomFillsWholeHugePages) {
    struct Case {
        const char* name;
        std::size_t count;
        std::size_t size;
        std::size_t room;
    } const cases[] = {
        {"small: as asked", 1000, 8, 1000},
        {"just below 4 MiB: as asked", 4 * kMiB / 8 - 1, 8, 4 * kMiB / 8 - 1},
        {"a million doubles: 8 MiB less the header", 1000000, 8, (8 * kMiB - 32) / 8},
        {"exactly 8 MiB: the next huge page", 8 * kMiB / 8, 8, (10 * kMiB - 32) / 8},
        {"no size", 5, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(largeCapacity(c.count, c.size), c.room);
    }
}

// An array that ends at the heap's top, short of a huge page boundary, is made to end at it;
// any other keeps its room.
TEST(LargeArrays, AnArrayAtTheHeapTopEndsAtAHugePage) {
    const std::uintptr_t base = std::uintptr_t{0x40000000};  // a huge page boundary
    struct Case {
        const char* name;
        std::uintptr_t start;
        std::size_t bytes;
        std::uintptr_t top;
        std::size_t room;  // in doubles
    } const cases[] = {
        {"at the top, 1 MiB short", base + 4096, 5 * kMiB, base + 4096 + 5 * kMiB + 100,
         (6 * kMiB - 4096) / 8},
        {"at the top, the heap rounded past it", base + 64, 5 * kMiB, base + 5 * kMiB + 64 + 4032,
         (6 * kMiB - 64) / 8},
        {"ending at a boundary already", base + 4096, 6 * kMiB - 4096, base + 6 * kMiB,
         (6 * kMiB - 4096) / 8},
        {"the heap reaching past its last huge page", base + 4096, 5 * kMiB, base + 8 * kMiB,
         5 * kMiB / 8},
        {"other data after it", base + 4096, 5 * kMiB, base + 4096 + 7 * kMiB, 5 * kMiB / 8},
        {"not in the heap", base + 4096, 5 * kMiB, base - kMiB, 5 * kMiB / 8},
        {"small", base + 4096, kMiB, base + 4096 + kMiB + 100, kMiB / 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(capacityToHugePageEnd(c.start, c.bytes / 8, 8, c.top), c.room);
    }
}

// Reserving keeps the values' room at least what was asked, and large arrays' too.
TEST(LargeArrays, ReservingGivesAtLeastTheRoomAsked) {
    for (const std::size_t count : {std::size_t{10}, std::size_t{1000000}, std::size_t{3000000}}) {
        SCOPED_TRACE(count);
        std::vector<double> values;
        reserveLarge(values, count);
        EXPECT_GE(values.capacity(), count);
        EXPECT_TRUE(values.empty());
        resizeLarge(values, count);
        EXPECT_EQ(values.size(), count);
        EXPECT_EQ(values.back(), 0.0);
    }
}

}  // namespace
}  // namespace junction::analysis
