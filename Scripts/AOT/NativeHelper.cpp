#include "Scripts/AOT/NativeHelper.h"

void NativeHelper::UntiyToNative(const std::string& Data) {}
