// The JSON wire form of items: an array of {"text","body","stamp","video"}
// objects on one line, with <, >, &, U+2028 and U+2029 escaped.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "news/feed_document.h"

namespace vz::news {

// Appends `text` as a JSON string literal. Bytes that are not valid UTF-8 are
// written as U+FFFD so the output is always valid JSON.
void appendJsonString(std::string& out, std::string_view text);

// The array of `items` followed by one line feed.
std::string itemsJson(std::span<const Item> items);

}  // namespace vz::news
