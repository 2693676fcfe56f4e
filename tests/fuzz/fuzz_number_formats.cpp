// Fuzz target of number formats as project files and the settings carry them: the bytes are
// a pattern, checked as the readers check it, and a few values are formatted by it as read
// and by the pattern the readers keep (the default in place of one that is not usable), as
// labels and plain, with the decimals and the one-more-decimal patterns the windows derive.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/number_format.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zq;
  const std::string pattern(reinterpret_cast<const char*>(data), size);
  static const double kValues[] = {0.0,     -0.0,   1.0,     -1.5,     2.675,   9.996,  0.000123, -98765.4321,
                                   1e-300,  1e300,  -1e308,  123456789012345678.0,
                                   std::numeric_limits<double>::denorm_min(),
                                   std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN()};
  fuzz::Begin(size);
  {
    const bool usable = IsUsableNumberFormat(pattern);
    const std::string kept = UsableNumberFormat(pattern, kDefaultNumberFormat);
    fuzz::Check(IsUsableNumberFormat(kept), "the pattern kept is usable");
    fuzz::Check(usable == (kept == pattern), "a usable pattern is kept as it stands");
    for (const std::string& p : {pattern, kept, AddFormatDecimal(kept), AddFormatTwoDecimals(kept)}) {
      for (double v : kValues) {
        const std::string text = FormatNumber(v, p);
        const std::string label = FormatLabelNumber(v, p);
        fuzz::Check(label.size() <= text.size(), "a label is the text or shorter");
      }
      const long decimals = DecimalsInFormat(p);
      fuzz::Check(decimals >= 0 && decimals <= static_cast<long>(p.size()), "decimals within the pattern");
      (void)RoundHalfEven(2.675, static_cast<int>(decimals));
      (void)SpinStepForFormat(p);
    }
  }
  fuzz::End();
  return 0;
}
