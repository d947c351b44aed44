#pragma once
// Operations of the asset-package manager. The manager's operation system starts an
// operation (status Processing, start hook at once, inside the start call), runs its update
// hook once per update pass while it is processing and its turn comes within the pass's
// time slice, and finishes it once its status is Succeeded or Failed: the completion actions
// run then, and routines waiting for it resume.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Waitable.h"

namespace platform::assets {

enum class EOperationStatus { None, Processing, Succeeded, Failed };

const char* OperationStatusName(EOperationStatus status);

class AsyncOperationBase : public engine::Waitable {
public:
    using CompletedAction = std::function<void(AsyncOperationBase&)>;

    ~AsyncOperationBase() override = default;

    EOperationStatus Status() const { return _status; }
    // What went wrong; empty unless the operation failed.
    const std::string& Error() const { return _error; }
    float Progress() const { return _progress; }
    bool IsDone() const override { return _status == EOperationStatus::Succeeded || _status == EOperationStatus::Failed; }

    // Runs `action` when the operation has finished; at once, inside this call, when it has
    // finished already.
    void AddCompleted(CompletedAction action);

protected:
    virtual void InternalOnStart() = 0;
    virtual void InternalOnUpdate() = 0;
    virtual void InternalOnAbort() {}

    EOperationStatus _status = EOperationStatus::None;
    std::string _error;
    float _progress = 0.0f;

private:
    friend class OperationSystem;
    std::vector<CompletedAction> _completed;
    bool _finished = false;
};

// An operation the program defines: it overrides the three hooks and sets its own status.
class GameAsyncOperation : public AsyncOperationBase {
protected:
    virtual void OnStart() = 0;
    virtual void OnUpdate() = 0;
    virtual void OnAbort() = 0;

    void SetStatus(EOperationStatus status) { _status = status; }
    void SetError(std::string error) { _error = std::move(error); }
    void SetProgress(float progress) { _progress = progress; }

private:
    void InternalOnStart() final { OnStart(); }
    void InternalOnUpdate() final { OnUpdate(); }
    void InternalOnAbort() final { OnAbort(); }
};

}  // namespace platform::assets
