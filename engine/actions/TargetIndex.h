// The action manager's index from a node to its slot: open addressing with linear probing over a
// power-of-two table, and backward-shift deletion so no tombstones pile up as targets come and go.
// Its table only grows, so once it has held as many targets as a scene needs, finding, adding and
// forgetting targets allocate nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class Node;

class TargetIndex {
public:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    /// The slot stored for `key`, or kNone (always for null, which marks the empty cells).
    size_t find(const Node* key) const {
        if (!key || cells_.empty()) return kNone;
        for (size_t i = home(key);; i = (i + 1) & mask()) {
            if (cells_[i].key == key) return cells_[i].slot;
            if (!cells_[i].key) return kNone;
        }
    }
    /// Stores `slot` for `key`, adding the key or replacing its slot; a null key is ignored.
    void set(const Node* key, size_t slot);
    void erase(const Node* key);
    void clear();
    size_t size() const { return size_; }

private:
    struct Cell {
        const Node* key = nullptr;
        size_t slot = 0;
    };
    std::vector<Cell> cells_;  // empty, or a power of two long and at most half full
    size_t size_ = 0;
    unsigned shift_ = 64;  // 64 - log2(cells_.size())

    size_t mask() const { return cells_.size() - 1; }
    size_t home(const Node* key) const {
        // Fibonacci hashing: the multiply spreads the pointer's bits, the top bits pick the cell
        // (the low bits of a heap pointer are mostly zero).
        return static_cast<size_t>((static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull) >>
                                   shift_);
    }
    void grow();
};

}  // namespace eng
