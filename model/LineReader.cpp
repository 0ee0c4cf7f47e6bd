#include "LineReader.h"

LineReader::LineReader(const std::string& fileName)
    : in_(fileName, std::ios::binary)
{
}

bool LineReader::atEnd()
{
    return !in_.is_open() || in_.peek() == std::ifstream::traits_type::eof();
}

bool LineReader::readLine(std::string& line)
{
    line.clear();
    if (atEnd())
        return false;
    std::streambuf* buffer = in_.rdbuf();
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::ifstream::traits_type::eof())
            break;
        if (c == '\r') {
            if (buffer->sgetc() == '\n')
                buffer->sbumpc();
            break;
        }
        line.push_back(static_cast<char>(c));
    }
    return true;
}
