#include "platform/assets/ResourceImporter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <system_error>

#include "platform/assets/Crc32.h"
#include "platform/console/Console.h"
#include "platform/http/TransferDriver.h"

namespace platform::assets {

namespace stdfs = std::filesystem;

std::shared_ptr<ResourceImporter> ResourceImporter::Create(std::shared_ptr<PackageContext> context,
                                                           const std::vector<std::string>& fileUrls, int maxNumber,
                                                           int failedTryAgain) {
    static constexpr std::string_view kScheme = "file:///";
    std::vector<Source> sources;
    std::set<std::string> taken;
    for (const auto& url : fileUrls) {
        if (!url.starts_with(kScheme) || url.size() == kScheme.size()) {
            console::Console::LogWarning("Import skips \"" + url + "\": not a file:/// address");
            continue;
        }
        stdfs::path path(url.substr(kScheme.size()));
        std::string name = path.filename().string();
        const ManifestFile* file = context->manifest ? context->manifest->FindFile(name) : nullptr;
        if (!file) {
            console::Console::Log("Import skips \"" + url + "\": package \"" + context->name + "\" does not list it");
            continue;
        }
        if (context->IsCached(*file) || !taken.insert(name).second) continue;
        sources.push_back({*file, path});
    }
    return std::make_shared<ResourceImporter>(std::move(context), std::move(sources), maxNumber, failedTryAgain);
}

namespace {
std::vector<ManifestFile> FilesOf(const std::vector<ResourceImporter::Source>& sources) {
    std::vector<ManifestFile> files;
    for (const auto& source : sources) files.push_back(source.file);
    return files;
}
}  // namespace

ResourceImporter::ResourceImporter(std::shared_ptr<PackageContext> context, std::vector<Source> sources, int maxNumber,
                                   int failedTryAgain)
    : FileTransferOperation(std::move(context), FilesOf(sources), maxNumber, failedTryAgain) {
    for (auto& source : sources) _paths.push_back(std::move(source.path));
}

ResourceImporter::~ResourceImporter() { CancelAll(); }

void ResourceImporter::Copy(Job& job, stdfs::path from, stdfs::path temp, stdfs::path to, ManifestFile file) {
    auto fail = [&](std::string error) {
        std::error_code ignored;
        stdfs::remove(temp, ignored);
        job.error = std::move(error);
        job.ok = false;
    };
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return fail("Cannot read " + from.string() + ": " + std::strerror(errno));
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return fail("Cannot write " + temp.string() + ": " + std::strerror(errno));
    }
    std::vector<char> buffer(256 * 1024);
    std::uint32_t crc = 0;
    std::int64_t size = 0;
    bool writeFailed = false;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
        crc = Crc32(buffer.data(), n, crc);
        size += static_cast<std::int64_t>(n);
        job.bytes = std::min(size, file.FileSize);
        if (size > file.FileSize) break;  // longer than listed: no need to read the rest
        if (std::fwrite(buffer.data(), 1, n, out) != n) {
            writeFailed = true;
            break;
        }
    }
    bool readFailed = std::ferror(in) != 0;
    std::fclose(in);
    if (std::fclose(out) != 0) writeFailed = true;
    if (readFailed) return fail("Cannot read " + from.string());
    if (writeFailed) return fail("Cannot write " + temp.string());
    if (size != file.FileSize)
        return fail(from.string() + ": " + (size > file.FileSize ? "more than " : "") + std::to_string(size) +
                    " bytes, expected " + std::to_string(file.FileSize));
    if (Crc32Text(crc) != file.FileCRC32)
        return fail(from.string() + ": CRC32 " + Crc32Text(crc) + ", expected " + file.FileCRC32);
    std::error_code ec;
    stdfs::rename(temp, to, ec);
    if (ec) return fail("Cannot move " + temp.string() + " into the cache: " + ec.message());
    job.ok = true;
}

void ResourceImporter::StartAttempt(std::size_t index, int) {
    auto job = std::make_unique<Job>();
    Job* raw = job.get();
    auto temp = TemporaryPath(_context->cache.Temp(), _files[index].FileName);
    auto to = _context->cache.File(_files[index].FileName);
    // The end of a copy comes back through the HTTP driver, inside the frame loop's idle wait:
    // the count and the refill of the slot do not wait for the next frame.
    std::weak_ptr<FileTransferOperation> weak = weak_from_this();
    job->worker = std::thread([raw, weak, from = _paths[index], temp, to, file = _files[index]] {
        Copy(*raw, from, temp, to, file);
        raw->done.store(true, std::memory_order_release);
        http::TransferDriver::Instance().Post([weak] {
            if (auto self = weak.lock()) static_cast<ResourceImporter&>(*self).Poll();
        });
    });
    _jobs[index] = std::move(job);
}

void ResourceImporter::Poll() {
    std::vector<std::size_t> finished;
    for (auto& [index, job] : _jobs) {
        if (job->done.load(std::memory_order_acquire))
            finished.push_back(index);
        else
            SetActiveBytes(index, job->bytes.load());
    }
    for (auto index : finished) {
        auto job = std::move(_jobs[index]);
        _jobs.erase(index);
        job->worker.join();
        Completed(index, job->ok, job->error);
    }
}

void ResourceImporter::CancelAll() {
    // A copy in progress runs to its end (it only ever renames a checked file).
    for (auto& [index, job] : _jobs)
        if (job->worker.joinable()) job->worker.join();
    _jobs.clear();
}

}  // namespace platform::assets
