// Input no user would type but a pipe may carry: each ends by itself, gives
// the right answer for the year that follows, and does so in flat memory.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "child.hpp"
#include "texts.hpp"

namespace {

using testing_support::Outcome;
using testing_support::RunOptions;
using testing_support::target;
namespace t = texts;

constexpr long memory_limit_kib = 16 * 1024;
const testing_support::Piece year_2005{"\n20\n5\n", 1};
constexpr std::size_t chunk = 1u << 16;

// What a launcher (Node.js) holds of its own, whatever the input: the peak of
// a plain run. A program started directly holds nothing beyond the limit.
long launcher_kib() {
  static const long kib = target().argv.size() > 1
                              ? testing_support::run("20\n5\n").peak_rss_kib
                              : 0;
  return kib;
}

// `held_kib`: what the C++ library itself holds of the input, beyond the
// flat figure.
void expect_answers_2005_in_flat_memory(const Outcome& o, long held_kib = 0) {
  ASSERT_FALSE(o.hung);
  ASSERT_TRUE(o.exited) << "killed by signal " << o.code;
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.err, "");
  const std::string tail =
      t::result("2005", t::past, 0) + std::string(t::posix_pause);
  ASSERT_GE(o.out.size(), tail.size());
  EXPECT_EQ(o.out.substr(o.out.size() - tail.size()), tail);
  if (!target().sanitized) {
    EXPECT_LT(o.peak_rss_kib, memory_limit_kib + held_kib + launcher_kib());
  }
  std::cout << "peak RSS " << o.peak_rss_kib << " KiB (the launcher alone "
            << launcher_kib() << " KiB)\n";
}

std::size_t count(const std::string& haystack, std::string_view needle) {
  std::size_t n = 0;
  for (std::size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + needle.size())) {
    ++n;
  }
  return n;
}

TEST(Hostile, A200MegabyteLineOfGarbage) {
  const Outcome o = testing_support::run(
      {{std::string(chunk, 'x'), (200u << 20) / chunk}, year_2005});
  expect_answers_2005_in_flat_memory(o);
  EXPECT_EQ(count(o.out, t::first_not_digits), 1u);
}

TEST(Hostile, TwoHundredThousandBadLines) {
  const Outcome o =
      testing_support::run({{"nessuna cifra\n", 200'000}, year_2005});
  expect_answers_2005_in_flat_memory(o);
  EXPECT_EQ(count(o.out, t::first_not_digits), 200'000u);
}

// libstdc++ reads a number digit by digit; LLVM's libc++ gathers all its
// digits first, in a buffer that doubles as it fills, so there a number
// costs up to two bytes per digit while it is read (and no more after).
TEST(Hostile, A50MegabyteNumber) {
  constexpr std::size_t digits = 50u << 20;
  const Outcome o = testing_support::run(
      {{std::string(chunk, '7'), digits / chunk}, year_2005});
  // libc++ holds up to two bytes per digit while it reads them; in
  // WebAssembly the memory that holds them grows by copying, so the old and
  // the new copy are held at once.
  long per_digit = target().stdlib == "libc++" ? 2 : 0;
  if (target().webassembly) ++per_digit;
  expect_answers_2005_in_flat_memory(
      o, per_digit * static_cast<long>(digits / 1024));
  EXPECT_EQ(count(o.out, t::first_too_big), 1u);
}

TEST(Hostile, BinaryNoise) {
  // Any byte but the ones that make a number; line feeds and NULs included.
  std::mt19937 rng(1225);
  std::string noise;
  while (noise.size() < (1u << 20)) {
    const char c = static_cast<char>(rng() & 0xff);
    if ((c >= '0' && c <= '9') || c == '+' || c == '-') continue;
    noise += c;
  }
  const Outcome o = testing_support::run({{noise, 64}, year_2005});
  expect_answers_2005_in_flat_memory(o);
}

TEST(Hostile, ClosedStandardInputEndsLikeEndOfInput) {
  RunOptions options;
  options.close_stdin = true;
  const Outcome o = testing_support::run("", options);
  ASSERT_FALSE(o.hung);
  ASSERT_TRUE(o.exited);
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.out, std::string(t::intro) + std::string(t::first_prompt) + "\n");
  EXPECT_EQ(o.err, t::end_of_input_error);
}

// With nowhere to write, there is nobody to ask: the program must not sit
// waiting for input that is still open.
TEST(Hostile, ClosedStandardOutputEndsWithoutWaitingForInput) {
  RunOptions options;
  options.close_stdout = true;
  options.keep_stdin_open = true;
  const Outcome o = testing_support::run("", options);
  ASSERT_FALSE(o.hung);
  ASSERT_TRUE(o.exited);
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.err, t::output_lost_error);
}

}  // namespace
