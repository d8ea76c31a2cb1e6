// clean and its steps over arbitrary text: no crash; on UTF-8 input the
// output is UTF-8, trimmed, and holds no complete tag.
#include <cstdint>
#include <string>

#include "news/clean.h"
#include "news/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vz::news::fuzz::check;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string stripped = vz::news::stripTags(text);
  const std::size_t open = stripped.find('<');
  check(open == std::string::npos || stripped.find('>', open) == std::string::npos,
        "a tag survived");
  const std::string cleaned = vz::news::clean(text);
  check(vz::news::trimUnicodeSpace(cleaned).size() == cleaned.size(), "not trimmed");
  if (vz::news::fuzz::isValidUtf8(text)) {
    check(vz::news::fuzz::isValidUtf8(cleaned), "clean broke UTF-8");
    check(vz::news::fuzz::isValidUtf8(vz::news::decodeHtmlReferences(text)),
          "references broke UTF-8");
  }
  return 0;
}
