#pragma once
// The document reader's error: what is wrong and where (1-based line and column).
#include <string>

#include "platform/errors/Exceptions.h"

namespace platform::json {

class JsonReaderException : public platform::Exception {
public:
    JsonReaderException(std::string message, size_t line, size_t column, size_t offset)
        : platform::Exception(std::move(message)), _line(line), _column(column), _offset(offset) {}
    const char* Kind() const noexcept override { return "json reader"; }
    size_t Line() const { return _line; }
    size_t Column() const { return _column; }
    size_t Offset() const { return _offset; }

private:
    size_t _line;
    size_t _column;
    size_t _offset;
};

}  // namespace platform::json
