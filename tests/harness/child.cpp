#include "child.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "texts.hpp"

namespace testing_support {
namespace {

[[noreturn]] void fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

void set_nonblocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
    fail("fcntl");
  }
}

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    std::array<int, 2> fds{};
    if (pipe2(fds.data(), O_CLOEXEC) != 0) fail("pipe2");
    read = fds[0];
    write = fds[1];
  }
};

// What the child executes, made in full before the fork: between fork and
// exec the child may make only async-signal-safe calls, which rules out
// allocating or reading the target file.
class Command {
 public:
  Command(const ChildOptions& options,
          const std::vector<std::string>& arguments = {},
          const std::string& program = "")
      : ignore_hangup_(options.ignore_hangup),
        ignore_broken_pipe_(options.ignore_broken_pipe) {
    const Target& t = target();
    words_ = options.wrapper;
    words_.insert(words_.end(), t.argv.begin(), t.argv.end());
    if (!program.empty()) words_.back() = program;
    words_.insert(words_.end(), arguments.begin(), arguments.end());
    for (std::string& w : words_) argv_.push_back(w.data());
    argv_.push_back(nullptr);
  }

  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  // In the child after fork: starts with default signal dispositions and
  // nothing blocked, whatever the test runner had.
  [[noreturn]] void exec() const {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    if (ignore_hangup_) ::signal(SIGHUP, SIG_IGN);
    if (ignore_broken_pipe_) ::signal(SIGPIPE, SIG_IGN);
    execv(argv_[0], argv_.data());
    _exit(127);
  }

  // Started on these standard streams, as exec() starts it, but without a
  // copy of the test runner: the every-year checks start some forty
  // thousand programs, and copying the runner's memory map for each (then
  // faulting its pages back in) was a good part of each run's cost.
  pid_t spawn(std::array<int, 3> streams, bool close_stdin,
              bool close_stdout) const {
    // posix_spawn can set a signal to its default, not to ignored.
    if (ignore_hangup_) throw std::logic_error("spawn: SIGHUP ignored");
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    for (int fd = 0; fd < 3; ++fd) {
      posix_spawn_file_actions_adddup2(&actions, streams[fd], fd);
    }
    if (close_stdin) posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
    if (close_stdout) {
      posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    }
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    if (!ignore_broken_pipe_) sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, argv_[0], &actions, &attributes,
                                  argv_.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
      errno = error;
      fail(argv_[0]);
    }
    return pid;
  }

 private:
  std::vector<std::string> words_;
  std::vector<char*> argv_;
  bool ignore_hangup_;
  bool ignore_broken_pipe_;
};

long elapsed_ms(std::chrono::steady_clock::time_point since) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - since)
          .count());
}

// Terminal mode with job control: this process is the session leader, a
// stand-in for the user's shell; the program runs as its foreground job.
// Ends as the job ends (by the same signal, if a signal ended it).
[[noreturn]] void run_as_job(const Command& command) {
  const pid_t job = fork();
  if (job < 0) _exit(127);
  if (job == 0) {
    // Taking the terminal from the background needs SIGTTOU out of the way.
    ::signal(SIGTTOU, SIG_IGN);
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    ::signal(SIGTTOU, SIG_DFL);
    command.exec();
  }
  setpgid(job, job);
  int status = 0;
  while (waitpid(job, &status, WUNTRACED) < 0) {
    if (errno != EINTR) _exit(127);
  }
  if (WIFSTOPPED(status)) {
    kill(job, SIGKILL);
    waitpid(job, &status, 0);
    _exit(job_stopped_status);
  }
  if (WIFSIGNALED(status)) {
    ::signal(WTERMSIG(status), SIG_DFL);
    kill(getpid(), WTERMSIG(status));
  }
  _exit(WEXITSTATUS(status));
}

// "1 19 20" as numbers.
std::vector<int> numbers(const std::string& text) {
  std::vector<int> r;
  std::istringstream in(text);
  for (int n = 0; in >> n;) r.push_back(n);
  return r;
}

// "qemu-aarch64 -L /usr/aarch64-linux-gnu" as its words.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> r;
  std::istringstream in(text);
  for (std::string word; in >> word;) r.push_back(word);
  return r;
}

std::vector<int> range(int first, int last) {
  std::vector<int> r;
  for (int n = first; n <= last; ++n) r.push_back(n);
  return r;
}

}  // namespace

