/*
 * Stores positions in a fixed run of slots and moves through them by changing two indices; boards
 * are copied only when recorded or restored. A new move needs `advanceForMove` first and `record`
 * after the slide, because `record` writes into whichever slot is current.
 */
#include "puzzle/move_history.h"

namespace kova {

Board Snapshot::position() const {
    Board position{};
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 6; ++col) position[row][col] = board[cellIndex(row, col)];
    return position;
}

void MoveHistory::clear() {
    // assign keeps the vector's storage, which already holds every entry.
    entries_.assign(kHistoryCapacity + 1, Snapshot{});
    current_ = 0;
    last_ = 0;
}

void MoveHistory::record(const Board& position, const BarOffsets& offsets, std::string_view op) {
    Snapshot& entry = entries_[static_cast<std::size_t>(current_)];
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 6; ++col) entry.board[Snapshot::cellIndex(row, col)] = position[row][col];
    // Blanked first, since a reused slot still holds its old operator and an empty `op` copies
    // nothing over it.
    entry.op = {' ', ' '};
    for (std::size_t i = 0; i < entry.op.size() && i < op.size(); ++i) entry.op[i] = op[i];
    entry.xOffset = offsets.xOffset;
    entry.yOffset = offsets.yOffset;
}

void MoveHistory::restore(Board& position, BarOffsets& offsets) const {
    const Snapshot& entry = entries_[static_cast<std::size_t>(current_)];
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 6; ++col) position[row][col] = entry.board[Snapshot::cellIndex(row, col)];
    offsets.xOffset = entry.xOffset;
    offsets.yOffset = entry.yOffset;
}

bool MoveHistory::stepBack() {
    if (current_ <= 0) return false;
    --current_;
    return true;
}

bool MoveHistory::stepForward() {
    if (current_ >= last_) return false;
    ++current_;
    return true;
}

void MoveHistory::rewind() {
    current_ = 0;
    last_ = 0;
}

bool MoveHistory::advanceForMove() {
    // Tests the current entry, not the last: one step back from 600, a move still fits and takes
    // entry 600 again.
    if (current_ >= kHistoryCapacity) {
        current_ = 0;
        last_ = 0;
        return true;
    }
    ++current_;
    // Cuts off the entries ahead: at entry 3 of 7, a move sets both indices to 4, and the old
    // entries 5 to 7 can no longer be stepped to.
    last_ = current_;
    return false;
}

std::vector<std::string_view> MoveHistory::operatorsToCurrent() const {
    std::vector<std::string_view> operators;
    // The views point into the stored entries, so recording over one later changes the text they
    // show.
    for (int index = 1; index <= current_; ++index) operators.push_back(entry(index).opText());
    return operators;
}

}  // namespace kova
