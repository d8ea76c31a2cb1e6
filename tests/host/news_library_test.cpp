// libcurl is the news endpoint's alone: the host maps none of it while it only serves the page,
// and on a system where it cannot be loaded the endpoint answers its error object while the page
// is still served.
#include "host_process.h"
#include "http_client.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace vz::testing {
namespace {

// The host's memory map as /proc shows it.
std::string mapsOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class NewsLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    if (underWine()) GTEST_SKIP() << "the Windows executable fetches over WinHTTP, not libcurl";
  }
};

TEST_F(NewsLibrary, ServingThePageMapsNoLibcurl) {
  Scratch scratch;
  HostProcess host(scratch);
  ASSERT_TRUE(host.awaitListening());
  const auto page = fetch("/");
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(page->result_int(), 200u);
  const std::string maps = mapsOf(host.pid());
  ASSERT_FALSE(maps.empty());
  EXPECT_EQ(maps.find("libcurl"), std::string::npos);
}

TEST_F(NewsLibrary, AnUnloadableLibcurlGivesTheEndpointsErrorObject) {
  // The dynamic loader looks in LD_LIBRARY_PATH first and finds a file that is no library.
  Scratch scratch;
  std::ofstream(scratch.dir() / "libcurl.so.4").put('\0');
  HostProcess host(scratch, {"LD_LIBRARY_PATH=" + scratch.dir().string()});
  ASSERT_TRUE(host.awaitListening());
  for (int call = 0; call < 2; ++call) {
    const auto news = fetch("/api/news?id=kore");
    ASSERT_TRUE(news.has_value());
    EXPECT_EQ(news->result_int(), 502u);
    EXPECT_EQ(news->body(), "{\"error\":\"feed unavailable\"}\n");
  }
  EXPECT_TRUE(host.running());
  const auto page = fetch("/");
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(page->result_int(), 200u);
}

}  // namespace
}  // namespace vz::testing
