// The dealer's odds already worked out, by the shoe they were worked out for: a flat table with open
// addressing and the odds in the slot (one cache line each), since the exact split asks it tens of
// millions of times.
#pragma once

#include <cstdint>
#include <vector>

#include "table/coach/DealerOdds.h"

namespace coach {

class OddsCache {
public:
    OddsCache() { clear(); }

    /// The odds stored for `key` into `out`; false when there are none.
    bool find(std::uint64_t key, DealerOdds& out) const {
        for (size_t i = slotOf(key);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.key == key + 1) {
                out = s.odds;
                return true;
            }
            if (s.key == 0) return false;
        }
    }
    /// Stores `odds` for a `key` not yet stored.
    void insert(std::uint64_t key, const DealerOdds& odds) {
        if ((used_ + 1) * 2 > slots_.size()) grow();
        place(key, odds);
        ++used_;
    }
    /// Forgets every entry and gives back the memory of a grown table (tens of megabytes once a
    /// solver is done), keeping a small table.
    void clear() {
        slots_ = std::vector<Slot>(1u << 12);
        mask_ = slots_.size() - 1;
        used_ = 0;
    }

private:
    struct alignas(64) Slot {
        std::uint64_t key = 0;  // key + 1; 0 is empty
        DealerOdds odds{};
    };
    size_t slotOf(std::uint64_t key) const { return static_cast<size_t>((key * 0x9e3779b97f4a7c15ull) >> 20) & mask_; }
    void place(std::uint64_t key, const DealerOdds& odds) {
        size_t i = slotOf(key);
        while (slots_[i].key != 0) i = (i + 1) & mask_;
        slots_[i].key = key + 1;
        slots_[i].odds = odds;
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.size() * 2, Slot{});
        mask_ = slots_.size() - 1;
        for (const Slot& s : old)
            if (s.key) place(s.key - 1, s.odds);
    }

    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t used_ = 0;
};

}  // namespace coach
