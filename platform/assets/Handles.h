#pragma once
// Handles of loads started on a package: a raw file (whole content as bytes) and an asset
// (an object template). A handle is a Waitable; the asset handle also has a completion event.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/Operation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"

namespace platform::assets {

class HandleBase : public engine::Waitable {
public:
    ~HandleBase() override = default;
    EOperationStatus Status() const { return _status; }
    const std::string& LastError() const { return _error; }
    bool IsDone() const override { return _status == EOperationStatus::Succeeded || _status == EOperationStatus::Failed; }
    bool IsValid() const { return _status == EOperationStatus::Succeeded; }

protected:
    EOperationStatus _status = EOperationStatus::None;
    std::string _error;
};

class RawFileHandle : public HandleBase {
public:
    // The whole file; nullopt (with a console error) when the load failed.
    virtual std::optional<std::vector<std::uint8_t>> GetRawFileData() const = 0;
    virtual std::optional<std::string> GetRawFileText() const = 0;
};

class AssetHandle : public HandleBase {
public:
    using CompletedAction = std::function<void(AssetHandle&)>;
    // Runs `action` when the load has finished (succeeded or failed); at once, inside this
    // call, when it has finished already.
    virtual void AddCompleted(CompletedAction action) = 0;
    // The loaded template; null when the load failed or is not done.
    virtual std::shared_ptr<const engine::Template> AssetObject() const = 0;
    // A new object from the loaded template, made now; null (with a console error) when there
    // is no template.
    virtual engine::GameObject* InstantiateSync(engine::GameObject* parent = nullptr) const = 0;
};

}  // namespace platform::assets
