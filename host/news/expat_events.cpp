/*
 * Runs a document through Expat or through parseXml and writes down what the parser reported, so
 * that the two can be compared. Both ways end in the same Recorder, which spells events alike
 * whichever parser they come from. Expat reaches it through C callbacks and a user data pointer,
 * parseXml through an XmlHandler. When a document is rejected, the transcript also keeps the
 * offset and text of the error.
 */
#include "news/expat_events.h"

#include <expat.h>

namespace vz::news::testing {
namespace {

// Builds transcripts from either reader's callbacks.
class Recorder {
 public:
  // Keeps a reference, so the transcript must outlive the recorder.
  explicit Recorder(Transcript& t) : t_(t) {}
  void start(std::string_view name) {
    t_.events.push_back("<" + std::string(name));
    inText_ = false;
  }
  void attribute(std::string_view name, std::string_view value) {
    // Extends the newest event, so it must be called right after start(), before any other event
    // is added.
    t_.events.back() += " " + std::string(name) + "=[" + std::string(value) + "]";
  }
  void end(std::string_view name) {
    t_.events.push_back("/" + std::string(name));
    inText_ = false;
  }
  void text(std::string_view s) {
    // A parser may deliver one run of text in pieces, and where it splits them must not show: "ab"
    // and then "c" become the single event "Tabc". A start or end tag clears inText_, so text on
    // its two sides stays separate.
    if (!inText_) t_.events.push_back("T");
    t_.events.back().append(s);
    inText_ = true;
  }

 private:
  Transcript& t_;
  bool inText_ = false;
};

class ReaderRecorder final : public XmlHandler {
 public:
  explicit ReaderRecorder(Transcript& t) : r_(t) {}
  void startElement(std::string_view name, std::span<const XmlAttribute> attributes) override {
    r_.start(name);
    for (const XmlAttribute& a : attributes) r_.attribute(a.name, a.value);
  }
  void endElement(std::string_view name) override { r_.end(name); }
  void characters(std::string_view text) override { r_.text(text); }

 private:
  Recorder r_;
};

struct ExpatState {
  Recorder recorder;
  Transcript* transcript;
  XML_Parser parser;
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* s = static_cast<ExpatState*>(data);
  s->recorder.start(name);
  // Expat puts attributes defaulted by the DTD after the specified ones; this count leaves them
  // out. It counts names and values separately, hence the step of two.
  const int specified = XML_GetSpecifiedAttributeCount(s->parser);
  for (int i = 0; i < specified; i += 2) s->recorder.attribute(attributes[i], attributes[i + 1]);
}

void XMLCALL onEnd(void* data, const XML_Char* name) {
  static_cast<ExpatState*>(data)->recorder.end(name);
}

void XMLCALL onText(void* data, const XML_Char* s, int length) {
  static_cast<ExpatState*>(data)->recorder.text(
      std::string_view(s, static_cast<std::size_t>(length)));
}

void XMLCALL onSkipped(void* data, const XML_Char*, int) {
  static_cast<ExpatState*>(data)->transcript->skippedEntity = true;
}

}  // namespace

Transcript expatTranscript(std::string_view doc) {
  Transcript t;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  ExpatState state{Recorder(t), &t, parser};
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(parser, onStart, onEnd);
  XML_SetCharacterDataHandler(parser, onText);
  XML_SetSkippedEntityHandler(parser, onSkipped);
  // The whole document goes in as the final piece, so one that stops early is an error. Its size
  // must fit in an int.
  t.wellFormed =
      XML_Parse(parser, doc.data(), static_cast<int>(doc.size()), XML_TRUE) == XML_STATUS_OK;
  if (!t.wellFormed) {
    // Offset and code are read from the parser, so this has to come before XML_ParserFree.
    t.errorOffset = static_cast<std::size_t>(XML_GetCurrentByteIndex(parser));
    t.errorText = XML_ErrorString(XML_GetErrorCode(parser));
  }
  XML_ParserFree(parser);
  return t;
}

// `*kind` is written only when the document is rejected; otherwise it keeps the caller's value.
Transcript readerTranscript(std::string_view doc, XmlErrorKind* kind) {
  Transcript t;
  ReaderRecorder recorder(t);
  XmlError error;
  t.wellFormed = parseXml(doc, recorder, &error);
  if (!t.wellFormed) {
    t.errorOffset = error.offset;
    t.errorText = std::string(describe(error.kind));
    *kind = error.kind;
  }
  return t;
}

}  // namespace vz::news::testing
