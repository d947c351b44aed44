/*
 * Decides whether a cached file still matches its manifest entry, reading its bytes only when no
 * earlier verdict covers it. Check handles one file; CheckAll reads many on several threads, then
 * passes each result to the same Judge. Sound verdicts are kept by file name, and later calls skip
 * those files.
 */
#include "platform/assets/CacheVerifier.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

#include "platform/console/Console.h"

namespace platform::assets {

namespace stdfs = std::filesystem;

bool CacheVerifier::Known(const ManifestFile& file) const {
    auto found = _sound.find(file.FileName);
    // Size and CRC are part of the verdict, so a newer manifest that lists other bytes under the
    // same name causes a new check.
    return found != _sound.end() && found->second.first == file.FileSize && found->second.second == file.FileCRC32;
}

bool CacheVerifier::HasSize(const stdfs::path& path, std::int64_t size) {
    // With the error code, an absent file makes the comparison false instead of throwing.
    std::error_code ec;
    auto actual = stdfs::file_size(path, ec);
    return !ec && static_cast<std::int64_t>(actual) == size;
}

void CacheVerifier::Remember(const ManifestFile& file) { _sound[file.FileName] = {file.FileSize, file.FileCRC32}; }

CachedState CacheVerifier::Judge(const std::string& package, const stdfs::path& path, const ManifestFile& file,
                                 const std::optional<FileCheck>& check) {
    std::string damage;
    if (!check)
        damage = "it cannot be read";
    else if (check->size != file.FileSize)
        damage = std::to_string(check->size) + " bytes, expected " + std::to_string(file.FileSize);
    else if (Crc32Text(check->crc) != file.FileCRC32)
        damage = "CRC32 " + Crc32Text(check->crc) + ", expected " + file.FileCRC32;
    if (damage.empty()) {
        Remember(file);
        return CachedState::Sound;
    }
    // Forgets an earlier verdict too, so a damaged file that cannot be removed is not taken for
    // sound later.
    _sound.erase(file.FileName);
    std::error_code ec;
    stdfs::remove(path, ec);
    console::Console::LogWarning("Package \"" + package + "\": the cached file " + file.FileName + " is damaged (" +
                                 damage + "): " + (ec ? "cannot remove it: " + ec.message() : "removed") +
                                 ", it is fetched again");
    return CachedState::Damaged;
}

CachedState CacheVerifier::Check(const std::string& package, const stdfs::path& folder, const ManifestFile& file) {
    const auto path = folder / file.FileName;
    // Comes before the remembered verdict, so a file deleted or cut short since its check counts
    // as missing.
    if (!HasSize(path, file.FileSize)) return CachedState::Missing;
    if (Known(file)) return CachedState::Sound;
    return Judge(package, path, file, CheckFile(path));
}

void CacheVerifier::CheckAll(const std::string& package, const stdfs::path& folder,
                             const std::vector<const ManifestFile*>& files) {
    std::vector<const ManifestFile*> due;
    for (const auto* file : files)
        if (!Known(*file) && HasSize(folder / file->FileName, file->FileSize)) due.push_back(file);
    if (due.empty()) return;
    // Reading and the CRC are the whole cost: a few threads share the files.
    std::vector<std::optional<FileCheck>> checks(due.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < due.size();) checks[i] = CheckFile(folder / due[i]->FileName);
    };
    // hardware_concurrency may return 0, which the clamp raises to 1. Eight cores and two files
    // give two threads; eight cores and fifty files give four.
    const auto threads = std::min<std::size_t>(due.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    {
        std::vector<std::jthread> workers;
        // Starts at 1 because the calling thread does a share itself. Leaving the block joins the
        // workers, so every slot is filled before judging.
        for (std::size_t i = 1; i < threads; ++i) workers.emplace_back(work);
        work();
    }
    // Judging stays on the calling thread, as it changes the map of verdicts.
    for (std::size_t i = 0; i < due.size(); ++i) Judge(package, folder / due[i]->FileName, *due[i], checks[i]);
}

}  // namespace platform::assets
