/*
 * Checks that a set probe overrides IsOnline's answer and that passing nullptr restores the
 * machine's own answer.
 */
#include "Online.h"

#include <gtest/gtest.h>

TEST(Online, ProbeReplacesTheMachinesAnswerUntilRemoved) {
  const bool machine = IsOnline();
  SetOnlineProbe([] { return false; });
  EXPECT_FALSE(IsOnline());
  SetOnlineProbe([] { return true; });
  EXPECT_TRUE(IsOnline());
  SetOnlineProbe(nullptr);
  EXPECT_EQ(IsOnline(), machine);
}
