// A reference model of the whole dialogue, written from the rules a user is
// told, independently of the program: what it must write and how it must end
// for any input at all.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "texts.hpp"

namespace model {

struct Expected {
  std::string out;  // up to and including the closing line
  std::string err;
  int status = 0;
  bool result = false;  // a year was answered: the pause follows `out`
  int year = 0;
};

inline unsigned christmas_weekday(int year) {
  using namespace std::chrono;
  const year_month_day christmas{std::chrono::year{year}, December, 25d};
  return weekday{sys_days{christmas}}.c_encoding();  // 0 = Sunday
}

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}

  enum class Kind { number, no_digits, end };
  struct Read {
    Kind kind;
    long long value;  // saturated far beyond any int
  };

  // Formatted extraction of a decimal integer, as the C++ streams do it in
  // the classic locale.
  Read next() {
    while (pos_ < in_.size() && is_space(in_[pos_])) ++pos_;
    if (pos_ == in_.size()) return {Kind::end, 0};
    bool negative = false;
    if (in_[pos_] == '+' || in_[pos_] == '-') {
      negative = in_[pos_] == '-';
      ++pos_;
    }
    if (pos_ == in_.size()) return {Kind::end, 0};
    if (!is_digit(in_[pos_])) return {Kind::no_digits, 0};
    long long v = 0;
    for (; pos_ < in_.size() && is_digit(in_[pos_]); ++pos_) {
      v = std::min(v * 10 + (in_[pos_] - '0'), 1'000'000'000'000LL);
    }
    return {Kind::number, negative ? -v : v};
  }

  // Drops the rest of the line, its line feed included.
  void discard_line() {
    while (pos_ < in_.size() && in_[pos_] != '\n') ++pos_;
    if (pos_ < in_.size()) ++pos_;
  }

 private:
  static bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
           c == '\r';
  }
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  std::string_view in_;
  std::size_t pos_ = 0;
};

inline Expected dialogue(std::string_view input) {
  namespace t = texts;
  Expected e;
  e.out = std::string(t::intro);
  Reader r(input);
  const auto end_of_input = [&] {
    e.out += "\n";
    e.err = std::string(t::end_of_input_error);
    e.status = 1;
    return e;
  };

  long long first = 0;
  for (;;) {
    e.out += t::first_prompt;
    const Reader::Read a = r.next();
    if (a.kind == Reader::Kind::end) return end_of_input();
    if (a.kind == Reader::Kind::no_digits) {
      e.out += t::first_not_digits;
      r.discard_line();
      continue;
    }
    if (a.value < 0) e.out += t::first_negative;
    if (a.value > 99) e.out += t::first_too_big;
    if (a.value == 0) return e;  // quit, status 0
    if (a.value >= 1 && a.value <= 99) {
      first = a.value;
      break;
    }
  }
  long long last = 0;
  for (;;) {
    e.out += t::last_prompt;
    const Reader::Read a = r.next();
    if (a.kind == Reader::Kind::end) return end_of_input();
    if (a.kind == Reader::Kind::no_digits) {
      e.out += t::last_not_digits;
      r.discard_line();
      continue;
    }
    if (a.value < 0) e.out += t::last_negative;
    if (a.value > 99) e.out += t::last_too_big;
    if (a.value >= 0 && a.value <= 99) {
      last = a.value;
      break;
    }
  }
  e.result = true;
  e.year = static_cast<int>(100 * first + last);
  std::string year = std::to_string(first);
  if (last <= 9) year += '0';
  year += std::to_string(last);
  e.out += t::result(year, e.year <= 2020 ? t::past : t::future,
                     christmas_weekday(e.year));
  return e;
}

}  // namespace model
