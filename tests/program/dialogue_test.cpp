// Whole dialogues through real pipes: input bytes in, exact output and exit
// status out.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <regex>
#include <string>

#include "child.hpp"
#include "texts.hpp"

namespace {

using testing_support::Child;
using testing_support::console_text;
using testing_support::Outcome;
using testing_support::target;
namespace t = texts;

// Windows text mode: every line feed of ours reaches the console as CR LF.
bool only_crlf_line_ends(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) return false;
  }
  return true;
}

enum class End { quit, result, end_of_input };

struct Dialogue {
  const char* name;
  std::string input;
  std::string output;  // everything the program itself writes, in order
  End end;
};

// Test names say which dialogue it is; the bytes are in the failure message.
void PrintTo(const Dialogue& d, std::ostream* os) { *os << d.name; }

std::string operator+(std::string_view a, std::string_view b) {
  return std::string(a).append(b);
}

const std::string intro_first = t::intro + t::first_prompt;
const std::string up_to_last = intro_first + t::last_prompt;

std::vector<Dialogue> dialogues() {
  using std::string;
  return {
      // The main paths and the tense boundary.
      {"year_2005", "20\n5\n", up_to_last + t::result("2005", t::past, 0),
       End::result},
      {"year_2020", "20\n20\n", up_to_last + t::result("2020", t::past, 5),
       End::result},
      {"year_2021", "20\n21\n", up_to_last + t::result("2021", t::future, 6),
       End::result},
      {"year_100", "1\n0\n", up_to_last + t::result("100", t::past, 6),
       End::result},
      {"year_507_leading_zeros", "05\n07\n",
       up_to_last + t::result("507", t::past, 0), End::result},
      {"year_1999", "19\n99\n", up_to_last + t::result("1999", t::past, 6),
       End::result},
      {"year_2000", "20\n0\n", up_to_last + t::result("2000", t::past, 1),
       End::result},
      {"year_2100", "21\n0\n", up_to_last + t::result("2100", t::future, 6),
       End::result},
      {"year_2900_negative_code", "29\n0\n",
       up_to_last + t::result("2900", t::future, 6), End::result},
      {"year_3000", "30\n0\n", up_to_last + t::result("3000", t::future, 4),
       End::result},
      {"year_9900", "99\n0\n", up_to_last + t::result("9900", t::future, 2),
       End::result},
      {"year_9999", "99\n99\n", up_to_last + t::result("9999", t::future, 6),
       End::result},
      {"both_values_on_one_line", "20 5\n",
       up_to_last + t::result("2005", t::past, 0), End::result},
      {"last_line_without_line_end", "20\n5",
       up_to_last + t::result("2005", t::past, 0), End::result},
      {"signs_tabs_and_crlf", "\t +20 \r\n\r\n +5\r\n",
       up_to_last + t::result("2005", t::past, 0), End::result},

      // Quitting.
      {"zero_quits", "0\n", intro_first, End::quit},
      {"minus_zero_quits", "-0\n", intro_first, End::quit},
      {"double_zero_quits", "00\n20\n5\n", intro_first, End::quit},
      {"zero_after_a_wrong_answer_quits", "100\n0\n",
       intro_first + t::first_too_big + t::first_prompt, End::quit},

      // Out of range: the first question keeps its exit hint and its line
      // end comes from the prompt; the last question's messages end the line.
      {"first_above_99", "100\n20\n5\n",
       intro_first + t::first_too_big + t::first_prompt + t::last_prompt +
           t::result("2005", t::past, 0),
       End::result},
      {"first_negative", "-5\n19\n0\n",
       intro_first + t::first_negative + t::first_prompt + t::last_prompt +
           t::result("1900", t::past, 2),
       End::result},
      {"last_out_of_range_asks_only_the_last", "20\n100\n-1\n5\n",
       up_to_last + t::last_too_big + t::last_prompt + t::last_negative +
           t::last_prompt + t::result("2005", t::past, 0),
       End::result},
      {"beyond_32_bits_is_out_of_range",
       "99999999999\n-99999999999\n20\n99999999999\n-99999999999\n5\n",
       intro_first + t::first_too_big + t::first_prompt + t::first_negative +
           t::first_prompt + t::last_prompt + t::last_too_big + t::last_prompt +
           t::last_negative + t::last_prompt + t::result("2005", t::past, 0),
       End::result},
      {"int_limits_are_just_numbers", "2147483647\n-2147483648\n20\n5\n",
       intro_first + t::first_too_big + t::first_prompt + t::first_negative +
           t::first_prompt + t::last_prompt + t::result("2005", t::past, 0),
       End::result},

      // Not a number: the rest of that line goes with it.
      {"first_not_digits", "abc 7\n-\n?\n20\n5\n",
       intro_first + t::first_not_digits + t::first_prompt +
           t::first_not_digits + t::first_prompt + t::first_not_digits +
           t::first_prompt + t::last_prompt + t::result("2005", t::past, 0),
       End::result},
      {"last_not_digits", "20\nxyz 7\n5\n",
       up_to_last + t::last_not_digits + t::last_prompt +
           t::result("2005", t::past, 0),
       End::result},
      {"digits_then_letters_leave_the_letters", "12abc\n9\n",
       up_to_last + t::last_not_digits + t::last_prompt +
           t::result("1209", t::past, 5),
       End::result},
      {"binary_noise", string("\x01\xff\0\x7f zz\n20\n5\n", 13),
       intro_first + t::first_not_digits + t::first_prompt + t::last_prompt +
           t::result("2005", t::past, 0),
       End::result},

      // End of input before the year is complete.
      {"empty_input", "", intro_first, End::end_of_input},
      {"only_blank_lines", "\n\n \t\n", intro_first, End::end_of_input},
      {"ends_after_first", "20\n", up_to_last, End::end_of_input},
      {"ends_on_a_lone_sign", "20\n-", up_to_last, End::end_of_input},
      {"ends_after_garbage", "abc",
       intro_first + t::first_not_digits + t::first_prompt, End::end_of_input},
      {"ends_right_after_a_huge_number", "20\n99999999999",
       up_to_last + t::last_too_big + t::last_prompt, End::end_of_input},
      {"huge_number_then_only_blanks", "20 019275487687 \t \n",
       up_to_last + t::last_too_big + t::last_prompt, End::end_of_input},
      {"ends_after_out_of_range", "20\n100\n",
       up_to_last + t::last_too_big + t::last_prompt, End::end_of_input},
  };
}

