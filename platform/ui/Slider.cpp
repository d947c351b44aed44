/*
 * Keeps a progress value in range and marks the widgets changed only when it moves; templates and
 * clones go through the same setter.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/engine/Template.h"
#include "platform/ui/Revision.h"

namespace platform::ui {

void Slider::SetValue(float value) {
    // NaN fails both comparisons of the clamp below, so it needs its own test.
    if (std::isnan(value)) value = 0.0f;
    value = value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
    if (value == _value) return;
    _value = value;
    MarkChanged();
}

void Slider::Bind(const engine::TemplateFields& fields) {
    if (auto value = fields.Number("value")) SetValue(static_cast<float>(*value));
}

void Slider::CopyFrom(const engine::Component& original, const engine::CloneMap&) {
    SetValue(static_cast<const Slider&>(original)._value);
}

}  // namespace platform::ui
