// decodeFeed and the JSON form over arbitrary bodies: no crash, balanced
// reader events, at most 60 titled items, valid UTF-8 JSON on one line.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "news/decode_feed.h"
#include "news/items_json.h"
#include "news/xml_reader.h"

namespace {

using vz::news::fuzz::check;

class BalanceChecker final : public vz::news::XmlHandler {
 public:
  void startElement(std::string_view name, std::span<const vz::news::XmlAttribute> attributes) override {
    check(!name.empty(), "empty element name");
    for (const auto& a : attributes) check(vz::news::fuzz::isValidUtf8(a.value), "attribute not UTF-8");
    open_.push_back(std::string(name));
  }
  void endElement(std::string_view name) override {
    check(!open_.empty() && open_.back() == name, "unbalanced end");
    open_.pop_back();
  }
  void characters(std::string_view text) override {
    check(!open_.empty(), "text outside the root");
    check(text.find('\r') == std::string_view::npos, "carriage return in text");
  }
  bool closed() const { return open_.empty(); }

 private:
  std::vector<std::string> open_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  BalanceChecker balance;
  vz::news::XmlError error;
  if (vz::news::parseXml(body, balance, &error)) {
    check(balance.closed(), "well-formed document left elements open");
  } else {
    check(error.offset <= size, "error offset past the end");
  }
  const std::vector<vz::news::Item> items = vz::news::decodeFeed(body);
  check(items.size() <= vz::news::kMaxItems, "more than 60 items");
  for (const vz::news::Item& item : items) check(!item.Title.empty(), "untitled item kept");
  const std::string json = vz::news::itemsJson(items);
  check(vz::news::fuzz::isValidUtf8(json), "JSON not UTF-8");
  check(json.find('\n') == json.size() - 1, "JSON not one line");
  return 0;
}
