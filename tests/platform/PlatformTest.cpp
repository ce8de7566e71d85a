#include <gtest/gtest.h>
TEST(PlatformSmoke, Runs) {}
