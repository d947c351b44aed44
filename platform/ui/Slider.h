#pragma once
// A progress slider from 0 to 1. Template field: "value" (a number).
#include "platform/engine/Component.h"

namespace platform::ui {

class Slider final : public engine::Component {
public:
    float value() const { return _value; }
    // Clamped to [0, 1]; a value that is not a number shows as 0, since a bar cannot show it.
    void SetValue(float value);

    void Bind(const engine::TemplateFields& fields) override;
    void CopyFrom(const engine::Component& original, const engine::CloneMap& map) override;

private:
    float _value = 0.0f;
};

}  // namespace platform::ui
