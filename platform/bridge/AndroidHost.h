#pragma once
// The native host as the player sees it: the engine player's Android class, the activity it
// holds as current, and that activity's methods, each taking one text. Inbound calls go the
// other way: the host names a scene object, a method and one text, and the installed
// dispatcher (the player's message sending) delivers them on the main thread.
//
// The lookups are separate steps because each can fail on its own; every outbound call looks
// them up anew, since a host can lose its activity at any time.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace platform::bridge {

// The host's activity: the object whose methods the launcher calls.
class HostActivity {
public:
    virtual ~HostActivity() = default;
    // Synchronous: returns when the host's method has returned. Throws HostCallException
    // (NoSuchMethod, CallFailed).
    virtual void Call(const std::string& method, const std::string& arg) = 0;
};

class AndroidHost {
public:
    using Dispatcher = std::function<void(const std::string& object, const std::string& method, const std::string& arg)>;
    // Runs a call on the main thread between frames (the player's Post).
    using Poster = std::function<void(std::function<void()>)>;

    AndroidHost();
    virtual ~AndroidHost() = default;
    AndroidHost(const AndroidHost&) = delete;
    AndroidHost& operator=(const AndroidHost&) = delete;

    // Whether this platform has the engine player's Android class.
    virtual bool HasPlayerClass() const = 0;
    // The activity the player's class holds as current; null when there is none.
    virtual std::shared_ptr<HostActivity> CurrentActivity() = 0;

    // Installs the receiver of inbound calls; an empty one drops them with a warning. Safe
    // from any thread; a call already handed over uses the dispatcher installed when it runs.
    void SetDispatcher(Dispatcher dispatcher);

protected:
    // The dispatcher's slot, shared with calls posted to the main thread, so that a call
    // posted by a host that is gone by the time it runs still finds its receiver.
    class DispatchSlot {
    public:
        void Set(Dispatcher dispatcher);
        // Runs the dispatcher on the calling thread (the main thread). An error it raises is
        // logged, never passed to the host.
        void Dispatch(const std::string& object, const std::string& method, const std::string& arg);

    private:
        std::mutex _mutex;
        Dispatcher _dispatcher;
    };

    const std::shared_ptr<DispatchSlot>& Slot() const { return _slot; }

private:
    std::shared_ptr<DispatchSlot> _slot;
};

}  // namespace platform::bridge