class DialogueTest : public ::testing::TestWithParam<Dialogue> {};

TEST_P(DialogueTest, WritesExactlyThisAndEndsSo) {
  const Dialogue& d = GetParam();
  const Outcome o = testing_support::run(d.input);
  ASSERT_FALSE(o.hung);
  ASSERT_TRUE(o.exited) << "killed by signal " << o.code;
  const std::string out = console_text(o.out);
  const std::string err = console_text(o.err);
  if (target().windows) {
    // Up to our last byte; what the interpreter's PAUSE writes is its own.
    const std::size_t ours = std::min(o.out.find(t::closing), o.out.size());
    EXPECT_TRUE(only_crlf_line_ends(std::string_view(o.out).substr(0, ours)));
    EXPECT_TRUE(only_crlf_line_ends(o.err));
  }

  switch (d.end) {
    case End::quit:
      EXPECT_EQ(o.code, 0);
      EXPECT_EQ(out, d.output);
      EXPECT_EQ(err, "");
      break;
    case End::end_of_input:
      EXPECT_EQ(o.code, 1);
      EXPECT_EQ(out, d.output + "\n");
      EXPECT_EQ(err, t::end_of_input_error);
      break;
    case End::result:
      EXPECT_EQ(o.code, 0);
      EXPECT_EQ(err, "");
      if (target().windows) {
        // The command interpreter's own PAUSE prompt follows our text.
        ASSERT_GE(out.size(), d.output.size());
        EXPECT_EQ(out.substr(0, d.output.size()), d.output);
        EXPECT_NE(out.substr(d.output.size()), "") << "no PAUSE prompt";
      } else {
        EXPECT_EQ(out, d.output + t::posix_pause);
      }
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DialogueTest, ::testing::ValuesIn(dialogues()),
                         [](const auto& info) { return info.param.name; });

// The program takes no options: whatever its command line holds, a run is
// the same dialogue, byte for byte, with the same status.
TEST(CommandLine, IsIgnored) {
  const Outcome plain = testing_support::run("20\n5\n");
  ASSERT_TRUE(plain.exited);
  const std::vector<std::vector<std::string>> command_lines = {
      {"--help"}, {"--version"}, {"/?"}, {"-x"}, {"20", "5"}, {""}};
  for (const std::vector<std::string>& arguments : command_lines) {
    testing_support::RunOptions options;
    options.arguments = arguments;
    const Outcome o = testing_support::run("20\n5\n", options);
    SCOPED_TRACE(arguments.front());
    ASSERT_TRUE(o.exited);
    EXPECT_EQ(o.code, plain.code);
    EXPECT_EQ(o.out, plain.out);
    EXPECT_EQ(o.err, plain.err);
  }
}

// The closing box: five lines of 68 columns in principle, of which the top
// row, the address line and the bottom row are written.
TEST(Banner, IsABoxOf68ColumnsWithTheAddressInColumn12) {
  const Outcome o = testing_support::run("20\n5\n");
  const std::string out = console_text(o.out);
  const std::string closing_line =
      std::regex_replace(t::closing_line, std::regex(R"([.*])"), R"(\$&)");
  const std::regex box(
      "\n\n\n\t(\\*{68})\n\t(\\* {10}[^ \n]+ +\\*)\n\t(\\*{68})" +
      closing_line);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(out, m, box)) << out;
  EXPECT_EQ(m[2].length(), 68);
}

