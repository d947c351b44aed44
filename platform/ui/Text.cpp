/*
 * Holds a label's text and counts its changes; setting an equal text counts nothing and marks
 * nothing.
 */
#include "platform/ui/Text.h"

#include "platform/engine/Template.h"
#include "platform/ui/Revision.h"

namespace platform::ui {

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    ++_revision;
    MarkChanged();
}

void Text::Bind(const engine::TemplateFields& fields) {
    if (auto text = fields.Text("text")) SetText(*text);
}

void Text::CopyFrom(const engine::Component& original, const engine::CloneMap&) {
    // The clone takes the text but not the revision: it keeps its own count.
    SetText(static_cast<const Text&>(original)._text);
}

}  // namespace platform::ui
