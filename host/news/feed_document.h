// The feed document model: what an RSS 2.0 or Atom body decodes into before
// normalisation. Elements match on their local name, exact letter case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xml_reader.h"

namespace vz::news {

struct ItemEnclosure {
  std::string URL;
  std::string Type;
};

// One feed entry. Title, Description, Date and Video make up its JSON form.
struct Item {
  std::string Title;
  std::string Description;
  std::string Summary;
  std::string Date;
  std::string Published;
  ItemEnclosure Enclosure;
  std::string Video;
};

struct FeedDocument {
  std::vector<Item> Items;    // each item child of each channel child of the root
  std::vector<Item> Entries;  // each entry child of the root
};

// Decodes `body` as described in xml_reader.h and maps it onto the model.
// Returns nullopt (and fills *error when given) if the body is not a
// well-formed document.
std::optional<FeedDocument> decodeFeedDocument(std::string_view body, XmlError* error = nullptr);

}  // namespace vz::news
