#include "common/BufferTransaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "common/EditMemory.h"
#include "common/UndoableBuffer.h"
#include "tests/common/EditFixture.h"

namespace {

using common::BufferTransaction;
using common::EditMemory;
using common::UndoableBuffer;
using common_test::Bytes;
using common_test::Pattern;
using common_test::WriteStep;

// Scattered writes through overlapping and repeated ranges, some of them putting back the byte
// that was there: one step that undoes to the bytes before and redoes to the bytes after.
TEST(BufferTransaction, StepUndoesAndRedoesScatteredOverlappingWrites) {
    std::mt19937 random(11);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        EditMemory memory;
        UndoableBuffer buffer(300, memory);
        WriteStep(buffer, 0, Pattern(300, static_cast<std::uint8_t>(round)));
        const Bytes before = buffer.Bytes();
        bool changed = false;
        {
            BufferTransaction transaction(buffer);
            const int writes = 1 + static_cast<int>(random() % 6);
            for (int w = 0; w < writes; ++w) {
                const std::size_t offset = random() % 300;
                const std::size_t count = random() % (300 - offset + 1);
                for (std::uint8_t& byte : transaction.Touch(offset, count)) {
                    // Every third byte is written back as it was before the transaction.
                    const std::size_t at = static_cast<std::size_t>(&byte - buffer.Bytes().data());
                    byte = (random() % 3 == 0) ? before[at] : static_cast<std::uint8_t>(random());
                }
            }
            changed = transaction.Commit("edit", {});
        }
        const Bytes after = buffer.Bytes();
        // Writes that all put the old bytes back make no step.
        ASSERT_EQ(changed, after != before);
        if (!changed) {
            continue;
        }
        buffer.Undo();
        ASSERT_EQ(buffer.Bytes(), before);
        buffer.Redo();
        ASSERT_EQ(buffer.Bytes(), after);
    }
}

TEST(BufferTransaction, ScopeLeftWithoutCommitPutsTheBytesBackAndRecordsNothing) {
    EditMemory memory;
    UndoableBuffer buffer(64, memory);
    WriteStep(buffer, 0, Pattern(64, 1), "first");
    WriteStep(buffer, 8, Pattern(8, 2), "second");
    buffer.Undo();
    const Bytes before = buffer.Bytes();
    const std::size_t used = memory.Used();

    // A damaged file found half-way through the operation.
    EXPECT_THROW(
        {
            BufferTransaction transaction(buffer);
            std::ranges::fill(transaction.Touch(0, 16), 0xEE);
            std::ranges::fill(transaction.Touch(40, 24), 0xDD);
            throw std::runtime_error("damaged");
        },
        std::runtime_error);
    // A refusal that returns before the commit.
    {
        BufferTransaction transaction(buffer);
        std::ranges::fill(transaction.Touch(4, 4), 0xCC);
    }
    EXPECT_EQ(buffer.Bytes(), before);
    EXPECT_EQ(memory.Used(), used);
    EXPECT_EQ(buffer.History().UndoName(), "first");
    EXPECT_EQ(buffer.History().RedoName(), "second");
}

TEST(BufferTransaction, CommitThatChangedNothingRecordsNoStep) {
    EditMemory memory;
    UndoableBuffer buffer(64, memory);
    WriteStep(buffer, 0, {1, 2, 3}, "first");
    buffer.Undo();
    EXPECT_FALSE(WriteStep(buffer, 10, {0, 0, 0}, "same bytes"));
    EXPECT_EQ(buffer.History().RedoName(), "first");
    EXPECT_TRUE(buffer.AtSavedPoint());
}

TEST(BufferTransaction, StepHoldsTheChangedBytesNotTheTouchedRange) {
    EditMemory one;
    UndoableBuffer reference(8, one);
    WriteStep(reference, 0, {1});

    EditMemory memory;
    UndoableBuffer buffer(4096, memory);
    {
        BufferTransaction transaction(buffer);
        transaction.Touch(0, 4096)[3000] = 1;
        transaction.Commit("one byte", {});
    }
    EXPECT_EQ(memory.Used(), one.Used());
}

// Ranges that overlap, abut or lie inside one another, touched in every order and written
// after each touch, make the same step as one touch of their union: one run across the joins,
// not a run per range. The last range is two untouched bytes away, so its run stays apart.
TEST(BufferTransaction, TouchesInAnyOrderMakeTheStepOfTheirUnion) {
    struct Range {
        std::size_t offset;
        std::size_t count;
    };
    const Bytes opened = Pattern(96, 3);
    const auto changed = [&](std::size_t at) { return static_cast<std::uint8_t>(opened[at] + 1); };
    const auto stepOf = [&](const std::vector<Range>& ranges) {
        EditMemory memory;
        UndoableBuffer buffer(opened.size(), memory);
        WriteStep(buffer, 0, opened);
        const std::size_t openedUsed = memory.Used();
        {
            BufferTransaction transaction(buffer);
            for (const Range& range : ranges) {
                const auto bytes = transaction.Touch(range.offset, range.count);
                for (std::size_t i = 0; i < bytes.size(); ++i) {
                    bytes[i] = changed(range.offset + i);
                }
            }
            transaction.Commit("edit", {});
        }
        const Bytes after = buffer.Bytes();
        buffer.Undo();
        EXPECT_EQ(buffer.Bytes(), opened);
        buffer.Redo();
        return std::pair(after, memory.Used() - openedUsed);
    };

    const auto [unionAfter, unionUsed] = stepOf({{0, 70}, {72, 8}});
    std::vector<Range> ranges = {{0, 24}, {8, 8}, {24, 16}, {40, 8}, {44, 20}, {64, 6}, {72, 8}};
    std::ranges::sort(ranges, {}, &Range::offset);
    do {
        const auto [after, used] = stepOf(ranges);
        ASSERT_EQ(after, unionAfter);
        ASSERT_EQ(used, unionUsed);
    } while (std::ranges::next_permutation(ranges, {}, &Range::offset).found);
}

TEST(BufferTransaction, MisuseIsRefusedWithoutTouchingTheBuffer) {
    EditMemory memory;
    UndoableBuffer buffer(16, memory);
    WriteStep(buffer, 0, {5});
    {
        BufferTransaction transaction(buffer);
        EXPECT_THROW(transaction.Touch(10, 7), std::out_of_range);
        EXPECT_THROW(transaction.Touch(17, 0), std::out_of_range);
        EXPECT_THROW(BufferTransaction second(buffer), std::logic_error);
        EXPECT_EQ(buffer.Undo(), std::nullopt);
        EXPECT_FALSE(buffer.Open([](std::span<std::uint8_t>) { return true; }));
        transaction.Touch(15, 1)[0] = 9;
        EXPECT_TRUE(transaction.Commit("last byte", {}));
        EXPECT_THROW(transaction.Commit("again", {}), std::logic_error);
        EXPECT_THROW(transaction.Touch(0, 1), std::logic_error);
    }
    EXPECT_EQ(buffer.Bytes()[0], 5);
    EXPECT_EQ(buffer.Bytes()[15], 9);
    EXPECT_EQ(buffer.History().StepCount(), 2u);
    buffer.Undo();
    EXPECT_EQ(buffer.Bytes()[15], 0);
}

}  // namespace
