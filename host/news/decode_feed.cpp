/*
 * Turns a fetched body into cleaned, titled items, taking RSS items before Atom entries and
 * stopping at the limit.
 */
#include "news/decode_feed.h"

#include "news/clean.h"

namespace vz::news {

bool normaliseItem(Item& item) {
  item.title = clean(item.title);
  // The fallback is chosen before cleaning, so a description of markup alone ends up empty and
  // does not bring in the summary.
  if (item.description.empty()) item.description = item.summary;
  item.description = clean(item.description);
  if (item.date.empty()) item.date = item.published;
  if (item.enclosure.type.starts_with("video/") && item.enclosure.url.starts_with("https://")) {
    item.video = item.enclosure.url;
  }
  return !item.title.empty();
}

std::vector<Item> decodeFeed(std::string_view body) {
  std::optional<FeedDocument> doc = decodeFeedDocument(body);
  std::vector<Item> kept;
  if (!doc) return kept;
  for (std::vector<Item>* group : {&doc->items, &doc->entries}) {
    for (Item& item : *group) {
      if (kept.size() == kMaxItems) return kept;
      if (normaliseItem(item)) kept.push_back(std::move(item));
    }
  }
  return kept;
}

}  // namespace vz::news
