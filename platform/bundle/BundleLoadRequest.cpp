#include "platform/bundle/BundleLoadRequest.h"

namespace platform::bundle {

std::shared_ptr<BundleLoadRequest> BundleLoadRequest::Start(std::shared_ptr<ReadStream> stream,
                                                            std::optional<std::uint32_t> crc,
                                                            std::size_t readBufferSize) {
    auto request = std::make_shared<BundleLoadRequest>(Tag{});
    BundleLoadRequest* self = request.get();
    self->_worker = std::thread([self, stream = std::move(stream), crc, readBufferSize]() mutable {
        self->_result = Bundle::LoadFromStream(std::move(stream), crc, readBufferSize);
        self->_done.store(true, std::memory_order_release);
    });
    return request;
}

BundleLoadRequest::~BundleLoadRequest() { Wait(); }

void BundleLoadRequest::Wait() {
    if (_worker.joinable()) _worker.join();
}

}  // namespace platform::bundle
