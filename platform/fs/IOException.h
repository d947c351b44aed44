#pragma once
// Errors of the file system: a file that cannot be found, opened, read or written.
#include "platform/errors/Exceptions.h"

namespace platform::fs {

class IOException : public platform::Exception {
public:
    explicit IOException(std::string message = {}) : platform::Exception(std::move(message)) {}
    const char* Kind() const noexcept override { return "io"; }
};

class FileNotFoundException : public IOException {
public:
    explicit FileNotFoundException(std::string message = {}) : IOException(std::move(message)) {}
    const char* Kind() const noexcept override { return "file not found"; }
};

}  // namespace platform::fs
