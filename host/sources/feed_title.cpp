#include "sources/feed_title.h"

#include "news/clean.h"
#include "news/xml_reader.h"

namespace vz::sources {
namespace {

// Collects the character data of root/channel/title (RSS) or root/title (Atom); the first one met.
class TitleFinder final : public news::XmlHandler {
 public:
  void startElement(std::string_view name, std::span<const news::XmlAttribute>) override {
    ++depth_;
    const std::string_view local = news::localName(name);
    if (depth_ == 2) inChannel_ = local == "channel";
    const bool atTitle = local == "title" && (depth_ == 2 || (depth_ == 3 && inChannel_));
    if (atTitle && !done_) titleDepth_ = depth_;
  }

  void endElement(std::string_view) override {
    if (depth_ == titleDepth_) {
      titleDepth_ = 0;
      done_ = true;
    }
    if (depth_ == 2) inChannel_ = false;
    --depth_;
  }

  void characters(std::string_view text) override {
    if (titleDepth_ != 0 && depth_ == titleDepth_) title_.append(text);
  }

  const std::string& title() const { return title_; }

 private:
  int depth_ = 0;
  bool inChannel_ = false;
  int titleDepth_ = 0;  // depth of the open title element, 0 when none is open
  bool done_ = false;
  std::string title_;
};

}  // namespace

std::string feedTitle(std::string_view body, std::size_t maxBytes) {
  TitleFinder finder;
  if (!news::parseXml(body, finder, nullptr)) return {};
  // A name on one line: runs of white space (line breaks, the spaces left by removed tags) folded.
  std::string title;
  for (char c : news::clean(finder.title())) {
    const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (!space)
      title.push_back(c);
    else if (!title.empty() && title.back() != ' ')
      title.push_back(' ');
  }
  if (title.size() > maxBytes) {
    std::size_t end = maxBytes;
    // Back to the start of a character: UTF-8 continuation bytes are 10xxxxxx.
    while (end > 0 && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80) --end;
    title.resize(end);
    while (!title.empty() && title.back() == ' ') title.pop_back();
  }
  return title;
}

}  // namespace vz::sources
