#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Deterministic random edits of a file's bytes, for the readers' robustness
// tests. Edits insert and overwrite with tokens that the reader under test
// gives meaning to, so that mutated files reach deep into it instead of being
// refused at their first line.
class ByteMutator {
public:
    ByteMutator(std::uint32_t seed, std::vector<std::string> tokens)
        : random_(seed)
        , tokens_(std::move(tokens))
    {
    }

    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

    // Mostly one of the tokens; now and then any byte or a number of any size.
    std::string token()
    {
        switch (below(10)) {
        case 0:
            return std::string(1, static_cast<char>(below(256)));
        case 1:
            return number();
        default:
            return tokens_[below(tokens_.size())];
        }
    }

    std::string number()
    {
        switch (below(4)) {
        case 0:
            return std::to_string(below(4));
        case 1:
            return std::to_string(below(300));
        case 2:
            return std::to_string(static_cast<long>(below(70000)) - 1000);
        default:
            return std::to_string(below(3)) + "." + std::to_string(below(10));
        }
    }

    std::string tokenLine()
    {
        std::string line;
        for (std::size_t parts = 1 + below(8); parts > 0; --parts)
            line += token();
        return line;
    }

    // Up to maxLength bytes made of tokens.
    std::string randomBytes(std::size_t maxLength)
    {
        std::string bytes;
        const std::size_t length = below(maxLength + 1);
        while (bytes.size() < length)
            bytes += token();
        bytes.resize(length);
        return bytes;
    }

    std::string mutate(std::string bytes, std::size_t maxEdits)
    {
        for (std::size_t edits = 1 + below(maxEdits); edits > 0; --edits) {
            const std::size_t at = below(bytes.size() + 1);
            switch (below(7)) {
            case 0:
                if (at < bytes.size())
                    bytes[at] = token().front();
                break;
            case 1:
                bytes.insert(at, token());
                break;
            case 2:
                bytes.erase(at, 1 + below(10));
                break;
            case 3:
                bytes.insert(at, bytes.substr(at, 1 + below(20)));
                break;
            case 4:
                bytes.resize(at);
                break;
            case 5:
                bytes.insert(at, tokenLine() + "\r\n");
                break;
            default:
                // Line ends reduced to a lone CR or a lone LF.
                for (auto pos = bytes.find("\r\n"); pos != std::string::npos; pos = bytes.find("\r\n", pos))
                    bytes.erase(pos + below(2), 1);
                break;
            }
        }
        return bytes;
    }

private:
    std::mt19937 random_;
    std::vector<std::string> tokens_;
};
