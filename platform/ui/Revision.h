#pragma once
// A counter of changes to the UI widgets of the whole scene, so that a presenter (or a test)
// can tell that something was changed since it last looked. Object activation and sibling
// order are not widget changes; a presenter compares what it sees (see Snapshot.h).
#include <cstdint>

namespace platform::ui {

std::uint64_t Revision();
// Called by the widgets whenever what they show changes.
void MarkChanged();

}  // namespace platform::ui
