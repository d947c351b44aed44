#pragma once
// The importer (private to platform/assets): copies files that the host downloaded in advance
// into the cache. Each "file:///" URL names a host file by the text after "file:///", taken
// literally ("file:////data/x" is "/data/x"); the file is matched to the manifest by its file
// name, copied (the host's file is only read) to a temporary file, checked against size and
// CRC32, and renamed. Copies run on worker threads, a few at a time; their ends are taken in
// the HTTP driver's passes, between frames.
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/assets/FileTransferOperation.h"

namespace platform::assets {

class ResourceImporter final : public FileTransferOperation {
public:
    struct Source {
        ManifestFile file;
        std::filesystem::path path;
    };
    // Matches `fileUrls` to the active manifest: URLs that are not "file:///", files the
    // manifest does not list and files already in the cache are skipped.
    static std::shared_ptr<ResourceImporter> Create(std::shared_ptr<PackageContext> context,
                                                    const std::vector<std::string>& fileUrls, int maxNumber,
                                                    int failedTryAgain);
    ResourceImporter(std::shared_ptr<PackageContext> context, std::vector<Source> sources, int maxNumber,
                     int failedTryAgain);
    ~ResourceImporter() override;

private:
    struct Job {
        std::atomic<bool> done{false};
        std::atomic<std::int64_t> bytes{0};
        bool ok = false;
        std::string error;
        std::thread worker;
    };

    void StartAttempt(std::size_t index, int attempt) override;
    void CancelAll() override;
    void Poll() override;
    static void Copy(Job& job, std::filesystem::path from, std::filesystem::path temp, std::filesystem::path to,
                     ManifestFile file);

    std::vector<std::filesystem::path> _paths;
    std::map<std::size_t, std::unique_ptr<Job>> _jobs;
};

}  // namespace platform::assets
