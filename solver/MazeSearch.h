#pragma once

#include <array>
#include <cstddef>
#include <vector>

// One cell of the searched grid: column x and row y, both 0-based.
struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
};

enum class SearchKind { breadthFirst, depthFirst, aStar };

struct SearchResult {
    bool goalFound = false;
    std::vector<Cell> path;    // entry to exit; empty when the exit was not reached
    std::vector<Cell> visited; // every cell the search took up, in that order
};

// Searches a grid of open cells and walls from an entry to an exit, moving
// one open cell at a time to the right, down, left or up (neighbours are
// tried in that order). A search ends as soon as it takes up the exit.
class MazeSearch {
public:
    // open holds one flag per cell, row after row: open[y * columns + x].
    MazeSearch(int columns, int rows, std::vector<bool> open);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    bool contains(Cell c) const;
    bool isOpen(Cell c) const;

    SearchResult run(SearchKind kind, Cell entry, Cell exit) const;

    // Takes up cells in the order of their distance from the entry, so the
    // path is a shortest one.
    SearchResult breadthFirst(Cell entry, Cell exit) const;
    // Goes as deep as it can and backs up only from cells without an unseen
    // open neighbour; the path is the chain of cells that led to the exit.
    SearchResult depthFirst(Cell entry, Cell exit) const;
    // Takes up cells by their distance from the entry plus their Manhattan
    // distance to the exit (ties: nearer the exit first, then first come);
    // the estimate never overstates, so the path is a shortest one.
    SearchResult aStar(Cell entry, Cell exit) const;

private:
    int indexOf(Cell c) const { return c.y * columns_ + c.x; }
    Cell cellAt(int index) const { return {index % columns_, index / columns_}; }
    // The open neighbours of c in the order they are tried, in `out`; gives
    // how many there are.
    std::size_t openNeighbours(Cell c, std::array<Cell, 4>& out) const;
    std::size_t cellCount() const { return open_.size(); }
    std::vector<Cell> pathTo(const std::vector<int>& cameFrom, Cell exit) const;

    int columns_;
    int rows_;
    std::vector<bool> open_;
};
