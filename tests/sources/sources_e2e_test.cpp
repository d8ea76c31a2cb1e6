// The user's source list through the real host: adding by feed and by site address, what is
// refused and why, the same-origin rule of every change, the file kept across restarts, and
// /api/news for a user's source.
#include "host_process.h"
#include "http_client.h"
#include "origin.h"

#include <gtest/gtest.h>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace vz::testing {
namespace {

namespace fs = std::filesystem;
namespace json = boost::json;

// Drives the host process over HTTP and checks both its answers and the JSON file it keeps. The
// fixture gives each test a fresh scratch directory and a running host, while one scripted news
// site serves the whole suite. Changes go out through send and reads through fetch; bodyOf and
// errorOf turn the answers into values that can be compared. Calling start again replaces the host
// over the same scratch directory, which is how tests check what survives a restart or have the
// host load a file they wrote themselves.
constexpr std::string_view kOwnOrigin = "Origin: http://127.0.0.1:43871";
constexpr std::string_view kJson = "Content-Type: application/json";

// A missing file reads as an empty string, so tests that compare the contents before and after
// first see to it that a file is there.
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// One request with a body on a fresh connection.
std::optional<Response> send(std::string_view method, std::string_view target,
                             std::string_view body,
                             std::initializer_list<std::string_view> fields = {kOwnOrigin, kJson}) {
  Connection connection;
  std::string text = requestText(method, target, fields);
  // The request text ends in an empty line, so stepping back two bytes puts the length between the
  // last field and that line: "...json\r\n" + "Content-Length: 0\r\n" + "\r\n" for an empty body.
  // The body itself must follow the empty line, so it is appended afterwards.
  text.insert(text.size() - 2, "Content-Length: " + std::to_string(body.size()) + "\r\n");
  text.append(body);
  if (!connection.connected() || !connection.send(text)) return std::nullopt;
  return connection.receive();
}

// Parsing with an error code does not throw: a body that is not JSON becomes a null value, which
// callers can tell apart with is_object.
json::value bodyOf(const Response& r) {
  boost::system::error_code ec;
  json::value v = json::parse(r.body(), ec);
  return ec ? json::value() : v;
}

std::string errorOf(const Response& r) {
  const json::value v = bodyOf(r);
  const json::value* e = v.is_object() ? v.as_object().if_contains("error") : nullptr;
  // An answer without an "error" string gives its raw body in parentheses. That matches none of
  // the expected codes, and a failed comparison then prints what the host really said.
  return e != nullptr && e->is_string() ? std::string(e->as_string()) : "(" + r.body() + ")";
}

std::string addBody(const std::string& address, bool inside) {
  // Serializing escapes the address, so quotes or backslashes in it could not break the request's
  // JSON.
  return json::serialize(json::object{{"address", address}, {"inside", inside}});
}

class SourcesTest : public ::testing::Test {
 protected:
  // The site is started once for all tests of the suite, so its request log also holds what
  // earlier tests caused; a test that counts requests must call markLog first.
  static void SetUpTestSuite() { origin_ = std::make_unique<news::testing::Origin>(); }
  static void TearDownTestSuite() { origin_.reset(); }

  void SetUp() override { start(); }

  void start() {
    // The old host has to be gone before the new one is built: plain assignment would construct
    // the new process while the old one still held port 43871.
    host_.reset();
    host_ = std::make_unique<HostProcess>(
        scratch_, std::vector<std::string>{"XDG_CONFIG_HOME=" + scratch_.dir().string()});
    // ASSERT_TRUE leaves the enclosing function and needs it to return void. When it fails during
    // SetUp, the test body is not run.
    ASSERT_TRUE(host_->awaitListening());
  }

  // Follows from the XDG_CONFIG_HOME passed in start; the two must change together.
  fs::path file() const { return scratch_.dir() / "vezizov-ai" / "sources.json"; }

  json::array listed() {
    const auto r = fetch("/api/sources");
    // EXPECT rather than ASSERT, because this function returns a value. The empty array returned
    // without an answer therefore comes with a failure already recorded, and is not mistaken for
    // an empty list.
    EXPECT_TRUE(r && r->result_int() == 200);
    if (!r) return {};
    const json::value v = bodyOf(*r);
    return v.is_object() ? v.as_object().at("sources").as_array() : json::array();
  }

