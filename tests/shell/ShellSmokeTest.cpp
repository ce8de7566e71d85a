/*
 * Checks only that the shell test binary builds and runs.
 */
#include <gtest/gtest.h>
TEST(ShellSmoke, Runs) {}
