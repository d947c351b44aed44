#include "platform/bridge/SceneDispatcher.h"

#include "platform/console/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace platform::bridge {

void DeliverToScene(const std::string& object, const std::string& method, const std::string& arg) {
    auto* target = engine::Scene::Find(object);
    if (!target) {
        console::Console::LogError("Host bridge: no scene object " + object + " for the inbound call " + method);
        return;
    }
    target->SendMessage(method, arg, engine::SendMessageOptions::RequireReceiver);
}

}  // namespace platform::bridge
