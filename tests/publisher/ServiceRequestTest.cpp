// The service's request addresses and the names in them, as pure steps.
#include <gtest/gtest.h>

#include "ServiceRequest.h"

TEST(ServiceRequestTest, TypedBlanksBecomeUnderscoresAndNothingElseChanges) {
  const struct {
    const char* name;
    const char* typed;
    const char* sent;
  } cases[] = {
      {"two words", "Ana Maria", "Ana_Maria"},
      {"blanks at the ends and doubled", " Jos\xE9  Silva ", "_Jos\xE9__Silva_"},
      {"a tab is not a blank", "a\tb", "a\tb"},
      {"underscores and signs stay", "a_b&c+d", "a_b&c+d"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ServiceName(c.typed), c.sent) << c.name;
}

TEST(ServiceRequestTest, AddressJoinsTheValuesInOrderEachEncoded) {
  const AnsiString base = "http://127.0.0.1:8765/marobel/dravn/";
  EXPECT_EQ(ServiceRequestUrl(base, "pubLog.php", {}), base + "pubLog.php");
  EXPECT_EQ(ServiceRequestUrl(base, "pubLog.php", {{"Nome", "Ana_Maria"}, {"Senha", ""}}),
            base + "pubLog.php?Nome=Ana_Maria&Senha=");
  // A value cannot end the one before it nor start another: "&", "=", "#", "+", "%" and blanks arrive encoded.
  EXPECT_EQ(ServiceRequestUrl(base, "putarq.php", {{"Arq", "a&b=c#d+e%f g"}, {"Pfx", "Jo\xE3o"}}),
            base + "putarq.php?Arq=a%26b%3Dc%23d%2Be%25f%20g&Pfx=Jo%E3o");
}
