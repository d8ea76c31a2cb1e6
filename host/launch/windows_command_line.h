// Windows passes a program one command-line string, which the program's runtime splits into
// arguments (the rules of CommandLineToArgvW and the C runtime). windowsCommandLine writes the
// string that splits back into exactly the words given. Platform-free, so the rules are tested
// on every system.
#pragma once

#include <span>
#include <string>

namespace vz::launch {

// `program` then each of `args`, separated by one space; a word that is empty or holds a space,
// tab, line feed, vertical tab or double quote is quoted, with its backslashes doubled where
// they precede a quote. The program name is always quoted (its path may hold spaces), and
// cannot itself hold a double quote, which Windows does not allow in file names.
std::string windowsCommandLine(const std::string& program, std::span<const std::string> args);

}  // namespace vz::launch
