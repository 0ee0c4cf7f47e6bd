#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// An error raised to the caller with a number, the place it comes from and a
// description.
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(std::int32_t number, std::string source, const std::string& description);

    std::int32_t Number() const { return number_; }
    const std::string& Source() const { return source_; }
    std::string Description() const { return what(); }

private:
    std::int32_t number_;
    std::string source_;
};
