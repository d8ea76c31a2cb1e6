// One running host shared by the tests of a suite; each test still opens its own connections.
#pragma once

#include "host_process.h"
#include "http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace vz::testing {

// GET / answered on a fresh connection within 5 s, three times over: the page still has room.
inline void expectThePageServed() {
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    const auto page = fetch("/");
    ASSERT_TRUE(page.has_value()) << "round " << round;
    EXPECT_EQ(page->result_int(), 200u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
}

class RunningHost : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = std::make_unique<Scratch>();
    host_ = std::make_unique<HostProcess>(*scratch_);
  }
  static void TearDownTestSuite() {
    host_.reset();
    scratch_.reset();
  }
  void SetUp() override { ASSERT_TRUE(host_->awaitListening()) << "the host did not start"; }
  // After each test the host must still run and serve.
  void TearDown() override {
    EXPECT_TRUE(host_->running());
    const auto page = fetch("/");
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->result_int(), 200u);
  }

  static inline std::unique_ptr<Scratch> scratch_;
  static inline std::unique_ptr<HostProcess> host_;
};

}  // namespace vz::testing
