/*
 * Turns a raw feed field into plain UTF-8 text in three passes that share no state, each handing
 * its result to the next. The order matters: tags go before references are decoded, so an escaped
 * "&lt;b&gt;" ends as the visible text "<b>" instead of being removed as markup. Trimming comes
 * last, so that a "&nbsp;" or the space left by a tag is cut from the ends too. Malformed markup
 * and unknown references are copied through, not reported.
 */
#include "news/clean.h"

#include "news/html_entities.h"
#include "news/utf8.h"

namespace vz::news {
namespace {

// windows-1252 meanings the HTML standard gives numeric references 0x80-0x9F;
// 0 marks the five numbers that stay as they are.
constexpr char32_t kC1Replacements[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The -1 for a character outside the base is what ends the digit loop in decodeNumeric: 'f' gives
// 15 in hex and -1 in decimal.
int digitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes the numeric reference at text[pos] ("&#..."). Returns the number of
// bytes consumed, or 0 when no digit follows (then nothing is a reference).
std::size_t decodeNumeric(std::string_view text, std::size_t pos, std::string& out) {
  std::size_t i = pos + 2;
  const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
  if (hex) ++i;
  const std::size_t digitsStart = i;
  char32_t value = 0;
  bool tooLarge = false;
  for (int d; i < text.size() && (d = digitValue(text[i], hex)) >= 0; ++i) {
    value = value * (hex ? 16 : 10) + static_cast<char32_t>(d);
    // Pinning the value at 0x110000 keeps a long run of digits from wrapping round 32 bits into a
    // valid number: 0x110000 * 16 + 15 still fits, and is pinned again.
    if (value > 0x10FFFF) tooLarge = true, value = 0x110000;
  }
  if (i == digitsStart) return 0;
  if (i < text.size() && text[i] == ';') ++i;
  // Surrogates have no valid UTF-8 form, so they must be replaced before appendUtf8 sees them.
  if (tooLarge || value == 0 || (value >= 0xD800 && value <= 0xDFFF)) {
    value = 0xFFFD;
  } else if (value >= 0x80 && value <= 0x9F && kC1Replacements[value - 0x80] != 0) {
    value = kC1Replacements[value - 0x80];
  }
  appendUtf8(out, value);
  return i - pos;
}

bool isUnicodeSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Length of the code point ending at text[end - 1], or 0 if none is valid.
std::size_t lastCodePoint(std::string_view text, std::size_t end, char32_t* cp) {
  // Walks back over continuation bytes to the nearest lead byte. The decoded length must equal the
  // distance walked: for "a" followed by a stray 0x80 the lead is 'a' at length 2, which decodes
  // as 1 byte, so the result is 0.
  for (std::size_t length = 1; length <= 4 && length <= end; ++length) {
    const auto lead = static_cast<unsigned char>(text[end - length]);
    if ((lead & 0xC0) == 0x80) continue;
    return decodeUtf8(text, end - length, cp) == length ? length : 0;
  }
  return 0;
}

}  // namespace

std::string stripTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t open = text.find('<', pos);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find('>', open + 1);
    // Without a '>' ahead no later '<' can close either; stopping here avoids searching the same
    // tail again for each '<'.
    if (close == std::string_view::npos) break;
    out.append(text, pos, open - pos);
    out.push_back(' ');
    pos = close + 1;
  }
  out.append(text, pos);
  return out;
}

std::string decodeHtmlReferences(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t amp = text.find('&', pos);
    if (amp == std::string_view::npos) break;
    out.append(text, pos, amp - pos);
    pos = amp + 1;
    if (pos < text.size() && text[pos] == '#') {
      if (const std::size_t used = decodeNumeric(text, amp, out)) {
        pos = amp + used;
        continue;
      }
    } else if (const NamedReference* r = longestNamedReference(text.substr(pos))) {
      appendUtf8(out, r->first);
      if (r->second != 0) appendUtf8(out, r->second);
      pos += r->name.size();
      continue;
    }
    // Just the '&' is copied and pos is already past it, so the text behind it is still searched:
    // "&&amp;" gives "&&".
    out.push_back('&');
  }
  out.append(text, pos);
  return out;
}

std::string_view trimUnicodeSpace(std::string_view text) {
  char32_t cp;
  while (!text.empty()) {
    const std::size_t length = decodeUtf8(text, 0, &cp);
    if (length == 0 || !isUnicodeSpace(cp)) break;
    text.remove_prefix(length);
  }
  while (!text.empty()) {
    const std::size_t length = lastCodePoint(text, text.size(), &cp);
    if (length == 0 || !isUnicodeSpace(cp)) break;
    text.remove_suffix(length);
  }
  return text;
}

std::string clean(std::string_view text) {
  // The trimmed view points into the temporary string from decodeHtmlReferences, so it is copied
  // within the same expression.
  return std::string(trimUnicodeSpace(decodeHtmlReferences(stripTags(text))));
}

}  // namespace vz::news
