/*
 * Answers the page's requests to read, preview and change the user's sources. A plain read is
 * answered at once; any other request must first pass ownPageChange, and then its method and body
 * are checked on the spot. The remaining work, fetching a feed or changing the store, goes into
 * answer.later, a closure that returns the final answer. Adding and previewing share readWanted
 * and fetchWanted, and differ in that only adding touches the store. Refusals have one form, a
 * JSON object with an error code.
 */
#include "sources/sources_endpoint.h"

#include "http/same_origin.h"
#include "news/connect_policy.h"
#include "news/items_json.h"
#include "sources/source_check.h"
#include "sources/user_feed.h"

#include <boost/beast/core/string.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>
#include <boost/url/parse.hpp>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace vz::sources {
namespace {

namespace json = boost::json;
using http::Answer;
using http::beast_http::field;
using http::beast_http::verb;

constexpr std::size_t kPreviewItems = 5;

Answer refusal(unsigned status, std::string_view code) {
  return http::jsonAnswer(status, json::serialize(json::object{{"error", code}}) + "\n");
}

// Only an id that is not in the list counts as not found; the other problems, a duplicate or a
// full list included, are answered as 400.
unsigned statusFor(Problem problem) {
  switch (problem) {
    case Problem::unknown:
      return 404;
    default:
      return 400;
  }
}

// An empty list with nothing set aside gives {"sources":[],"aside":null,"builtIn":[]} and a
// newline. The answer to an add cuts off the first character and puts its own member in front, so
// the text must go on starting with the brace.
std::string listJson(const std::vector<UserSource>& sources, std::string_view aside,
                     const std::vector<std::string>& builtIn) {
  std::string out = "{\"sources\":[";
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (i > 0) out += ',';
    out += sourceJson(sources[i]);
  }
  out += "],\"aside\":";
  out += aside.empty() ? "null" : json::serialize(json::string(aside));
  out += ",\"builtIn\":[";
  for (std::size_t i = 0; i < builtIn.size(); ++i) {
    if (i > 0) out += ',';
    out += json::serialize(json::string(builtIn[i]));
  }
  out += "]}\n";
  return out;
}

// The answer to a change the store made: the list after it, or why it did not happen.
Answer changed(const Change& change, const SourceStore& store,
               const std::vector<std::string>& builtIn) {
  if (change.problem != Problem::none) {
    return refusal(statusFor(change.problem), problemCode(change.problem));
  }
  if (change.unsaved) return refusal(500, "unsaved");
  return http::jsonAnswer(200, listJson(change.sources, store.setAside(), builtIn));
}

// The request's body as a JSON object; nullopt when it is not one.
std::optional<json::object> bodyObject(const http::Request& req) {
  // With an error code passed in, malformed text is reported through it and not thrown.
  boost::system::error_code ec;
  json::value value = json::parse(req.body(), ec);
  if (ec || !value.is_object()) return std::nullopt;
  return std::move(value.as_object());
}

// What an add or a preview asks for.
struct Wanted {
  std::string address;
  bool inside = false;
  std::optional<std::string> title;
};

// Types are checked before values, and the address before the title, so a request with several
// faults gets the first one's code. A missing "inside" means false. A missing title leaves
// wanted->title empty for the feed's own to fill, but a title that is present and blank is
// refused. On a refusal *wanted may be partly filled.
Problem readWanted(const http::Request& req, Wanted* wanted) {
  const std::optional<json::object> body = bodyObject(req);
  if (!body) return Problem::badRequest;
  const json::value* address = body->if_contains("address");
  const json::value* inside = body->if_contains("inside");
  const json::value* title = body->if_contains("title");
  if (address == nullptr || !address->is_string()) return Problem::badRequest;
  if (inside != nullptr && !inside->is_bool()) return Problem::badRequest;
  if (title != nullptr && !title->is_string()) return Problem::badRequest;
  wanted->address = std::string(address->as_string());
  wanted->inside = inside != nullptr && inside->as_bool();
  if (const Problem p = addressProblem(wanted->address); p != Problem::none) return p;
  if (title != nullptr) {
    wanted->title = cleanTitle(title->as_string());
    if (!wanted->title) return Problem::badTitle;
  }
  return Problem::none;
}

