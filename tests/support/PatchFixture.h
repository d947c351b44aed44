#pragma once
// A fresh player on a fake clock with the event bus and the routine host, the console
// captured, and every patch event recorded in the order it was sent (as the relay and the
// window would see them).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/AOT/Boot.h"
#include "Scripts/AOT/EventDefine/PatchEventDefine.h"
#include "Scripts/AOT/PatchLogic/PatchOperation.h"
#include "platform/engine/RoutineHost.h"
#include "platform/events/EventBus.h"
#include "tests/support/PlayerFixture.h"

namespace patchtest {

// One patch event, flattened to text for ordered comparison.
struct Seen {
    std::string kind;    // "state", "step", "found", "progress", "failed", "import", "init-failed", "manifest-failed"
    std::string text;    // state text, step log text, file name...
    std::string detail;  // step code, numbers...
    bool operator==(const Seen&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "{" << s.kind << ", \"" << s.text << "\", \"" << s.detail << "\"}";
}

class PatchEvents {
public:
    PatchEvents() {
        Listen<PatchEventDefine::PatchStatesChange>([](const auto& e) {
            return Seen{"state", e.Tips.value_or(""), e.init ? "init" : ""};
        });
        Listen<PatchEventDefine::FsmNodeLoadSno>([](const auto& e) {
            return Seen{"step", e.log.value_or(""), e.step.value_or("")};
        });
        Listen<PatchEventDefine::FoundUpdateFiles>([](const auto& e) {
            return Seen{"found", std::to_string(e.TotalCount), std::to_string(e.TotalSizeBytes)};
        });
        Listen<PatchEventDefine::DownloadProgressUpdate>([](const auto& e) {
            return Seen{"progress", std::to_string(e.CurrentDownloadCount) + "/" + std::to_string(e.TotalDownloadCount),
                        std::to_string(e.CurrentDownloadSizeBytes) + "/" + std::to_string(e.TotalDownloadSizeBytes)};
        });
        Listen<PatchEventDefine::WebFileDownloadFailed>([](const auto& e) {
            return Seen{"failed", e.FileName.value_or(""), e.Error.value_or("")};
        });
        Listen<PatchEventDefine::PatchResourceImporter>([](const auto& e) {
            return Seen{"import", std::to_string(e.step), e.SaveToString()};
        });
        Listen<PatchEventDefine::InitializeFailed>([](const auto&) { return Seen{"init-failed", "", ""}; });
        Listen<PatchEventDefine::PatchManifestUpdateFailed>([](const auto&) { return Seen{"manifest-failed", "", ""}; });
    }

    std::vector<Seen> all;
    std::vector<Seen> Of(const std::string& kind) const {
        std::vector<Seen> out;
        for (const auto& s : all)
            if (s.kind == kind) out.push_back(s);
        return out;
    }
    std::vector<std::string> Steps() const {
        std::vector<std::string> out;
        for (const auto& s : all)
            if (s.kind == "step") out.push_back(s.detail);
        return out;
    }
    void Clear() { all.clear(); }

private:
    template <class E, class F>
    void Listen(F describe) {
        _group.AddListener<E>([this, describe](const platform::events::EventMessage& m) {
            all.push_back(describe(static_cast<const E&>(m)));
        });
    }
    platform::events::EventGroup _group;
};

// Hooks of the operation reached as the manager would call them.
class PatchOperationProbe : public PatchOperation {
public:
    using PatchOperation::PatchOperation;
    void Start() { OnStart(); }
    void Update() { OnUpdate(); }
    const platform::fsm::Machine& Machine() const { return machine(); }
};

class PatchFixture : public platform::engine::testing::PlayerFixture {
protected:
    platform::services::Settings ContextSettings() override {
        auto settings = PlayerFixture::ContextSettings();
        settings.services.events = true;
        settings.services.routines = true;
        return settings;
    }
    void SetUp() override {
        PlayerFixture::SetUp();
        events = std::make_unique<PatchEvents>();
        Boot::PackageVersion.reset();
        Boot::cdnRootPath.reset();
        Boot::IS_REAL_PHONE = false;
    }
    void TearDown() override {
        PlayerFixture::TearDown();
        events.reset();
        Boot::instance = {};
    }

    std::unique_ptr<PatchEvents> events;
};

}  // namespace patchtest