const Target& target() {
  static const Target t = [] {
    const char* file = std::getenv("CHRISTMAS_DAY_TARGET");
    if (file == nullptr || *file == '\0') {
      throw std::runtime_error("CHRISTMAS_DAY_TARGET is not set");
    }
    std::ifstream in(file);
    if (!in) throw std::runtime_error(std::string("cannot read ") + file);
    std::string program;
    std::vector<std::string> launcher;
    Target r;
    for (std::string line; std::getline(in, line);) {
      const std::size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      const std::string key = line.substr(0, eq);
      const std::string value = line.substr(eq + 1);
      if (key == "PROGRAM") {
        program = value;
      } else if (key == "LAUNCHER") {
        launcher = words(value);
      } else if (key == "PLATFORM") {
        r.windows = value == "windows";
        r.sigpipe_ignored = r.sigpipe_ignored || r.windows;
      } else if (key == "SANITIZED") {
        r.sanitized = value == "yes";
      } else if (key == "STDLIB") {
        r.stdlib = value;
      } else if (key == "SIGPIPE") {
        r.sigpipe_ignored = value == "ignored";
      } else if (key == "WEBASSEMBLY") {
        r.webassembly = value == "yes";
      } else if (key == "CENTURIES") {
        r.centuries = numbers(value);
      } else if (key == "LAST_HALVES") {
        r.last_halves = numbers(value);
      } else if (key == "SHARDS") {
        r.shards = numbers(value);
      } else if (key == "STREAMS") {
        r.streams_per_shard = std::stoi(value);
      } else if (key == "STRACE") {
        r.strace = value;
      } else if (key == "RUNS") {
        r.runs = words(value);
      } else {
        setenv(key.c_str(), value.c_str(), 1);
      }
    }
    if (program.empty()) throw std::runtime_error("no PROGRAM in target");
    if (r.centuries.empty()) r.centuries = range(1, 99);
    if (r.last_halves.empty()) r.last_halves = range(0, 99);
    if (r.shards.empty()) r.shards = range(0, 3);
    r.argv = launcher;
    r.argv.push_back(program);
    return r;
  }();
  return t;
}

std::string console_text(std::string_view raw) {
  if (!target().windows) return std::string(raw);
  std::string r;
  r.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    r += raw[i];
  }
  return r;
}

Outcome run(std::string_view input, RunOptions options) {
  return run(std::vector<Piece>{{std::string(input), 1}}, options);
}

namespace {

Outcome run_once(const std::vector<Piece>& pieces, const RunOptions& options) {
  // Where the writing has got to: piece, repetition, offset in its text.
  std::size_t piece = 0;
  std::size_t repetition = 0;
  std::size_t offset = 0;
  const auto skip_empty = [&] {
    while (piece < pieces.size() &&
           (pieces[piece].text.empty() || repetition == pieces[piece].times)) {
      ++piece;
      repetition = 0;
      offset = 0;
    }
  };
  skip_empty();

  Pipe in;
  Pipe out;
  Pipe err;
  // Ignore SIGPIPE: the child may stop reading before all input is written.
  ::signal(SIGPIPE, SIG_IGN);

  const Command command(ChildOptions{}, options.arguments, options.program);
  const pid_t pid = command.spawn({in.read, out.write, err.write},
                                  options.close_stdin, options.close_stdout);
  close(in.read);
  close(out.write);
  close(err.write);
  set_nonblocking(in.write);

  Outcome o;
  int to_child = in.write;
  int held_open = -1;  // our end of standard input, kept but not written
  // No more to write: close standard input, or hold it open if asked to.
  const auto end_input = [&] {
    if (options.keep_stdin_open) {
      held_open = to_child;
    } else {
      close(to_child);
    }
    to_child = -1;
  };
  if (piece == pieces.size()) end_input();
  std::array<pollfd, 3> fds{};
  int open_outputs = 2;
  std::array<char, 1 << 16> buf{};
  const auto start = std::chrono::steady_clock::now();
  fds[0] = {out.read, POLLIN, 0};
  fds[1] = {err.read, POLLIN, 0};
  int status = 0;
  bool reaped = false;
  rusage usage{};
  if (options.until_exit) {
    set_nonblocking(out.read);
    set_nonblocking(err.read);
  }
  while (open_outputs > 0 || to_child >= 0) {
    if (options.until_exit && !reaped &&
        wait4(pid, &status, WNOHANG, &usage) == pid) {
      // Ended: what it wrote is in the pipes, and is read to the end of
      // what is there; whoever else holds them is not waited for.
      reaped = true;
      if (to_child >= 0) end_input();
      fds[2].fd = -1;
      for (int i = 0; i < 2; ++i) {
        for (ssize_t got = 0;
             fds[i].fd >= 0 &&
             (got = read(fds[i].fd, buf.data(), buf.size())) > 0;) {
          (i == 0 ? o.out : o.err)
              .append(buf.data(), static_cast<std::size_t>(got));
        }
      }
      break;
    }
    fds[2] = {to_child, POLLOUT, 0};
    const long left =
        std::chrono::duration_cast<std::chrono::milliseconds>(hang_limit)
            .count() -
        elapsed_ms(start);
    if (left <= 0) {
      o.hung = true;
      kill(pid, SIGKILL);
      break;
    }
    // Waiting for the program's end, it is looked at every tenth of a
    // second.
    const int n = poll(
        fds.data(), fds.size(),
        static_cast<int>(options.until_exit ? std::min(left, 100L) : left));
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("poll");
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t got = read(fds[i].fd, buf.data(), buf.size());
      if (got > 0) {
        (i == 0 ? o.out : o.err)
            .append(buf.data(), static_cast<std::size_t>(got));
      } else if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
        continue;
      } else if (got == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_outputs;
      }
    }
    if (to_child >= 0 && fds[2].revents != 0) {
      const std::string& text = pieces[piece].text;
      const ssize_t put =
          write(to_child, text.data() + offset, text.size() - offset);
      if (put > 0) {
        offset += static_cast<std::size_t>(put);
        if (offset == text.size()) {
          offset = 0;
          ++repetition;
          skip_empty();
        }
      }
      if ((put < 0 && errno != EAGAIN && errno != EINTR) ||
          piece == pieces.size()) {
        end_input();
      }
    }
  }
  for (auto& f : fds) {
    if (f.fd >= 0 && f.fd != to_child) close(f.fd);
  }
  if (to_child >= 0) close(to_child);

  while (!reaped && wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) fail("wait4");
  }
  if (held_open >= 0) close(held_open);
  o.exited = WIFEXITED(status);
  o.code = o.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  o.peak_rss_kib = usage.ru_maxrss;
  return o;
}

