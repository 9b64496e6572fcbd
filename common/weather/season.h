#pragma once
// The season of a day, as the weather provider computes it from the day of
// the year and the hemisphere.

#include <cstdint>

enum Season : int32_t { summer = 1, winter = 2, spring_fall = 3 };
