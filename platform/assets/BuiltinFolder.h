#pragma once
// The asset-package manager's folder for packages shipped inside the application: the
// built-in files path + "/" + this name + "/" + the package name.
namespace platform::assets {

inline constexpr const char* kBuiltinFolderName = "BuiltinPackages";

}  // namespace platform::assets
