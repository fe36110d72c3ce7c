#pragma once
// A copy of the game's whole fixed state at one tick, to go back to it and
// play on differently (the route finder tries many ways from one place).
//
// Every record of the engine is a plain fixed-size global, allocated once at
// start-up: together they sit in the program's writable data, so copying
// that block takes every record the play step touches, those of the level
// content, the objects and the boss included, without a list to keep up to
// date. Whatever the engine owns on the heap (the level entries, the decoded
// samples) is set up before a stage starts and only read while it is played,
// so the pointers in the copy stay good. A program that keeps state of its
// own that must not go back with the game keeps it on the heap or the stack.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace wob {

class PlaySnapshot {
public:
    // Copies the state as it is now.
    void Take();
    // Puts the copied state back. Nothing happens for an empty snapshot.
    void Restore() const;
    bool Empty() const { return bytes_.empty(); }
    // The size of the copied block, in bytes.
    size_t Size() const { return bytes_.size(); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace wob
