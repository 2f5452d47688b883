// DOS wildcard matching of file names, without regard to case.
//
// The pattern is read as Windows reads search patterns:
//  - '*' matches any run of characters, dots included, except that a '*'
//    right before a '.' stops short of the name's last dot, so "*.DAT"
//    matches "A.B.DAT" (the '*' takes "A.B") but not "A.DAT.BAK";
//  - '.' before a '?', a '*' or the end of the pattern matches a dot or the
//    end of the name, so "FAX*.*" also matches "FAX1" and "FAX", "*.*"
//    matches every name and "*." matches the names without an extension;
//  - '?' matches one character, or nothing when the name has reached a dot
//    or its end, so "FAX?.DAT" matches "FAX1.DAT" and "FAX.DAT" (a '?' never
//    matches the dot itself);
//  - any other character matches itself, letters of either case (ASCII and
//    the Windows-1252 accented letters).
// Short (8.3) names are not matched; every name is matched as it is stored.
#include <string>
#include <vector>

#include "win/files.h"
#include "win/strings.h"

namespace mfp {
namespace {

enum class Token { kLiteral, kStar, kStarBeforeDot, kQuestion, kDotOrEnd };

struct Item {
  Token token;
  unsigned char c;
};

unsigned char Fold(unsigned char c) { return LowerCp1252(c); }

std::vector<Item> Compile(const std::string& p) {
  std::vector<Item> items;
  for (size_t i = 0; i < p.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    char next = i + 1 < p.size() ? p[i + 1] : '\0';
    if (c == '*')
      items.push_back({next == '.' ? Token::kStarBeforeDot : Token::kStar, 0});
    else if (c == '?')
      items.push_back({Token::kQuestion, 0});
    else if (c == '.' && (next == '\0' || next == '*' || next == '?'))
      items.push_back({Token::kDotOrEnd, 0});
    else
      items.push_back({Token::kLiteral, Fold(c)});
  }
  return items;
}

class Matcher {
 public:
  Matcher(std::vector<Item> items, const std::string& name)
      : items_(std::move(items)), name_(name), lastDot_(name.rfind('.')),
        memo_((items_.size() + 1) * (name.size() + 1), -1) {}

  bool At(size_t pi, size_t ni) {
    signed char& m = memo_[pi * (name_.size() + 1) + ni];
    if (m < 0) m = Compute(pi, ni) ? 1 : 0;
    return m == 1;
  }

 private:
  bool Compute(size_t pi, size_t ni) {
    const size_t n = name_.size();
    if (pi == items_.size()) return ni == n;
    const Item& it = items_[pi];
    switch (it.token) {
      case Token::kLiteral:
        return ni < n && Fold(static_cast<unsigned char>(name_[ni])) == it.c && At(pi + 1, ni + 1);
      case Token::kStar:
        for (size_t k = ni; k <= n; ++k)
          if (At(pi + 1, k)) return true;
        return false;
      case Token::kStarBeforeDot: {
        size_t limit = (lastDot_ != std::string::npos && lastDot_ >= ni) ? lastDot_ : n;
        for (size_t k = ni; k <= limit; ++k)
          if (At(pi + 1, k)) return true;
        return false;
      }
      case Token::kQuestion:
        if (ni == n || name_[ni] == '.') {
          size_t after = pi;
          while (after < items_.size() && items_[after].token == Token::kQuestion) ++after;
          return At(after, ni);
        }
        return At(pi + 1, ni + 1);
      case Token::kDotOrEnd:
        if (ni == n) return At(pi + 1, ni);
        return name_[ni] == '.' && At(pi + 1, ni + 1);
    }
    return false;
  }

  std::vector<Item> items_;
  const std::string& name_;
  size_t lastDot_;
  std::vector<signed char> memo_;
};

}  // namespace

bool MatchDosPattern(const char* pattern, const char* name) {
  if (!pattern || !name) return false;
  std::string n(name);
  Matcher m(Compile(pattern), n);
  return m.At(0, 0);
}

}  // namespace mfp