  // Adds `address` (on the local site, so the "own network" tick is given); the added source.
  json::object add(const std::string& address) {
    const auto r = send("POST", "/api/sources", addBody(address, true));
    EXPECT_TRUE(r && r->result_int() == 201) << (r ? r->body() : "no answer");
    // After a refusal the caller gets an empty object, and its next at() throws, which ends that
    // test as failed.
    if (!r || r->result_int() != 201) return {};
    return bodyOf(*r).as_object().at("source").as_object();
  }

  static inline std::unique_ptr<news::testing::Origin> origin_;
  Scratch scratch_;
  // Declared after scratch_ so that it is destroyed first: the host is gone before the directory
  // it was started with.
  std::unique_ptr<HostProcess> host_;
};

TEST_F(SourcesTest, AddedByFeedAndBySiteAddressKeptAcrossARestartAndServedAsNews) {
  EXPECT_EQ(listed().size(), 0u);
  const std::string feed = origin_->http("/feed/direct");
  const auto preview = send("POST", "/api/sources/preview", addBody(feed, true));
  ASSERT_TRUE(preview);
  ASSERT_EQ(preview->result_int(), 200u) << preview->body();
  const json::object shown = bodyOf(*preview).as_object();
  EXPECT_EQ(shown.at("title"), "site");
  EXPECT_EQ(shown.at("items").as_array().at(0).as_object().at("text"), "direct");
  EXPECT_FALSE(fs::exists(file())) << "a preview stores nothing";

  const json::object byFeed = add(feed);
  // Ids count up in the order of adding, so the site added next is u2; the rename, the reorder and
  // the news request below rely on that.
  EXPECT_EQ(byFeed.at("id"), "u1");
  EXPECT_EQ(byFeed.at("address"), json::value(feed));
  // The query names /nothing before /feed/announced. The source must be kept under the address of
  // the feed that was found, not under the page's address that was sent.
  const json::object bySite = add(origin_->http("/page?f=/nothing&f=/feed/announced"));
  EXPECT_EQ(bySite.at("address"), json::value(origin_->http("/feed/announced")));
  EXPECT_EQ(bySite.at("title"), "site");

  // The spaces around the title are deliberate: after the restart it is expected without them.
  const auto renamed = send("PUT", "/api/sources/u2", R"({"title":"  האתר שלי "})");
  ASSERT_TRUE(renamed && renamed->result_int() == 200);
  // Reversing the order of adding makes the later check meaningful, since a list that lost its
  // order would come back as u1, u2.
  const auto reordered = send("PUT", "/api/sources", R"({"order":["u2","u1"]})");
  ASSERT_TRUE(reordered && reordered->result_int() == 200);

  // The new process knows only what the file holds, so everything checked from here on was stored.
  start();
  const json::array after = listed();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].as_object().at("title"), "האתר שלי");
  EXPECT_EQ(after[1].as_object().at("id"), "u1");
  EXPECT_EQ(after[1].as_object().at("inside"), true);

  const auto news = fetch("/api/news?id=u2");
  ASSERT_TRUE(news);
  EXPECT_EQ(news->result_int(), 200u);
  EXPECT_EQ(news->body(),
            "[{\"text\":\"announced\",\"body\":\"from announced\",\"stamp\":\"\","
            "\"video\":\"\"}]\n");

  const auto removed = send("DELETE", "/api/sources/u1", "");
  ASSERT_TRUE(removed && removed->result_int() == 200);
  EXPECT_EQ(listed().size(), 1u);
  // A removed id fails differently by route: its news answers 502, a second removal 404.
  EXPECT_EQ(fetch("/api/news?id=u1")->result_int(), 502u);
  EXPECT_EQ(send("DELETE", "/api/sources/u1", "")->result_int(), 404u);
}

