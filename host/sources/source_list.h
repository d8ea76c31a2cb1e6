// The user's own news sources: the record, the rules an address must meet, and the list with its
// changes (add, rename, reorder, remove) and its file form. Pure values: no I/O, no locking.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::sources {

inline constexpr std::size_t kMaxSources = 200;
inline constexpr std::size_t kMaxAddressBytes = 2048;
inline constexpr std::size_t kMaxTitleBytes = 200;

struct UserSource {
  std::string id;       // "u" and a number, never reused within one file
  std::string title;    // the name shown in the rail
  std::string address;  // the feed's http or https address
  // The user said the source is on their own network: its own host may be an inside address.
  bool inside = false;

  bool operator==(const UserSource&) const = default;
};

// Why a request to change the list is refused; each has a stable code the page words in Hebrew.
enum class Problem {
  none,
  badRequest,  // the request's JSON is not what the endpoint takes
  notUrl,      // not an absolute address with a host
  scheme,      // not http or https (javascript:, file:, ftp: ...)
  tooLong,     // over kMaxAddressBytes
  tooMany,     // the list holds kMaxSources already
  duplicate,   // the list has a source with this address
  badTitle,    // a title empty after trimming, or over kMaxTitleBytes
  badOrder,    // an order that is not the list's ids, each once
  unknown,     // no source has that id
};

// The code of `problem` ("not-url", "too-many" ...); "" for none.
std::string_view problemCode(Problem problem);

// Whether `address` may be a source's address: http or https, with a host, at most
// kMaxAddressBytes.
Problem addressProblem(std::string_view address);

// `title` with ASCII white space trimmed at both ends, or nullopt when that leaves nothing or more
// than kMaxTitleBytes.
std::optional<std::string> cleanTitle(std::string_view title);

class SourceList final {
 public:
  const std::vector<UserSource>& sources() const { return sources_; }
  const UserSource* find(std::string_view id) const;

  // Appends a source under a new id (given back in *added). REQUIRES: addressProblem(address)
  // and cleanTitle(title) were checked by the caller.
  Problem add(std::string title, std::string address, bool inside, UserSource* added);
  Problem rename(std::string_view id, std::string_view title);
  // `ids` must hold every id of the list once.
  Problem reorder(const std::vector<std::string>& ids);
  Problem remove(std::string_view id);

  // The file form: {"version":1,"next":N,"sources":[{"id","title","address","inside"}...]}.
  std::string toFile() const;
  // The list a file holds, or nullopt when the text is not such a file or breaks a rule above.
  static std::optional<SourceList> fromFile(std::string_view text);

 private:
  std::vector<UserSource> sources_;
  unsigned long next_ = 1;  // the number of the next id
};

// The JSON object of one source, as the endpoints answer it.
std::string sourceJson(const UserSource& source);

}  // namespace vz::sources
