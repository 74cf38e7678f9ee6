// The 80 x R grid of character cells (a code page 437 character and a PC attribute byte each) that
// every part of the program draws into, as it would into text video memory.
#pragma once

#include <cstdint>
#include <vector>

namespace brask {

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

constexpr int kScreenColumns = 80;

class CellBuffer {
public:
    explicit CellBuffer(int rows = 25, int columns = kScreenColumns)
        : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns)) {}

    int rows() const { return rows_; }
    int columns() const { return columns_; }

    // 1-based row and column, as the screen services address the screen.
    Cell& at(int row, int column) { return cells_[index(row, column)]; }
    const Cell& at(int row, int column) const { return cells_[index(row, column)]; }
    bool contains(int row, int column) const {
        return row >= 1 && row <= rows_ && column >= 1 && column <= columns_;
    }

    // Changes the row count, keeping the rows that remain and blanking new ones.
    void resize(int rows) {
        cells_.resize(static_cast<std::size_t>(rows * columns_));
        rows_ = rows;
    }
    void clear(Cell blank = {}) { cells_.assign(cells_.size(), blank); }

    friend bool operator==(const CellBuffer&, const CellBuffer&) = default;

private:
    std::size_t index(int row, int column) const {
        return static_cast<std::size_t>((row - 1) * columns_ + (column - 1));
    }
    int rows_;
    int columns_;
    std::vector<Cell> cells_;
};

} // namespace brask
