#pragma once
// Placeholder component for native plugin glue; it has nothing to do.
#include "platform/engine/Component.h"

class CppPlugin : public platform::engine::Component {};
