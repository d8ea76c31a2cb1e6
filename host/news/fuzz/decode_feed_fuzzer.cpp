// decodeFeed and the JSON form over arbitrary bodies: no crash, balanced
// reader events, line ends normalised, at most 60 titled items, valid UTF-8
// JSON on one line with every carriage return escaped.
#include <cstdint>
#include <string>
#include <vector>

#include "news/decode_feed.h"
#include "news/fuzz/fuzz_check.h"
#include "news/items_json.h"
#include "news/xml_reader.h"

namespace {

using vz::news::fuzz::check;

class BalanceChecker final : public vz::news::XmlHandler {
 public:
  void startElement(std::string_view name,
                    std::span<const vz::news::XmlAttribute> attributes) override {
    check(!name.empty(), "empty element name");
    for (const auto& a : attributes)
      check(vz::news::fuzz::isValidUtf8(a.value), "attribute not UTF-8");
    open_.push_back(std::string(name));
  }
  void endElement(std::string_view name) override {
    check(!open_.empty() && open_.back() == name, "unbalanced end");
    open_.pop_back();
  }
  void characters(std::string_view text) override {
    check(!open_.empty(), "text outside the root");
    for (char c : text) carriage_returns_ += c == '\r';
  }
  bool closed() const { return open_.empty(); }
  std::size_t carriageReturns() const { return carriage_returns_; }

 private:
  std::vector<std::string> open_;
  std::size_t carriage_returns_ = 0;
};

// How many character references in the body name U+000D (&#13;, &#x0d;, with any leading
// zeros). Literal line ends are normalised to LF, so only these may put a CR into text.
std::size_t carriageReturnReferences(std::string_view body) {
  std::size_t count = 0;
  for (std::size_t at = body.find("&#"); at != std::string_view::npos;
       at = body.find("&#", at + 2)) {
    std::size_t pos = at + 2;
    const bool hex = pos < body.size() && body[pos] == 'x';
    if (hex) ++pos;
    std::uint32_t value = 0;
    const std::size_t digits = pos;
    for (; pos < body.size() && value <= 0x10FFFF; ++pos) {
      const char c = body[pos];
      int digit = -1;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (hex && c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      if (digit < 0) break;
      value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
    }
    if (pos > digits && pos < body.size() && body[pos] == ';' && value == 0x0D) ++count;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  BalanceChecker balance;
  vz::news::XmlError error;
  if (vz::news::parseXml(body, balance, &error)) {
    check(balance.closed(), "well-formed document left elements open");
    check(balance.carriageReturns() <= carriageReturnReferences(body),
          "carriage return in text from a literal line end");
  } else {
    check(error.offset <= size, "error offset past the end");
  }
  const std::vector<vz::news::Item> items = vz::news::decodeFeed(body);
  check(items.size() <= vz::news::kMaxItems, "more than 60 items");
  for (const vz::news::Item& item : items) check(!item.title.empty(), "untitled item kept");
  const std::string json = vz::news::itemsJson(items);
  check(vz::news::fuzz::isValidUtf8(json), "JSON not UTF-8");
  check(json.find('\n') == json.size() - 1, "JSON not one line");
  check(json.find('\r') == std::string::npos, "carriage return not escaped in JSON");
  return 0;
}
