/*
 * Exercises the connection policy from the classes of single addresses up to whole sources. The
 * tests build a policy for a public origin, an inside origin, a configured proxy and a user's
 * source, then ask about endpoints and URLs. A recurring check is that the host's own port on
 * loopback stays closed even where other inside addresses are open. Addresses are mostly literals,
 * but a few cases go through the system's resolver.
 */
#include "news/connect_policy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vz::news {
namespace {

using boost::asio::ip::make_address;
using tcp = boost::asio::ip::tcp;

// The URL table below spells this number out as 43871 in several addresses; change them together,
// or those cases no longer test the own listener.
constexpr unsigned short kOwnPort = 43871;

// The default port only has to differ from kOwnPort, so that the own-listener rule stays out of
// tests about address classes.
tcp::endpoint at(const char* address, unsigned short port = 443) {
  return {make_address(address), port};
}

TEST(ConnectPolicy, InsideAddressesInEveryForm) {
  struct Case {
    const char* address;
    bool inside;
  };
  const Case cases[] = {
      {"127.0.0.1", true},
      {"127.255.0.9", true},
      {"0.0.0.0", true},
      {"0.1.2.3", true},
      {"10.1.2.3", true},
      {"172.16.0.1", true},
      {"172.31.255.255", true},
      {"172.32.0.1", false},
      {"172.15.0.1", false},
      {"192.168.1.1", true},
      {"192.169.1.1", false},
      {"169.254.169.254", true},
      {"224.0.0.1", true},
      {"239.1.1.1", true},
      {"255.255.255.255", true},
      {"8.8.8.8", false},
      {"203.0.113.7", false},
      {"::1", true},
      {"::", true},
      {"fe80::1", true},
      {"febf::1", true},
      {"fec0::1", true},
      {"fc00::1", true},
      {"fdff::1", true},
      {"ff02::1", true},
      {"::ffff:127.0.0.1", true},
      {"::ffff:10.0.0.1", true},
      {"::ffff:8.8.8.8", false},
      {"::127.0.0.1", true},
      {"2001:db8::1", false},
      {"2606:4700::1111", false},
      {"fbff::1", false},
      {"100.64.0.1", true},
      {"100.127.255.255", true},
      {"100.63.255.255", false},
      {"100.128.0.1", false},
      {"198.18.0.1", true},
      {"198.19.255.255", true},
      {"198.17.255.255", false},
      {"198.20.0.1", false},
      {"64:ff9b::127.0.0.1", true},
      {"64:ff9b::10.1.2.3", true},
      {"64:ff9b::100.64.0.1", true},
      {"64:ff9b::8.8.8.8", false},
      {"64:ff9b:1::10.1.2.3", false},
      {"2002:7f00:1::", true},
      {"2002:c0a8:101::1", true},
      {"2002:0a00:0001:1::5", true},
      {"2002:808:808::1", false},
      {"::ffff:100.64.0.1", true},
      {"::ffff:198.18.0.1", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(isInsideAddress(make_address(c.address)), c.inside) << c.address;
}

TEST(ConnectPolicy, APublicSourceReachesOnlyPublicAddresses) {
  // The constructor does not look this name up, so the test needs no network.
  const ConnectPolicy policy("https://news.example/feed/", kOwnPort);
  EXPECT_FALSE(policy.insideAllowed());
  EXPECT_TRUE(policy.allows(at("203.0.113.7")));
  EXPECT_TRUE(policy.allows(at("2001:db8::1", 8443)));
  for (const char* inside : {"127.0.0.1", "::ffff:127.0.0.1", "10.0.0.1", "::1", "0.0.0.0"}) {
    EXPECT_FALSE(policy.allows(at(inside, 8081))) << inside;
  }
}

TEST(ConnectPolicy, AnInsideOriginAllowsInsideAddressesButNeverTheHostItself) {
  for (const char* origin :
       {"https://localhost:8443", "http://www.localhost/", "https://LOCALHOST.",
        "http://127.0.0.1:9", "http://10.0.0.2", "http://[::1]:8080", "http://[::ffff:7f00:1]/"}) {
    const ConnectPolicy policy(origin, kOwnPort);
    EXPECT_TRUE(policy.insideAllowed()) << origin;
    EXPECT_TRUE(policy.allows(at("127.0.0.1", 8081))) << origin;
    for (const char* self :
         {"127.0.0.1", "127.0.0.2", "0.0.0.0", "::ffff:127.0.0.1", "::1", "::"}) {
      EXPECT_FALSE(policy.allows(at(self, kOwnPort))) << origin << " " << self;
    }
    EXPECT_TRUE(policy.allows(at("203.0.113.7", kOwnPort))) << "another machine's port is fine";
  }
  // Near misses: "localhost" has to be the last label, and a longer word that merely ends in it
  // does not count.
  for (const char* origin :
       {"https://localhost.example", "https://notlocalhost", "https://8.8.8.8", "", "not a url"}) {
    EXPECT_FALSE(ConnectPolicy(origin, kOwnPort).insideAllowed()) << origin;
  }
}

// The check made before a request goes out, through a proxy or not: the host of the address as
// written, or every address its name resolves to.
TEST(ConnectPolicy, AnAddressIsCheckedByItsHostLiteralOrResolved) {
  // The proxy sits on loopback, where the outside policy refuses other ports, so its row shows
  // that the exemption comes from the reachable list.
  const auto proxies = std::vector<tcp::endpoint>{at("127.0.0.1", 3128)};
  const ConnectPolicy outside("https://news.example", kOwnPort, proxies);
  const ConnectPolicy onTheMachine("http://localhost:8080", kOwnPort, proxies);
  struct Case {
    const char* address;
    bool fromOutside;
    bool fromTheMachine;
  };
  // 2130706433 is 127 * 16777216 + 1, the same number as 0x7f000001, so both spell 127.0.0.1. They
  // are not IPv4 literals to the URL parser and reach the check through the resolver.
  // [64:ff9b::a00:1] carries 10.0.0.1. The row for news.invalid relies on that reserved name not
  // resolving.
  const Case cases[] = {
      {"http://203.0.113.7/feed", true, true},
      {"https://[2001:db8::1]:8443/", true, true},
      {"http://127.0.0.1:8081/", false, true},
      {"http://127.0.0.1:43871/api/news?id=kore", false, false},
      {"http://127.0.0.1/", false, true},
      {"http://[::1]:8081/", false, true},
      {"http://[::ffff:127.0.0.1]:8081/", false, true},
      {"http://[64:ff9b::a00:1]/", false, true},
      {"http://100.64.1.1/", false, true},
      {"http://localhost:8081/", false, true},
      {"http://LOCALHOST.:43871/", false, false},
      {"http://www.localhost/", false, true},
      {"http://2130706433:8081/", false, true},
      {"http://0x7f000001:8081/", false, true},
      {"http://127.1:43871/", false, false},
      {"http://127.0.0.1:3128/", true, true},    // the proxy itself
      {"http://news.invalid/feed", true, true},  // resolves nowhere here: the proxy's to resolve
      {"ftp://203.0.113.7/", false, false},
      {"not an address", false, false},
      {"http://203.0.113.7:0/", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outside.allowsAddress(c.address), c.fromOutside) << c.address;
    EXPECT_EQ(onTheMachine.allowsAddress(c.address), c.fromTheMachine) << c.address;
  }
}

TEST(ConnectPolicy, TheConfiguredProxyIsReachableTheHostNever) {
  ::setenv("https_proxy", "http://127.0.0.1:3128", 1);
  ::setenv("ALL_PROXY", "[::1]", 1);
  ::setenv("HTTP_PROXY", "http://127.0.0.1:9999", 1);  // ignored, as libcurl ignores it
  // The endpoints are resolved here and kept as values, so the variables can be removed before the
  // checks. They are unset, not put back to what they held before.
  const auto proxies = proxyEndpointsFromEnvironment();
  ::unsetenv("https_proxy");
  ::unsetenv("ALL_PROXY");
  ::unsetenv("HTTP_PROXY");
  const ConnectPolicy policy("https://news.example", kOwnPort, proxies);
  EXPECT_TRUE(policy.allows(at("127.0.0.1", 3128)));
  // ALL_PROXY was given with neither scheme nor port: the scheme is added before parsing, and the
  // port falls back to 1080.
  EXPECT_TRUE(policy.allows(at("::1", 1080)));
  EXPECT_FALSE(policy.allows(at("127.0.0.1", 9999)));
  // One port off the proxy's: the exemption holds for the exact endpoint, not for its address.
  EXPECT_FALSE(policy.allows(at("127.0.0.1", 3129)));
}

TEST(ConnectPolicy, AUserSourceReachesOnlyItsOwnInsideAddresses) {
  const auto own = ConnectPolicy::forUserSource({make_address("192.168.1.5")}, kOwnPort);
  EXPECT_FALSE(own.insideAllowed());
  EXPECT_TRUE(own.allows(at("192.168.1.5", 8080)));
  EXPECT_TRUE(own.allowsAddress("http://192.168.1.5:8080/feed"));
  EXPECT_TRUE(own.allows(at("203.0.113.7")));
  for (const char* other : {"192.168.1.6", "127.0.0.1", "10.0.0.1", "::1"}) {
    EXPECT_FALSE(own.allows(at(other, 8080))) << other;
  }
  EXPECT_FALSE(own.allowsAddress("http://127.0.0.1:8081/"));
  // Both loopback addresses are listed because a localhost URL passes only if each of them does.
  const auto onTheMachine =
      ConnectPolicy::forUserSource({make_address("127.0.0.1"), make_address("::1")}, kOwnPort);
  EXPECT_TRUE(onTheMachine.allowsAddress("http://localhost:8081/"));
  EXPECT_FALSE(onTheMachine.allows(at("127.0.0.1", kOwnPort)));
  // With no inside address listed the source still reaches public ones.
  const auto none = ConnectPolicy::forUserSource({}, kOwnPort);
  EXPECT_FALSE(none.allowsAddress("http://localhost:8081/"));
  EXPECT_TRUE(none.allows(at("203.0.113.7")));
}

}  // namespace
}  // namespace vz::news
