#include "news/feed_document.h"

namespace vz::news {
namespace {

// Maps reader events onto FeedDocument. Depth 1 is the root element.
class FeedMapper final : public XmlHandler {
 public:
  explicit FeedMapper(FeedDocument& doc) : doc_(doc) {}

  void startElement(std::string_view name, std::span<const XmlAttribute> attributes) override {
    ++depth_;
    const std::string_view local = localName(name);
    if (depth_ == 2) {
      inChannel_ = local == "channel";
      if (local == "entry") enterEntry(&doc_.entries.emplace_back());
    } else if (depth_ == 3 && inChannel_ && local == "item") {
      enterEntry(&doc_.items.emplace_back());
    } else if (entry_ != nullptr && depth_ == entryDepth_ + 1) {
      field_ = fieldFor(local);
      if (field_ != nullptr) field_->clear();
      if (local == "enclosure") takeEnclosure(attributes);
    }
  }

  void endElement(std::string_view) override {
    if (entry_ != nullptr) {
      if (depth_ == entryDepth_ + 1) field_ = nullptr;
      if (depth_ == entryDepth_) entry_ = nullptr;
    }
    if (depth_ == 2) inChannel_ = false;
    --depth_;
  }

  void characters(std::string_view text) override {
    if (field_ != nullptr && depth_ == entryDepth_ + 1) field_->append(text);
  }

 private:
  void enterEntry(Item* entry) {
    entry_ = entry;
    entryDepth_ = depth_;
    field_ = nullptr;
  }

  std::string* fieldFor(std::string_view local) {
    if (local == "title") return &entry_->title;
    if (local == "description") return &entry_->description;
    if (local == "summary") return &entry_->summary;
    if (local == "pubDate") return &entry_->date;
    if (local == "published") return &entry_->published;
    return nullptr;
  }

  // Each occurrence sets the attributes it carries; namespace declarations
  // are not attributes of the entry.
  void takeEnclosure(std::span<const XmlAttribute> attributes) {
    for (const XmlAttribute& a : attributes) {
      if (a.name == "xmlns" || a.name.starts_with("xmlns:")) continue;
      const std::string_view local = localName(a.name);
      if (local == "url") entry_->enclosure.url = a.value;
      if (local == "type") entry_->enclosure.type = a.value;
    }
  }

  FeedDocument& doc_;
  int depth_ = 0;
  bool inChannel_ = false;  // the open depth-2 element is a channel
  Item* entry_ = nullptr;   // the open item or entry, if any
  int entryDepth_ = 0;
  std::string* field_ = nullptr;  // the open field element of entry_, if any
};

}  // namespace

std::optional<FeedDocument> decodeFeedDocument(std::string_view body, XmlError* error) {
  FeedDocument doc;
  FeedMapper mapper(doc);
  if (!parseXml(body, mapper, error)) return std::nullopt;
  return doc;
}

}  // namespace vz::news
