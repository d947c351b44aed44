#pragma once
#include "platform/assets/BuiltinFolder.h"

class StreamingAssetsDefine {
public:
    // The folder of the built-in files under which shipped packages lie; the asset-package
    // manager's own name for it.
    static constexpr const char* RootFolderName = platform::assets::kBuiltinFolderName;
};
