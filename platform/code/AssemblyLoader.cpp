#include "platform/code/AssemblyLoader.h"

#include <dlfcn.h>
#include <elf.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include "platform/code/ComponentRegistrar.h"
#include "platform/console/Console.h"
#include "platform/errors/Exceptions.h"

namespace platform::code {
namespace {

struct Image {
    std::string name;
    std::string bytes;  // to know the same image when it comes again
    void* handle;
    std::vector<std::string> componentTypes;
};

// Loaded images are never closed: the registry holds factories that live in their code.
std::vector<Image>& TheImages() {
    static std::vector<Image> images;
    return images;
}

// The memory files of every library left open. The dynamic loader knows a loaded library
// by its path, "/proc/self/fd/N": were N closed and reused, the next image would be taken
// for the old one and never loaded.
std::vector<int>& HeldFiles() {
    static std::vector<int> fds;
    return fds;
}

void CheckElfSharedLibrary(std::string_view bytes, const std::string& name) {
    if (bytes.size() < sizeof(Elf64_Ehdr) || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0)
        throw FormatException(name + " is not a code image: not an ELF file");
    auto data = static_cast<unsigned char>(bytes[EI_DATA]);
    auto lo = static_cast<unsigned char>(bytes[16]), hi = static_cast<unsigned char>(bytes[17]);
    unsigned type = data == ELFDATA2MSB ? (hi | (lo << 8)) : (lo | (hi << 8));
    if (type != ET_DYN) throw FormatException(name + " is not a code image: an ELF file but not a shared library");
}

// A memory file holding the bytes, so that the dynamic loader can map it by path.
class MemoryFile {
public:
    MemoryFile(std::string_view bytes, const std::string& name) {
        std::string label = "aot-code:" + name;
        for (auto& c : label)
            if (c == '/') c = '_';
        if (label.size() > 240) label.resize(240);
        _fd = memfd_create(label.c_str(), MFD_CLOEXEC);
        if (_fd < 0) throw InvalidOperationException(name + ": cannot create a memory file: " + std::strerror(errno));
        std::size_t written = 0;
        while (written < bytes.size()) {
            auto n = ::write(_fd, bytes.data() + written, bytes.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                int error = errno;
                ::close(_fd);
                throw InvalidOperationException(name + ": cannot write the memory file: " + std::strerror(error));
            }
            written += static_cast<std::size_t>(n);
        }
    }
    ~MemoryFile() {
        if (_fd >= 0) ::close(_fd);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    std::string Path() const { return "/proc/self/fd/" + std::to_string(_fd); }
    // Keeps the file open for the life of the process.
    void Hold() {
        HeldFiles().push_back(_fd);
        _fd = -1;
    }

private:
    int _fd = -1;
};

}  // namespace

LoadedAssembly AssemblyLoader::Load(std::span<const std::uint8_t> bytes, std::string_view name) {
    return Load(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), name);
}

LoadedAssembly AssemblyLoader::Load(std::string_view bytes, std::string_view nameView) {
    std::string name(nameView);
    CheckElfSharedLibrary(bytes, name);

    for (auto& image : TheImages()) {
        if (image.bytes == bytes) {
            console::Console::LogWarning(name + " is loaded already (as " + image.name +
                                         "); its component types stay registered once");
            return {name, image.componentTypes, true};
        }
    }

    MemoryFile file(bytes, name);
    dlerror();
    // Every reference bound now, so that a missing symbol fails here and not mid-game.
    void* handle = dlopen(file.Path().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        std::string detail = error ? error : "unknown error";
        if (detail.find("undefined symbol") != std::string::npos)
            detail += " (the player executable must export its platform symbols: aot_code_host in CMake)";
        throw FormatException(name + " is not a loadable code image: " + detail);
    }
    file.Hold();
    dlerror();
    auto entry = reinterpret_cast<RegistrationEntry>(dlsym(handle, kRegistrationEntryName));
    if (!entry) {
        // Not closed: its static constructors have run and may have handed out code.
        throw FormatException(name + " has no registration entry \"" + kRegistrationEntryName + "\"");
    }

    ComponentRegistrar registrar(name);
    std::string failure;
    try {
        entry(registrar);
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "unknown exception";
    }
    TheImages().push_back({name, std::string(bytes), handle, registrar.registered()});
    if (!failure.empty()) throw InvalidOperationException(name + ": its registration entry failed: " + failure);
    return {name, registrar.registered(), false};
}

std::vector<std::string> AssemblyLoader::LoadedNames() {
    std::vector<std::string> names;
    for (auto& image : TheImages()) names.push_back(image.name);
    return names;
}

}  // namespace platform::code
