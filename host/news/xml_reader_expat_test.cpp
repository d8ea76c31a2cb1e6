// Differential test: our XML reader against expat over real-world feed
// documents and deterministic mutations of them. Both must make the same
// accept/reject decision and, for accepted documents, report the same
// elements, attributes and character data, except where our rules differ from
// expat's on purpose (knownDifference names each such case).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "news/expat_events.h"
#include "news/xml_reader.h"

namespace vz::news {
namespace {

namespace fs = std::filesystem;
using testing::Transcript;

std::vector<std::pair<std::string, std::string>> loadDocuments(const fs::path& dir) {
  std::vector<std::pair<std::string, std::string>> docs;
  if (!fs::is_directory(dir)) return docs;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    docs.emplace_back(
        entry.path().filename().string(),
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  std::sort(docs.begin(), docs.end());
  return docs;
}

// Why our reader may legitimately disagree with expat on `doc`; nullopt when
// the two must agree.
std::optional<std::string> knownDifference(std::string_view doc, const Transcript& ours,
                                           XmlErrorKind kind, const Transcript& expat) {
  if (!ours.wellFormed && expat.wellFormed) {
    // expat is told the bytes are UTF-8 and ignores the declaration.
    if (kind == XmlErrorKind::kUnsupportedEncoding) return "declared encoding other than UTF-8";
    // expat accepts any 1.x version number.
    if (kind == XmlErrorKind::kUnsupportedVersion) return "declared version other than 1.0";
    // expat expands entities a DOCTYPE declares, and passes over references
    // when the DOCTYPE names an external subset it does not read.
    if (kind == XmlErrorKind::kUndefinedEntity && doc.find("<!DOCTYPE") != std::string_view::npos) {
      return "entity declared in or left to a DOCTYPE";
    }
  }
  if (ours.wellFormed && !expat.wellFormed) {
    // Declarations of the internal subset are never used, so we check only
    // their keyword, quoting and characters; expat checks their grammar.
    const std::size_t doctype = doc.find("<!DOCTYPE");
    const std::size_t subset = doc.find('[', doctype);
    if (doctype != std::string_view::npos && subset != std::string_view::npos &&
        expat.errorOffset > subset &&
        doc.substr(subset, expat.errorOffset - subset).find('<') != std::string_view::npos &&
        doc.find(']', subset) >= expat.errorOffset) {
      return "malformed declaration inside the internal subset";
    }
  }
  return std::nullopt;
}

struct Tally {
  int accepted = 0;
  int rejected = 0;
  std::map<std::string, int> named;
  std::vector<std::string> unexplained;
};

void compare(const std::string& label, std::string_view doc, Tally& tally) {
  XmlErrorKind kind = XmlErrorKind::kSyntax;
  const Transcript ours = testing::readerTranscript(doc, &kind);
  const Transcript expat = testing::expatTranscript(doc);
  (ours.wellFormed ? tally.accepted : tally.rejected)++;
  if (ours.wellFormed == expat.wellFormed && (!ours.wellFormed || ours.events == expat.events))
    return;
  if (const std::optional<std::string> why = knownDifference(doc, ours, kind, expat)) {
    tally.named[*why]++;
    return;
  }
  std::string report =
      label + ": ours " +
      (ours.wellFormed
           ? "accepts"
           : "rejects (" + ours.errorText + " at " + std::to_string(ours.errorOffset) + ")") +
      ", expat " +
      (expat.wellFormed
           ? "accepts"
           : "rejects (" + expat.errorText + " at " + std::to_string(expat.errorOffset) + ")");
  if (ours.wellFormed && expat.wellFormed) {
    const auto [a, b] = std::mismatch(ours.events.begin(), ours.events.end(), expat.events.begin(),
                                      expat.events.end());
    report += "; first differing event: ours '" +
              (a == ours.events.end() ? "<none>" : a->substr(0, 200)) + "' expat '" +
              (b == expat.events.end() ? "<none>" : b->substr(0, 200)) + "'";
  }
  tally.unexplained.push_back(report);
}

// Deterministic mutations: a byte replaced by one that matters to XML, a byte
// deleted, a short span repeated, or the document cut short.
std::string mutate(std::string doc, std::mt19937& rng) {
  static constexpr std::string_view kBytes = "<>&;#\"'/!?[]-= a\r\n\t\x00\x80\xC3\xFF\xEF\xBF";
  if (doc.empty()) return doc;
  std::uniform_int_distribution<std::size_t> at(0, doc.size() - 1);
  const std::size_t pos = at(rng);
  switch (rng() % 4) {
    case 0:
      doc[pos] = kBytes[rng() % (kBytes.size())];
      break;
    case 1:
      doc.erase(pos, 1);
      break;
    case 2:
      doc.insert(pos, doc.substr(pos, 1 + rng() % 16));
      break;
    default:
      doc.resize(pos);
  }
  return doc;
}

void expectAgreement(const Tally& tally) {
  for (const auto& [why, count] : tally.named) {
    std::cout << "  named difference: " << why << " (" << count << " documents)\n";
  }
  std::cout << "  accepted " << tally.accepted << ", rejected " << tally.rejected << "\n";
  EXPECT_TRUE(tally.unexplained.empty())
      << tally.unexplained.size()
      << " unexplained differences, first: " << tally.unexplained.front();
}

void compareWithMutations(const std::vector<std::pair<std::string, std::string>>& docs,
                          int perDocument, Tally& tally) {
  std::mt19937 rng(20240611);
  for (const auto& [name, doc] : docs) {
    compare(name, doc, tally);
    for (int i = 0; i < perDocument; ++i) {
      const std::string mutated = mutate(doc, rng);
      compare(name + " mutation " + std::to_string(i), mutated, tally);
    }
  }
}

TEST(XmlReaderVsExpat, RealWorldFeedsAndTheirMutations) {
  const auto docs = loadDocuments(VEZIZOV_FEED_CORPUS);
  ASSERT_FALSE(docs.empty()) << "no feed corpus at " << VEZIZOV_FEED_CORPUS;
  Tally tally;
  compareWithMutations(docs, 6, tally);
  expectAgreement(tally);
}

TEST(XmlReaderVsExpat, CommittedSeedsAndTheirMutations) {
  const auto docs = loadDocuments(VEZIZOV_SEED_CORPUS);
  ASSERT_FALSE(docs.empty());
  Tally tally;
  compareWithMutations(docs, 200, tally);
  expectAgreement(tally);
}

// Each case where our rules differ from expat's, shown on a small document.
TEST(XmlReaderVsExpat, NamedDifferences) {
  struct Case {
    const char* doc;
    bool oursAccepts;
    bool expatAccepts;
  };
  const Case cases[] = {
      // An entity declared in the DOCTYPE: expat expands it, we expand nothing.
      {"<!DOCTYPE r [<!ENTITY e 'x'>]><r>&e;</r>", false, true},
      // An external subset makes expat pass over an unknown reference.
      {"<!DOCTYPE rss SYSTEM 'http://example.com/rss.dtd'><rss>&nbsp;</rss>", false, true},
      // A declared encoding other than UTF-8 (expat is told UTF-8).
      {"<?xml version='1.0' encoding='windows-1255'?><r/>", false, true},
      // A version other than 1.0.
      {"<?xml version='1.1'?><r/>", false, true},
      // A malformed declaration inside the internal subset, never used.
      {"<!DOCTYPE r [<!ELEMENT r (a,)>]><r/>", true, false},
  };
  for (const Case& c : cases) {
    XmlErrorKind kind;
    EXPECT_EQ(testing::readerTranscript(c.doc, &kind).wellFormed, c.oursAccepts) << c.doc;
    EXPECT_EQ(testing::expatTranscript(c.doc).wellFormed, c.expatAccepts) << c.doc;
  }
}

}  // namespace
}  // namespace vz::news
