// The Windows program at a console, as a user at the keyboard meets it. Wine
// gives the exe a console on a pseudo-terminal and draws that console there
// with cursor and erase sequences; the tests read the screen it draws, type
// each answer only once its question is on the screen, and press a key at
// the command interpreter's PAUSE.

#include <gtest/gtest.h>
#include <vterm.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "child.hpp"
#include "texts.hpp"

namespace {

using testing_support::Child;
namespace t = texts;

// The text a terminal shows for the bytes written to it, read off a terminal
// emulator (libvterm) of the harness's size. Lines that scroll off its top
// are kept, so that a whole dialogue can be read.
class Screen {
 public:
  explicit Screen(std::string_view bytes) {
    const std::unique_ptr<VTerm, void (*)(VTerm*)> vt(
        vterm_new(testing_support::terminal_rows,
                  testing_support::terminal_columns),
        vterm_free);
    if (!vt) throw std::bad_alloc();
    vterm_set_utf8(vt.get(), 1);
    VTermScreen* screen = vterm_obtain_screen(vt.get());
    static constexpr VTermScreenCallbacks callbacks = {
        .damage = nullptr,
        .moverect = nullptr,
        .movecursor = nullptr,
        .settermprop = nullptr,
        .bell = nullptr,
        .resize = nullptr,
        .sb_pushline = &Screen::scrolled_off,
        .sb_popline = nullptr};
    vterm_screen_set_callbacks(screen, &callbacks, this);
    vterm_screen_reset(screen, 1);
    vterm_input_write(vt.get(), bytes.data(), bytes.size());
    for (int row = 0; row < testing_support::terminal_rows; ++row) {
      std::vector<VTermScreenCell> cells(testing_support::terminal_columns);
      for (int col = 0; col < testing_support::terminal_columns; ++col) {
        vterm_screen_get_cell(screen, VTermPos{row, col}, &cells[col]);
      }
      add_line(cells.data(), testing_support::terminal_columns);
    }
  }

  // The lines on the screen, without trailing blanks or trailing empty
  // lines.
  std::string text() const {
    std::string r;
    for (const std::string& line : lines_) r += line + "\n";
    r.erase(r.find_last_not_of('\n') + 1);
    return r;
  }

 private:
  static int scrolled_off(int cols, const VTermScreenCell* cells, void* user) {
    static_cast<Screen*>(user)->add_line(cells, cols);
    return 1;
  }
  void add_line(const VTermScreenCell* cells, int cols) {
    std::string line;
    for (int col = 0; col < cols; ++col) {
      const uint32_t c = cells[col].chars[0];
      // An empty cell reads as a blank; the program writes only ASCII.
      line += c == 0 ? ' ' : c < 0x80 ? static_cast<char>(c) : '?';
    }
    line.erase(line.find_last_not_of(' ') + 1);
    lines_.push_back(line);
  }