// Fetches what `wanted` names under the user-source policy. Gives the refusal, or nullopt with
// *found filled.
std::optional<Answer> fetchWanted(const Wanted& wanted, unsigned short ownPort, FoundFeed* found) {
  // Looked up once and used twice: for the check just below and for the policy the fetcher works
  // under, so both go by the same addresses.
  const std::vector<boost::asio::ip::address> own = hostAddresses(wanted.address);
  // One inside address among several is enough to refuse, before anything is fetched. A host that
  // gave no addresses passes here and goes on to checkSource.
  if (!wanted.inside &&
      std::any_of(own.begin(), own.end(), [](const auto& a) { return news::isInsideAddress(a); })) {
    return refusal(400, "inside");
  }
  const std::unique_ptr<news::Fetcher> fetcher =
      makeFetcher(userPolicy(own, wanted.inside, ownPort));
  const CheckProblem problem = checkSource(wanted.address, *fetcher, found);
  // 422 sets a source that failed its check apart from a malformed request, which gets 400.
  if (problem != CheckProblem::none) return refusal(422, checkCode(problem));
  return std::nullopt;
}

std::string previewJson(const FoundFeed& found) {
  // first() must not be asked for more than there is, hence the minimum: a feed of 3 items shows
  // 3, one of 12 shows 5.
  const std::size_t shown = std::min(found.items.size(), kPreviewItems);
  std::string items = news::itemsJson(std::span(found.items).first(shown));
  // The items go into the middle of an object, so a closing newline is dropped here and one is put
  // at the very end.
  if (!items.empty() && items.back() == '\n') items.pop_back();
  return "{\"title\":" + json::serialize(json::string(found.title)) +
         ",\"address\":" + json::serialize(json::string(found.address)) + ",\"items\":" + items +
         "}\n";
}

bool isJsonType(std::string_view type) {
  // Parameters are cut off: "application/json; charset=utf-8" leaves "application/json". Without a
  // semicolon find gives npos, and substr then keeps the whole text.
  type = type.substr(0, type.find(';'));
  while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) type.remove_suffix(1);
  return boost::beast::iequals(type, "application/json");
}

Answer methodRefusal(std::string_view allow) {
  Answer answer = refusal(405, "method");
  answer.head.set(field::allow, allow);
  return answer;
}

}  // namespace

// Gives the ids, in table order, of the sources whose first address has a real host. Names under
// .example are reserved and lead nowhere, so a source with one counts as not configured, as does
// one with no address or one that does not parse. Later addresses are not looked at.
std::vector<std::string> configuredFixedSources(const news::SourceTable& table) {
  std::vector<std::string> ids;
  for (const news::Source& source : table) {
    if (source.addresses.empty()) continue;
    const auto url = boost::urls::parse_uri(source.addresses.front());
    if (!url) continue;
    std::string host = url->encoded_host().decode();
    // Host names ignore case and may end in a dot, so "News.Example." becomes "news.example"
    // before the comparison.
    for (char& c : host) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (host.ends_with('.')) host.pop_back();
    // The bare name needs its own test, since the suffix begins with a dot; that dot also keeps a
    // host such as "myexample" from matching.
    if (host == "example" || host.ends_with(".example")) continue;
    ids.push_back(source.id);
  }
  return ids;
}

// Requiring a count of exactly one turns away a header that is missing as well as one that is
// repeated. The JSON type matters too: an HTML form cannot send it, and a browser asks permission
// before a script sends it to another origin.
bool ownPageChange(const http::Request& req) {
  return req.count(field::origin) == 1 && http::sameOrigin(req) &&
         req.count(field::content_type) == 1 && isJsonType(req[field::content_type]);
}

