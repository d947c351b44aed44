/*
 * Gives the HTTP driver the two functions with which it puts its frame hook and its idle waiter
 * into the player, then adds the asset manager's own hook.
 */
#include "platform/assets/FrameLoop.h"

#include "platform/assets/AssetManager.h"
#include "platform/assets/OperationSystem.h"
#include "platform/engine/Player.h"
#include "platform/http/TransferDriver.h"

namespace platform::assets {

void InstallIntoFrameLoop() {
    http::InstallIntoFrameLoop([](std::function<void()> hook) { engine::Player::AddFrameHook("http", std::move(hook)); },
                               [](std::function<void(std::chrono::steady_clock::duration)> waiter) {
                                   engine::Player::SetIdleWaiter(std::move(waiter));
                               });
    engine::Player::AddFrameHook("assets", [] {
        // The hook can run while there is no manager, so each pass asks first.
        if (AssetManager::Initialized()) OperationSystem::Update();
    });
}

}  // namespace platform::assets