TEST_F(SourcesTest, BadInputIsRefusedWithItsReasonAndNothingIsStored) {
  // This source makes the "duplicate" case possible and puts a file on disk to compare with.
  add(origin_->http("/feed/first"));
  const std::string before = contents(file());
  const struct {
    const char* what;
    std::string body;
    unsigned status;
    std::string error;
  } cases[] = {
      {"not a URL", addBody("news example", true), 400, "not-url"},
      {"javascript:", addBody("javascript:alert(1)", true), 400, "scheme"},
      {"file:", addBody("file:///etc/passwd", true), 400, "scheme"},
      {"ftp:", addBody("ftp://127.0.0.1/feed", true), 400, "scheme"},
      {"3,000 bytes", addBody("https://a.example/" + std::string(2982, 'a'), false), 400,
       "too-long"},
      {"an inside address without the tick", addBody(origin_->http("/feed/x"), false), 400,
       "inside"},
      {"a localhost name without the tick",
       addBody("http://localhost:" + std::to_string(origin_->httpPort()) + "/feed/x", false), 400,
       "inside"},
      {"the same address again", addBody(origin_->http("/feed/first"), true), 400, "duplicate"},
      {"a page with no feed", addBody(origin_->http("/page"), true), 422, "no-feed"},
      {"a body over the limit", addBody(origin_->http("/big?total=5242880&end=5242880"), true), 422,
       "too-large"},
      {"a status other than 200", addBody(origin_->http("/status/404"), true), 422, "unreachable"},
      {"the host itself", addBody("http://127.0.0.1:43871/api/news?id=u1", true), 422,
       "unreachable"},
      {"not JSON", "address=https://a.example", 400, "bad-request"},
      {"no address", R"({"inside":true})", 400, "bad-request"},
      {"an empty title", R"({"address":"https://a.example/","title":" "})", 400, "bad-title"},
  };
  for (const auto& c : cases) {
    const auto r = send("POST", "/api/sources", c.body);
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->result_int(), c.status) << c.what;
    EXPECT_EQ(errorOf(*r), c.error) << c.what;
  }
  EXPECT_EQ(contents(file()), before);
  // The file and the running host's list are checked separately, as one could change without the
  // other.
  EXPECT_EQ(listed().size(), 1u);
}

// A request whose answer is made off the I/O threads keeps watching for its client to leave;
// that watch must never hold up the answer, however often it is asked.
TEST_F(SourcesTest, EveryPreviewInALongRowIsAnswered) {
  const std::string body = addBody(origin_->http("/feed/direct"), true);
  // The same address can be sent 200 times because a preview stores nothing and so never makes it
  // a duplicate.
  for (int i = 0; i < 200; ++i) {
    const auto r = send("POST", "/api/sources/preview", body);
    ASSERT_TRUE(r) << "preview " << i << " was never answered";
    ASSERT_EQ(r->result_int(), 200u) << r->body();
  }
}

TEST_F(SourcesTest, AnOriginThatNeverAnswersGivesUpAfterItsTimeLimit) {
  const auto r = send("POST", "/api/sources", addBody(origin_->http("/silent"), true));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->result_int(), 422u);
  EXPECT_EQ(errorOf(*r), "unreachable");
  // No source was added before, so a file existing at all would mean the failed add had stored
  // something.
  EXPECT_FALSE(fs::exists(file()));
}

TEST_F(SourcesTest, TheTwoHundredAndFirstSourceIsRefused) {
  // The host has stored nothing yet, and an ofstream does not create missing directories.
  fs::create_directories(file().parent_path());
  json::array list;
  for (int i = 1; i <= 200; ++i) {
    list.push_back(json::object{{"id", "u" + std::to_string(i)},
                                {"title", "s"},
                                {"address", "https://s.example/" + std::to_string(i)},
                                {"inside", false}});
  }
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // start reads it. With ids u1 to u200 taken, "next" has to be 201.
  std::ofstream(file()) << json::serialize(
      json::object{{"version", 1}, {"next", 201}, {"sources", list}});
  start();
  // Shows that the handwritten file was accepted; otherwise the refusal below would not be about
  // the limit.
  EXPECT_EQ(listed().size(), 200u);
  const std::string before = contents(file());
  const auto r = send("POST", "/api/sources", addBody(origin_->http("/feed/one-more"), true));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->result_int(), 400u);
  EXPECT_EQ(errorOf(*r), "too-many");
  EXPECT_EQ(contents(file()), before);
}

