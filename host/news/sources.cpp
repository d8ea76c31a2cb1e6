/*
 * Builds the source table from a set of origins and looks sources up by id. findSource returns a
 * pointer into the table it was given, so the result must not outlive that table.
 */
#include "news/sources.h"

#include "news/news_origins.h"

namespace vz::news {

SourceTable makeSourceTable(const Origins& o) {
  return {
      {"kore", {o.kore + "/rss", o.kore + "/flashNews"}},
      {"gizra", {o.gizra + "/feed/", o.gizra + "/"}},
      {"hm", {o.hm + "/feed/"}},
      {"emess", {o.emess + "/feed", o.emess + "/allnews"}},
      {"cat", {o.cat + "/"}},
  };
}

const SourceTable& feedSources() {
  // Matched to the fields of Origins by position; two swapped strings would still compile.
  static const SourceTable table = makeSourceTable({
      std::string(kKoreOrigin),
      std::string(kGizraOrigin),
      std::string(kHmOrigin),
      std::string(kEmessOrigin),
      std::string(kCatOrigin),
  });
  return table;
}

const std::vector<std::string>* findSource(const SourceTable& table, std::string_view id) {
  for (const Source& source : table) {
    if (source.id == id) return &source.addresses;
  }
  return nullptr;
}

}  // namespace vz::news
