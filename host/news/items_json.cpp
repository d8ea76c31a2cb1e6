/*
 * Builds the JSON by appending to one string: itemsJson writes brackets, keys and commas itself
 * and passes each value through appendJsonString, which does the quoting and escaping.
 */
#include "news/items_json.h"

#include "news/utf8.h"

namespace vz::news {
namespace {

// Writes exactly four hex digits, highest first, so cp must not exceed 0xFFFF. For 0x2028 the
// shifts 12, 8, 4 and 0 give 2, 0, 2, 8.
void appendEscape(std::string& out, char32_t cp) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(cp >> shift) & 0xF]);
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  out.push_back('"');
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b >= 0x80) {
      char32_t cp;
      const std::size_t length = decodeUtf8(text, pos, &cp);
      if (length == 0) {
        // Skips a single byte, so decoding resumes right behind it and a valid character that
        // follows is kept.
        out += "\xEF\xBF\xBD";
        ++pos;
      } else {
        if (cp == 0x2028 || cp == 0x2029) {
          appendEscape(out, cp);
        } else {
          out.append(text, pos, length);
        }
        pos += length;
      }
      continue;
    }
    switch (b) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '<':
      case '>':
      case '&':
        appendEscape(out, b);
        break;
      default:
        // JSON forbids raw control characters below 0x20; 0x7F is allowed and goes out as it is.
        if (b < 0x20) {
          appendEscape(out, b);
        } else {
          out.push_back(static_cast<char>(b));
        }
    }
    ++pos;
  }
  out.push_back('"');
}

std::string itemsJson(std::span<const Item> items) {
  std::string out = "[";
  for (const Item& item : items) {
    // Only the opening bracket is in the string before the first item, so that item gets no comma.
    if (out.size() > 1) out.push_back(',');
    out += "{\"text\":";
    appendJsonString(out, item.title);
    out += ",\"body\":";
    appendJsonString(out, item.description);
    out += ",\"stamp\":";
    appendJsonString(out, item.date);
    out += ",\"video\":";
    appendJsonString(out, item.video);
    out.push_back('}');
  }
  out += "]\n";
  return out;
}

}  // namespace vz::news
