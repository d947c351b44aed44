#pragma once
// Keeps its object alive across scene loads; the quit notice needs no work of its own.
#include "platform/engine/Component.h"

class ApplicationQuit : public platform::engine::Component {
public:
    void Awake() override;
    void OnApplicationQuit() override;
};
