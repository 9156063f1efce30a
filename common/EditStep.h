#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace common {

// Where a change shows: the entry (in the viewer, the block) and the palette choice it was made
// under, so that an undo can show the user what came back.
struct EditPlace {
    int entry = -1;
    int palette = -1;
    friend bool operator==(const EditPlace&, const EditPlace&) = default;
};

// One changed range of a buffer: where it starts, the bytes before and the bytes after.
struct ByteRun {
    std::size_t offset = 0;
    std::span<const std::uint8_t> before;
    std::span<const std::uint8_t> after;  // as long as `before`
};

// One user action as the byte runs it changed. The runs live in a single allocation, each as
// its offset and length (32 bits each), its old bytes and its new bytes, so a step costs the
// bytes it changed twice plus a few dozen bytes.
class EditStep {
public:
    // `nameId` is the history's number for the step's menu name; `stamp` orders the steps of
    // all the histories of a program, oldest first. Offsets and lengths must fit 32 bits.
    EditStep(std::span<const ByteRun> runs, std::uint32_t nameId, EditPlace place,
             std::uint64_t stamp);

    // Write the bytes before / after the step into the buffer the runs were taken from.
    void Revert(std::span<std::uint8_t> buffer) const { Write(buffer, false); }
    void Apply(std::span<std::uint8_t> buffer) const { Write(buffer, true); }

    std::uint32_t NameId() const { return nameId_; }
    EditPlace Place() const { return place_; }
    std::uint64_t Stamp() const { return stamp_; }
    // What the step takes from the heap, itself included: its allocation as a typical allocator
    // hands it out, rounded up to 16 bytes with 16 bytes of bookkeeping.
    std::size_t Footprint() const { return sizeof(EditStep) + 16 + (size_ + 15) / 16 * 16; }

private:
    void Write(std::span<std::uint8_t> buffer, bool after) const;

    std::unique_ptr<std::uint8_t[]> data_;
    std::uint32_t size_ = 0;
    std::uint32_t nameId_ = 0;
    EditPlace place_;
    std::uint64_t stamp_ = 0;
};

}  // namespace common
