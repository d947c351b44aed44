#pragma once
// Loading a bundle without blocking the frame: the stream is read on a worker thread and a
// routine waits for the request; the result is read once it is done.
#include "platform/bundle/Bundle.h"
#include "platform/engine/Waitable.h"

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace platform::bundle {

class BundleLoadRequest final : public engine::Waitable {
    struct Tag {};

public:
    static std::shared_ptr<BundleLoadRequest> Start(std::shared_ptr<ReadStream> stream, std::optional<std::uint32_t> crc,
                                                    std::size_t readBufferSize = kDefaultReadBufferSize);
    explicit BundleLoadRequest(Tag) {}
    ~BundleLoadRequest() override;  // waits for the worker
    BundleLoadRequest(const BundleLoadRequest&) = delete;
    BundleLoadRequest& operator=(const BundleLoadRequest&) = delete;

    bool IsDone() const override { return _done.load(std::memory_order_acquire); }
    // Blocks until done (tests, and callers that must have the bundle now).
    void Wait();
    // Valid once done.
    const BundleLoadResult& Result() const { return _result; }

private:
    std::thread _worker;
    std::atomic<bool> _done{false};
    BundleLoadResult _result;
};

}  // namespace platform::bundle