Answer SourcesEndpoint::answer(const http::Call& call) const {
  const verb method = call.req.method();
  // An empty rest of the path means the list itself; otherwise it is "preview" or a source's id.
  // Ids are "u" and a number, so the two cannot be confused.
  const bool list = call.below.empty();
  if (list && (method == verb::get || method == verb::head)) {
    return http::jsonAnswer(200, listJson(store_.sources(), store_.setAside(), builtIn_));
  }
  // This comes before the method checks, so a wrong method without the right headers is answered
  // with 403 and not 405. It also holds for DELETE, which must carry a JSON content type although
  // its body is not read.
  if (!ownPageChange(call.req)) return refusal(403, "cross-origin");

  // The closures outlive this call. They take the store and the built-in list by reference, so
  // both must still exist when a closure runs, while the port and everything taken from the
  // request are copied or moved in.
  SourceStore& store = store_;
  const unsigned short ownPort = ownPort_;
  const std::vector<std::string>& builtIn = builtIn_;
  Answer answer;
  if (list && method == verb::post) {
    Wanted wanted;
    const Problem p = readWanted(call.req, &wanted);
    if (p != Problem::none) return refusal(statusFor(p), problemCode(p));
    // Refused before fetching when the list could not take it anyway.
    const std::vector<UserSource> now = store.sources();
    if (now.size() >= kMaxSources) return refusal(400, problemCode(Problem::tooMany));
    for (const UserSource& s : now) {
      if (s.address == wanted.address) return refusal(400, problemCode(Problem::duplicate));
    }
    answer.later = [&store, &builtIn, ownPort, wanted = std::move(wanted)] {
      FoundFeed found;
      if (std::optional<Answer> refused = fetchWanted(wanted, ownPort, &found)) return *refused;
      // The user's title wins over the feed's. The address saved is the one the check found, so
      // the store looks for duplicates of that one, not of the one typed.
      const Change change =
          store.add(wanted.title.value_or(found.title), found.address, wanted.inside);
      if (change.problem != Problem::none || change.unsaved) return changed(change, store, builtIn);
      // {"source":{...},"sources":[...],"aside":...}
      return http::jsonAnswer(201,
                              "{\"source\":" + sourceJson(change.added) + "," +
                                  listJson(change.sources, store.setAside(), builtIn).substr(1));
    };
  } else if (call.below == "preview") {
    if (method != verb::post) return methodRefusal("POST");
    Wanted wanted;
    const Problem p = readWanted(call.req, &wanted);
    if (p != Problem::none) return refusal(statusFor(p), problemCode(p));
    // No store is captured: a preview saves nothing, and an address already in the list can be
    // previewed too.
    answer.later = [ownPort, wanted = std::move(wanted)] {
      FoundFeed found;
      if (std::optional<Answer> refused = fetchWanted(wanted, ownPort, &found)) return *refused;
      return http::jsonAnswer(200, previewJson(found));
    };
  } else if (list && method == verb::put) {
    const std::optional<json::object> body = bodyObject(call.req);
    // This points into body, which therefore has to stay alive while the ids are copied out.
    const json::value* order = body ? body->if_contains("order") : nullptr;
    if (order == nullptr || !order->is_array()) return refusal(400, "bad-request");
    std::vector<std::string> ids;
    for (const json::value& id : order->as_array()) {
      // Only the type is checked here; whether the ids are the list's own, each once, is for
      // store.reorder to decide.
      if (!id.is_string()) return refusal(400, "bad-request");
      ids.emplace_back(id.as_string());
    }
    answer.later = [&store, &builtIn, ids = std::move(ids)] {
      return changed(store.reorder(ids), store, builtIn);
    };
  } else if (list) {
    return methodRefusal("GET, HEAD, POST, PUT");
  } else if (method == verb::put) {
    const std::optional<json::object> body = bodyObject(call.req);
    const json::value* title = body ? body->if_contains("title") : nullptr;
    // The title goes on as it was sent, because the list's rename trims it and refuses a bad one
    // itself.
    if (title == nullptr || !title->is_string()) return refusal(400, "bad-request");
    answer.later = [&store, &builtIn, id = std::string(call.below),
                    title = std::string(title->as_string())] {
      return changed(store.rename(id, title), store, builtIn);
    };
  } else if (method == verb::delete_) {
    answer.later = [&store, &builtIn, id = std::string(call.below)] {
      return changed(store.remove(id), store, builtIn);
    };
  } else {
    return methodRefusal("PUT, DELETE");
  }
  // Each branch that gets this far has set only answer.later; the refusals have already returned.
  return answer;
}

}  // namespace vz::sources
