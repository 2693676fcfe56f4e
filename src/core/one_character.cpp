// One character of text kept as its UTF-8 bytes (see one_character.h).
#include "core/one_character.h"

#include "core/text_utils.h"

namespace zq {

std::optional<OneCharacter> OneCharacter::First(std::string_view utf8) {
  if (utf8.empty()) return OneCharacter(' ');
  const std::size_t n = Utf8SequenceLength(utf8, 0);
  if (n == 0) return std::nullopt;
  OneCharacter c;
  for (std::size_t i = 0; i < n; ++i) c.bytes_[i] = utf8[i];
  c.size_ = static_cast<unsigned char>(n);
  return c;
}

}  // namespace zq
