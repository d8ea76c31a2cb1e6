// The feed document model: what an RSS 2.0 or Atom body decodes into before
// normalisation. Elements match on their local name, exact letter case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "news/xml_reader.h"

namespace vz::news {

struct ItemEnclosure {
  std::string url;
  std::string type;
};

// One feed entry. title, description, date and video make up its JSON form.
struct Item {
  std::string title;
  std::string description;
  std::string summary;
  std::string date;
  std::string published;
  ItemEnclosure enclosure;
  std::string video;
};

struct FeedDocument {
  std::vector<Item> items;    // each item child of each channel child of the root
  std::vector<Item> entries;  // each entry child of the root
};

// Decodes `body` as described in xml_reader.h and maps it onto the model.
// Returns nullopt (and fills *error when given) if the body is not a
// well-formed document.
std::optional<FeedDocument> decodeFeedDocument(std::string_view body, XmlError* error = nullptr);

}  // namespace vz::news
