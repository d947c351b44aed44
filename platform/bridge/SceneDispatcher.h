#pragma once
// The player's receiver of inbound host calls: the named scene object gets the named message
// with the text, through its components' message handlers (a receiver is required: no
// handler gives a console error). An object that is not in the scene gives a console error.
#include <string>

namespace platform::bridge {

void DeliverToScene(const std::string& object, const std::string& method, const std::string& arg);

}  // namespace platform::bridge
