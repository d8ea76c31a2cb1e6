/*
 * Keeps the user's sources as an ordered list with unique addresses and ids drawn from a rising
 * counter, and turns that list into JSON and back. The editing methods answer with a Problem and
 * leave the list unchanged when they refuse. add stores title and address as given, so callers
 * need to run cleanTitle and addressProblem first: fromFile applies both to each entry and rejects
 * the whole file if one fails.
 */
#include "sources/source_list.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>
#include <boost/url/parse.hpp>

#include <algorithm>
#include <charconv>
#include <set>
#include <utility>

namespace vz::sources {
namespace {

namespace json = boost::json;

constexpr std::string_view kIdPrefix = "u";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The number of an id "u<number>", or 0 when it is not one.
unsigned long idNumber(std::string_view id) {
  if (!id.starts_with(kIdPrefix) || id.size() == kIdPrefix.size()) return 0;
  const std::string_view digits = id.substr(kIdPrefix.size());
  // Refusing a leading zero gives each number a single spelling; "u07" would otherwise be a second
  // id for 7.
  if (digits.front() == '0') return 0;
  unsigned long n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole rest must be digits that fit the type: "u12x" stops early and an overflowing number
  // sets ec, and both give 0.
  return ec == std::errc() && end == digits.data() + digits.size() ? n : 0;
}

// Shared by toFile and sourceJson, so a key changed here changes the saved file as well, and
// fromFile must then read the new key.
json::object sourceObject(const UserSource& s) {
  return {{"id", s.id}, {"title", s.title}, {"address", s.address}, {"inside", s.inside}};
}

// Null both for an absent member and for one that is not a string. The pointer refers into `o` and
// lives no longer than it does.
const json::string* stringMember(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v != nullptr ? v->if_string() : nullptr;
}

}  // namespace

std::string_view problemCode(Problem problem) {
  switch (problem) {
    case Problem::none:
      return "";
    case Problem::badRequest:
      return "bad-request";
    case Problem::notUrl:
      return "not-url";
    case Problem::scheme:
      return "scheme";
    case Problem::tooLong:
      return "too-long";
    case Problem::tooMany:
      return "too-many";
    case Problem::duplicate:
      return "duplicate";
    case Problem::badTitle:
      return "bad-title";
    case Problem::badOrder:
      return "bad-order";
    case Problem::unknown:
      return "unknown";
  }
  return "bad-request";
}

Problem addressProblem(std::string_view address) {
  // Checked first, so the parser never sees more than kMaxAddressBytes.
  if (address.size() > kMaxAddressBytes) return Problem::tooLong;
  const auto url = boost::urls::parse_absolute_uri(address);
  if (!url) return Problem::notUrl;
  const auto scheme = url->scheme_id();
  if (scheme != boost::urls::scheme::http && scheme != boost::urls::scheme::https) {
    return Problem::scheme;
  }
  if (!url->has_authority() || url->encoded_host().empty()) return Problem::notUrl;
  return Problem::none;
}

std::optional<std::string> cleanTitle(std::string_view title) {
  while (!title.empty() && isSpace(title.front())) title.remove_prefix(1);
  while (!title.empty() && isSpace(title.back())) title.remove_suffix(1);
  // The length is measured in bytes after trimming, and a title that is too long is refused, not
  // cut.
  if (title.empty() || title.size() > kMaxTitleBytes) return std::nullopt;
  return std::string(title);
}

// The pointer refers into the vector, so adding, removing or reordering sources can invalidate it.
const UserSource* SourceList::find(std::string_view id) const {
  for (const UserSource& s : sources_) {
    if (s.id == id) return &s;
  }
  return nullptr;
}

Problem SourceList::add(std::string title, std::string address, bool inside, UserSource* added) {
  if (sources_.size() >= kMaxSources) return Problem::tooMany;
  for (const UserSource& s : sources_) {
    if (s.address == address) return Problem::duplicate;
  }
  UserSource& source = sources_.emplace_back();
  // The counter moves only after both checks have passed, so a refused add uses up no number.
  source.id = std::string(kIdPrefix) + std::to_string(next_++);
  source.title = std::move(title);
  source.address = std::move(address);
  source.inside = inside;
  if (added != nullptr) *added = source;
  return Problem::none;
}

Problem SourceList::rename(std::string_view id, std::string_view title) {
  // The title is checked before the id, so a bad title for an unknown id gives badTitle.
  const std::optional<std::string> clean = cleanTitle(title);
  if (!clean) return Problem::badTitle;
  for (UserSource& s : sources_) {
    if (s.id == id) {
      s.title = *clean;
      return Problem::none;
    }
  }
  return Problem::unknown;
}

Problem SourceList::reorder(const std::vector<std::string>& ids) {
  // Equal length, known ids and no repeats together prove that `ids` is a permutation of the list.
  // With u1, u2 and u3 stored, {u1, u1, u3} has the right length but fails at the second u1.
  if (ids.size() != sources_.size()) return Problem::badOrder;
  std::vector<UserSource> ordered;
  ordered.reserve(ids.size());
  std::set<std::string_view> seen;
  for (const std::string& id : ids) {
    const UserSource* s = find(id);
    if (s == nullptr || !seen.insert(id).second) return Problem::badOrder;
    ordered.push_back(*s);
  }
  // The new order was built in a copy, so a refusal above leaves the list untouched.
  sources_ = std::move(ordered);
  return Problem::none;
}

Problem SourceList::remove(std::string_view id) {
  const auto at = std::find_if(sources_.begin(), sources_.end(),
                               [id](const UserSource& s) { return s.id == id; });
  if (at == sources_.end()) return Problem::unknown;
  // next_ stays as it is, so the id is not given out again: after u1 and u2, removing u2 makes the
  // next source u3.
  sources_.erase(at);
  return Problem::none;
}

std::string SourceList::toFile() const {
  json::array list;
  for (const UserSource& s : sources_) list.push_back(sourceObject(s));
  // "next" is saved because it cannot be worked out from the sources once the one with the highest
  // number is gone.
  json::object file{{"version", 1}, {"next", next_}, {"sources", std::move(list)}};
  return json::serialize(file) + "\n";
}

std::optional<SourceList> SourceList::fromFile(std::string_view text) {
  boost::system::error_code ec;
  const json::value doc = json::parse(text, ec);
  const json::object* file = ec ? nullptr : doc.if_object();
  if (file == nullptr) return std::nullopt;
  const json::value* version = file->if_contains("version");
  const json::value* next = file->if_contains("next");
  const json::value* list = file->if_contains("sources");
  // The parsed number has to be an integer; 1.0 is read as a double and refused.
  if (version == nullptr || !version->is_int64() || version->as_int64() != 1) return std::nullopt;
  if (next == nullptr || !next->is_int64() || next->as_int64() < 1) return std::nullopt;
  if (list == nullptr || !list->is_array() || list->as_array().size() > kMaxSources) {
    return std::nullopt;
  }
  SourceList result;
  result.next_ = static_cast<unsigned long>(next->as_int64());
  std::set<std::string> ids;
  std::set<std::string> addresses;
  for (const json::value& entry : list->as_array()) {
    const json::object* o = entry.if_object();
    if (o == nullptr) return std::nullopt;
    const json::string* id = stringMember(*o, "id");
    const json::string* title = stringMember(*o, "title");
    const json::string* address = stringMember(*o, "address");
    const json::value* inside = o->if_contains("inside");
    if (id == nullptr || title == nullptr || address == nullptr || inside == nullptr ||
        !inside->is_bool()) {
      return std::nullopt;
    }
    const unsigned long number = idNumber(*id);
    const std::optional<std::string> clean = cleanTitle(*title);
    // An id at or above "next" would be handed out a second time later: with next 3, a stored u3
    // would clash with the next add. A title that cleaning would change, such as one with a space
    // at its end, is refused, not repaired.
    if (number == 0 || number >= result.next_ || !ids.insert(std::string(*id)).second || !clean ||
        *clean != std::string_view(*title) || addressProblem(*address) != Problem::none ||
        !addresses.insert(std::string(*address)).second) {
      return std::nullopt;
    }
    result.sources_.push_back(
        {std::string(*id), std::string(*title), std::string(*address), inside->as_bool()});
  }
  return result;
}

std::string sourceJson(const UserSource& source) { return json::serialize(sourceObject(source)); }

}  // namespace vz::sources
