/*
 * Checks the undo history of UndoableBuffer: step names, the place each step returns, the saved
 * point, and how opening a file resets all of it. An EditMemory can be shared by several buffers.
 * It caps the bytes their steps hold, dropping the oldest step first across all of them. The cap
 * tests measure one one-byte step first and size the cap in multiples of it.
 */
#include "common/EditHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EditMemory.h"
#include "common/UndoableBuffer.h"
#include "tests/common/EditFixture.h"

namespace {

using common::EditMemory;
using common::EditPlace;
using common::UndoableBuffer;
using common_test::Bytes;
using common_test::Pattern;
using common_test::WriteStep;

// Open hands over the whole buffer as a span to fill, and the callback's true accepts the read;
// the file must not be longer than that span.
bool OpenWith(UndoableBuffer& buffer, const Bytes& file) {
    return buffer.Open([&](std::span<std::uint8_t> bytes) {
        std::ranges::copy(file, bytes.begin());
        return true;
    });
}

TEST(EditHistory, UndoGivesTheOpenedBytesAndRedoTheChange) {
    EditMemory memory;
    UndoableBuffer buffer(64, memory);
    const Bytes file = Pattern(64, 1);
    ASSERT_TRUE(OpenWith(buffer, file));
    // The place passed here is what Undo and Redo return for this step.
    ASSERT_TRUE(WriteStep(buffer, 10, {0xAA, 0xBB, 0xCC}, "画像の読み込み 46", {70, 1}));
    Bytes changed = file;
    changed[10] = 0xAA;
    changed[11] = 0xBB;
    changed[12] = 0xCC;
    EXPECT_EQ(buffer.Bytes(), changed);
    EXPECT_FALSE(buffer.AtSavedPoint());
    EXPECT_EQ(buffer.History().UndoName(), "画像の読み込み 46");
    EXPECT_EQ(buffer.History().RedoName(), "");

    EXPECT_EQ(buffer.Undo(), (EditPlace{70, 1}));
    EXPECT_EQ(buffer.Bytes(), file);
    EXPECT_TRUE(buffer.AtSavedPoint());
    EXPECT_FALSE(buffer.History().CanUndo());
    EXPECT_EQ(buffer.History().RedoName(), "画像の読み込み 46");
    // With nothing to undo, Undo returns no place and leaves the bytes alone.
    EXPECT_EQ(buffer.Undo(), std::nullopt);
    EXPECT_EQ(buffer.Bytes(), file);

    EXPECT_EQ(buffer.Redo(), (EditPlace{70, 1}));
    EXPECT_EQ(buffer.Bytes(), changed);
    EXPECT_FALSE(buffer.AtSavedPoint());
    EXPECT_EQ(buffer.Redo(), std::nullopt);
}

TEST(EditHistory, StepsUndoInTurnAndANewChangeDropsTheRedoSteps) {
    EditMemory memory;
    UndoableBuffer buffer(16, memory);
    ASSERT_TRUE(WriteStep(buffer, 0, {1}, "one"));
    ASSERT_TRUE(WriteStep(buffer, 0, {2}, "two"));
    ASSERT_TRUE(WriteStep(buffer, 1, {3}, "three"));
    buffer.Undo();
    buffer.Undo();
    EXPECT_EQ(buffer.Bytes()[0], 1);
    EXPECT_EQ(buffer.Bytes()[1], 0);
    EXPECT_EQ(buffer.History().RedoName(), "two");

    // A change made after two undos drops "two" and "three", leaving "one" and "four".
    ASSERT_TRUE(WriteStep(buffer, 5, {9}, "four"));
    EXPECT_FALSE(buffer.History().CanRedo());
    EXPECT_EQ(buffer.History().StepCount(), 2u);
    EXPECT_EQ(buffer.History().UndoName(), "four");
    buffer.Undo();
    buffer.Undo();
    EXPECT_EQ(buffer.Bytes(), Bytes(16, 0));
}

// A script of changes (c), undos (u), redos (r), saves (s) and opens (o), and after each action
// whether the buffer is at its saved point ('=') or not ('*').
TEST(EditHistory, SavedPointFollowsUndoRedoAndSaves) {
    struct Case {
        const char* script;
        const char* saved;
    };
    // For instance, in "ccsucuu" the save follows two changes, one undo goes back past it, and the
    // new change drops the saved branch, so no later state is ever saved again.
    const Case cases[] = {
        {"cur", "*=*"},           {"ccsuurr", "**=***="},  // undo past the saved point and back
        {"ccsuuurr", "**=****="},  // an undo with nothing to undo changes nothing
        {"ccsucuu", "**=****"},    // the saved bytes were on the branch the new change dropped
        {"ccuscu", "***=*="},      // saved after an undo: the dropped redo step led away from it
        {"csuo", "*=*="},          // opening a file makes its bytes the saved point
        {"ccou", "**=="},          // ... and leaves nothing to undo
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EditMemory memory;
        UndoableBuffer buffer(8, memory);
        std::uint8_t next = 1;
        std::string states;
        for (const char* action = c.script; *action; ++action) {
            switch (*action) {
                case 'c':
                    // Each change writes a new value at a new offset, so no write repeats the
                    // bytes already there and every write records a step.
                    ASSERT_TRUE(WriteStep(buffer, next % 8, {next}));
                    ++next;
                    break;
                case 'u':
                    buffer.Undo();
                    break;
                case 'r':
                    buffer.Redo();
                    break;
                case 's':
                    buffer.MarkSaved();
                    break;
                case 'o':
                    ASSERT_TRUE(OpenWith(buffer, Bytes(8, 0x55)));
                    break;
            }
            states += buffer.AtSavedPoint() ? '=' : '*';
        }
        EXPECT_EQ(states, c.saved);
    }
}

// What one step of one changed byte holds, measured rather than restated.
std::size_t OneByteStep() {
    // The default EditMemory is large enough that this step is kept, so Used reports exactly its
    // cost.
    EditMemory memory;
    UndoableBuffer buffer(8, memory);
    WriteStep(buffer, 0, {1});
    return memory.Used();
}

TEST(EditHistory, OneByteStepTakesAtMost64BytesOfTheCap) {
    EXPECT_LE(OneByteStep(), 64u);
}

TEST(EditHistory, MemoryCapDropsTheOldestStepsFirst) {
    const std::size_t step = OneByteStep();
    // The cap holds three one-byte steps, so the fourth write drops "step 1".
    EditMemory memory(3 * step);
    UndoableBuffer buffer(8, memory);
    buffer.MarkSaved();
    for (std::uint8_t i = 1; i <= 4; ++i) {
        ASSERT_TRUE(WriteStep(buffer, i, {i}, "step " + std::to_string(i)));
    }
    EXPECT_EQ(buffer.History().StepCount(), 3u);
    EXPECT_EQ(memory.Used(), 3 * step);
    while (buffer.Undo()) {
    }
    // The first change can no longer be undone, so the opened bytes are out of reach.
    EXPECT_EQ(buffer.Bytes(), (Bytes{0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(buffer.History().RedoName(), "step 2");
    EXPECT_FALSE(buffer.AtSavedPoint());
}

TEST(EditHistory, HistoriesOfOneProgramShareTheCapOldestFirst) {
    const std::size_t step = OneByteStep();
    // Both buffers draw on this one cap, so a write to either can drop the other's oldest step.
    EditMemory memory(3 * step);
    UndoableBuffer first(8, memory);
    UndoableBuffer second(8, memory);
    WriteStep(first, 0, {1});
    WriteStep(second, 0, {1});
    WriteStep(first, 1, {2});
    WriteStep(second, 1, {2});  // the first page's first step goes
    EXPECT_EQ(first.History().StepCount(), 1u);
    EXPECT_EQ(second.History().StepCount(), 2u);
    WriteStep(first, 2, {3});  // the second page's first step goes
    EXPECT_EQ(first.History().StepCount(), 2u);
    EXPECT_EQ(second.History().StepCount(), 1u);
    EXPECT_EQ(memory.Used(), 3 * step);
}

TEST(EditHistory, DroppingAnUndoneOldestStepDropsTheRedoStepsBuiltOnIt) {
    const std::size_t step = OneByteStep();
    EditMemory memory(3 * step);
    UndoableBuffer first(8, memory);
    UndoableBuffer second(8, memory);
    WriteStep(first, 0, {1});
    WriteStep(first, 1, {2});
    first.Undo();
    first.Undo();
    WriteStep(second, 0, {1});
    WriteStep(second, 1, {2});
    // The second buffer's second write needs a fourth step's room, so the first buffer's oldest
    // step goes and the undone step built on it goes with it: 2 steps remain in use, not 3.
    EXPECT_FALSE(first.History().CanRedo());
    EXPECT_EQ(first.Bytes(), Bytes(8, 0));
    EXPECT_TRUE(first.AtSavedPoint());
    EXPECT_EQ(second.History().StepCount(), 2u);
    EXPECT_EQ(memory.Used(), 2 * step);
}

TEST(EditHistory, StepLargerThanTheCapIsKeptInTheBufferButCannotBeUndone) {
    EditMemory memory(OneByteStep());
    UndoableBuffer buffer(64, memory);
    // Thirty-two changed bytes cost more than the one-byte cap, so the write stays in the buffer
    // but no step is kept.
    ASSERT_TRUE(WriteStep(buffer, 0, Pattern(32, 1)));
    EXPECT_EQ(buffer.Bytes()[1], Pattern(32, 1)[1]);
    EXPECT_FALSE(buffer.History().CanUndo());
    EXPECT_FALSE(buffer.AtSavedPoint());
    EXPECT_EQ(memory.Used(), 0u);
}

TEST(EditHistory, OpeningAFileClearsTheHistoryAndGivesItsMemoryBack) {
    EditMemory memory;
    {
        UndoableBuffer buffer(16, memory);
        WriteStep(buffer, 0, Pattern(8, 1));
        WriteStep(buffer, 4, Pattern(8, 2));
        buffer.Undo();
        ASSERT_TRUE(OpenWith(buffer, Pattern(16, 3)));
        EXPECT_FALSE(buffer.History().CanUndo());
        EXPECT_FALSE(buffer.History().CanRedo());
        EXPECT_EQ(memory.Used(), 0u);
        EXPECT_TRUE(buffer.AtSavedPoint());

        // A read that fails leaves the bytes and the history as they were.
        WriteStep(buffer, 0, {0xEE});
        // A callback returning false makes Open fail without replacing the bytes or clearing the
        // history.
        EXPECT_FALSE(buffer.Open([](std::span<std::uint8_t>) { return false; }));
        EXPECT_TRUE(buffer.History().CanUndo());
        EXPECT_EQ(buffer.Bytes()[0], 0xEE);
        EXPECT_NE(memory.Used(), 0u);
    }
    // Destroying the buffer gives all its steps' memory back to the shared EditMemory.
    EXPECT_EQ(memory.Used(), 0u);
}

}  // namespace
