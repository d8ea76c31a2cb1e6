#include "decode_feed.h"

#include "clean.h"

namespace vz::news {

bool normaliseItem(Item& item) {
  item.Title = clean(item.Title);
  if (item.Description.empty()) item.Description = item.Summary;
  item.Description = clean(item.Description);
  if (item.Date.empty()) item.Date = item.Published;
  if (item.Enclosure.Type.starts_with("video/") && item.Enclosure.URL.starts_with("https://")) {
    item.Video = item.Enclosure.URL;
  }
  return !item.Title.empty();
}

std::vector<Item> decodeFeed(std::string_view body) {
  std::optional<FeedDocument> doc = decodeFeedDocument(body);
  std::vector<Item> kept;
  if (!doc) return kept;
  for (std::vector<Item>* group : {&doc->Items, &doc->Entries}) {
    for (Item& item : *group) {
      if (kept.size() == kMaxItems) return kept;
      if (normaliseItem(item)) kept.push_back(std::move(item));
    }
  }
  return kept;
}

}  // namespace vz::news
