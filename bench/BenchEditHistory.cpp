// Undo and redo of the viewer's buffer (4,608,000 bytes) through our history, beside QUndoStack
// with one command per step that keeps its range's old and new bytes. Two cases: a whole-sheet
// import, which changes every byte of one 30,720-byte block, and 10,000 steps of one changed
// byte each. The second also counts the heap each step takes (glibc's mallinfo2), which is what
// the 64 MiB cap is about.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/BufferTransaction.h"
#include "common/EditMemory.h"
#include "common/UndoableBuffer.h"

#if __has_include(<QUndoStack>)
#include <QByteArray>
#include <QUndoStack>
#define VQ_BENCH_WITH_QT 1
#endif

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The buffer holds exactly 150 blocks: 150 x 30,720 = 4,608,000. Block 3 starts at 92,160,
// matching the sheet step's caption 画像の読み込み 3 and its {3, 0}.
constexpr std::size_t kBufferSize = 4'608'000;
constexpr std::size_t kBlockSize = 30'720;
constexpr std::size_t kBlockOffset = 3 * kBlockSize;
constexpr int kSmallSteps = 10'000;

// Heap in use, where the C library tells; 0 elsewhere.
std::size_t HeapInUse() {
#if defined(__GLIBC__)
    // uordblks counts the bytes malloc has handed out and not yet taken back, so the difference of
    // two readings is what the code in between keeps.
    return mallinfo2().uordblks;
#else
    return 0;
#endif
}

// Wraps modulo 256: i = 0 gives 1, i = 1 gives 38, i = 7 gives 260 - 256 = 4.
std::uint8_t NewByte(std::size_t i) {
    return static_cast<std::uint8_t>(i * 37 + 1);
}

// Our way: one transaction per step.
void CommitSheet(common::UndoableBuffer& buffer) {
    common::BufferTransaction transaction(buffer);
    // Every byte of the block is written through the span Touch returns before Commit, so the
    // whole 30,720-byte range makes one step.
    const auto block = transaction.Touch(kBlockOffset, kBlockSize);
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = NewByte(i);
    }
    transaction.Commit("画像の読み込み 3", {3, 0});
}

void CommitSmallSteps(common::UndoableBuffer& buffer) {
    for (int i = 0; i < kSmallSteps; ++i) {
        common::BufferTransaction transaction(buffer);
        // Offsets are 397 apart and stay below the buffer's end, the largest being 9,999 x 397 =
        // 3,969,603, so each of the 10,000 steps touches its own byte.
        const std::size_t at = static_cast<std::size_t>(i) * 397 % kBufferSize;
        // The new value is the current byte plus 1, so the byte always changes, 255 wrapping to 0.
        transaction.Touch(at, 1)[0] = static_cast<std::uint8_t>(buffer.Bytes()[at] + 1);
        // The second argument takes the values 0 to 149 in turn.
        transaction.Commit("パレットの読み込み", {i % 150, 0});
    }
}

