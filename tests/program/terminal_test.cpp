// The program on a real pseudo-terminal, as a user at a keyboard meets it:
// prompts before each read, and a pause that takes one key, shows nothing and
// leaves the terminal exactly as it found it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child.hpp"
#include "texts.hpp"

namespace {

using testing_support::Child;
namespace t = texts;

using t::pause_prompt;

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Answers the two questions as typed at the keyboard, each only once it has
// been asked; whether it got to the pause (the program may have ended
// before).
bool to_the_pause(Child& c) {
  if (!c.read_until(t::first_prompt)) return false;
  c.send("20\n");
  if (!c.read_until(t::last_prompt)) return false;
  c.send("5\n");
  return c.read_until(pause_prompt);
}

// The same, failing the test unless it got there; gives the terminal
// settings it had before the program started.
termios reach_the_pause(Child& c) {
  const termios before = c.terminal_settings();
  EXPECT_TRUE(to_the_pause(c)) << c.output();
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
  c.send_signal(SIGHUP);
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
    c.send_signal(how.signal);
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

// The race windows of the pause. It blocks the signals it catches before it
// touches the terminal and lets them in only inside pselect, so a signal that
// lands at any step of setting up or restoring the terminal must still end
// the program, with the terminal as it was. strace delivers the signal on
// entry to exactly the Nth call of a system call: no timing is involved.

// The system calls the pause makes, as strace names them.
constexpr std::string_view pause_calls[] = {
    "ioctl", "rt_sigaction", "rt_sigprocmask", "pselect6", "read"};

// One call of a traced run: which of its kind it is, counted from the start
// of the run as strace counts for :when=, and what it was (for the table).
struct TracedCall {
  std::string name;
  int nth = 0;
  std::string what;
  bool after_wait = false;  // made once the wait for a key is over
};

// Where strace delivered the signal it was told to inject (it logs it as sent
// by the kernel), if it did: before or after the pause's prompt was written.
enum class Injection { none, before_the_pause, in_the_pause };

bool writes_the_pause_prompt(const std::string& line) {
  return line.starts_with("write(") &&
         line.find("\"Premere un tasto") != std::string::npos;
}

Injection injection(const std::string& log_file,
                    const std::string& signal_name) {
  std::ifstream log(log_file);
  const std::string mark = "--- SIG" + signal_name + " {si_signo=SIG" +
                           signal_name + ", si_code=SI_KERNEL}";
  bool in_pause = false;
  for (std::string line; std::getline(log, line);) {
    in_pause = in_pause || writes_the_pause_prompt(line);
    if (line.rfind(mark, 0) == 0) {
      return in_pause ? Injection::in_the_pause : Injection::before_the_pause;
    }
  }
  return Injection::none;
}

// The calls of the pause in a traced run's log: every call of the kinds above
// made after the pause prompt was written.
std::vector<TracedCall> calls_of_the_pause(const std::string& log_file) {
  std::ifstream log(log_file);
  std::map<std::string, int, std::less<>> seen;
  std::vector<TracedCall> calls;
  bool in_pause = false;
  bool waited = false;
  for (std::string line; std::getline(log, line);) {
    const std::size_t paren = line.find('(');
    if (paren == std::string::npos || line.starts_with("---")) continue;
    const std::string name = line.substr(0, paren);
    in_pause = in_pause || writes_the_pause_prompt(line);
    bool ours = false;
    for (const std::string_view call : pause_calls) ours = ours || call == name;
    if (!ours) continue;
    const int nth = ++seen[name];
    if (!in_pause) continue;
    const std::size_t second_comma = line.find(',', line.find(',') + 1);
    calls.push_back({name, nth, line.substr(0, second_comma), waited});
    waited = waited || name == "pselect6";
  }
  return calls;
}

// A process's state letter and parent, from /proc/<pid>/stat (read after
// the command name, which may hold any character); state 0 if it is gone.
struct ProcessStat {
  char state = 0;
  pid_t parent = 0;
};
ProcessStat process_stat(const std::filesystem::path& proc) {
  std::ifstream stat(proc / "stat");
  std::string text;
  std::getline(stat, text);
  ProcessStat s;
  const std::size_t close = text.rfind(')');
  if (close != std::string::npos) {
    std::istringstream(text.substr(close + 1)) >> s.state >> s.parent;
  }
  return s;
}

// The program strace runs: strace's only child, or -1 before it is there.
pid_t traced_program(pid_t tracer) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    if (process_stat(entry.path()).parent == tracer) {
      return std::stoi(entry.path().filename().string());
    }
  }
  return -1;
}

// Whether the process sleeps in pselect6, waiting for a key; not merely
// stopped there by the tracer.
bool waiting_in_pselect(pid_t pid) {
  const std::filesystem::path proc = "/proc/" + std::to_string(pid);
  if (process_stat(proc).state != 'S') return false;
  std::ifstream syscall(proc / "syscall");
  long number = -1;
  syscall >> number;
  return number == SYS_pselect6;
}

