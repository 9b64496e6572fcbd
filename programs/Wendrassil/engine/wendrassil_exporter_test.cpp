#include "programs/Wendrassil/engine/wendrassil_exporter.h"

#include <gtest/gtest.h>

namespace {

TEST(Wendrassil, Placeholder) {}

}  // namespace
