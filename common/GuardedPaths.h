#pragma once

// The names a signal handler removes before the process ends: as many as the temporaries of the
// largest batch, kept where the handler can read them without taking a lock or allocating. Both
// platform files keep theirs in one of these.

#include <atomic>
#include <cstddef>
#include <cstring>
#include <new>

namespace common::os {

template <typename Char>
class GuardedPaths {
public:
    // Slots are added in chunks that never move, so a handler may walk them while another one
    // is added.
    static constexpr int kChunkSlots = 256;
    static constexpr int kMaxChunks = 1024;

    // A slot holding a copy of the `length` characters; -1 when every slot is taken or no memory
    // is left. Called outside the handler only.
    int Add(const Char* text, std::size_t length) {
        for (int slot = firstFree_.load(); slot < kChunkSlots * kMaxChunks; ++slot) {
            Slot* place = SlotAt(slot, true);
            if (place == nullptr) {
                return -1;
            }
            int expected = kFree;
            if (!place->state.compare_exchange_strong(expected, kFilling)) {
                continue;
            }
            if (!Fill(*place, text, length)) {
                place->state.store(kFree);
                return -1;
            }
            place->state.store(kReady);
            firstFree_.store(slot + 1);
            return slot;
        }
        return -1;
    }

    void Release(int slot) {
        if (slot < 0 || slot >= kChunkSlots * kMaxChunks) {
            return;
        }
        if (Slot* place = SlotAt(slot, false)) {
            place->state.store(kFree);
            int first = firstFree_.load();
            while (slot < first && !firstFree_.compare_exchange_weak(first, slot)) {
            }
        }
    }

    // Calls `visit` with each name held; safe in a signal handler.
    template <typename Visit>
    void ForEach(Visit visit) const {
        for (const auto& chunk : chunks_) {
            const Chunk* slots = chunk.load();
            if (slots == nullptr) {
                return;
            }
            for (const Slot& place : slots->slots) {
                if (place.state.load() == kReady) {
                    visit(place.text);
                }
            }
        }
    }

private:
    static constexpr int kFree = 0;
    static constexpr int kFilling = 1;
    static constexpr int kReady = 2;

    // The text is read by the handler only while the state says it is complete; a slot keeps
    // its buffer for the next name that fits.
    struct Slot {
        std::atomic<int> state{kFree};
        Char* text = nullptr;
        std::size_t capacity = 0;
    };
    struct Chunk {
        Slot slots[kChunkSlots];
    };

    Slot* SlotAt(int slot, bool grow) {
        std::atomic<Chunk*>& chunk = chunks_[slot / kChunkSlots];
        Chunk* slots = chunk.load();
        if (slots == nullptr && grow) {
            Chunk* fresh = new (std::nothrow) Chunk;
            if (fresh == nullptr) {
                return nullptr;
            }
            if (chunk.compare_exchange_strong(slots, fresh)) {
                slots = fresh;
            } else {
                delete fresh;  // another thread added it first
            }
        }
        return slots == nullptr ? nullptr : &slots->slots[slot % kChunkSlots];
    }

    static bool Fill(Slot& place, const Char* text, std::size_t length) {
        if (place.capacity < length + 1) {
            Char* larger = new (std::nothrow) Char[length + 1];
            if (larger == nullptr) {
                return false;
            }
            delete[] place.text;
            place.text = larger;
            place.capacity = length + 1;
        }
        std::memcpy(place.text, text, length * sizeof(Char));
        place.text[length] = Char(0);
        return true;
    }

    std::atomic<Chunk*> chunks_[kMaxChunks] = {};
    std::atomic<int> firstFree_{0};
};

}  // namespace common::os
