#pragma once
// Connects the asset-package manager and the HTTP driver to the player's frame loop: the
// HTTP driver's pass ("http") and then the manager's update pass ("assets") as frame hooks,
// and the HTTP driver's socket wait as the loop's idle waiter, so transfers run between
// frames instead of at the frame rate. Idempotent. AssetManager::Initialize calls it; an
// executable calls it once at start, before its first request (the version fetch comes
// before the manager is initialised). Destroying the manager leaves the HTTP part in place:
// a request in flight outlives a reset. Player::Reset drops both; call it again after one.
namespace platform::assets {

void InstallIntoFrameLoop();

}  // namespace platform::assets
