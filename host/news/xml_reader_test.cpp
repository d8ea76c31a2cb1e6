/*
 * Checks the XML reader along two paths. Small documents go through readerTranscript, which yields
 * a verdict, an error kind and a flat list of events; large generated ones go straight to parseXml
 * with a handler that stores no text. The table fixes the kind reported for each refused document
 * as well as the refusal itself, so changing the order of checks in the reader can fail a row even
 * when the document is still refused.
 */
#include "news/xml_reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "news/expat_events.h"

namespace vz::news {
namespace {

using testing::readerTranscript;

struct WellFormedCase {
  std::string doc;
  bool ok;
  // Compared only for a refused document, so rows with ok true leave it at the default.
  XmlErrorKind kind = XmlErrorKind::kSyntax;
};

TEST(XmlReader, WellFormednessRules) {
  // Some neighbouring rows differ in small ways that matter. A lone 0xD7 at the end of input is
  // kUnexpectedEnd, because its second byte could still have followed, while 0xC3 before '(' is
  // kInvalidUtf8. An entity declared in the DOCTYPE still counts as undefined when used, so no
  // expansion takes place. The NUL row passes its length, 3 + 1 + 4 = 8 bytes, since the literal
  // alone would end at the NUL.
  const WellFormedCase cases[] = {
      {"<r/>", true},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone='yes' ?><r/>", true},
      {"<?xml version='1.0' encoding='UTF-8'?>\n<!-- c --><?pi data?><!DOCTYPE r SYSTEM "
       "'r.dtd'><r/>\n",
       true},
      {"<!DOCTYPE r PUBLIC '-//A//DTD B//EN' \"http://x/y.dtd\" [<!ENTITY a 'b'> %p; <!-- ]> "
       "-->]><r/>",
       true},
      {"<r a='&lt;&#x20AC;&#8364;'>x&amp;y<![CDATA[<&]]></r>", true},
      {"<?xml version='1.0' encoding='windows-1255'?><r/>", false,
       XmlErrorKind::kUnsupportedEncoding},
      {"<?xml version='1.0' encoding='ISO-8859-8'?><r/>", false,
       XmlErrorKind::kUnsupportedEncoding},
      {"<?xml version='1.1'?><r/>", false, XmlErrorKind::kUnsupportedVersion},
      {"<r>&nbsp;</r>", false, XmlErrorKind::kUndefinedEntity},
      {"<r a='&nbsp;'/>", false, XmlErrorKind::kUndefinedEntity},
      {"<!DOCTYPE r [<!ENTITY a 'b'>]><r>&a;</r>", false, XmlErrorKind::kUndefinedEntity},
      {"<!DOCTYPE r [<!ENTITY a '&b;'><!ENTITY b '&a;'>]><r>&a;</r>", false,
       XmlErrorKind::kUndefinedEntity},
      {"<r>\xC3(</r>", false, XmlErrorKind::kInvalidUtf8},
      {"<r>\xC0\xAF</r>", false, XmlErrorKind::kInvalidUtf8},      // overlong
      {"<r>\xED\xA0\x80</r>", false, XmlErrorKind::kInvalidUtf8},  // surrogate
      {"<r>\x01</r>", false, XmlErrorKind::kInvalidCharacter},
      {std::string("<r>\0</r>", 8), false, XmlErrorKind::kInvalidCharacter},
      {"<r>\xEF\xBF\xBE</r>", false, XmlErrorKind::kInvalidCharacter},  // U+FFFE
      {"<r>&#0;</r>", false, XmlErrorKind::kInvalidCharacter},
      {"<r>&#xD800;</r>", false, XmlErrorKind::kInvalidCharacter},
      {"<r>&#99999999999999999999;</r>", false, XmlErrorKind::kInvalidCharacter},
      {"<r><a></b></r>", false, XmlErrorKind::kMismatchedTag},
      {"<r><a></r>", false, XmlErrorKind::kMismatchedTag},
      {"<r><a>", false, XmlErrorKind::kUnexpectedEnd},
      {"<rss><channel><item><title>cut", false, XmlErrorKind::kUnexpectedEnd},
      {"<r>\xD7", false, XmlErrorKind::kUnexpectedEnd},
      {"", false, XmlErrorKind::kUnexpectedEnd},
      {"<<<<<<<<<<", false, XmlErrorKind::kSyntax},
      {"text<r/>", false, XmlErrorKind::kSyntax},
      {"<r/><r/>", false, XmlErrorKind::kSyntax},
      {"<r/>junk", false, XmlErrorKind::kSyntax},
      {" <?xml version='1.0'?><r/>", false, XmlErrorKind::kSyntax},
      {"<r a='1' a='2'/>", false, XmlErrorKind::kSyntax},
      {"<r a='1'b='2'/>", false, XmlErrorKind::kSyntax},
      {"<r a='<'/>", false, XmlErrorKind::kSyntax},
      {"<r>]]></r>", false, XmlErrorKind::kSyntax},
      {"<r><!-- a -- b --></r>", false, XmlErrorKind::kSyntax},
      {"<r>&#x41</r>", false, XmlErrorKind::kSyntax},
      {"<r>& </r>", false, XmlErrorKind::kSyntax},
      {"<r><?XML x?></r>", false, XmlErrorKind::kSyntax},
      {"<r/><!DOCTYPE r>", false, XmlErrorKind::kSyntax},
  };
  for (const WellFormedCase& c : cases) {
    XmlErrorKind kind = XmlErrorKind::kSyntax;
    const testing::Transcript t = readerTranscript(c.doc, &kind);
    EXPECT_EQ(t.wellFormed, c.ok) << c.doc;
    // The kind means something only when the document was refused as expected; a wrong verdict has
    // already been reported by the line above.
    if (!c.ok && !t.wellFormed) {
      EXPECT_EQ(kind, c.kind) << c.doc << " gave " << describe(kind);
    }
  }
}

// Follows line ends and white space through both contexts. In the attribute, CR LF becomes one
// space and the tab another, but the newline written as &#10; survives. In text, CR LF and a lone
// CR both become a newline, and inside CDATA &amp; stays as five plain characters. Text, reference
// and CDATA appear as one T entry.
TEST(XmlReader, CharacterDataAndAttributes) {
  XmlErrorKind kind;
  const testing::Transcript t = readerTranscript(
      "<r a='x\r\ny\tz&#10;&quot;'>one\r\ntwo\rthree &lt;<![CDATA[ <b>&amp;\r\n]]><!-- no "
      "--><c>in</c>end</r>",
      &kind);
  ASSERT_TRUE(t.wellFormed);
  const std::vector<std::string> expected = {
      "<r a=[x y z\n\"]", "Tone\ntwo\nthree < <b>&amp;\n", "<c", "Tin", "/c", "Tend", "/r"};
  EXPECT_EQ(t.events, expected);
}

// The name is split at its first colon, so "a:b:c" gives "b:c". A colon at either end leaves no
// prefix or no local part, and the name then comes back whole.
TEST(XmlReader, LocalNames) {
  EXPECT_EQ(localName("media:title"), "title");
  EXPECT_EQ(localName("title"), "title");
  EXPECT_EQ(localName(":title"), ":title");
  EXPECT_EQ(localName("title:"), "title:");
  EXPECT_EQ(localName("a:b:c"), "b:c");
}

// Keeps neither names nor text, so the memory a large document takes is the reader's own.
class CountingHandler final : public XmlHandler {
 public:
  void startElement(std::string_view, std::span<const XmlAttribute>) override { ++elements; }
  void endElement(std::string_view) override {}
  void characters(std::string_view) override {}
  long elements = 0;
};

// Copies the kind out whatever the result; the test below reads it only after a refusal.
bool wellFormed(std::string_view doc, XmlErrorKind* kind) {
  CountingHandler handler;
  XmlError error;
  const bool ok = parseXml(doc, handler, &error);
  *kind = error.kind;
  return ok;
}

// Hostile inputs cost time and memory in proportion to their size and never
// the stack.
TEST(XmlReader, HostileInputsAreBounded) {
  std::string nested;
  // A reader that called itself for each open element would run out of stack at this depth.
  for (int i = 0; i < 1'000'000; ++i) nested += "<a>";
  XmlErrorKind kind;
  EXPECT_FALSE(wellFormed(nested, &kind));
  EXPECT_EQ(kind, XmlErrorKind::kUnexpectedEnd);

  // The same depth with its end tags, so that leaving a million elements is exercised as well as
  // entering them.
  std::string closed = nested;
  for (int i = 0; i < 1'000'000; ++i) closed += "</a>";
  EXPECT_TRUE(wellFormed(closed, &kind));

  // 4 << 20 is 4 MiB in a single value; rescanning or recopying it for each byte would make the
  // cost quadratic.
  const std::string bigAttribute = "<r a='" + std::string(4 << 20, 'x') + "'/>";
  EXPECT_TRUE(wellFormed(bigAttribute, &kind));

  EXPECT_FALSE(wellFormed(std::string(4 << 20, '<'), &kind));
  EXPECT_FALSE(wellFormed("<r>" + std::string(4 << 20, '\xFF') + "</r>", &kind));
  EXPECT_EQ(kind, XmlErrorKind::kInvalidUtf8);

  std::string manyAttributes = "<r";
  // The names a0 to a199999 are all different. Comparing each with all earlier ones would take
  // about 20 billion comparisons, so the duplicate check has to do better than that and still find
  // the second a7 below.
  for (int i = 0; i < 200'000; ++i) manyAttributes += " a" + std::to_string(i) + "=''";
  EXPECT_TRUE(wellFormed(manyAttributes + "/>", &kind));
  EXPECT_FALSE(wellFormed(manyAttributes + " a7=''/>", &kind));
}

}  // namespace
}  // namespace vz::news
