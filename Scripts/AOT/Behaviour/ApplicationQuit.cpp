#include "Scripts/AOT/Behaviour/ApplicationQuit.h"

#include "platform/engine/GameObject.h"

void ApplicationQuit::Awake() { platform::engine::DontDestroyOnLoad(gameObject()); }

void ApplicationQuit::OnApplicationQuit() {}
