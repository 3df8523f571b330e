// Node-to-slot index of the action manager.
#include "engine/actions/TargetIndex.h"

#include <utility>

namespace eng {

void TargetIndex::set(const Node* key, size_t slot) {
    if (!key) return;
    if (!cells_.empty())
        for (size_t i = home(key); cells_[i].key; i = (i + 1) & mask())
            if (cells_[i].key == key) {
                cells_[i].slot = slot;  // a slot moved: no growth for a key already here
                return;
            }
    if ((size_ + 1) * 2 > cells_.size()) grow();
    size_t i = home(key);
    while (cells_[i].key) i = (i + 1) & mask();
    cells_[i] = {key, slot};
    ++size_;
}

void TargetIndex::erase(const Node* key) {
    if (!key || cells_.empty()) return;
    size_t hole = home(key);
    while (cells_[hole].key != key) {
        if (!cells_[hole].key) return;
        hole = (hole + 1) & mask();
    }
    // Pull back every later cell of the run that may sit in the hole: a cell whose home lies
    // cyclically after the hole (and up to its own place) must stay, or find() would miss it.
    for (size_t j = (hole + 1) & mask(); cells_[j].key; j = (j + 1) & mask()) {
        size_t k = home(cells_[j].key);
        bool stays = hole <= j ? (hole < k && k <= j) : (hole < k || k <= j);
        if (stays) continue;
        cells_[hole] = cells_[j];
        hole = j;
    }
    cells_[hole] = {};
    --size_;
}

void TargetIndex::clear() {
    for (Cell& c : cells_) c = {};
    size_ = 0;
}

void TargetIndex::grow() {
    size_t cells = cells_.empty() ? 16 : cells_.size() * 2;
    std::vector<Cell> old = std::exchange(cells_, std::vector<Cell>(cells));
    unsigned bits = 0;
    while ((size_t{1} << bits) < cells_.size()) ++bits;
    shift_ = 64 - bits;
    size_ = 0;
    for (const Cell& c : old)
        if (c.key) set(c.key, c.slot);
}

}  // namespace eng