TEST_F(SourcesTest, ChangesFromAnywhereButTheAppsOwnPageAreRefused) {
  // Gives the rename, reorder and removal cases a real u1 to aim at, so that their 403 cannot come
  // from an unknown id.
  add(origin_->http("/feed/kept"));
  const std::string before = contents(file());
  const std::string body = addBody(origin_->http("/feed/sneaky"), true);
  const struct {
    const char* what;
    std::string method;
    std::string target;
    std::string body;
    // Initializing the array with braces keeps the lists' backing arrays alive as long as the
    // array itself. Rows copied into a vector would be left with dangling lists, so the table has
    // to stay a plain array.
    std::initializer_list<std::string_view> fields;
  } cases[] = {
      {"another Origin", "POST", "/api/sources", body, {"Origin: http://evil.example", kJson}},
      {"an Origin of another port",
       "POST",
       "/api/sources",
       body,
       {"Origin: http://127.0.0.1:43872", kJson}},
      {"the sandboxed preview's null Origin",
       "POST",
       "/api/sources",
       body,
       {"Origin: null", kJson}},
      {"a form post", "POST", "/api/sources", body, {kOwnOrigin, "Content-Type: text/plain"}},
      {"a urlencoded form",
       "POST",
       "/api/sources",
       body,
       {kOwnOrigin, "Content-Type: application/x-www-form-urlencoded"}},
      {"no Origin", "POST", "/api/sources", body, {kJson}},
      {"no Content-Type", "POST", "/api/sources", body, {kOwnOrigin}},
      {"cross-site fetch metadata",
       "POST",
       "/api/sources",
       body,
       {kOwnOrigin, kJson, "Sec-Fetch-Site: cross-site"}},
      {"a preview from another site",
       "POST",
       "/api/sources/preview",
       body,
       {"Origin: http://evil.example", kJson}},
      {"a rename from another site",
       "PUT",
       "/api/sources/u1",
       R"({"title":"x"})",
       {"Origin: http://evil.example", kJson}},
      {"a reorder without Origin", "PUT", "/api/sources", R"({"order":["u1"]})", {kJson}},
      {"a removal from another site",
       "DELETE",
       "/api/sources/u1",
       "",
       {"Origin: http://evil.example", kJson}},
  };
  // Adding /feed/kept already made the site log a request; only what the refused requests cause
  // may count.
  origin_->markLog();
  for (const auto& c : cases) {
    const auto r = send(c.method, c.target, c.body, c.fields);
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->result_int(), 403u) << c.what;
  }
  EXPECT_TRUE(origin_->requestsSinceMark().empty()) << "nothing was fetched";
  EXPECT_EQ(contents(file()), before);
  // The Host guard comes first, for the list too.
  Connection connection;
  ASSERT_TRUE(
      connection.send(requestText("GET", "/api/sources", {"Host: localhost:43871"}, false)));
  const auto refused = connection.receive();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->result_int(), 403u);
  EXPECT_EQ(refused->body(), "invalid host\n");
}

TEST_F(SourcesTest, ACorruptFileIsSetAsideAndReported) {
  fs::create_directories(file().parent_path());
  // Cut off in the middle: neither the array nor the object is closed.
  std::ofstream(file()) << "{\"version\":1,\"sources\":[";
  start();
  const auto r = fetch("/api/sources");
  ASSERT_TRUE(r);
  const json::object v = bodyOf(*r).as_object();
  EXPECT_TRUE(v.at("sources").as_array().empty());
  EXPECT_TRUE(v.at("builtIn").as_array().empty()) << "this build's fixed sources are placeholders";
  const fs::path aside = file().string() + ".unreadable-1";
  EXPECT_EQ(v.at("aside"), json::value(aside.string()));
  EXPECT_EQ(contents(aside), "{\"version\":1,\"sources\":[");
  // Adding writes a new sources.json, and the copy set aside must come through that unchanged.
  add(origin_->http("/feed/fresh"));
  EXPECT_EQ(contents(aside), "{\"version\":1,\"sources\":[");
}

}  // namespace
}  // namespace vz::testing
