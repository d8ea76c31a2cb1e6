// feedcheck: shows what the news endpoint makes of one fetched body.
//
//   feedcheck [--final-address URL] [FILE]
//
// Reads FILE (standard input when absent or "-"), cuts it at the endpoint's
// body limit, and prints exactly the JSON array the endpoint would answer for
// it (exit 0). When the body gives no items it says why and lists the
// addresses autodiscovery would append, resolved against the final address
// (exit 1). Usage and read errors exit 2.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "news/decode_feed.h"
#include "news/discover.h"
#include "news/fetcher.h"
#include "news/items_json.h"

namespace {

constexpr std::string_view kUsage = "usage: feedcheck [--final-address URL] [FILE]\n";

bool readAll(const std::string& path, std::string* body) {
  if (path == "-") {
    *body = std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return !std::cin.bad();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  *body = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Why the body gave no items, in one line.
std::string reasonForNoItems(std::string_view body) {
  vz::news::XmlError error;
  const std::optional<vz::news::FeedDocument> doc = vz::news::decodeFeedDocument(body, &error);
  if (!doc) {
    return "the body is not a well-formed UTF-8 XML 1.0 document: " +
           std::string(vz::news::describe(error.kind)) + " at byte " + std::to_string(error.offset);
  }
  return "the document decoded to " + std::to_string(doc->items.size()) + " channel items and " +
         std::to_string(doc->entries.size()) + " entries, none with a title";
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = "-";
  std::string finalAddress;
  bool havePath = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--final-address" && i + 1 < argc) {
      finalAddress = argv[++i];
    } else if (arg == "-h" || arg == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (!havePath && (arg == "-" || !arg.starts_with("-"))) {
      path = arg;
      havePath = true;
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  std::string body;
  if (!readAll(path, &body)) {
    std::cerr << "feedcheck: cannot read " << path << "\n";
    return 2;
  }
  if (body.size() > vz::news::kBodyLimit) {
    std::cerr << "feedcheck: body cut at " << vz::news::kBodyLimit
              << " bytes, as the endpoint does\n";
    body.resize(vz::news::kBodyLimit);
  }
  const std::vector<vz::news::Item> items = vz::news::decodeFeed(body);
  if (!items.empty()) {
    std::cout << vz::news::itemsJson(items);
    return 0;
  }
  std::cout << "no items: " << reasonForNoItems(body) << "\n";
  if (finalAddress.empty()) {
    std::cout << "give --final-address to list the feeds this page announces\n";
    return 1;
  }
  std::vector<std::string> discovered;
  vz::news::discoverFeeds(body, finalAddress, discovered);
  std::cout << "discovery would append " << discovered.size() << " address"
            << (discovered.size() == 1 ? "" : "es") << (discovered.empty() ? "" : ":") << "\n";
  for (const std::string& address : discovered) std::cout << address << "\n";
  return 1;
}
