// Web links opened in the user's browser: which links are opened at all,
// and the words the browser is started with for each form of command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "user_test_support.h"
#include "win/shellapi.h"

namespace {

using Words = std::vector<std::string>;

// The table mixes three grounds for refusal: a scheme other than http or https, a character that
// is not allowed (space, quote, control character, bar, byte above 127), and an empty link. The
// scheme is compared without regard to case, so "HTTPS:" passes.
TEST(ShellOpenTest, OnlyPlainWebLinksAreOpened) {
  const struct {
    const char* url;
    bool opened;
  } cases[] = {
      {"http://www.velloran.example/", true},
      {"HTTPS://example.org/a?b=1&c=%20#top", true},
      {"http://example.org/(x)[y];'z'", true},
      {"ftp://example.org/", false},
      {"file:///etc/passwd", false},
      {"http://example.org/a b", false},
      {"http://example.org/\"&calc", false},
      {"http://example.org/\n", false},
      {"http://example.org/\xe9", false},
      {"http://example.org/|more", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(mfp::IsOpenableUrl(c.url), c.opened) << c.url;
  EXPECT_TRUE(mfp::IsOpenableUrl(("http://x/" + std::string(2039, 'a')).c_str()));
  EXPECT_FALSE(mfp::IsOpenableUrl(("http://x/" + std::string(2040, 'a')).c_str()));
  EXPECT_FALSE(mfp::IsOpenableUrl(nullptr));
}

// Each %1 is replaced where it stands, even inside a longer word: "--open=%1" stays one word.
// Quotes group a word and are dropped. A command without %1 gets the link as its last word, and an
// empty command falls back to xdg-open.
TEST(ShellOpenTest, TheLinkBecomesOneWordOfTheRegisteredCommand) {
  const std::string url = "http://example.org/?q=1&r=2";
  const struct {
    const char* command;
    Words words;
  } cases[] = {
      {"xdg-open %1", {"xdg-open", url}},
      {"\"C:\\Program Files\\Web\\web.exe\" \"%1\"", {"C:\\Program Files\\Web\\web.exe", url}},
      {"web.exe -url \"%1\" -new", {"web.exe", "-url", url, "-new"}},
      {"web.exe --open=%1", {"web.exe", "--open=" + url}},
      {"web.exe \"%1\" %1", {"web.exe", url, url}},
      {"web.exe", {"web.exe", url}},
      {"", {"xdg-open", url}},
  };
  for (const auto& c : cases) EXPECT_EQ(mfp::BrowserWords(c.command, url), c.words) << c.command;
  // A link holding quotes and spaces is not escaped; the list comes back empty, so there is no
  // program name to start.
  EXPECT_EQ(mfp::BrowserWords("xdg-open %1", "http://x/\" & rm -rf ~ \""), Words{});
}

TEST(ShellOpenTest, OtherVerbsAndLinksStartNothing) {
  // ShellExecuteA reports its result as a number dressed as an HINSTANCE, so it is turned back
  // into an integer before comparing.
  auto code = [](HINSTANCE h) { return reinterpret_cast<uintptr_t>(h); };
  // The link itself is acceptable here, so the refusal comes from the verb alone.
  EXPECT_EQ(code(ShellExecuteA(nullptr, "print", "http://example.org/", nullptr, nullptr, SW_SHOWNORMAL)),
            uintptr_t(SE_ERR_NOASSOC));
  // A null verb asks for the default action, so here it is the target, a program path and no web
  // link, that is refused.
  EXPECT_EQ(code(ShellExecuteA(nullptr, nullptr, "C:\\WINDOWS\\NOTEPAD.EXE", nullptr, nullptr, SW_SHOWNORMAL)),
            uintptr_t(SE_ERR_NOASSOC));
}

}  // namespace