// One committed sheet step, undone and redone in each iteration; items count the two operations.
void BM_SheetUndoRedo(benchmark::State& state) {
    common::EditMemory memory;
    common::UndoableBuffer buffer(kBufferSize, memory);
    CommitSheet(buffer);
    for (auto _ : state) {
        buffer.Undo();
        buffer.Redo();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_SheetUndoRedo)->Unit(benchmark::kMicrosecond);

void BM_SheetCommit(benchmark::State& state) {
    common::EditMemory memory;
    common::UndoableBuffer buffer(kBufferSize, memory);
    for (auto _ : state) {
        CommitSheet(buffer);
        // The undo is kept out of the timing and puts the buffer back, so each commit starts from
        // the same bytes.
        state.PauseTiming();
        buffer.Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SheetCommit)->Unit(benchmark::kMicrosecond);

void BM_SmallStepsUndoRedo(benchmark::State& state) {
    common::EditMemory memory;
    common::UndoableBuffer buffer(kBufferSize, memory);
    // The heap is read just around the commits, so heap_per_step is what the 10,000 steps keep,
    // shared among them; without glibc both readings are 0.
    const std::size_t heapBefore = HeapInUse();
    CommitSmallSteps(buffer);
    const std::size_t heapPerStep = (HeapInUse() - heapBefore) / kSmallSteps;
    for (auto _ : state) {
        // Undo and Redo tell through their result whether a step was left, so each loop runs
        // through all 10,000 steps.
        while (buffer.Undo()) {
        }
        while (buffer.Redo()) {
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(2 * kSmallSteps * state.iterations());
    state.counters["heap_per_step"] = static_cast<double>(heapPerStep);
    // EditMemory's own count per step, reported beside heap_per_step from malloc.
    state.counters["counted_per_step"] = static_cast<double>(memory.Used() / kSmallSteps);
}
BENCHMARK(BM_SmallStepsUndoRedo)->Unit(benchmark::kMillisecond);

void BM_SmallStepsCommit(benchmark::State& state) {
    for (auto _ : state) {
        // Buffer and memory are made and destroyed while the timer is paused; the inner braces
        // destroy them before ResumeTiming, so only the commits are timed.
        state.PauseTiming();
        {
            common::EditMemory memory;
            common::UndoableBuffer buffer(kBufferSize, memory);
            state.ResumeTiming();
            CommitSmallSteps(buffer);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(kSmallSteps * state.iterations());
}
BENCHMARK(BM_SmallStepsCommit)->Unit(benchmark::kMillisecond);

#ifdef VQ_BENCH_WITH_QT
// The Qt way: a command keeps its range's bytes from before and after, and writes them back.
class RangeCommand : public QUndoCommand {
public:
    // before_ copies the range as the buffer holds it when the command is made; push then calls
    // redo, which writes after_ over it. The command keeps a reference to the buffer, so the
    // buffer must outlive the stack, which each benchmark ensures by declaring it first.
    RangeCommand(std::vector<std::uint8_t>& buffer, std::size_t offset, QByteArray after,
                 const QString& text)
        : QUndoCommand(text),
          buffer_(buffer),
          offset_(offset),
          before_(reinterpret_cast<const char*>(buffer.data() + offset), after.size()),
          after_(std::move(after)) {}
    void undo() override { std::memcpy(buffer_.data() + offset_, before_.constData(), Size()); }
    void redo() override { std::memcpy(buffer_.data() + offset_, after_.constData(), Size()); }

private:
    // before_ and after_ have the same length, both taken from after.size() at construction.
    std::size_t Size() const { return static_cast<std::size_t>(before_.size()); }
    std::vector<std::uint8_t>& buffer_;
    std::size_t offset_;
    QByteArray before_;
    QByteArray after_;
};

void PushSheet(QUndoStack& stack, std::vector<std::uint8_t>& buffer) {
    // Left uninitialised because the loop below writes every byte.
    QByteArray after(static_cast<qsizetype>(kBlockSize), Qt::Uninitialized);
    for (std::size_t i = 0; i < kBlockSize; ++i) {
        after[static_cast<qsizetype>(i)] = static_cast<char>(NewByte(i));
    }
    stack.push(new RangeCommand(buffer, kBlockOffset, after, QStringLiteral("画像の読み込み 3")));
}

void PushSmallSteps(QUndoStack& stack, std::vector<std::uint8_t>& buffer) {
    const QString name = QStringLiteral("パレットの読み込み");
    for (int i = 0; i < kSmallSteps; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * 397 % kBufferSize;
        stack.push(
            new RangeCommand(buffer, at, QByteArray(1, static_cast<char>(buffer[at] + 1)), name));
    }
}

void BM_QtSheetUndoRedo(benchmark::State& state) {
    std::vector<std::uint8_t> buffer(kBufferSize, 0);
    QUndoStack stack;
    PushSheet(stack, buffer);
    for (auto _ : state) {
        stack.undo();
        stack.redo();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_QtSheetUndoRedo)->Unit(benchmark::kMicrosecond);

void BM_QtSheetCommit(benchmark::State& state) {
    std::vector<std::uint8_t> buffer(kBufferSize, 0);
    QUndoStack stack;
    for (auto _ : state) {
        PushSheet(stack, buffer);
        state.PauseTiming();
        // Pushing after an undo deletes the undone command, so the stack holds a single command
        // after each push.
        stack.undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QtSheetCommit)->Unit(benchmark::kMicrosecond);

void BM_QtSmallStepsUndoRedo(benchmark::State& state) {
    std::vector<std::uint8_t> buffer(kBufferSize, 0);
    QUndoStack stack;
    const std::size_t heapBefore = HeapInUse();
    PushSmallSteps(stack, buffer);
    const std::size_t heapPerStep = (HeapInUse() - heapBefore) / kSmallSteps;
    for (auto _ : state) {
        // canUndo and canRedo end the loops after all 10,000 commands each way.
        while (stack.canUndo()) {
            stack.undo();
        }
        while (stack.canRedo()) {
            stack.redo();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(2 * kSmallSteps * state.iterations());
    state.counters["heap_per_step"] = static_cast<double>(heapPerStep);
}
BENCHMARK(BM_QtSmallStepsUndoRedo)->Unit(benchmark::kMillisecond);

void BM_QtSmallStepsCommit(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            std::vector<std::uint8_t> buffer(kBufferSize, 0);
            QUndoStack stack;
            state.ResumeTiming();
            PushSmallSteps(stack, buffer);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(kSmallSteps * state.iterations());
}
BENCHMARK(BM_QtSmallStepsCommit)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
