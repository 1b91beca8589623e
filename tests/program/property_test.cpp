// Random input streams, seeded and printed: whatever a user or a script may
// type, the program ends, writes plain ASCII, and answers exactly as the
// reference model of the dialogue says.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "child.hpp"
#include "model.hpp"

namespace {

using testing_support::console_text;
using testing_support::target;

// Renders a stream so that a failing one can be read in the trace and pasted into C++ source.
// Bytes outside printable ASCII become two-digit hex escapes: byte 0xe8 gives \xe8.
std::string c_literal(std::string_view s) {
  std::string r = "\"";
  for (const char ch : s) {
    // Plain char may be signed; without this cast a byte such as 0xe8 would be negative and index
    // before the start of hex.
    const auto u = static_cast<unsigned char>(ch);
    switch (ch) {
      case '\n':
        r += "\\n";
        break;
      case '\r':
        r += "\\r";
        break;
      case '\t':
        r += "\\t";
        break;
      case '"':
        r += "\\\"";
        break;
      case '\\':
        r += "\\\\";
        break;
      default:
        if (u < 0x20 || u >= 0x7f) {
          static constexpr char hex[] = "0123456789abcdef";
          r += "\\x";
          r += hex[u >> 4];
          r += hex[u & 15];
          r += "\"\"";  // so that a following hex digit is not swallowed
        } else {
          r += ch;
        }
    }
  }
  return r + "\"";
}

// One generator feeds every choice, so a stream depends on the seed and on all the draws before
// it: to get the fifth stream again, make the first four too.
class StreamMaker {
 public:
  explicit StreamMaker(std::uint64_t seed) : rng_(seed) {}

  std::string make() {
    std::string s;
    const int tokens = pick(1, 10);
    for (int i = 0; i < tokens; ++i) {
      s += token();
      s += separator();
    }
    if (pick(0, 3) == 0) s += token();  // no line end at the very end
    return s;
  }

 private:
  // Both ends are included, so an index into an array of n entries is drawn from 0 to n - 1;
  // change the bound along with the array.
  int pick(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng_);
  }
  std::string digits(int count) {
    std::string d;
    for (int i = 0; i < count; ++i) d += static_cast<char>('0' + pick(0, 9));
    return d;
  }

  std::string token() {
    // Sixteen equally likely draws; repeated labels act as weights, so 4 in 16 are a first half
    // and 2 in 16 (14 and 15) fall to the noise.
    switch (pick(0, 15)) {
      case 0:
      case 1:
      case 2:
      case 3:
        return std::to_string(pick(1, 99));  // a first half
      case 4:
      case 5:
      case 6:
        return std::to_string(pick(0, 99));  // a last half
      case 7:
        return pick(0, 1) ? "0" + std::to_string(pick(0, 9)) : "+" + digits(2);
      case 8: {
        static const char* zeros[] = {"0", "-0", "00", "+0"};
        return zeros[pick(0, 3)];
      }
      case 9:
        return "-" + std::to_string(pick(1, 1'000'000));
      case 10:
        return std::to_string(pick(100, 2'147'483'647));
      case 11:
        // Leading zeros may occur, so even a long run of digits can stand for a small value.
        return (pick(0, 1) ? "-" : "") + digits(pick(10, 40));
      case 12: {
        static const char* signs[] = {"+", "-", "--5", "+-1", "-+", "- 5"};
        return signs[pick(0, 5)];
      }
      case 13: {
        static const char* words[] = {"abc",   "x",     "?",    "1a",  "a1",
                                      "12abc", "venti", "0x1F", "1e3", "3.5"};
        return words[pick(0, 9)];
      }
      default: {
        std::string noise;
        // The length is drawn once, as the loop starts. The bytes may include NULs, digits and
        // line feeds, so noise can also form numbers or end lines.
        for (int i = pick(1, 8); i > 0; --i) {
          noise += static_cast<char>(pick(0, 255));
        }
        return noise;
      }
    }
  }

  std::string separator() {
    // The empty entry joins neighbouring tokens: "20" and "5" become "205".
    static const char* seps[] = {" ",    "\t",   "\n",     "\n", "\n",
                                 "\r\n", "\n\n", " \t \n", ""};
    return seps[pick(0, 8)];
  }

  std::mt19937_64 rng_;
};

std::uint64_t base_seed() {
  if (const char* s = std::getenv("CHRISTMAS_DAY_SEED"); s && *s) {
    // Base 0 also accepts hexadecimal with 0x and octal with a leading 0.
    return std::strtoull(s, nullptr, 0);
  }
  return 20261225;
}

class RandomStreams : public ::testing::TestWithParam<int> {};

TEST_P(RandomStreams, EndAndAnswerAsTheModelSays) {
  const std::uint64_t seed =
      base_seed() + static_cast<std::uint64_t>(GetParam());
  // Prints the base, not the sum, because the shard number is added again on a repeat.
  std::cout << "seed " << seed << " (set CHRISTMAS_DAY_SEED=" << base_seed()
            << " to repeat), " << target().streams_per_shard << " streams\n";
  StreamMaker maker(seed);
  std::vector<std::string> inputs;
  for (int i = 0; i < target().streams_per_shard; ++i) {
    inputs.push_back(maker.make());
  }
  const std::vector<testing_support::Outcome> outcomes =
      testing_support::run_each(inputs);
  int results = 0;
  int quits = 0;
  int ended = 0;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const std::string& input = inputs[i];
    const model::Expected e = model::dialogue(input);
    const testing_support::Outcome& o = outcomes.at(i);
    const std::string out = console_text(o.out);
    // Stays in force for the rest of this pass, so any assertion below names its stream; the first
    // failure ends the whole shard.
    SCOPED_TRACE("stream " + std::to_string(i) + ": " + c_literal(input));

    // These two come first because the code is a signal number, not a status, unless the program
    // exited.
    ASSERT_FALSE(o.hung);
    ASSERT_TRUE(o.exited) << "killed by signal " << o.code;
    ASSERT_TRUE(o.code == 0 || o.code == 1) << o.code;
    ASSERT_TRUE(std::all_of(o.out.begin(), o.out.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x80;
    })) << "output is not 7-bit ASCII";
    ASSERT_EQ(o.code, e.status);
    ASSERT_EQ(console_text(o.err), e.err);
    if (e.result) {
      ++results;
      // The prefix check also guarantees that the substr below starts within the output.
      ASSERT_EQ(out.substr(0, e.out.size()), e.out);
      if (!target().windows) {
        ASSERT_EQ(out.substr(e.out.size()), texts::posix_pause);
      }
    } else {
      (e.status == 0 ? quits : ended) += 1;
      ASSERT_EQ(out, e.out);
    }
  }
  std::cout << results << " answered a year, " << quits << " quit on 0, "
            << ended << " ran out of input\n";
}

// The target says which shards its platform runs.
INSTANTIATE_TEST_SUITE_P(Shards, RandomStreams,
                         ::testing::ValuesIn(target().shards));

}  // namespace
