/*
 * Feeds address texts to AddressKey::of and compares the keys: IPv6 is cut to its first four
 * groups, IPv4 stays whole, and text that is no address comes back unchanged.
 */
#include <gtest/gtest.h>

#include "platform/net/AddressKey.h"

namespace qel {
namespace {

TEST(AddressKeyTest, Ipv6CountsByItsSlash64AndIpv4ByItself) {
    struct Case {
        const char* ip;
        const char* key;
    };
    const Case cases[] = {
        {"203.0.113.7", "203.0.113.7"},
        {"::ffff:203.0.113.7", "203.0.113.7"},  // mapped IPv4 is the IPv4 address
        {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
        {"2001:db8:1:2:ffff:ffff:ffff:ffff", "2001:db8:1:2::/64"},
        {"2001:0DB8:0001:0002:0:0:0:9", "2001:db8:1:2::/64"},  // spelling does not matter
        {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
        {"::1", "0:0:0:0::/64"},
        {"fe80::1%eth0", "fe80:0:0:0::/64"},
        {"not an address", "not an address"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(AddressKey::of(c.ip), c.key) << c.ip;
}

TEST(AddressKeyTest, NeighboursInOnePrefixShareAKeyAndOthersDoNot) {
    // The two differ only in the last four groups, which the key drops.
    EXPECT_EQ(AddressKey::of("2001:db8:aa:bb::1"), AddressKey::of("2001:db8:aa:bb:1234:5678:9abc:def0"));
    // Here bb and bc differ in the fourth group, the last one inside the /64, so the keys part.
    EXPECT_NE(AddressKey::of("2001:db8:aa:bb::1"), AddressKey::of("2001:db8:aa:bc::1"));
    EXPECT_NE(AddressKey::of("10.0.0.1"), AddressKey::of("10.0.0.2"));
}

}  // namespace
}  // namespace qel
