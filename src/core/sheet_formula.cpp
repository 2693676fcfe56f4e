// Formula evaluation: a small recursive-descent parser that computes as it reads.
#include "core/sheet_formula.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "core/number_format.h"

namespace zq {

namespace {

// Computes a formula's value while reading its text, without building a tree. Parser descends from
// Expr through Term, Power and Unary to Primary, all moving the shared position pos_ on, and gets
// cell values through a CellReader callback. EvaluateFormula gives it a reader of stored values,
// so referred formulas count with the value they last had. RecalculateFormulas gives it one that
// first evaluates a referred formula, and stores each result in the sheet. NaN stands for a failed
// value throughout.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Value of a referred cell: false when the cell cannot take part in arithmetic.
// `counts` tells whether the cell holds a number (for COUNT and the range functions).
using CellReader = std::function<bool(int row, int col, double& value, bool& counts)>;

// Good for one Run, as pos_ and ok_ are not set back. It keeps a view of the text and a reference
// to the reader, so both must outlive it.
class Parser {
 public:
  Parser(std::string_view text, const CellReader& read, int maxCol, int maxRow)
      : s_(text), read_(read), maxCol_(maxCol), maxRow_(maxRow) {}

  bool Run(double& value) {
    value = Expr();
    Skip();
    // Text left over, as in "2 3", fails the formula, and so does a result that overflows, such as
    // 10^400.
    if (!ok_ || pos_ != s_.size() || !std::isfinite(value)) {
      value = kNaN;
      return false;
    }
    return true;
  }

