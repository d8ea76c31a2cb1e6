/*
 * Checks the command-line writer in two ways: against the exact text expected, and by splitting
 * that text again and comparing the words. The splitter is written out here, so the round trip
 * runs without Windows.
 */
#include "launch/windows_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vz::launch {
namespace {

// Splits a command line's arguments (after the program name) as the C runtime does, so each
// case below is also checked to round-trip.
std::vector<std::string> splitArguments(const std::string& line) {
  std::size_t i = line.find('"', 1) + 1;  // past the quoted program name
  std::vector<std::string> words;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string word;
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      std::size_t backslashes = 0;
      while (i < line.size() && line[i] == '\\') {
        ++backslashes;
        ++i;
      }
      // Before a quote, backslashes count in pairs: an even run leaves the quote to open or close
      // quoting, an odd one makes it literal. Three backslashes and a quote give one backslash and
      // a literal quote.
      if (i < line.size() && line[i] == '"') {
        word.append(backslashes / 2, '\\');
        if (backslashes % 2 == 1) {
          word.push_back('"');
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        word.append(backslashes, '\\');
        if (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t')))
          word.push_back(line[i++]);
      }
    }
    // Pushed even when empty, so that a bare pair of quotes counts as an argument.
    words.push_back(word);
  }
  return words;
}

TEST(WindowsCommandLine, QuotesOnlyWhereTheRuntimeNeedsIt) {
  const std::string program = R"(C:\Program Files (x86)\Microsoft\Edge\Application\msedge.exe)";
  struct Case {
    std::string arg;
    std::string written;
  };
  const Case cases[] = {
      {"--app=http://127.0.0.1:43871/index.html", "--app=http://127.0.0.1:43871/index.html"},
      {"--window-size=1280,810", "--window-size=1280,810"},
      {"", R"("")"},
      {"two words", R"("two words")"},
      {"tab\there", "\"tab\there\""},
      {R"(say "hi")", R"("say \"hi\"")"},
      {R"(C:\dir\)", R"(C:\dir\)"},
      {R"(C:\my dir\)", R"("C:\my dir\\")"},
      {R"(a\"b)", R"("a\\\"b")"},
      {R"(\\server\share)", R"(\\server\share)"},
      {"שלום עולם", "\"שלום עולם\""},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> args = {c.arg};
    const std::string line = windowsCommandLine(program, args);
    EXPECT_EQ(line, "\"" + program + "\" " + c.written) << c.arg;
    EXPECT_EQ(splitArguments(line), args) << c.arg;
  }
}

TEST(WindowsCommandLine, ProgramAloneAndSeveralArguments) {
  EXPECT_EQ(windowsCommandLine(R"(C:\x.exe)", {}), R"("C:\x.exe")");
  const std::vector<std::string> args = {"--app=x", "a b", "c"};
  EXPECT_EQ(windowsCommandLine(R"(C:\x.exe)", args), R"("C:\x.exe" --app=x "a b" c)");
}

}  // namespace
}  // namespace vz::launch
