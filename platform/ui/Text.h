#pragma once
// A text label. Template field: "text" (a text).
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace platform::ui {

class Text final : public engine::Component {
public:
    const std::string& text() const { return _text; }
    void SetText(std::string text);
    // Counts the changes of this label; a presenter tells two showings of one box apart by it.
    std::uint64_t revision() const { return _revision; }

    void Bind(const engine::TemplateFields& fields) override;
    void CopyFrom(const engine::Component& original, const engine::CloneMap& map) override;

private:
    std::string _text;
    std::uint64_t _revision = 0;
};

}  // namespace platform::ui
