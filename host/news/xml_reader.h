// A strict, non-validating XML 1.0 reader for the narrow profile news feeds
// need: UTF-8 only, version 1.0, the five predefined entities and character
// references, CDATA sections; comments, processing instructions and a DOCTYPE
// are checked and skipped, and nothing declared in a DOCTYPE is ever expanded.
//
// Error convention: parseXml returns false and fills *error on the first
// well-formedness error; the handler may have seen events before it, which
// callers must then discard. The reader keeps no state between calls and works
// without recursion, so nesting depth costs memory proportional to the input
// and never stack. Thread-safe for distinct handlers.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace vz::news {

struct XmlAttribute {
  std::string_view name;  // qualified name as written
  std::string value;      // references decoded, white space normalised
};

// Receives the document's elements and character data in document order.
class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  virtual void startElement(std::string_view name, std::span<const XmlAttribute> attributes) = 0;
  virtual void endElement(std::string_view name) = 0;
  // A piece of the character data of the innermost open element: text and
  // CDATA sections with references decoded and line ends turned into line
  // feeds. Adjacent pieces belong together.
  virtual void characters(std::string_view text) = 0;
};

enum class XmlErrorKind {
  kUnsupportedEncoding,  // the declaration names an encoding other than UTF-8
  kUnsupportedVersion,   // the declaration names a version other than 1.0
  kUndefinedEntity,      // a named entity other than the five predefined ones
  kInvalidUtf8,
  kInvalidCharacter,  // a character or character reference not allowed in XML
  kMismatchedTag,     // an end tag that does not close the open element
  kUnexpectedEnd,     // the document ends before the root element is closed
  kSyntax,            // any other well-formedness error
};

struct XmlError {
  XmlErrorKind kind = XmlErrorKind::kSyntax;
  std::size_t offset = 0;  // byte offset in the document where the error was found
};

// Reads `document`, calling `handler` for each element and piece of text.
// Returns true for a well-formed document.
bool parseXml(std::string_view document, XmlHandler& handler, XmlError* error);

// A short English description of `kind`, for diagnostics.
std::string_view describe(XmlErrorKind kind);

// The local part of a qualified name: what follows the first ':' when that
// colon is neither the first nor the last character, else the whole name.
std::string_view localName(std::string_view qualifiedName);

}  // namespace vz::news