// Until the program under the tracer has ended (true) or sleeps in the
// pause's wait for a key (false).
bool ends_or_waits(Child& c) {
  const auto start = std::chrono::steady_clock::now();
  pid_t program = -1;
  while (c.running()) {
    if (program < 0) program = traced_program(c.pid());
    if (program > 0 && waiting_in_pselect(program)) return false;
    if (std::chrono::steady_clock::now() - start >
        testing_support::hang_limit) {
      ADD_FAILURE() << "the program neither ended nor waited for a key";
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class PauseRace : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // SIGQUIT would leave a core file behind.
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    log_ =
        testing::TempDir() + "pause_race_" + std::to_string(getpid()) + ".log";
  }
  void TearDown() override { std::filesystem::remove(log_); }

  // The program under strace, on a terminal, at its pause after a whole
  // dialogue; strace's other arguments come first.
  testing_support::ChildOptions traced(std::vector<std::string> arguments) {
    testing_support::ChildOptions options;
    options.wrapper = {testing_support::target().strace, "-o", log_};
    if (testing_support::target().sanitized) {
      // The leak check at exit cannot run under a tracer.
      options.wrapper.insert(options.wrapper.end(),
                             {"-E", "ASAN_OPTIONS=detect_leaks=0"});
    }
    options.wrapper.insert(options.wrapper.end(), arguments.begin(),
                           arguments.end());
    options.wrapper.push_back("--");
    return options;
  }

  std::string log_;
};

TEST_P(PauseRace, ASignalAtAnyCallOfThePauseEndsItWithTheTerminalAsFound) {
  const int signal = GetParam();
  std::string trace = "trace=";
  for (const std::string_view call : pause_calls) {
    trace.append(call).append(",");
  }
  trace.append("write");

  // A run without a signal, traced so: the calls the pause makes, in order.
  const auto counted = [&](const std::string& traced_calls) {
    Child c(Child::Mode::terminal, traced({"-e", traced_calls}));
    reach_the_pause(c);
    EXPECT_FALSE(ends_or_waits(c)) << "the pause did not wait for a key";
    c.send("x");
    c.wait();
    EXPECT_TRUE(c.exited() && c.code() == 0) << c.output();
    return calls_of_the_pause(log_);
  };
  const std::vector<TracedCall> calls = counted(trace);
  ASSERT_FALSE(::testing::Test::HasFailure());
  ASSERT_FALSE(calls.empty()) << "no call of the pause in the trace";
  for (const std::string_view name : pause_calls) {
    EXPECT_TRUE(
        std::any_of(calls.begin(), calls.end(),
                    [&](const auto& call) { return call.name == name; }))
        << "the pause made no " << name;
  }

  const std::string signal_name = sigabbrev_np(signal);
  for (const TracedCall& call : calls) {
    SCOPED_TRACE(call.what + " (" + call.name + " #" +
                 std::to_string(call.nth) + "), SIG" + signal_name);
    // The calls are counted from the start of the run, and their number
    // before the pause is not always the same from run to run under the
    // sanitizers, whose start-up reads /proc in as many calls as it takes:
    // in one CI run the counted run's key read was the 35th read, and in
    // three runs after it the 35th read came before the pause. Where the
    // Nth call comes before the pause's prompt, or never, the run says
    // nothing of the pause: the calls are counted afresh in a run of their
    // own, and it is run again with the number of the same call of the
    // pause (at most three times, saying so). Only a run in which the
    // signal came inside the pause is judged. The writes are traced too,
    // to tell where it came.
    const auto same_name = [&](const TracedCall& other) {
      return other.name == call.name;
    };
    const auto ordinal = std::count_if(
        calls.begin(), calls.begin() + (&call - calls.data()), same_name);
    int nth = call.nth;
    std::unique_ptr<Child> run;
    termios before{};
    bool ended_by_itself = false;
    Injection where = Injection::none;
    for (int attempt = 1; attempt <= 3; ++attempt) {
      if (attempt > 1) {
        std::vector<TracedCall> again =
            counted("trace=" + call.name + ",write");
        std::erase_if(again, [&](const auto& c) { return !same_name(c); });
        if (static_cast<std::size_t>(ordinal) < again.size()) {
          nth = again[ordinal].nth;
        }
      }
      run = std::make_unique<Child>(
          Child::Mode::terminal,
          traced({"-e", "trace=" + call.name + ",write", "-e",
                  "inject=" + call.name + ":signal=" + signal_name +
                      ":when=" + std::to_string(nth)}));
      before = run->terminal_settings();
      ended_by_itself = !to_the_pause(*run) || ends_or_waits(*run);
      if (!ended_by_itself) run->send("x");
      run->wait();
      where = injection(log_, signal_name);
      if (where == Injection::in_the_pause) break;
      std::cout << call.what << "  (" << call.name << " #" << nth << ")  SIG"
                << signal_name << ": "
                << (where == Injection::none ? "not injected"
                                             : "injected before the pause")
                << ", the run made "
                << (where == Injection::none ? "fewer" : "more")
                << " such calls before it; counted again, and run again\n";
    }
    Child& c = *run;
    ASSERT_EQ(where, Injection::in_the_pause)
        << "strace never delivered the signal inside the pause\n"
        << c.output();
    // Waiting for a key is right only where the signal comes after it.
    EXPECT_TRUE(ended_by_itself || call.after_wait)
        << "the signal came and the pause waits on";
    EXPECT_FALSE(c.exited()) << "exited with status " << c.code();
    EXPECT_EQ(c.code(), signal) << "ended by another signal";
    EXPECT_TRUE(same_settings(c.terminal_settings(), before))
        << "the terminal was not restored";
    std::cout << call.what << "  (" << call.name << " #" << nth << ")  SIG"
              << signal_name << ": "
              << (ended_by_itself ? "ended with no key" : "waited for a key")
              << ", then " << (c.exited() ? "exited " : "killed by signal ")
              << c.code() << "\n";
  }
}

// Where the target has strace: the program runs with no launcher, whose own
// system calls strace would count.
std::vector<int> traced_signals() {
  if (testing_support::target().strace.empty()) return {};
  return {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
}
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PauseRace);
INSTANTIATE_TEST_SUITE_P(Signals, PauseRace,
                         ::testing::ValuesIn(traced_signals()),
                         [](const auto& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

}  // namespace
