#include "objMaze.h"

#include "LineReader.h"
#include "TextFileWriter.h"

// What the readers and writers of every file format share: how an operation
// starts, how it ends, and the words that say why it failed.

bool objMaze::fail(std::string words)
{
    lastFailure_ = std::move(words);
    return false;
}

bool objMaze::refuse(std::int32_t code, std::string words)
{
    raise(code);
    return fail(std::move(words));
}

// Every read empties the lists first, whatever follows.
bool objMaze::startRead(const std::string& fl)
{
    beginFileOperation();
    Init();
    return !fl.empty() || refuse(excNoFileName, "no file name was given");
}

// Without both end points a file would hold lines that its own reader
// refuses; no caller saves so, and the target is left alone.
bool objMaze::startWrite(const std::string& fl)
{
    beginFileOperation();
    if (fl.empty())
        return refuse(excNoFileName, "no file name was given");
    return (entry_ && exit_) || fail("the entry or the exit is not set");
}

// A line that the format cannot do without. At the end of the file the read
// fails with the words, and with the code where the format names one; a read
// that failed underneath is left for finishRead to name.
bool objMaze::requireLine(LineReader& in, std::string& line, std::string_view missing,
                          std::optional<std::int32_t> missingCode)
{
    if (in.readLine(line))
        return true;
    if (in.failed())
        return false;
    if (missingCode)
        raise(*missingCode);
    return fail(std::string(missing));
}

// A read error or an over-long line fails the read whatever its steps made
// of the lines before; a read that succeeded leaves no words behind, also
// when it raised a code for a line that it skipped. A file written with line
// feeds alone, as most editors here write it, is one long line to the
// reader: the words then say so, since the line they name explains little.
bool objMaze::finishRead(const LineReader& in, bool read)
{
    if (in.failed()) {
        read = false;
        fail(in.failure());
    }
    if (read) {
        lastFailure_.clear();
        return true;
    }
    if (in.sawLineFeed())
        lastFailure_ += " (its lines end in a line feed alone; each line must end in a carriage return)";
    return false;
}

// The file replaces the target only once all of it is written; a writer
// that failed on the way names why.
bool objMaze::finishWrite(TextFileWriter& out)
{
    return out.commit() || failWrite(out);
}

bool objMaze::failWrite(const TextFileWriter& out)
{
    lastWriteError_ = out.failureCode();
    return fail(out.failure());
}
