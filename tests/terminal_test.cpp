// The program on a real pseudo-terminal, as a user at a keyboard meets it:
// prompts before each read, and a pause that takes one key, shows nothing and
// leaves the terminal exactly as it found it.

#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "child.hpp"
#include "texts.hpp"

namespace {

using testing_support::Child;
namespace t = texts;

constexpr std::string_view pause_prompt =
    "Premere un tasto per continuare . . . ";

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Answers the two questions as typed at the keyboard, each only once it has
// been asked, and returns at the pause with the terminal settings it had
// before the program started.
termios reach_the_pause(Child& c) {
  const termios before = c.terminal_settings();
  EXPECT_TRUE(c.read_until(t::first_prompt)) << c.output();
  c.send("20\n");
  EXPECT_TRUE(c.read_until(t::last_prompt)) << c.output();
  c.send("5\n");
  EXPECT_TRUE(c.read_until(pause_prompt)) << c.output();
  return before;
}

// The pause is waiting for a key: it has taken the terminal out of line mode
// and echo, and is still there a moment later.
void expect_waiting(Child& c) {
  // The program switches the mode right after writing its prompt; give it
  // the moment it needs before looking.
  for (int i = 0; i < 100 && (c.terminal_settings().c_lflag & ICANON); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const termios now = c.terminal_settings();
  EXPECT_EQ(now.c_lflag & (ICANON | ECHO), 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(c.running()) << "the pause did not wait for a key";
}

TEST(Terminal, OneKeyEndsThePauseUnechoedAndTheTerminalIsRestored) {
  Child c(Child::Mode::terminal);
  const termios before = reach_the_pause(c);
  // The Enter after "5" is still unread by the program: it must not count.
  expect_waiting(c);
  const std::size_t at_prompt = c.output().size();
  c.send("x");
  c.wait();
  EXPECT_TRUE(c.exited());
  EXPECT_EQ(c.code(), 0);
  // A terminal shows a line feed as CR LF; the key itself is not echoed.
  EXPECT_EQ(c.output().substr(at_prompt), "\r\n");
  EXPECT_TRUE(same_settings(c.terminal_settings(), before));
}

TEST(Terminal, KeysTypedBeforeThePromptDoNotEndThePause) {
  Child c(Child::Mode::terminal);
  const termios before = c.terminal_settings();
  // All typed ahead at once, with a spare Enter at the end.
  c.send("20\n5\n\n");
  ASSERT_TRUE(c.read_until(pause_prompt)) << c.output();
  expect_waiting(c);
  c.send("\x1b[A");  // one key that sends several bytes
  c.wait();
  EXPECT_TRUE(c.exited());
  EXPECT_EQ(c.code(), 0);
  EXPECT_TRUE(same_settings(c.terminal_settings(), before));
}

TEST(Terminal, WholeDialogueAsTheTerminalShowsIt) {
  Child c(Child::Mode::terminal);
  reach_the_pause(c);
  expect_waiting(c);
  c.send(" ");
  c.wait();
  // Echoed answers included; the terminal turns each line feed into CR LF.
  std::string expected = std::string(t::intro) + std::string(t::first_prompt) +
                         "20\n" + std::string(t::last_prompt) + "5\n" +
                         t::result("2005", t::past, 0) +
                         std::string(t::posix_pause);
  std::string on_screen;
  for (char ch : expected) {
    if (ch == '\n') on_screen += '\r';
    on_screen += ch;
  }
  EXPECT_EQ(c.output(), on_screen);
}

// Started as nohup starts it, with hang-ups ignored: a hang-up during the
// pause changes nothing, and the key still ends it.
TEST(Terminal, HangUpIgnoredByTheCallerStaysIgnoredDuringThePause) {
  testing_support::ChildOptions options;
  options.ignore_hangup = true;
  Child c(Child::Mode::terminal, options);
  const termios before = reach_the_pause(c);
  expect_waiting(c);
  const termios waiting = c.terminal_settings();
  c.signal(SIGHUP);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(c.running()) << "the hang-up ended the pause";
  EXPECT_TRUE(same_settings(c.terminal_settings(), waiting));
  c.send("x");
  c.wait();
  EXPECT_TRUE(c.exited());
  EXPECT_EQ(c.code(), 0);
  EXPECT_TRUE(same_settings(c.terminal_settings(), before));
}

// Run as a shell runs a job, Ctrl-Z would stop the program with the terminal
// left without echo; at the pause it is a key like any other.
TEST(Terminal, CtrlZAtThePauseIsAKeyAndStopsNothing) {
  testing_support::ChildOptions options;
  options.job_control = true;
  Child c(Child::Mode::terminal, options);
  const termios before = reach_the_pause(c);
  expect_waiting(c);
  c.send("\x1a");
  c.wait();
  ASSERT_TRUE(c.exited());
  EXPECT_NE(c.code(), testing_support::job_stopped_status)
      << "Ctrl-Z stopped the program at the pause";
  EXPECT_EQ(c.code(), 0);
  EXPECT_TRUE(same_settings(c.terminal_settings(), before));
}

struct Interruption {
  const char* name;
  int signal;        // sent with kill(), or
  const char* keys;  // typed at the terminal
  int ends_with;     // the signal the program must end by
};

void PrintTo(const Interruption& i, std::ostream* os) { *os << i.name; }

class PauseInterrupted : public ::testing::TestWithParam<Interruption> {};

TEST_P(PauseInterrupted, TerminalIsRestoredAndTheSignalTakesEffect) {
  const Interruption& how = GetParam();
  Child c(Child::Mode::terminal);
  const termios before = reach_the_pause(c);
  expect_waiting(c);
  if (how.keys != nullptr) {
    c.send(how.keys);
  } else {
    c.signal(how.signal);
  }
  c.wait();
  EXPECT_FALSE(c.exited());
  EXPECT_EQ(c.code(), how.ends_with);
  EXPECT_TRUE(same_settings(c.terminal_settings(), before));
}

INSTANTIATE_TEST_SUITE_P(
    Signals, PauseInterrupted,
    ::testing::Values(Interruption{"ctrl_c", 0, "\x03", SIGINT},
                      Interruption{"sigterm", SIGTERM, nullptr, SIGTERM},
                      Interruption{"sighup", SIGHUP, nullptr, SIGHUP}),
    [](const auto& info) { return info.param.name; });

}  // namespace
