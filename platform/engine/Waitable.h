#pragma once
// Something a routine can wait for. The routine host asks IsDone() once per frame; a routine
// that waits on a Waitable through a std::shared_ptr or std::weak_ptr resumes when it is done,
// and ends (without touching it) when the object has been destroyed meanwhile.
namespace platform::engine {

class Waitable {
public:
    virtual ~Waitable() = default;
    virtual bool IsDone() const = 0;
};

}  // namespace platform::engine
