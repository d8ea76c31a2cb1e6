// Loading libcurl at run time, and the endpoint on a system without it.
#include "news/curl_library.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "news/connect_policy.h"
#include "news/curl_fetcher.h"
#include "news/endpoint.h"

namespace vz::news {
namespace {

// Covers two ways of failing: dlopen finds no such file, or it loads a library that lacks a needed
// symbol.
TEST(CurlLibrary, AbsentOrForeignLibrariesAreRefused) {
  EXPECT_EQ(openCurlLibrary("libvezizov-absent.so.4"), nullptr);
  EXPECT_EQ(openCurlLibrary("/nonexistent/libcurl.so.4"), nullptr);
  // A real library without curl's functions.
  EXPECT_EQ(openCurlLibrary("libz.so.1"), nullptr);
}

// Eight threads ask at once, each writing its own slot, so no lock is needed; `seen` keeps its
// size, which keeps the captured references valid.
TEST(CurlLibrary, TheSystemLibraryIsOpenedOnceForEveryThread) {
  std::vector<const CurlLibrary*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (auto& slot : seen) threads.emplace_back([&slot] { slot = systemCurl(); });
  for (auto& thread : threads) thread.join();
  // Without this check, eight null pointers would compare equal and the loop below would pass.
  ASSERT_NE(seen[0], nullptr);
  for (const CurlLibrary* library : seen) EXPECT_EQ(library, seen[0]);
}

TEST(CurlLibrary, WithoutLibcurlTheEndpointAnswersItsErrorObject) {
  CurlFetcher fetcher(ConnectPolicy("http://127.0.0.1:9", 1), kExchangeTimeout, "", nullptr);
  FetchResult result;
  EXPECT_FALSE(fetcher.fetch("http://127.0.0.1:9/feed", &result));

  const std::vector<std::string> addresses = {"http://127.0.0.1:9/feed", "http://127.0.0.1:9/rss"};
  // With two addresses, the loop must go past a first failed fetch before it gives up.
  const Answer answer = answerFeed(addresses, fetcher);
  EXPECT_EQ(answer.status, 502u);
  EXPECT_EQ(answer.body, kUnavailableBody);
}

}  // namespace
}  // namespace vz::news
