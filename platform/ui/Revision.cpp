#include "platform/ui/Revision.h"

namespace platform::ui {
namespace {
// Widgets live on the main thread, as the whole scene does.
std::uint64_t revision = 0;
}  // namespace

std::uint64_t Revision() { return revision; }
void MarkChanged() { ++revision; }

}  // namespace platform::ui
