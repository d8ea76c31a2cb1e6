#include "news/connect_policy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vz::news {
namespace {

using boost::asio::ip::make_address;
using tcp = boost::asio::ip::tcp;

constexpr unsigned short kOwnPort = 43871;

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
  };
  for (const Case& c : cases)
    EXPECT_EQ(isInsideAddress(make_address(c.address)), c.inside) << c.address;
}

TEST(ConnectPolicy, APublicSourceReachesOnlyPublicAddresses) {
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
  for (const char* origin :
       {"https://localhost.example", "https://notlocalhost", "https://8.8.8.8", "", "not a url"}) {
    EXPECT_FALSE(ConnectPolicy(origin, kOwnPort).insideAllowed()) << origin;
  }
}

TEST(ConnectPolicy, TheConfiguredProxyIsReachableTheHostNever) {
  ::setenv("https_proxy", "http://127.0.0.1:3128", 1);
  ::setenv("ALL_PROXY", "[::1]", 1);
  ::setenv("HTTP_PROXY", "http://127.0.0.1:9999", 1);  // ignored, as libcurl ignores it
  const auto proxies = proxyEndpointsFromEnvironment();
  ::unsetenv("https_proxy");
  ::unsetenv("ALL_PROXY");
  ::unsetenv("HTTP_PROXY");
  const ConnectPolicy policy("https://news.example", kOwnPort, proxies);
  EXPECT_TRUE(policy.allows(at("127.0.0.1", 3128)));
  EXPECT_TRUE(policy.allows(at("::1", 1080)));
  EXPECT_FALSE(policy.allows(at("127.0.0.1", 9999)));
  EXPECT_FALSE(policy.allows(at("127.0.0.1", 3129)));
}

}  // namespace
}  // namespace vz::news
