// "Replace this colour" over a whole 256 x 200 viewer sheet, through the transaction (every
// changed byte touched, then one step committed), beside the plain loop that writes the same
// bytes into a vector with no undo at all. The sheet's bytes alternate between two pixels of
// index 1 and two of index 0, so the replace names 12,800 separate one-byte ranges: the case
// where the transaction's bookkeeping of its ranges, not the bytes, sets the pace.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "common/BufferTransaction.h"
#include "common/EditMemory.h"
#include "common/PixelTools.h"
#include "common/TransactionWrites.h"
#include "common/UndoableBuffer.h"
#include "viewer/core/EvtChrFile.h"
#include "viewer/core/SheetLayout.h"

namespace {

constexpr int kBlock = 3;

std::vector<std::uint8_t> StripedFile() {
    std::vector<std::uint8_t> file(static_cast<std::size_t>(viewer::kBufferSize), 0);
    const common::PixelLayout sheet = viewer::SheetPixelLayout(kBlock);
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width / 2; x += 2) {
            file[static_cast<std::size_t>(sheet.offset + std::int64_t{y} * sheet.stride + x)] =
                0x11;
        }
    }
    return file;
}

common::ByteWrites SheetReplace(std::span<const std::uint8_t> file) {
    return common::ReplaceIndex(file, viewer::SheetPixelLayout(kBlock), 1, 2);
}

void BM_SheetReplaceInTransaction(benchmark::State& state) {
    common::EditMemory memory;
    common::UndoableBuffer buffer(static_cast<std::size_t>(viewer::kBufferSize), memory);
    const std::vector<std::uint8_t> striped = StripedFile();
    buffer.Open([&](std::span<std::uint8_t> bytes) {
        std::copy(striped.begin(), striped.end(), bytes.begin());
        return true;
    });
    const common::ByteWrites writes = SheetReplace(buffer.Bytes());
    for (auto _ : state) {
        common::BufferTransaction transaction(buffer);
        common::WriteInTransaction(transaction, writes);
        transaction.Commit("この色を置き換え", {kBlock, 0});
        state.PauseTiming();
        buffer.Undo();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(writes.size()) * state.iterations());
}
BENCHMARK(BM_SheetReplaceInTransaction)->Unit(benchmark::kMicrosecond);

void BM_SheetReplacePlainLoop(benchmark::State& state) {
    std::vector<std::uint8_t> file = StripedFile();
    const common::ByteWrites writes = SheetReplace(file);
    for (auto _ : state) {
        common::ApplyByteWrites(file, writes);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(writes.size()) * state.iterations());
}
BENCHMARK(BM_SheetReplacePlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