// Every piece of text reaches the pipe before the program waits for the next
// answer: the test answers only what it has already been asked.
TEST(Prompts, AreWrittenBeforeEachRead) {
  Child c(Child::Mode::pipes);
  ASSERT_TRUE(c.read_until(t::first_prompt)) << c.output();
  EXPECT_EQ(console_text(c.output()), intro_first);
  c.send("abc\n");
  ASSERT_TRUE(c.read_until(t::first_not_digits + t::first_prompt))
      << c.output();
  c.send("20\n");
  ASSERT_TRUE(c.read_until(t::last_prompt)) << c.output();
  c.send("5\n");
  ASSERT_TRUE(c.read_until(t::closing)) << c.output();
  c.close_input();
  c.wait();
  EXPECT_TRUE(c.exited());
  EXPECT_EQ(c.code(), 0);
}

// The reader of the output goes away after the last question, so the answer
// reaches nobody. With SIGPIPE ignored (as some launchers start their
// children) the program must notice and fail; with SIGPIPE at its default it
// ends by that signal, as any member of a pipeline does. Either way it ends
// at once, although its standard input is still open.
struct LostOutput {
  const char* name;
  bool ignore_broken_pipe;
};

void PrintTo(const LostOutput& l, std::ostream* os) { *os << l.name; }

class OutputLostAfterTheLastAnswer
    : public ::testing::TestWithParam<LostOutput> {};

TEST_P(OutputLostAfterTheLastAnswer, IsNoSuccess) {
  const LostOutput& how = GetParam();
  testing_support::ChildOptions options;
  options.ignore_broken_pipe = how.ignore_broken_pipe;
  Child c(Child::Mode::pipes, options);
  ASSERT_TRUE(c.read_until(t::first_prompt)) << c.output();
  c.send("20\n");
  ASSERT_TRUE(c.read_until(t::last_prompt)) << c.output();
  c.stop_reading();
  c.send("25\n");
  c.wait();
  ASSERT_NE(c.code(), SIGKILL) << "the program waited on";
  if (how.ignore_broken_pipe || target().sigpipe_ignored) {
    // Windows has no SIGPIPE, and Node.js ignores it: a write to a pipe
    // nobody reads just fails.
    ASSERT_TRUE(c.exited()) << "ended by signal " << c.code();
    EXPECT_EQ(c.code(), 1);
    EXPECT_EQ(console_text(c.errors()), t::output_lost_error);
  } else {
    ASSERT_FALSE(c.exited()) << "exited with status " << c.code();
    EXPECT_EQ(c.code(), SIGPIPE);
    EXPECT_EQ(c.errors(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Pipe, OutputLostAfterTheLastAnswer,
                         ::testing::Values(LostOutput{"sigpipe_ignored", true},
                                           LostOutput{"sigpipe_default",
                                                      false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
