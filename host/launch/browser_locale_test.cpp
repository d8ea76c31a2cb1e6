/*
 * Checks which locale names count as UTF-8 and which environment changes follow from LANG, LC_ALL
 * and LC_CTYPE. Each row of the table fills a FakePlatform's environment and compares the whole
 * list of changes, order included; no browser is started.
 */
#include "launch/browser_locale.h"

#include "launch/fake_platform.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vz::launch {
namespace {

TEST(BrowserLocale, Utf8Codesets) {
  for (const char* name :
       {"C.UTF-8", "C.utf8", "he_IL.UTF-8", "en_US.utf8", "sr_RS.UTF-8@latin", "de_DE.Utf-8"}) {
    EXPECT_TRUE(isUtf8Locale(name)) << name;
  }
  // "UTF-8" alone has no dot and so no codeset; "utf8x" fails because the whole normalized codeset
  // is compared; in "en_US.@utf8" the modifier is cut off first, which leaves an empty codeset.
  for (const char* name : {"", "C", "POSIX", "he_IL", "he_IL.ISO-8859-8", "de_DE@euro", "UTF-8",
                           "en_US.utf16", "en_US.utf8x", "en_US.@utf8"}) {
    EXPECT_FALSE(isUtf8Locale(name)) << name;
  }
}

struct LocaleCase {
  const char* what;
  // The same type as FakePlatform::env, so a row can be assigned to it directly.
  std::map<std::string, std::string, std::less<>> env;
  std::vector<EnvironmentChange> changes;
};

const EnvironmentChange kUtf8Lang{"LANG", "C.UTF-8"};
// No value means that the variable is removed, which is not the same as setting it to an empty
// string.
const EnvironmentChange kNoLcAll{"LC_ALL", std::nullopt};
const EnvironmentChange kNoLcCtype{"LC_CTYPE", std::nullopt};

TEST(BrowserLocale, ChangesForEachLocale) {
  // Expected changes stand in the order utf8LocaleChanges adds them: LC_ALL, LC_CTYPE, then LANG.
  // Nothing changes when the strongest variable in effect is UTF-8, even if a weaker one is "C".
  // With LC_ALL "C" and LC_CTYPE "he_IL.UTF-8", only LC_ALL is removed and LANG is set.
  const LocaleCase cases[] = {
      {"nothing set", {}, {kUtf8Lang}},
      {"C", {{"LANG", "C"}}, {kUtf8Lang}},
      {"POSIX", {{"LANG", "POSIX"}}, {kUtf8Lang}},
      {"empty LANG", {{"LANG", ""}}, {kUtf8Lang}},
      {"language without codeset", {{"LANG", "he_IL"}}, {kUtf8Lang}},
      {"another codeset", {{"LANG", "he_IL.ISO-8859-8"}}, {kUtf8Lang}},
      {"C.UTF-8", {{"LANG", "C.UTF-8"}}, {}},
      {"the user's UTF-8 locale", {{"LANG", "he_IL.UTF-8"}}, {}},
      {"utf8 spelling", {{"LANG", "en_US.utf8"}}, {}},
      {"LC_ALL overrides a UTF-8 LANG",
       {{"LANG", "he_IL.UTF-8"}, {"LC_ALL", "C"}},
       {kNoLcAll, kUtf8Lang}},
      {"a UTF-8 LC_ALL overrides LANG", {{"LANG", "C"}, {"LC_ALL", "he_IL.UTF-8"}}, {}},
      {"LC_CTYPE overrides a UTF-8 LANG",
       {{"LANG", "he_IL.UTF-8"}, {"LC_CTYPE", "POSIX"}},
       {kNoLcCtype, kUtf8Lang}},
      {"a UTF-8 LC_CTYPE overrides LANG", {{"LANG", "C"}, {"LC_CTYPE", "en_US.UTF-8"}}, {}},
      {"LC_ALL overrides a UTF-8 LC_CTYPE, which is kept",
       {{"LC_ALL", "C"}, {"LC_CTYPE", "he_IL.UTF-8"}},
       {kNoLcAll, kUtf8Lang}},
      {"both not UTF-8",
       {{"LANG", "he_IL.UTF-8"}, {"LC_ALL", "C"}, {"LC_CTYPE", "C"}},
       {kNoLcAll, kNoLcCtype, kUtf8Lang}},
      {"a UTF-8 LC_ALL overrides LC_CTYPE", {{"LC_ALL", "C.UTF-8"}, {"LC_CTYPE", "C"}}, {}},
      {"empty LC_ALL and LC_CTYPE are passed over",
       {{"LANG", "he_IL.UTF-8"}, {"LC_ALL", ""}, {"LC_CTYPE", ""}},
       {}},
      {"empty LC_ALL is left, LANG set", {{"LANG", "C"}, {"LC_ALL", ""}}, {kUtf8Lang}},
      {"other categories do not choose the character set",
       {{"LANG", "C"}, {"LC_MESSAGES", "he_IL.UTF-8"}, {"LC_TIME", "he_IL.UTF-8"}},
       {kUtf8Lang}},
  };
  for (const LocaleCase& c : cases) {
    FakePlatform platform;
    platform.env = c.env;
    EXPECT_EQ(utf8LocaleChanges(platform), c.changes) << c.what;
  }
}

}  // namespace
}  // namespace vz::launch
