#include "launch/windows_command_line.h"

#include <string_view>

namespace vz::launch {
namespace {

bool needsQuotes(std::string_view word) {
  return word.empty() || word.find_first_of(" \t\n\v\"") != std::string_view::npos;
}

// A run of backslashes stays as it is unless a quote follows it, whether one from the word or
// the closing one; then each backslash is doubled and a quote from the word is escaped.
void appendQuoted(std::string_view word, std::string* line) {
  line->push_back('"');
  std::size_t backslashes = 0;
  for (char c : word) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      line->append(backslashes * 2 + 1, '\\');
    } else {
      line->append(backslashes, '\\');
    }
    backslashes = 0;
    line->push_back(c);
  }
  line->append(backslashes * 2, '\\');
  line->push_back('"');
}

}  // namespace

std::string windowsCommandLine(const std::string& program, std::span<const std::string> args) {
  // The program name is split by simpler rules: everything up to the next quote is the name,
  // backslashes included.
  std::string line = "\"" + program + "\"";
  for (const std::string& arg : args) {
    line.push_back(' ');
    if (needsQuotes(arg)) {
      appendQuoted(arg, &line);
    } else {
      line.append(arg);
    }
  }
  return line;
}

}  // namespace vz::launch