 private:
  void Skip() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
  }
  bool Eat(char c) {
    Skip();
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Reading may go on after a failure, and arithmetic can lose a NaN (pow gives 1 for an exponent
  // of 0), so ok_ keeps the failure for Run.
  double Fail() {
    ok_ = false;
    return kNaN;
  }

  // The loop groups from the left: 10-4-3 is (10-4)-3 = 3.
  double Expr() {
    double v = Term();
    for (;;) {
      if (Eat('+'))
        v += Term();
      else if (Eat('-'))
        v -= Term();
      else
        return v;
    }
  }
  double Term() {
    double v = Power();
    for (;;) {
      if (Eat('*')) {
        v *= Power();
      } else if (Eat('/')) {
        const double d = Power();
        if (d == 0) return Fail();
        v /= d;
      } else {
        return v;
      }
    }
  }
  // The exponent is read by Power itself, which groups from the right: 2^3^2 is 2^9 = 512. A sign
  // belongs to the base, so -2^2 is 4.
  double Power() {
    const double base = Unary();
    if (Eat('^')) return std::pow(base, Power());
    return base;
  }
  double Unary() {
    if (Eat('-')) return -Unary();
    if (Eat('+')) return Unary();
    return Primary();
  }

  static bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

  // A cell reference at the current position: letters then digits ("$" allowed before
  // either). Leaves the position unchanged and returns false when there is none.
  bool Reference(int& row, int& col) {
    Skip();
    size_t p = pos_;
    if (p < s_.size() && s_[p] == '$') ++p;
    int c = 0, letters = 0;
    while (p < s_.size() && IsAlpha(s_[p]) && letters < 3) {
      // Letters count in base 26 with A as 1: AB is 1 * 26 + 2 = 28.
      c = c * 26 + (Upper(s_[p]) - 'A' + 1);
      ++p;
      ++letters;
    }
    if (letters == 0) return false;
    if (p < s_.size() && s_[p] == '$') ++p;
    long r = 0;
    int digits = 0;
    while (p < s_.size() && IsDigit(s_[p]) && digits < 9) {
      r = r * 10 + (s_[p] - '0');
      ++p;
      ++digits;
    }
    // A letter or a parenthesis after the digits means a name: LOG10( must reach Function and not
    // be read as column LOG, row 10.
    if (digits == 0 || (p < s_.size() && (IsAlpha(s_[p]) || s_[p] == '('))) return false;
    pos_ = p;
    row = static_cast<int>(r);
    col = c;
    return true;
  }

  double CellValue(int row, int col) {
    if (row < 1 || col < 1 || row > maxRow_ || col > maxCol_) return Fail();
    double v = 0;
    bool counts = false;
    if (!read_(row, col, v, counts)) return Fail();
    return v;
  }

  // A formula's numbers are written with "." as the decimal point and no grouping, whatever
  // the user's decimal separator or the machine's locale: a formula is kept in the project
  // file and means the same on every machine, and a comma separates a function's arguments.
  double Number() {
    Skip();
    size_t p = pos_;
    while (p < s_.size() && (IsDigit(s_[p]) || s_[p] == '.')) ++p;
    if (p < s_.size() && (s_[p] == 'e' || s_[p] == 'E')) {
      size_t q = p + 1;
      if (q < s_.size() && (s_[q] == '+' || s_[q] == '-')) ++q;
      if (q < s_.size() && IsDigit(s_[q])) {
        p = q;
        while (p < s_.size() && IsDigit(s_[p])) ++p;
      }
    }
    const auto v = ReadNumberText(s_.substr(pos_, p - pos_), '.');
    if (!v) return Fail();
    pos_ = p;
    return *v;
  }

  // The values of one function argument: a range or an expression.
  void Argument(std::vector<double>& values, int& counted) {
    const size_t start = pos_;
    int r1, c1, r2, c2;
    // Only the colon tells a range from an expression that begins with a cell, so A1+2 is read as
    // a reference first, then again from start by Expr.
    if (Reference(r1, c1)) {
      if (Eat(':')) {
        if (!Reference(r2, c2)) {
          Fail();
          return;
        }
        if (r1 > r2) std::swap(r1, r2);
        if (c1 > c2) std::swap(c1, c2);
        if (r1 < 1 || c1 < 1 || r2 > maxRow_ || c2 > maxCol_) {
          Fail();
          return;
        }
        for (int c = c1; c <= c2; ++c)
          for (int r = r1; r <= r2; ++r) {
            double v = 0;
            bool counts = false;
            // Within a range, text, empty cells and failed formulas are passed over; a lone
            // reference goes through Expr, where text fails the formula and an empty cell is 0.
            if (read_(r, c, v, counts) && counts) {
              values.push_back(v);
              ++counted;
            }
          }
        return;
      }
      pos_ = start;
    }
    values.push_back(Expr());
    ++counted;
  }

  double Function(const std::string& name) {
    std::vector<double> args;
    int counted = 0;
    if (!Eat(')')) {
      do Argument(args, counted);
      while (Eat(','));
      if (!Eat(')')) return Fail();
    }
    if (!ok_) return kNaN;
    auto one = [&](double (*f)(double)) { return args.size() == 1 ? f(args[0]) : Fail(); };
    if (name == "SUM") {
      double s = 0;
      for (double v : args) s += v;
      return s;
    }
    if (name == "AVERAGE" || name == "AVG") {
      // A range without numbers leaves no values, and the mean would divide by zero.
      if (args.empty()) return Fail();
      double s = 0;
      for (double v : args) s += v;
      return s / static_cast<double>(args.size());
    }
    if (name == "MIN") return args.empty() ? Fail() : *std::min_element(args.begin(), args.end());
    if (name == "MAX") return args.empty() ? Fail() : *std::max_element(args.begin(), args.end());
    if (name == "COUNT") return counted;
    if (name == "PI") return args.empty() ? std::numbers::pi : Fail();
    if (name == "ABS") return one([](double x) { return std::fabs(x); });
    if (name == "SQRT") return args.size() == 1 && args[0] >= 0 ? std::sqrt(args[0]) : Fail();
    if (name == "EXP") return one([](double x) { return std::exp(x); });
    if (name == "LN") return args.size() == 1 && args[0] > 0 ? std::log(args[0]) : Fail();
    if (name == "LOG10" || name == "LOG")
      return args.size() == 1 && args[0] > 0 ? std::log10(args[0]) : Fail();
    if (name == "INT") return one([](double x) { return std::floor(x); });
    if (name == "SIN") return one([](double x) { return std::sin(x); });
    if (name == "COS") return one([](double x) { return std::cos(x); });
    if (name == "TAN") return one([](double x) { return std::tan(x); });
    if (name == "ATAN") return one([](double x) { return std::atan(x); });
    if (name == "ROUND") {
      if (args.size() != 2) return Fail();
      // Negative digits round left of the point: ROUND(1234, -2) has f = 0.01, and 12.34 goes to
      // 12, then 1200.
      const double f = std::pow(10.0, std::round(args[1]));
      return std::round(args[0] * f) / f;
    }
    return Fail();
  }

  double Primary() {
    Skip();
    if (pos_ >= s_.size()) return Fail();
    if (Eat('(')) {
      const double v = Expr();
      if (!Eat(')')) return Fail();
      return v;
    }
    const char c = s_[pos_];
    if (IsDigit(c) || c == '.') return Number();
    int row, col;
    if (Reference(row, col)) return CellValue(row, col);
    if (IsAlpha(c)) {
      std::string name;
      while (pos_ < s_.size() && (IsAlpha(s_[pos_]) || IsDigit(s_[pos_]))) name.push_back(Upper(s_[pos_++]));
      if (!Eat('(')) return Fail();
      return Function(name);
    }
    return Fail();
  }

  std::string_view s_;
  size_t pos_ = 0;
  bool ok_ = true;
  const CellReader& read_;
  int maxCol_, maxRow_;
};

std::string_view Body(std::string_view formula) {
  while (!formula.empty() && formula.front() == ' ') formula.remove_prefix(1);
  if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
  return formula;
}

// An empty cell is the one case where the two answers differ: it returns true, to add 0 in
// arithmetic, with counts false.
bool ReadPlain(const Sheet& sheet, int row, int col, double& v, bool& counts) {
  const CellType t = sheet.Type(row, col);
  counts = false;
  v = 0;
  if (t == CellType::Empty) return true;
  if (t == CellType::Text) return false;
  v = sheet.Value(row, col);
  counts = !std::isnan(v);
  return counts;
}

}  // namespace

// Undoes the base 26 of Reference. There is no digit for zero, hence the decrement before each
// step: 28 becomes 27, which gives B and leaves 1, and that gives A, for AB. A column below 1
// gives an empty string.
std::string ColumnLetters(int col) {
  std::string s;
  while (col > 0) {
    --col;
    s.insert(s.begin(), static_cast<char>('A' + col % 26));
    col /= 26;
  }
  return s;
}

bool EvaluateFormula(const Sheet& sheet, std::string_view formula, double& value) {
  CellReader read = [&](int r, int c, double& v, bool& counts) { return ReadPlain(sheet, r, c, v, counts); };
  Parser p(Body(formula), read, sheet.ColumnCount(), sheet.RowCount());
  return p.Run(value);
}

bool HasFormulas(const Sheet& sheet) { return sheet.ContainsType(CellType::Formula); }

// Evaluates depth first: a formula that refers to another evaluates that one on the way, and state
// lets each be computed once, whatever order the loop at the end meets them in.
void RecalculateFormulas(Sheet& sheet) {
  enum State : std::uint8_t { kVisiting = 1, kDone = 2 };
  std::unordered_map<std::int64_t, State> state;
  auto key = [](int r, int c) { return (static_cast<std::int64_t>(r) << 8) | c; };
  int depth = 0;
  // read and evaluate call each other, so read is declared here and filled in below, before the
  // first evaluation.
  std::function<bool(int, int, double&, bool&)> read;
  std::function<double(int, int)> evaluate = [&](int row, int col) -> double {
    auto& st = state[key(row, col)];
    if (st == kDone) return sheet.Value(row, col);
    // With A1 as =B1 and B1 as =A1, evaluating A1 comes back to A1 here; the NaN fails B1 and then
    // A1.
    if (st == kVisiting) return kNaN;  // a cycle
    st = kVisiting;
    ++depth;
    double v = kNaN;
    Parser p(Body(sheet.RawText(row, col)), read, sheet.ColumnCount(), sheet.RowCount());
    p.Run(v);
    --depth;
    const std::string text = sheet.RawText(row, col);
    sheet.SetFormula(row, col, text, v);
    state[key(row, col)] = kDone;
    return v;
  };
  read = [&](int r, int c, double& v, bool& counts) {
    // Each nested formula takes several stack frames; once 200 evaluations are nested the stored
    // value is read, which bounds the recursion.
    if (sheet.Type(r, c) == CellType::Formula && depth < 200) {
      v = evaluate(r, c);
      counts = !std::isnan(v);
      return counts;
    }
    return ReadPlain(sheet, r, c, v, counts);
  };
  if (!HasFormulas(sheet)) return;
  for (int c = 1; c <= sheet.ColumnCount(); ++c)
    for (int r = sheet.NextStoredRow(1, c); r > 0; r = sheet.NextStoredRow(r + 1, c))
      if (sheet.Type(r, c) == CellType::Formula) evaluate(r, c);
}

}  // namespace zq