// Under load, Wine now and then starts a Windows program, or the command
// interpreter that it starts for its pause, with standard output lost: not a
// byte written, or our text without the interpreter's prompt after it. The
// program writes its first lines before anything else and its pause always
// prompts, so neither is its doing, and a fault of its own shows again on
// every run. (An installer, which writes nothing, is another matter.)
bool launcher_faltered(const Outcome& o, const RunOptions& options) {
  const Target& t = target();
  const bool ours = t.windows && options.program.empty() &&
                    t.argv.back().ends_with("christmas_day.exe");
  if (!ours || options.close_stdout || o.hung || !o.exited) {
    return false;
  }
  return o.out.empty() || (o.code == 0 && o.out.ends_with(texts::closing));
}

}  // namespace

Outcome run(const std::vector<Piece>& pieces, RunOptions options) {
  constexpr int tries = 3;
  Outcome o = run_once(pieces, options);
  for (int i = 1; i < tries && launcher_faltered(o, options); ++i) {
    std::cerr << "Wine lost the program's output (exit status " << o.code
              << ", error output \"" << o.err << "\"): run again\n";
    o = run_once(pieces, options);
  }
  return o;
}

std::vector<Outcome> run_each(const std::vector<std::string>& inputs) {
  std::vector<Outcome> outcomes;
  const Target& t = target();
  if (t.runs.empty()) {
    for (const std::string& input : inputs) outcomes.push_back(run(input));
    return outcomes;
  }
  std::vector<Piece> framed;
  for (const std::string& input : inputs) {
    framed.push_back({std::to_string(input.size()) + "\n" + input});
  }
  RunOptions options;
  options.program = t.runs.front();
  options.arguments.assign(t.runs.begin() + 1, t.runs.end());
  const Outcome all = run(framed, options);
  if (all.hung || !all.exited || all.code != 0) {
    throw std::runtime_error("the runner " + t.runs.front() +
                             " failed: " + all.err);
  }
  // Each run's "<how> <status> <out length> <err length>\n", then its bytes.
  std::istringstream replies(all.out);
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    std::string how;
    Outcome o;
    std::size_t out_length = 0;
    std::size_t err_length = 0;
    replies >> how >> o.code >> out_length >> err_length;
    if (!replies || replies.get() != '\n') {
      throw std::runtime_error("the runner " + t.runs.front() +
                               " gave no outcome for run " + std::to_string(i) +
                               ": " + all.err);
    }
    o.out.resize(out_length);
    o.err.resize(err_length);
    replies.read(o.out.data(), static_cast<std::streamsize>(out_length));
    replies.read(o.err.data(), static_cast<std::streamsize>(err_length));
    o.exited = how == "exit";
    if (how == "abort") o.code = SIGABRT;
    o.hung = how != "exit" && how != "abort";
    outcomes.push_back(std::move(o));
  }
  return outcomes;
}

