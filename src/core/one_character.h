// One character of text kept as its UTF-8 bytes, for the settings that hold a single
// character (a delimiter, a missing-value mark): any character a user types is kept whole,
// never a part of one.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zq {

class OneCharacter {
 public:
  // A blank.
  constexpr OneCharacter() : OneCharacter(' ') {}
  // The character of one byte: ASCII as it is, a byte from 0x80 on as the Latin-1 character of
  // that number (the single-byte code page the program reads texts in).
  constexpr OneCharacter(char c) {  // NOLINT: a character stands for itself
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80) {
      bytes_[0] = c;
      size_ = 1;
    } else {
      bytes_[0] = static_cast<char>(0xC0 | (u >> 6));
      bytes_[1] = static_cast<char>(0x80 | (u & 0x3F));
      size_ = 2;
    }
  }
  // The first character of a UTF-8 text, a blank for an empty text; nullopt when the text
  // begins with a byte that starts no whole character.
  static std::optional<OneCharacter> First(std::string_view utf8);

  std::string_view Text() const { return {bytes_.data(), size_}; }
  std::string ToString() const { return std::string(Text()); }
  // Its byte when the character is ASCII; nullopt for any other character.
  std::optional<char> Ascii() const {
    if (size_ == 1) return bytes_[0];
    return std::nullopt;
  }

  bool operator==(const OneCharacter&) const = default;

 private:
  std::array<char, 4> bytes_{};
  unsigned char size_ = 0;
};

}  // namespace zq
