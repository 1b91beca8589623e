// Every year the program accepts, against the standard library's proleptic
// Gregorian calendar: the year as written, the tense and the weekday. The
// target says which centuries and which years of each its platform checks.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "child.hpp"
#include "model.hpp"
#include "texts.hpp"

namespace {

namespace t = texts;

class Century : public ::testing::TestWithParam<int> {};

TEST_P(Century, EveryYearNamesItsChristmasWeekday) {
  const int first = GetParam();
  const std::vector<int>& lasts = testing_support::target().last_halves;
  std::vector<std::string> inputs;
  for (const int last : lasts) {
    inputs.push_back(std::to_string(first) + "\n" + std::to_string(last) +
                     "\n");
  }
  const std::vector<testing_support::Outcome> outcomes =
      testing_support::run_each(inputs);
  for (std::size_t i = 0; i < lasts.size(); ++i) {
    const int year = 100 * first + lasts[i];
    const testing_support::Outcome& o = outcomes.at(i);
    const std::string expected =
        std::string(t::intro) + std::string(t::first_prompt) +
        std::string(t::last_prompt) +
        t::result(std::to_string(year), year <= 2020 ? t::past : t::future,
                  model::christmas_weekday(year)) +
        std::string(t::posix_pause);
    ASSERT_TRUE(o.exited && o.code == 0) << "year " << year;
    ASSERT_EQ(o.out, expected) << "year " << year;
  }
}

// Named by the first two digits of the century's years; the target says
// which centuries its platform checks.
INSTANTIATE_TEST_SUITE_P(
    Years, Century, ::testing::ValuesIn(testing_support::target().centuries),
    [](const auto& info) { return std::to_string(info.param); });

}  // namespace
