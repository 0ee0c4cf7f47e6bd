#pragma once

#include "Point.h"
#include "PointList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LineReader;
class TextFileWriter;

// Search-algorithm codes, the values of objMaze::SrchAlgorithm().
inline constexpr std::int32_t srchBreadth = 0;
inline constexpr std::int32_t srchDepth = 1;
inline constexpr std::int32_t srchAStar = 2;

// Codes carried by the Exception notification of objMaze.
inline constexpr std::int32_t excWallPoint = 2;
inline constexpr std::int32_t excOutOfRange = 3;
inline constexpr std::int32_t excEndPointWall = 6;
inline constexpr std::int32_t excNoSize = 7;
inline constexpr std::int32_t excNoComma = 9;
inline constexpr std::int32_t excShortLine = 10;
inline constexpr std::int32_t excMissingLine = 11;
inline constexpr std::int32_t excNoEntry = 12;
inline constexpr std::int32_t excNoExit = 13;
inline constexpr std::int32_t excNoAlgorithm = 14;
inline constexpr std::int32_t excNoFileName = 17;

// The maze: a grid of 1 to 255 columns by 1 to 255 rows of cells, an entry
// and an exit that refer to cells of the grid, the search-algorithm code, the
// solution flag, the two placement flags, and the path and visited lists of
// the last read. The readers and writers of every file format live in
// objMaze_*.cpp files beside this one.
class objMaze {
public:
    objMaze();
    objMaze(const objMaze&) = delete;
    objMaze& operator=(const objMaze&) = delete;

    // Setting either extent rebuilds the whole grid of open cells.
    std::uint8_t Rows() const;
    void setRows(std::uint8_t vData);
    std::uint8_t Columns() const;
    void setColumns(std::uint8_t vData);

    // The end points refer to the grid's own cell objects; a set with nullptr
    // clears, a set on a wall or outside the grid changes nothing.
    std::shared_ptr<Point> entryPoint() const { return entry_; }
    void setEntryPoint(const std::shared_ptr<Point>& pnt);
    std::shared_ptr<Point> exitPoint() const { return exit_; }
    void setExitPoint(const std::shared_ptr<Point>& pnt);

    bool entryPointChanged() const { return entryPointChanged_; }
    void setEntryPointChanged(bool vData) { entryPointChanged_ = vData; }
    bool exitPointChanged() const { return exitPointChanged_; }
    void setExitPointChanged(bool vData) { exitPointChanged_ = vData; }

    std::int32_t SrchAlgorithm() const { return srchAlgorithm_; }
    void setSrchAlgorithm(std::int32_t srch) { srchAlgorithm_ = srch; }

    bool hasSolution() const { return hasSolution_; }

    std::int32_t getPoint(std::uint8_t X, std::uint8_t Y);
    bool setPointWall(std::uint8_t X, std::uint8_t Y);
    bool setPointBlnk(std::uint8_t X, std::uint8_t Y);

    // Each list ends in one empty slot that its size counts: the points stand
    // at 0 to size - 2, and every other Order gives nullptr.
    int getPathSize() const;
    std::shared_ptr<Point> path(int Order) const;
    int getVisitedSize() const;
    std::shared_ptr<Point> visited(int Order) const;
    void Init();

    bool readText(const std::string& fl);
    bool writeText(const std::string& fl);
    bool readParsed(const std::string& fl, bool flag);
    bool writeParsed(const std::string& fl, bool flag);
    bool ImportTextFiles(const std::string& FileName);

    // The Exception notification: every handler runs, in the order added,
    // inside the operation that found the failure.
    void addExceptionHandler(std::function<void(std::int32_t& ExcNum)> handler);

    // Plain words saying why the last file operation (read, write or import)
    // failed, for the messages that tell the user; empty after a success.
    const std::string& lastFailure() const { return lastFailure_; }
    // The system's error number when the last file operation failed in
    // writing its file (writeText, writeParsed, or the converted file of
    // ImportTextFiles); 0 when it did not fail so, and when the writer
    // refused on its own (no name, not an ordinary file in the target's
    // place).
    int lastWriteError() const { return lastWriteError_; }

private:
    friend class objMazeTestAccess; // the tests' way to the list appends
    friend class MazeSnapshot;      // keeps a copy of the whole state and puts it back

    void resize(int columns, int rows);
    // The grid's cell in column x, row y, both inside the grid.
    Point& cellAt(int x, int y) const { return cells_[cellIndex(x, y)]; }
    // The same cell as a reference that shares the grid's ownership.
    std::shared_ptr<Point> gridCell(int x, int y) const;
    std::size_t cellIndex(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(x);
    }
    void fillGrid();
    bool checkPoint(std::uint8_t X, std::uint8_t Y);
    void setEndPoint(std::shared_ptr<Point>& end, const std::shared_ptr<Point>& pnt);
    void dropEndPointsOutsideGrid();
    void raise(std::int32_t code);

    // --- the reason of a failed file operation (lastFailure) ---
    // Every file operation starts with a clean reason; a failure sets one.
    void beginFileOperation()
    {
        lastFailure_.clear();
        lastWriteError_ = 0;
    }
    // Records why the operation failed; false, for the failing step to return.
    bool fail(std::string words);
    // Raises code and records the words.
    bool refuse(std::int32_t code, std::string words);
    bool startRead(const std::string& fl);
    bool startWrite(const std::string& fl);
    bool requireLine(LineReader& in, std::string& line, std::string_view missing,
                     std::optional<std::int32_t> missingCode = std::nullopt);
    bool finishRead(const LineReader& in, bool read);
    bool finishWrite(TextFileWriter& out);
    bool failWrite(const TextFileWriter& out);

    void addPath(std::uint8_t column, std::uint8_t row);
    void addVisited(std::uint8_t column, std::uint8_t row);

    // --- maze text file (objMaze_text.cpp) ---
    bool readTextSize(LineReader& in);
    bool readTextGrid(LineReader& in);
    bool readTextEndPoint(LineReader& in, std::shared_ptr<Point>& end, std::string_view name, std::int32_t noBlankCode);
    bool readTextAlgorithm(LineReader& in);
    bool readTextResultTail(LineReader& in);
    bool readTextFlag(LineReader& in, bool& flag);
    void textGridLine(int Y, std::string& line) const;
    static std::string numToText(int number);

    // --- maze fact file and solver files (objMaze_parsed.cpp) ---
    void sortFacts(std::vector<std::uint16_t>& facts) const;
    std::vector<std::uint16_t> factOrder() const;
    bool readFactLines(const std::string& fl);
    bool applyFact(const LineReader& in, std::string_view line);

    // --- plain-text import (objMaze_import.cpp) ---
    bool convertPlainText(LineReader& in, TextFileWriter& out);
    bool convertTurnedLine(LineReader& in, TextFileWriter& out, std::string_view name);

    // The cells in one block, row after row; each reference to a cell shares
    // the ownership of the whole block.
    std::shared_ptr<Point[]> cells_;
    int columns_ = 0;
    int rows_ = 0;
    std::shared_ptr<Point> entry_;
    std::shared_ptr<Point> exit_;
    std::int32_t srchAlgorithm_ = srchBreadth;
    bool hasSolution_ = false;
    bool exitPointChanged_ = false;
    bool entryPointChanged_ = false;
    // The stored points only; the empty slot at the end is implied.
    PointList visited_;
    PointList path_;
    std::vector<std::function<void(std::int32_t&)>> exceptionHandlers_;
    std::string lastFailure_;
    int lastWriteError_ = 0;
};
