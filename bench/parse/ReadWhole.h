#pragma once
// The whole file in one read, sized up front, as jsonclassgen reads its sample.
#include <sys/stat.h>

#include <cstdio>
#include <string>

inline bool ReadWhole(const char* path, std::string& text) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    struct stat info {};
    if (fstat(fileno(file), &info) != 0) return false;
    text.resize(static_cast<size_t>(info.st_size));
    const bool ok = std::fread(text.data(), 1, text.size(), file) == text.size();
    std::fclose(file);
    return ok;
}
