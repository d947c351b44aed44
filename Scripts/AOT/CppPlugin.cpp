#include "Scripts/AOT/CppPlugin.h"
