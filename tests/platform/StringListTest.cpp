/*
 * Checks StringList in both modes: sorted, where Add drops case-insensitive duplicates and keeps
 * the first spelling, and plain, where Add keeps order and duplicates, IndexOf ignores case, and
 * SetSorted(true) reorders.
 */
#include "platform/core/StringList.h"

#include <gtest/gtest.h>

namespace {

using platform::StringList;

TEST(StringList, SortedModeIgnoresCaseVariantsAndUnsortedAppends) {
    StringList sorted(true);
    for (const char* s : {"beta", "Alpha", "BETA", "gamma", "alpha"})
        sorted.Add(QString::fromUtf8(s));
    EXPECT_EQ(sorted.ToStringList(), QStringList({"Alpha", "beta", "gamma"}));
    int index = -1;
    EXPECT_TRUE(sorted.Find(QStringLiteral("GAMMA"), index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(sorted.Find(QStringLiteral("b"), index));
    // On a miss Find still sets index, here to 1, where "b" would go between "Alpha" and "beta".
    EXPECT_EQ(index, 1);

    StringList plain;
    for (const char* s : {"b", "a", "B"})
        plain.Add(QString::fromUtf8(s));
    EXPECT_EQ(plain.ToStringList(), QStringList({"b", "a", "B"}));
    EXPECT_EQ(plain.IndexOf(QStringLiteral("A")), 1);
    plain.SetSorted(true);
    EXPECT_EQ(plain.ToStringList().first(), QStringLiteral("a"));
}

} // namespace
