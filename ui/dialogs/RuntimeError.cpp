/*
 * Stores the error number and source; the description becomes what()'s text.
 */
#include "RuntimeError.h"

#include <utility>

RuntimeError::RuntimeError(std::int32_t number, std::string source, const std::string& description)
    : std::runtime_error(description), number_(number), source_(std::move(source))
{
}