  std::vector<std::string> lines_;
};

// What the screen shows for a text written by a program, typed answers
// included (each line feed of the text is a new line).
std::string shown(std::string_view text) {
  std::string bytes;
  for (const char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return Screen(bytes).text();
}

std::string on_screen(const Child& c) { return Screen(c.output()).text(); }

// Waits until the screen shows exactly `expected`.
bool screen_shows(Child& c, const std::string& expected) {
  return c.read_until(
      [&](const std::string& out) { return Screen(out).text() == expected; });
}

// As a person does: a moment after the question appeared. Keys typed before
// the console has set itself up can be lost.
void type(Child& c, std::string_view keys) {
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  c.send(keys);
}

std::string operator+(std::string_view a, std::string_view b) {
  return std::string(a).append(b);
}

const std::string intro_first = t::intro + t::first_prompt;

// Up to the last question, asked and on the screen.
void answer_the_first_question(Child& c) {
  ASSERT_TRUE(screen_shows(c, shown(intro_first))) << on_screen(c);
  type(c, "20\r");
  ASSERT_TRUE(screen_shows(c, shown(intro_first + "20\n" + t::last_prompt)))
      << on_screen(c);
}

TEST(Console, AsksBeforeEachReadAnswersAndThePauseWaitsForOneKey) {
  Child c(Child::Mode::terminal);
  // Each question is on the screen before the program has been given the
  // answer to it, so it was written before the program read.
  std::string expected = intro_first;
  ASSERT_TRUE(screen_shows(c, shown(expected))) << on_screen(c);
  type(c, "abc\r");
  expected += "abc\n" + t::first_not_digits + t::first_prompt;
  ASSERT_TRUE(screen_shows(c, shown(expected))) << on_screen(c);
  type(c, "20\r");
  expected += "20\n" + t::last_prompt;
  ASSERT_TRUE(screen_shows(c, shown(expected))) << on_screen(c);
  type(c, "5\r");
  expected += "5\n" + t::result("2005", t::past, 0);

  // Our whole text, then the interpreter's own PAUSE prompt on the line of
  // the closing words.
  const std::string ours = shown(expected);
  const auto pause_shown = [&](const std::string& out) {
    const std::string screen = Screen(out).text();
    return screen.size() > ours.size() &&
           screen.compare(0, ours.size(), ours) == 0;
  };
  ASSERT_TRUE(c.read_until(pause_shown)) << on_screen(c);
  const std::string screen = on_screen(c);
  EXPECT_EQ(screen.find('\n', ours.size()), std::string::npos)
      << "the PAUSE prompt is not on the line of the closing words:\n"
      << screen;

  // The PAUSE waits: the run is still going a moment later, although the
  // Enter after "5" was typed just before.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(c.running()) << "the PAUSE did not wait for a key";
  type(c, "x");
  c.wait();
  EXPECT_TRUE(c.exited());
  EXPECT_EQ(c.code(), 0);
}

// Ctrl-C at a question ends the run at once: no answer, no banner, no pause.
// On Windows the status would be STATUS_CONTROL_C_EXIT; Wine's console leaves
// the terminal's own Ctrl-C on, so the terminal turns it into SIGINT, after
// which Wine ends with a status of its own. The status is therefore printed,
// not checked.
TEST(Console, CtrlCAtAQuestionEndsTheRun) {
  Child c(Child::Mode::terminal);
  ASSERT_NO_FATAL_FAILURE(answer_the_first_question(c));
  type(c, "\x03");
  c.wait();
  ASSERT_TRUE(c.exited() || c.code() != SIGKILL) << "the run did not end";
  const std::string screen = on_screen(c);
  EXPECT_EQ(screen.find(t::result_opening), std::string::npos);
  // Without its full stop and blank, which a screen may not show at a line's
  // end.
  EXPECT_EQ(screen.find(t::closing.substr(0, t::closing.size() - 2)),
            std::string::npos);
  std::cout << "ended " << (c.exited() ? "with status " : "by signal ")
            << c.code() << "\n";
}

// The console's end of input, Ctrl-Z then Enter at the start of an answer:
// the end-of-input message, and status 1. The terminal's own suspend key is
// turned off, as a terminal that is to pass Ctrl-Z to Wine needs.
TEST(Console, CtrlZThenEnterIsTheEndOfInput) {
  testing_support::ChildOptions options;
  options.suspend_key = false;
  Child c(Child::Mode::terminal, options);
  ASSERT_NO_FATAL_FAILURE(answer_the_first_question(c));
  type(c, "\x1a\r");
  c.wait();
  ASSERT_TRUE(c.exited()) << "ended by signal " << c.code();
  EXPECT_EQ(c.code(), 1);
  const std::string screen = on_screen(c);
  const std::string message(
      t::end_of_input_error.substr(0, t::end_of_input_error.size() - 1));
  EXPECT_EQ(
      screen.substr(screen.size() - std::min(screen.size(), message.size())),
      message)
      << screen;
  EXPECT_EQ(screen.find(t::result_opening), std::string::npos);
}

}  // namespace
