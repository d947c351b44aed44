#pragma once

namespace AOT::Constant {

class TimeConstant {
public:
    // A wait limit in seconds.
    static constexpr float TIME_OVER = 20.0f;
};

}  // namespace AOT::Constant
