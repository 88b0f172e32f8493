/*
 * Checks the counters and text-kind table a new TJGdata starts with.
 */
#include <gtest/gtest.h>

#include "JwwGaibu/JwwGaibu.h"

TEST(Container, NewContainerHasItsDefaults) {
    TJGdata g;
    EXPECT_EQ(g.EntN, 0);
    EXPECT_EQ(g.Mojisyu.size(), 11u);
    EXPECT_EQ(g.Mojisyu[10].mc, 2);
}
