/*
 * Scans forward by hand for link tags and for the href value inside a tag. The results are views
 * into the caller's text, so that text must outlive them.
 */
#include "news/link_scan.h"

#include "text/ascii.h"

namespace vz::news {
namespace {

constexpr std::string_view kKelvinSign = "\xE2\x84\xAA";  // folds to 'k'

bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isRegexSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

using ascii::toLower;

// Matches "<link\b" at `at`; returns the index after it or npos.
std::size_t matchLinkStart(std::string_view s, std::size_t at) {
  // The shortest match is five bytes, and this length test comes first so that the indexing after
  // it stays in range.
  if (s.size() - at < 5 || s[at] != '<' || toLower(s[at + 1]) != 'l' || toLower(s[at + 2]) != 'i' ||
      toLower(s[at + 3]) != 'n') {
    return std::string_view::npos;
  }
  std::size_t end;
  bool lastIsWord;
  if (toLower(s[at + 4]) == 'k') {
    end = at + 5;
    lastIsWord = true;
  } else if (s.substr(at + 4).starts_with(kKelvinSign)) {
    end = at + 4 + kKelvinSign.size();
    // The Kelvin sign is not an ASCII word character, so \b holds after it only if a word
    // character follows: the sign before "x" matches, before a space it does not.
    lastIsWord = false;
  } else {
    return std::string_view::npos;
  }
  // The end of the text counts as a non-word character, so a plain "<link" at the very end still
  // has its boundary.
  const bool nextIsWord = end < s.size() && isWordChar(s[end]);
  return lastIsWord != nextIsWord ? end : std::string_view::npos;
}

}  // namespace

std::vector<std::string_view> findLinkTags(std::string_view body) {
  std::vector<std::string_view> tags;
  std::size_t pos = 0;
  while ((pos = body.find('<', pos)) != std::string_view::npos) {
    const std::size_t afterName = matchLinkStart(body, pos);
    if (afterName == std::string_view::npos) {
      ++pos;
      continue;
    }
    const std::size_t close = body.find('>', afterName);
    if (close == std::string_view::npos) break;  // no later tag can close either
    tags.push_back(body.substr(pos, close + 1 - pos));
    pos = close + 1;
  }
  return tags;
}

std::optional<std::string_view> findHref(std::string_view tag) {
  for (std::size_t at = 0; at + 4 <= tag.size(); ++at) {
    if (toLower(tag[at]) != 'h' || toLower(tag[at + 1]) != 'r' || toLower(tag[at + 2]) != 'e' ||
        toLower(tag[at + 3]) != 'f') {
      continue;
    }
    std::size_t i = at + 4;
    while (i < tag.size() && isRegexSpace(tag[i])) ++i;
    // A failed attempt resumes one character further on, so in "hrefhref='x'" the try at 0 fails
    // and the one at 4 matches.
    if (i == tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && isRegexSpace(tag[i])) ++i;
    if (i == tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const std::size_t start = i + 1;
    // Either quote ends the value, whichever one opened it, as in the pattern: 'a"b' gives a.
    const std::size_t close = tag.find_first_of("\"'", start);
    if (close == std::string_view::npos) return std::nullopt;  // no later match can close
    // The pattern needs at least one character, so an empty value is passed over and the search
    // goes on to a later href.
    if (close > start) return tag.substr(start, close - start);
  }
  return std::nullopt;
}

}  // namespace vz::news
