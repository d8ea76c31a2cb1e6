/*
 * Parses a document in one forward pass over memory, pushing elements and text to the handler as
 * they are met. parseXml builds a Reader for a single call, and its cursor pos_ is shared by all
 * the parsing methods. document() runs the order: prolog, the root's start tag, content() until
 * the stack of open names is empty, then whatever may trail the root. A parsing method that
 * returns false has recorded the kind and offset through fail(), and its callers pass that false
 * straight up, so the first error is the one reported. Byte-class tables let the loops run quickly
 * over ASCII and send other characters through full UTF-8 decoding.
 */
#include "news/xml_reader.h"

#include "text/ascii.h"

#include <array>
#include <unordered_set>
#include <vector>

#include "news/utf8.h"

namespace vz::news {
namespace {

// Byte classes for the scanning loops: bytes that need no attention, bytes a
// loop must look at, control bytes XML forbids, and UTF-8 lead/trail bytes.
enum ByteClass : unsigned char { kPlain, kSpecial, kForbidden, kHigh };

// The specials are written last so that they override the general classes: '\r' is first marked
// plain and becomes special only in the tables that list it.
constexpr std::array<unsigned char, 256> makeClasses(std::string_view specials) {
  std::array<unsigned char, 256> table{};
  for (int b = 0; b < 256; ++b) {
    if (b >= 0x80) {
      table[b] = kHigh;
    } else if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') {
      table[b] = kForbidden;
    } else {
      table[b] = kPlain;
    }
  }
  // The cast matters where char is signed: a byte of 0x80 or more would otherwise be a negative
  // index.
  for (char c : specials) table[static_cast<unsigned char>(c)] = kSpecial;
  return table;
}

// '<' and '&' end a piece of text, ']' may begin the forbidden "]]>", and '\r' needs line-end
// handling.
constexpr auto kTextClasses = makeClasses("<&]\r");
// Both quotes are special because the table cannot know which one delimits the value; tab and line
// ends are listed because they turn into spaces.
constexpr auto kAttributeClasses = makeClasses("<&\r\n\t\"'");
constexpr auto kCharClasses = makeClasses("");  // only validity matters

// With this many attributes already read, isDuplicate() changes from a linear scan to a hash set,
// so a tag with thousands of attributes does not take quadratic time.
constexpr std::size_t kLinearDuplicateCheck = 16;

// Leaves out most control characters, the surrogates 0xD800 to 0xDFFF, and 0xFFFE and 0xFFFF. It
// judges decoded characters and character references alike, so "&#0;" is refused just as a raw
// zero byte is.
bool isXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// ':' counts as a name character here, so a prefixed name such as "a:b" is read as one name and
// prefixes are not checked against any declaration.
bool isNameStartChar(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
         (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
         (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0xEFFFF);
}

// Digits, '-' and '.' are allowed only after the first character: "a1" is a name, "1a" is not.
bool isNameChar(char32_t c) {
  return isNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The apostrophe is in the set, so a caller reading an apostrophe-quoted literal must look for the
// closing quote before asking this.
bool isPubidChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view(" \r\n-'()+,./:=?;!*#@$_%").find(c) != std::string_view::npos;
}

// Separates a malformed encoding name, which is a syntax error, from a well-formed one that is
// merely unsupported.
bool isEncodingName(std::string_view name) {
  if (name.empty() || !((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'))) {
    return false;
  }
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Serves one document: nothing resets pos_ or open_, so run() is to be called once. The document's
// bytes and the handler must outlive it. Methods for a construct are entered with pos_ on its
// first byte and, on success, leave pos_ just past it; after a failure pos_ has no defined place.
class Reader final {
 public:
  Reader(std::string_view doc, XmlHandler& handler) : doc_(doc), handler_(handler) {}

  // *error is written only on failure, and a null error is accepted.
  bool run(XmlError* error) {
    const bool ok = document();
    if (!ok && error != nullptr) *error = error_;
    return ok;
  }

 private:
  // ---- low-level helpers -------------------------------------------------

  bool fail(XmlErrorKind kind, std::size_t at) {
    // The offset counts from the first byte of the input, a byte order mark included.
    error_ = {kind, at};
    return false;
  }
  // For a spot where something required is absent: the cause is either that the input ran out or
  // that a wrong byte stands there.
  bool failEndOrSyntax() {
    return fail(atEnd() ? XmlErrorKind::kUnexpectedEnd : XmlErrorKind::kSyntax, pos_);
  }

  bool atEnd() const { return pos_ >= doc_.size(); }
  // substr throws when pos_ is greater than the size, so pos_ must never pass the end; at the end
  // itself it gives an empty rest.
  bool startsWith(std::string_view s) const { return doc_.substr(pos_).starts_with(s); }

  // The result tells whether any white space was there; callers use it where the grammar demands a
  // separator and ignore it where space is optional.
  bool skipSpace() {
    const std::size_t start = pos_;
    while (!atEnd() && isSpace(doc_[pos_])) ++pos_;
    return pos_ > start;
  }

  // With "version" expected, a document ending in "vers" gives kUnexpectedEnd, while "verb" gives
  // kSyntax. At the very end the rest is empty, which every literal starts with, so that is
  // kUnexpectedEnd too.
  bool expect(std::string_view s) {
    if (startsWith(s)) {
      pos_ += s.size();
      return true;
    }
    // A document that stops inside the expected literal ended early.
    if (s.starts_with(doc_.substr(pos_))) return fail(XmlErrorKind::kUnexpectedEnd, doc_.size());
    return fail(XmlErrorKind::kSyntax, pos_);
  }

  // Validates and steps over one non-ASCII character at pos_.
  bool stepHigh() {
    char32_t cp;
    const std::size_t length = decodeUtf8(doc_, pos_, &cp);
    if (length == 0) {
      // A sequence has at most 4 bytes, so with 4 or more left the end of the document cannot be
      // what broke it. A final E2 82 is an early end; E2 followed by 'A' is invalid UTF-8.
      if (doc_.size() - pos_ < 4 && isTruncatedSequence())
        return fail(XmlErrorKind::kUnexpectedEnd, pos_);
      return fail(XmlErrorKind::kInvalidUtf8, pos_);
    }
    // pos_ moves only after both checks, so an error points at the character's first byte.
    if (!isXmlChar(cp)) return fail(XmlErrorKind::kInvalidCharacter, pos_);
    pos_ += length;
    return true;
  }

  // True when the bytes from pos_ to the end are a valid but incomplete
  // start of a UTF-8 sequence.
  bool isTruncatedSequence() const {
    // Needs at least one byte at pos_; stepHigh() is called standing on one. The copy is made so
    // that the missing bytes can be appended.
    std::string padded(doc_.substr(pos_));
    const auto lead = static_cast<unsigned char>(padded[0]);
    // The length is guessed from the lead's range alone, so bytes that can never lead also get
    // one; the decoding at the end is left to refuse them.
    const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (padded.size() >= need) return false;
    // Complete with the smallest continuation bytes the lead allows.
    const char fill = (lead == 0xE0) ? '\xA0' : (lead == 0xF0) ? '\x90' : '\x80';
    // A lone F0 becomes F0 90 80 80, which is U+10000. Filling with 80 would make an overlong
    // form, and a cut document would be reported as invalid UTF-8. If the second byte is already
    // present, the fill lands in a later place, where it is an ordinary continuation byte.
    padded.push_back(fill);
    while (padded.size() < need) padded.push_back('\x80');
    char32_t cp;
    return decodeUtf8(padded, 0, &cp) == need;
  }

  // Steps over characters up to (not including) the first occurrence of
  // `terminator`, validating each. Fails at the end of the document.
  bool skipCharsUntil(std::string_view terminator) {
    while (true) {
      if (atEnd()) return fail(XmlErrorKind::kUnexpectedEnd, pos_);
      const auto b = static_cast<unsigned char>(doc_[pos_]);
      // Tested before the byte's class, so the terminator itself is never judged as content. The
      // first-byte comparison spares most positions the longer one; the terminator must not be
      // empty.
      if (b == static_cast<unsigned char>(terminator[0]) && startsWith(terminator)) return true;
      switch (kCharClasses[b]) {
        case kForbidden:
          return fail(XmlErrorKind::kInvalidCharacter, pos_);
        case kHigh:
          if (!stepHigh()) return false;
          break;
        default:
          ++pos_;
      }
    }
  }

  // Takes the longest run of name characters and leaves pos_ on the first character that does not
  // belong. The name is a view into the document, not a copy.
  bool readName(std::string_view* name) {
    const std::size_t start = pos_;
    while (!atEnd()) {
      const auto b = static_cast<unsigned char>(doc_[pos_]);
      char32_t cp = b;
      std::size_t length = 1;
      if (b >= 0x80) {
        length = decodeUtf8(doc_, pos_, &cp);
        if (length == 0) return fail(XmlErrorKind::kInvalidUtf8, pos_);
      }
      // The first character is held to the narrower set, so "-a" stops at once, leaves the name
      // empty and fails below.
      if (!(pos_ == start ? isNameStartChar(cp) : isNameChar(cp))) break;
      pos_ += length;
    }
    if (pos_ == start) return failEndOrSyntax();
    *name = doc_.substr(start, pos_ - start);
    return true;
  }

  // Eq ::= S? '=' S?
  bool equalsSign() {
    skipSpace();
    if (!expect("=")) return false;
    skipSpace();
    return true;
  }

  // A quoted value of the XML declaration (no references, no markup).
  bool declarationValue(std::string_view* value) {
    if (atEnd()) return fail(XmlErrorKind::kUnexpectedEnd, pos_);
    const char quote = doc_[pos_];
    if (quote != '"' && quote != '\'') return fail(XmlErrorKind::kSyntax, pos_);
    // The characters in between are not checked here; each caller compares the value with a fixed
    // set of spellings, which rules out anything odd.
    const std::size_t end = doc_.find(quote, pos_ + 1);
    if (end == std::string_view::npos) return fail(XmlErrorKind::kUnexpectedEnd, doc_.size());
    *value = doc_.substr(pos_ + 1, end - pos_ - 1);
    pos_ = end + 1;
    return true;
  }

  // ---- references ----------------------------------------------------------

  // Decodes the reference at pos_ ('&') and appends its text to *out.
  bool reference(std::string* out) {
    // The offset of '&' is kept for errors about what the reference means; errors in its form
    // point at the byte where reading stopped.
    const std::size_t start = pos_++;
    if (atEnd()) return fail(XmlErrorKind::kUnexpectedEnd, pos_);
    if (doc_[pos_] == '#') {
      ++pos_;
      // Only a lower-case 'x' marks hexadecimal: "&#X41;" finds no digit at 'X' and is a syntax
      // error.
      const bool hex = !atEnd() && doc_[pos_] == 'x';
      if (hex) ++pos_;
      char32_t value = 0;
      const std::size_t digits = pos_;
      while (!atEnd()) {
        const char c = doc_[pos_];
        int d;
        if (c >= '0' && c <= '9') {
          d = c - '0';
        } else if (hex && c >= 'a' && c <= 'f') {
          d = c - 'a' + 10;
        } else if (hex && c >= 'A' && c <= 'F') {
          d = c - 'A' + 10;
        } else {
          break;
        }
        // For "&#x41;" the value goes 4, then 4 * 16 + 1 = 65, the letter A. Even from the cap set
        // below, 0x110000 * 16 + 15 = 0x110000F still fits in 32 bits.
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(d);
        if (value > 0x10FFFF) value = 0x110000;  // stays out of range, never overflows
        ++pos_;
      }
      if (pos_ == digits) return failEndOrSyntax();
      if (!expect(";")) return false;
      if (!isXmlChar(value)) return fail(XmlErrorKind::kInvalidCharacter, start);
      // The decoded text is not scanned again: "&#38;lt;" yields the four characters "&lt;", and
      // "&#10;" in an attribute stays a line feed instead of becoming a space.
      appendUtf8(*out, value);
      return true;
    }
    std::string_view name;
    if (!readName(&name)) return false;
    if (!expect(";")) return false;
    static constexpr std::pair<std::string_view, char> kPredefined[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
    // Names are compared exactly, so "&LT;" is undefined.
    for (const auto& [entity, c] : kPredefined) {
      if (name == entity) {
        out->push_back(c);
        return true;
      }
    }
    return fail(XmlErrorKind::kUndefinedEntity, start);
  }

  // ---- markup outside elements ---------------------------------------------

  // '<?xml' S VersionInfo EncodingDecl? SDDecl? S? '?>'
  bool xmlDeclaration() {
    // Steps over "<?xml", which document() has already matched together with the white space after
    // it.
    pos_ += 5;
    if (!skipSpace()) return failEndOrSyntax();
    std::string_view value;
    const std::size_t versionAt = pos_;
    if (!expect("version") || !equalsSign() || !declarationValue(&value)) return false;
    if (value != "1.0") return fail(XmlErrorKind::kUnsupportedVersion, versionAt);
    // Each further part needs white space before it. Without it, or with the parts in the wrong
    // order, the code falls through to expect("?>") and fails there.
    bool spaced = skipSpace();
    if (spaced && startsWith("encoding")) {
      const std::size_t encodingAt = pos_;
      pos_ += 8;
      if (!equalsSign() || !declarationValue(&value)) return false;
      if (!isEncodingName(value)) return fail(XmlErrorKind::kSyntax, encodingAt);
      if (!ascii::equalsIgnoringCase(value, "UTF-8")) {
        return fail(XmlErrorKind::kUnsupportedEncoding, encodingAt);
      }
      spaced = skipSpace();
    }
    if (spaced && startsWith("standalone")) {
      pos_ += 10;
      if (!equalsSign() || !declarationValue(&value)) return false;
      if (value != "yes" && value != "no") return fail(XmlErrorKind::kSyntax, pos_);
      skipSpace();
    }
    return expect("?>");
  }

  // Inside a comment "--" may only be the start of "-->", so both "<!-- a -- b -->" and a comment
  // ending in "--->" are refused. A single hyphen is stepped over and the search goes on.
  bool comment() {
    pos_ += 4;
    while (true) {
      if (!skipCharsUntil("-")) return false;
      if (startsWith("--")) {
        pos_ += 2;
        return expect(">");
      }
      ++pos_;
    }
  }

  // The handler is told nothing, but the instruction's characters are still validated. White space
  // must part the target from its data, while "<?a?>" without data is fine.
  bool processingInstruction() {
    pos_ += 2;
    std::string_view target;
    const std::size_t targetAt = pos_;
    if (!readName(&target)) return false;
    // The declaration is only allowed first; every other spelling of the
    // name is reserved.
    if (ascii::equalsIgnoringCase(target, "xml")) return fail(XmlErrorKind::kSyntax, targetAt);
    if (startsWith("?>")) {
      pos_ += 2;
      return true;
    }
    if (!skipSpace()) return failEndOrSyntax();
    if (!skipCharsUntil("?>")) return false;
    pos_ += 2;
    return true;
  }

  // With `pubid` only the small ASCII set of public identifiers is allowed; otherwise any XML
  // character is, up to the same quote that opened the literal.
  bool quotedLiteral(bool pubid) {
    if (atEnd()) return fail(XmlErrorKind::kUnexpectedEnd, pos_);
    const char quote = doc_[pos_];
    if (quote != '"' && quote != '\'') return fail(XmlErrorKind::kSyntax, pos_);
    ++pos_;
    if (!pubid) {
      if (!skipCharsUntil(std::string_view(&quote, 1))) return false;
      ++pos_;
      return true;
    }
    while (true) {
      if (atEnd()) return fail(XmlErrorKind::kUnexpectedEnd, pos_);
      const char c = doc_[pos_];
      // The closing quote is looked for first because isPubidChar() accepts an apostrophe and
      // would read past the end of '...'.
      if (c == quote) break;
      if (!isPubidChar(c)) return fail(XmlErrorKind::kSyntax, pos_);
      ++pos_;
    }
    ++pos_;
    return true;
  }

  // A markup declaration of the internal subset. Nothing declared is ever
  // used, so it is checked for its keyword, its quoting and its characters.
  bool markupDeclaration() {
    pos_ += 2;
    static constexpr std::string_view kKeywords[] = {"ELEMENT", "ATTLIST", "ENTITY", "NOTATION"};
    bool known = false;
    for (std::string_view keyword : kKeywords) {
      if (startsWith(keyword)) {
        pos_ += keyword.size();
        known = true;
        break;
      }
    }
    // The required white space also rejects a longer word that merely begins with a keyword, such
    // as "ENTITYx".
    if (!known || !skipSpace()) return failEndOrSyntax();
    while (true) {
      if (atEnd()) return fail(XmlErrorKind::kUnexpectedEnd, pos_);
      const char c = doc_[pos_];
      if (c == '>') {
        ++pos_;
        return true;
      }
      if (c == '"' || c == '\'') {
        // A literal is taken whole, so the '>' in <!ENTITY e "a>b"> does not end the declaration
        // early.
        if (!quotedLiteral(false)) return false;
      } else if (c == '<') {
        return fail(XmlErrorKind::kSyntax, pos_);
      } else if (kCharClasses[static_cast<unsigned char>(c)] == kForbidden) {
        return fail(XmlErrorKind::kInvalidCharacter, pos_);
      } else if (kCharClasses[static_cast<unsigned char>(c)] == kHigh) {
        if (!stepHigh()) return false;
      } else {
        ++pos_;
      }
    }
  }

  // A parameter entity reference such as "%name;" is checked for its form and passed over, whether
  // declared or not. "<!--" has to be tested before "<!", which is its prefix.
  bool internalSubset() {
    while (true) {
      skipSpace();
      if (atEnd()) return fail(XmlErrorKind::kUnexpectedEnd, pos_);
      std::string_view name;
      if (doc_[pos_] == ']') {
        ++pos_;
        return true;
      } else if (doc_[pos_] == '%') {
        ++pos_;
        if (!readName(&name) || !expect(";")) return false;
      } else if (startsWith("<!--")) {
        if (!comment()) return false;
      } else if (startsWith("<?")) {
        if (!processingInstruction()) return false;
      } else if (startsWith("<!")) {
        if (!markupDeclaration()) return false;
      } else {
        return failEndOrSyntax();
      }
    }
  }

  // '<!DOCTYPE' S Name (S ExternalID)? S? ('[' intSubset ']' S?)? '>'
  bool doctype() {
    pos_ += 9;
    std::string_view name;
    if (!skipSpace()) return failEndOrSyntax();
    if (!readName(&name)) return false;
    bool spaced = skipSpace();
    if (spaced && (startsWith("SYSTEM") || startsWith("PUBLIC"))) {
      // One of the two keywords has just been matched and both have six letters, so the first
      // letter is enough to tell them apart.
      const bool isPublic = doc_[pos_] == 'P';
      pos_ += 6;
      if (!skipSpace()) return failEndOrSyntax();
      if (isPublic) {
        if (!quotedLiteral(true)) return false;
        if (!skipSpace()) return failEndOrSyntax();
      }
      // Both forms end in a system literal; PUBLIC has the public identifier before it. The
      // literals are checked and dropped, and nothing is loaded from them.
      if (!quotedLiteral(false)) return false;
      skipSpace();
    }
    if (!atEnd() && doc_[pos_] == '[') {
      ++pos_;
      if (!internalSubset()) return false;
      skipSpace();
    }
    return expect(">");
  }

  // ---- elements and character data -----------------------------------------

  bool attributeValue(std::string* value) {
    if (atEnd()) return fail(XmlErrorKind::kUnexpectedEnd, pos_);
    const char quote = doc_[pos_];
    if (quote != '"' && quote != '\'') return fail(XmlErrorKind::kSyntax, pos_);
    ++pos_;
    while (true) {
      // Plain bytes are gathered and appended as one run, which avoids appending byte by byte.
      const std::size_t run = pos_;
      while (!atEnd() && kAttributeClasses[static_cast<unsigned char>(doc_[pos_])] == kPlain)
        ++pos_;
      value->append(doc_, run, pos_ - run);
      if (atEnd()) return fail(XmlErrorKind::kUnexpectedEnd, pos_);
      const char c = doc_[pos_];
      switch (kAttributeClasses[static_cast<unsigned char>(c)]) {
        case kForbidden:
          return fail(XmlErrorKind::kInvalidCharacter, pos_);
        case kHigh: {
          const std::size_t start = pos_;
          if (!stepHigh()) return false;
          value->append(doc_, start, pos_ - start);
          break;
        }
        default:
          if (c == quote) {
            ++pos_;
            return true;
          }
          // A raw '<' is not allowed in a value; "&lt;" is, since reference() appends its text
          // without it passing this test.
          if (c == '<') return fail(XmlErrorKind::kSyntax, pos_);
          if (c == '&') {
            if (!reference(value)) return false;
          } else if (c == '"' || c == '\'') {
            // The quote that did not open the value is ordinary text, as in "it's".
            value->push_back(c);
            ++pos_;
          } else {
            // Attribute-value normalisation: each white-space character, and
            // each CR LF pair, becomes one space.
            if (c == '\r' && pos_ + 1 < doc_.size() && doc_[pos_ + 1] == '\n') ++pos_;
            // White space is replaced, not collapsed: "a\r\nb" becomes "a b", but "a\n\nb" keeps
            // two spaces.
            value->push_back(' ');
            ++pos_;
          }
      }
    }
  }

  // Compares names as written, so "a:x" and "b:x" are different. In set mode it also records the
  // name, so it must be called exactly once for each attribute, before the attribute is stored.
  bool isDuplicate(std::string_view name) {
    if (attributes_.size() < kLinearDuplicateCheck) {
      for (const XmlAttribute& a : attributes_) {
        if (a.name == name) return true;
      }
      return false;
    }
    // With 16 attributes stored the set is still empty and is filled from them; after that each
    // call adds its own name, which keeps the set in step with attributes_. The set's views point
    // into the document, so growth of attributes_ does not harm them.
    if (seenNames_.empty()) {
      for (const XmlAttribute& a : attributes_) seenNames_.insert(a.name);
    }
    return !seenNames_.insert(name).second;
  }

  bool startTag() {
    ++pos_;
    std::string_view name;
    if (!readName(&name)) return false;
    // Both are cleared for each tag: names left in the set would make a later tag's attributes
    // look like duplicates.
    attributes_.clear();
    seenNames_.clear();
    while (true) {
      const bool spaced = skipSpace();
      if (atEnd()) return fail(XmlErrorKind::kUnexpectedEnd, pos_);
      if (doc_[pos_] == '>') {
        ++pos_;
        open_.push_back(name);
        // The handler sees attributes_ itself, which the next start tag clears, so it must copy
        // any value it wants to keep.
        handler_.startElement(name, attributes_);
        return true;
      }
      if (doc_[pos_] == '/') {
        ++pos_;
        if (!expect(">")) return false;
        // An empty element never enters open_. When the root is "<r/>", content() therefore finds
        // nothing open and returns at once.
        handler_.startElement(name, attributes_);
        handler_.endElement(name);
        return true;
      }
      // Attributes must be parted by white space: a="1"b="2" is refused at the b.
      if (!spaced) return fail(XmlErrorKind::kSyntax, pos_);
      XmlAttribute attribute;
      const std::size_t nameAt = pos_;
      if (!readName(&attribute.name)) return false;
      if (!equalsSign() || !attributeValue(&attribute.value)) return false;
      // Checked after the value has been read, so an error in the value is reported first; the
      // offset is that of the repeated name.
      if (isDuplicate(attribute.name)) return fail(XmlErrorKind::kSyntax, nameAt);
      attributes_.push_back(std::move(attribute));
    }
  }

  // Uses open_.back(), so an element must be open; content() calls it only while that holds.
  bool endTag() {
    pos_ += 2;
    const std::size_t nameAt = pos_;
    std::string_view name;
    if (!readName(&name)) return false;
    skipSpace();
    if (!expect(">")) return false;
    // Compared only after '>' was found, so a cut or malformed tag is reported as that. The match
    // is exact: "</A>" does not close "<a>".
    if (name != open_.back()) return fail(XmlErrorKind::kMismatchedTag, nameAt);
    open_.pop_back();
    handler_.endElement(name);
    return true;
  }

  // Plain character data up to the next '<' or '&'.
  bool text() {
    // Start of the text not yet handed over. Runs go to the handler as views into the document, so
    // "a\r\nb" arrives as three pieces: "a", a line feed and "b".
    std::size_t run = pos_;
    const auto flush = [&] {
      if (pos_ > run) handler_.characters(doc_.substr(run, pos_ - run));
    };
    while (!atEnd()) {
      const char c = doc_[pos_];
      switch (kTextClasses[static_cast<unsigned char>(c)]) {
        case kPlain:
          ++pos_;
          continue;
        case kForbidden:
          return fail(XmlErrorKind::kInvalidCharacter, pos_);
        case kHigh:
          if (!stepHigh()) return false;
          continue;
        default:
          break;
      }
      if (c == '<' || c == '&') break;
      if (c == ']') {
        // A lone ']' is ordinary text, but "]]>" may appear only as the end of a CDATA section.
        if (startsWith("]]>")) return fail(XmlErrorKind::kSyntax, pos_);
        ++pos_;
        continue;
      }
      flush();  // c == '\r': a line end becomes one line feed
      handler_.characters("\n");
      ++pos_;
      if (!atEnd() && doc_[pos_] == '\n') ++pos_;
      // The next run starts past the line end, so the raw CR and LF are not delivered as well.
      run = pos_;
    }
    // Reaching the end of the document is no failure here; content() sees that an element is still
    // open and reports it.
    flush();
    return true;
  }

  bool cdataSection() {
    pos_ += 9;
    std::size_t run = pos_;
    while (true) {
      if (atEnd()) return fail(XmlErrorKind::kUnexpectedEnd, pos_);
      const char c = doc_[pos_];
      const unsigned char cls = kTextClasses[static_cast<unsigned char>(c)];
      if (cls == kForbidden) return fail(XmlErrorKind::kInvalidCharacter, pos_);
      if (cls == kHigh) {
        if (!stepHigh()) return false;
        continue;
      }
      // '<' and '&' need no handling in this section. In "]]]>" the first ']' does not match and
      // is kept as text; the terminator starts at the second.
      if (c == ']' && startsWith("]]>")) break;
      if (c == '\r') {
        if (pos_ > run) handler_.characters(doc_.substr(run, pos_ - run));
        handler_.characters("\n");
        ++pos_;
        if (!atEnd() && doc_[pos_] == '\n') ++pos_;
        run = pos_;
        continue;
      }
      ++pos_;
    }
    // Must come before the terminator is skipped, or "]]>" would be delivered as text.
    if (pos_ > run) handler_.characters(doc_.substr(run, pos_ - run));
    pos_ += 3;
    return true;
  }

  bool content() {
    std::string decoded;
    // Every branch either moves pos_ forward or fails, so the loop ends. It stops right after the
    // root's end tag and leaves the rest to misc().
    while (!open_.empty()) {
      if (atEnd()) return fail(XmlErrorKind::kUnexpectedEnd, pos_);
      const char c = doc_[pos_];
      bool ok;
      if (c == '&') {
        decoded.clear();
        ok = reference(&decoded);
        // The view points into a buffer that the next reference overwrites, so it is good only
        // during the call.
        if (ok) handler_.characters(decoded);
      } else if (c != '<') {
        ok = text();
      } else if (pos_ + 1 >= doc_.size()) {
        ok = fail(XmlErrorKind::kUnexpectedEnd, pos_);
      } else if (doc_[pos_ + 1] == '/') {
        ok = endTag();
      } else if (doc_[pos_ + 1] == '?') {
        ok = processingInstruction();
      } else if (doc_[pos_ + 1] != '!') {
        ok = startTag();
      } else if (startsWith("<!--")) {
        ok = comment();
      } else if (startsWith("<![CDATA[")) {
        ok = cdataSection();
      } else {
        // A rest such as "<![CD" is the beginning of a valid construct and counts as an early end;
        // "<!x", or a DOCTYPE inside an element, is a syntax error.
        ok = std::string_view("<![CDATA[").starts_with(doc_.substr(pos_)) ||
                     std::string_view("<!--").starts_with(doc_.substr(pos_))
                 ? fail(XmlErrorKind::kUnexpectedEnd, doc_.size())
                 : fail(XmlErrorKind::kSyntax, pos_);
      }
      if (!ok) return false;
    }
    return true;
  }

  // Comments, processing instructions and white space around the root;
  // `doctypeAllowed` admits one DOCTYPE. Stops at the root's '<' or the end.
  bool misc(bool doctypeAllowed) {
    bool seenDoctype = false;
    while (true) {
      skipSpace();
      // Success in both uses of this method: after the root it means the document is complete, and
      // before the root document() turns it into an error.
      if (atEnd()) return true;
      if (startsWith("<!--")) {
        if (!comment()) return false;
      } else if (startsWith("<?")) {
        if (!processingInstruction()) return false;
      } else if (doctypeAllowed && !seenDoctype && startsWith("<!DOCTYPE")) {
        seenDoctype = true;
        if (!doctype()) return false;
      } else if (doctypeAllowed && doc_[pos_] == '<' && pos_ + 1 < doc_.size() &&
                 doc_[pos_ + 1] != '!') {
        // "</" also returns here; startTag() then refuses it, because '/' cannot start a name.
        return true;
      } else {
        const std::size_t rest = doc_.size() - pos_;
        // Fewer than nine bytes cannot hold a whole "<!DOCTYPE", so a rest that matches its
        // beginning was cut off.
        if (rest < 9 && (std::string_view("<!DOCTYPE").starts_with(doc_.substr(pos_)) ||
                         std::string_view("<!--").starts_with(doc_.substr(pos_)))) {
          return fail(XmlErrorKind::kUnexpectedEnd, doc_.size());
        }
        if (doc_[pos_] == '<' && rest == 1) return fail(XmlErrorKind::kUnexpectedEnd, doc_.size());
        const auto b = static_cast<unsigned char>(doc_[pos_]);
        if (kCharClasses[b] == kForbidden) return fail(XmlErrorKind::kInvalidCharacter, pos_);
        // A bad sequence keeps the more precise error of stepHigh(); a valid non-ASCII character
        // outside the root falls through to the syntax error.
        if (kCharClasses[b] == kHigh && !stepHigh()) return false;
        return fail(XmlErrorKind::kSyntax, pos_);
      }
    }
  }

  bool document() {
    if (startsWith("\xEF\xBB\xBF")) pos_ += 3;
    // The white space test keeps "<?xml-stylesheet" out of the declaration and leaves it to
    // misc(). As the declaration is looked for only here, one that follows a blank line is refused
    // as a reserved target.
    if (startsWith("<?xml") && pos_ + 5 < doc_.size() && isSpace(doc_[pos_ + 5])) {
      if (!xmlDeclaration()) return false;
    }
    if (!misc(true)) return false;
    if (atEnd()) return fail(XmlErrorKind::kUnexpectedEnd, pos_);
    // misc() stopped on a '<', which is what startTag() expects to step over.
    if (!startTag() || !content()) return false;
    return misc(false);
  }

  std::string_view doc_;
  XmlHandler& handler_;
  std::size_t pos_ = 0;
  XmlError error_;
  std::vector<std::string_view> open_;  // names of the open elements, outermost first
  std::vector<XmlAttribute> attributes_;
  // Stays empty for tags with few attributes; see kLinearDuplicateCheck.
  std::unordered_set<std::string_view> seenNames_;
};

}  // namespace

// The element and attribute names the handler receives are views into `document`, so they stay
// valid as long as the caller keeps its bytes.
bool parseXml(std::string_view document, XmlHandler& handler, XmlError* error) {
  return Reader(document, handler).run(error);
}

std::string_view describe(XmlErrorKind kind) {
  switch (kind) {
    case XmlErrorKind::kUnsupportedEncoding:
      return "declared encoding is not UTF-8";
    case XmlErrorKind::kUnsupportedVersion:
      return "declared version is not 1.0";
    case XmlErrorKind::kUndefinedEntity:
      return "undefined entity";
    case XmlErrorKind::kInvalidUtf8:
      return "invalid UTF-8";
    case XmlErrorKind::kInvalidCharacter:
      return "character not allowed in XML";
    case XmlErrorKind::kMismatchedTag:
      return "mismatched end tag";
    case XmlErrorKind::kUnexpectedEnd:
      return "document ends early";
    case XmlErrorKind::kSyntax:
      return "not well-formed";
  }
  // Reached only for a value that is none of the enumerators. The switch has no default, so a
  // compiler can warn when a new kind is left out.
  return "not well-formed";
}

// The result shares the argument's storage. "a:b" gives "b" and "a:b:c" gives "b:c", while ":b"
// and "a:" come back whole.
std::string_view localName(std::string_view qualifiedName) {
  const std::size_t colon = qualifiedName.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == qualifiedName.size()) {
    return qualifiedName;
  }
  return qualifiedName.substr(colon + 1);
}

}  // namespace vz::news