Child::Child(Mode mode, ChildOptions options) : mode_(mode) {
  const Command command(options);
  if (mode == Mode::terminal) {
    int master = -1;
    int slave = -1;
    winsize size{};
    size.ws_row = terminal_rows;
    size.ws_col = terminal_columns;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) fail("openpty");
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    if (!options.suspend_key) {
      termios settings{};
      if (tcgetattr(slave, &settings) != 0) fail("tcgetattr");
      settings.c_cc[VSUSP] = _POSIX_VDISABLE;
      if (tcsetattr(slave, TCSANOW, &settings) != 0) fail("tcsetattr");
    }
    pid_ = fork();
    if (pid_ < 0) fail("fork");
    if (pid_ == 0) {
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
      dup2(slave, STDIN_FILENO);
      dup2(slave, STDOUT_FILENO);
      dup2(slave, STDERR_FILENO);
      if (options.job_control) run_as_job(command);
      command.exec();
    }
    in_ = master;
    out_fd_ = master;
    slave_ = slave;
  } else {
    ::signal(SIGPIPE, SIG_IGN);
    Pipe in;
    Pipe out;
    Pipe err;
    pid_ = fork();
    if (pid_ < 0) fail("fork");
    if (pid_ == 0) {
      dup2(in.read, STDIN_FILENO);
      dup2(out.write, STDOUT_FILENO);
      dup2(err.write, STDERR_FILENO);
      command.exec();
    }
    close(in.read);
    close(out.write);
    close(err.write);
    in_ = in.write;
    out_fd_ = out.read;
    err_fd_ = err.read;
  }
}

Child::~Child() {
  if (!done_) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (in_ >= 0 && in_ != out_fd_) close(in_);
  if (out_fd_ >= 0) close(out_fd_);
  if (err_fd_ >= 0) close(err_fd_);
  if (slave_ >= 0) close(slave_);
}

// Reads what is there within timeout_ms; false once every output has ended.
bool Child::pump(int timeout_ms) {
  std::array<pollfd, 2> fds{{{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}}};
  if (out_fd_ < 0 && err_fd_ < 0) return false;
  const int n = poll(fds.data(), fds.size(), timeout_ms);
  if (n <= 0) return true;
  for (std::size_t i = 0; i < fds.size(); ++i) {
    if (fds[i].fd < 0 || fds[i].revents == 0) continue;
    int& fd = i == 0 ? out_fd_ : err_fd_;
    std::array<char, 4096> buf{};
    const ssize_t got = read(fd, buf.data(), buf.size());
    if (got > 0) {
      (i == 0 ? out_ : err_).append(buf.data(), static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      // End of file, or EIO once a terminal's other side is gone.
      if (fd != in_) close(fd);
      fd = -1;
    }
  }
  return true;
}

// Whether some output is readable right now.
bool Child::readable() {
  std::array<pollfd, 2> fds{{{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}}};
  return poll(fds.data(), fds.size(), 0) > 0;
}

void Child::reap(int status) {
  done_ = true;
  exited_ = WIFEXITED(status);
  code_ = exited_ ? WEXITSTATUS(status) : WTERMSIG(status);
}

bool Child::read_until(std::string_view needle) {
  return read_until([needle](const std::string& out) {
    return console_text(out).find(needle) != std::string::npos;
  });
}

bool Child::read_until(const std::function<bool(const std::string&)>& seen_in) {
  const auto start = std::chrono::steady_clock::now();
  const long limit =
      std::chrono::duration_cast<std::chrono::milliseconds>(hang_limit).count();
  const auto seen = [&] { return seen_in(out_); };
  while (!seen()) {
    if (elapsed_ms(start) > limit) return false;
    if (!running()) {
      // Collect whatever the child wrote before it ended.
      while (readable() && pump(0)) {
      }
      return seen();
    }
    pump(50);
  }
  return true;
}

void Child::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(in_, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      fail("write");
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

void Child::close_input() {
  if (mode_ == Mode::pipes && in_ >= 0) {
    close(in_);
    in_ = -1;
  }
}

void Child::stop_reading() {
  if (mode_ == Mode::pipes && out_fd_ >= 0) {
    close(out_fd_);
    out_fd_ = -1;
  }
}

bool Child::running() {
  if (done_) return false;
  int status = 0;
  const pid_t r = waitpid(pid_, &status, WNOHANG);
  if (r == pid_) {
    reap(status);
    return false;
  }
  return true;
}

void Child::wait() {
  const auto start = std::chrono::steady_clock::now();
  const long limit =
      std::chrono::duration_cast<std::chrono::milliseconds>(hang_limit).count();
  while (running()) {
    if (elapsed_ms(start) > limit) {
      kill(pid_, SIGKILL);
    }
    pump(50);
  }
  // The rest of the output, which on a terminal may still be queued.
  while (readable() && pump(0)) {
  }
}

void Child::send_signal(int signo) { kill(pid_, signo); }

termios Child::terminal_settings() const {
  termios t{};
  if (tcgetattr(slave_, &t) != 0) fail("tcgetattr");
  return t;
}

}  // namespace testing_support
