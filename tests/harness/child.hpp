// Runs the program under test the way a user meets it: as a child process on
// real pipes or on a real pseudo-terminal.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// How the program under test is started. CTest passes one variable,
// CHRISTMAS_DAY_TARGET, the path of a file of KEY=VALUE lines (so the same
// tests can run against any build of the program):
//   PROGRAM   path of the program (required)
//   LAUNCHER  optional program to start it with (e.g. wine), and that
//             program's own arguments, separated by blanks
//   PLATFORM  "posix" (default) or "windows": which pause to expect and which
//             line ends the console writes
//   SANITIZED "yes" when the program is built with sanitizers (its memory
//             figures then mean nothing)
//   STDLIB    the C++ library it is built with, when not GCC's libstdc++
//             ("libc++")
//   SIGPIPE   "ignored" when the launcher ignores SIGPIPE for the program
//             whatever it inherits (Node.js does), as Windows has none
//   WEBASSEMBLY "yes" when the program is WebAssembly (its memory grows by
//             copying)
//   CENTURIES the centuries the every-year check runs, by the first two
//             digits of their years (default: all, 1 to 99)
//   LAST_HALVES the years of each century the every-year check runs, by
//             their last two digits (default: all, 0 to 99)
//   SHARDS    which of the four shards of random streams run (default: all,
//             0 to 3)
//   STREAMS   how many random streams each shard runs (default 500)
//             (these four: fewer where each run is slow)
//   STRACE    strace, where the program's own system calls can be traced
//             (it runs with no launcher, and strace is installed); the
//             pause's race test runs only there
//   RUNS      where the launcher can make many runs in one process of its
//             own, each a fresh instance of the program (Node.js): what it
//             starts for that, and its arguments, separated by blanks (see
//             run_each)
// Any other line is set in the environment the program runs in. The test
// programs read it before they list their tests, so what a platform runs is
// decided here and nowhere else.
struct Target {
  std::vector<std::string> argv;
  bool windows = false;
  bool sanitized = false;
  std::string stdlib = "libstdc++";
  bool sigpipe_ignored = false;  // a broken pipe is a failed write, always
  bool webassembly = false;
  std::vector<int> centuries;
  std::vector<int> last_halves;
  std::vector<int> shards;
  int streams_per_shard = 500;
  std::string strace;
  std::vector<std::string> runs;  // RUNS: the runner and its arguments
};
const Target& target();

// The text as the console means it: the Windows console writes CR LF for
// each line feed, which is turned back into a line feed here.
std::string console_text(std::string_view raw);

// How long any single wait on the child may take before the test calls it a
// hang. Generous: it only turns a hang into a failure.
inline constexpr std::chrono::seconds hang_limit{120};

struct Outcome {
  std::string out;
  std::string err;
  bool exited = false;  // false: ended by a signal
  int code = -1;        // exit status, or the signal number
  long peak_rss_kib = 0;
  bool hung = false;  // killed after hang_limit
};

struct RunOptions {
  bool close_stdin = false;      // start the program with no standard input
  bool close_stdout = false;     // ... or no standard output
  bool keep_stdin_open = false;  // after the input, leave the pipe open
  std::vector<std::string> arguments;  // its command line after its name
  // Another program to start in its place, the same way (the target's
  // launcher and environment kept): a Windows command under Wine, say.
  std::string program;
  // The run ends when the program does, even though a process it started
  // still holds its output: Wine's desktop, which a Windows program with a
  // window starts, and which lingers for seconds after it. What the program
  // wrote up to its end is still read.
  bool until_exit = false;
};

// Runs the program to the end with `input` as the whole of standard input
// (closed after it, unless asked otherwise), collecting everything it writes.
Outcome run(std::string_view input, RunOptions options = {});

// The same with an input made of pieces, each written `times` times over, so
// that a huge input never has to be held in memory. The child's peak memory
// starts from ours at the fork: keep it small when the figure matters.
struct Piece {
  std::string text;
  std::size_t times = 1;
};
Outcome run(const std::vector<Piece>& pieces, RunOptions options = {});

// Runs the program once for each input, as run(input) does, and gives their
// outcomes in order. Where the target names a runner (RUNS), one process of
// it makes them all, each run a fresh instance of the program: the same
// outcomes, without starting the launcher for each (their peak memory is
// not measured).
std::vector<Outcome> run_each(const std::vector<std::string>& inputs);

// How a conversing child is started, beyond its standard streams.
struct ChildOptions {
  // Started with the hang-up signal ignored, as nohup starts a program.
  bool ignore_hangup = false;
  // Terminal mode: whether Ctrl-Z is the terminal's suspend key. Wine's
  // console reads Ctrl-Z as a key only when the terminal does not take it.
  bool suspend_key = true;
  // Terminal mode: run it as a job-control shell does, as the foreground job
  // of a session whose leader waits for it. Ctrl-Z can then really stop it;
  // a stopped job is killed and reported as job_stopped_status.
  bool job_control = false;
  // Started with SIGPIPE ignored, as some launchers and language runtimes
  // start their children: a write to a pipe nobody reads then fails instead.
  bool ignore_broken_pipe = false;
  // A command that starts the program, its own arguments first (a tracer,
  // say); what the test sees is that command's status.
  std::vector<std::string> wrapper;
};
inline constexpr int job_stopped_status = 125;

// The terminal's size: what a console window shows by default.
inline constexpr unsigned short terminal_rows = 25;
inline constexpr unsigned short terminal_columns = 80;

// A running child that a test converses with, step by step.
class Child {
 public:
  enum class Mode { pipes, terminal };
  explicit Child(Mode mode, ChildOptions options = {});
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Reads output until `needle` has appeared in its console text, or the child
  // ends, or hang_limit passes; returns whether it appeared.
  bool read_until(std::string_view needle);
  // The same for any condition on the raw output read so far.
  bool read_until(const std::function<bool(const std::string&)>& seen);
  // Everything read so far: its output, and on a terminal its errors too.
  const std::string& output() const { return out_; }
  // Pipes mode: what it wrote on standard error, which has a pipe of its own.
  const std::string& errors() const { return err_; }
  void send(std::string_view bytes);
  void close_input();
  // Pipes mode: stops reading its standard output and closes our end, as a
  // reader that goes away does; its standard error is still read.
  void stop_reading();
  // Whether the child is still running right now.
  bool running();
  // Waits for the end, reading the rest of the output meanwhile.
  void wait();
  void send_signal(int signo);

  bool exited() const { return exited_; }
  int code() const { return code_; }
  pid_t pid() const { return pid_; }
  // Terminal mode only: the current settings of the terminal the child uses.
  termios terminal_settings() const;

 private:
  void reap(int status);
  bool pump(int timeout_ms);
  bool readable();

  Mode mode_;
  pid_t pid_ = -1;
  int in_ = -1;      // our end of its standard input
  int out_fd_ = -1;  // our end of its output (both streams on a terminal)
  int err_fd_ = -1;  // pipes mode: our end of its standard error
  int slave_ = -1;   // terminal mode: kept open so settings stay readable
  std::string out_;
  std::string err_;
  bool done_ = false;
  bool exited_ = false;
  int code_ = -1;
};

}  // namespace testing_support
