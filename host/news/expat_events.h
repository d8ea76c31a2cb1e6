// Test support: the element events of a document as a transcript, read by
// expat and by our reader, for the differential test.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "news/xml_reader.h"

namespace vz::news::testing {

struct Transcript {
  bool wellFormed = false;
  std::size_t errorOffset = 0;      // byte offset of the error when not well-formed
  std::string errorText;            // the reader's own description of the error
  bool skippedEntity = false;       // expat only: a reference it could not expand
  std::vector<std::string> events;  // "<name a=v ...", "T text" (adjacent text joined), "/name"
};

// Reads `doc` with expat as UTF-8 (the declared encoding is not honoured),
// without namespace processing; only attributes the document specifies.
Transcript expatTranscript(std::string_view doc);

// Reads `doc` with parseXml; *kind is set when it is not well-formed.
Transcript readerTranscript(std::string_view doc, XmlErrorKind* kind);

}  // namespace vz::news::testing
