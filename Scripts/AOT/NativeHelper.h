#pragma once
// A receiver the native host may address; it has nothing to do.
#include <string>

#include "platform/engine/Component.h"

class NativeHelper : public platform::engine::Component {
public:
    void UntiyToNative(const std::string& Data);
};
