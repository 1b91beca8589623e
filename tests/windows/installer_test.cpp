// The Windows installer as an administrator uses it, under Wine: silent
// install, what it puts where (files, Start-menu shortcuts, the entry in
// Settings > Apps), the installed program answering through its shortcut,
// installing again and over an older version, a folder of one's own, and a
// silent uninstall that leaves nothing behind.
//
// The target file names the installer as the program, with Wine as its
// launcher and a Wine prefix of these tests' own; CHRISTMAS_DAY_VERSION is
// the version it installs and CHRISTMAS_DAY_OLDER_INSTALLER the same program
// packed as an older version.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child.hpp"
#include "texts.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::Outcome;
using testing_support::target;
namespace t = texts;

const std::string uninstall_key =
    R"(HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall)";
const std::string our_key = uninstall_key + R"(\christmas_day)";
const std::string publisher_key = R"(HKLM\Software\the christmas_day authors)";
const std::string default_folder = R"(C:\Program Files\christmas_day)";
const std::string start_menu_folder =
    R"(C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Giorno di Natale (christmas_day))";
const std::string shortcut = start_menu_folder + R"(\Giorno di Natale.lnk)";
const std::string desktop_shortcut =
    R"(C:\users\Public\Desktop\Giorno di Natale.lnk)";

std::string environment(const char* name) {
  target();  // sets the target file's environment
  const char* value = std::getenv(name);
  if (value == nullptr) throw std::runtime_error(std::string(name) + " unset");
  return value;
}

// Where a path of the Windows machine is in the Wine prefix.
fs::path on_disk(std::string windows_path) {
  if (windows_path.size() < 3 || windows_path.compare(1, 2, ":\\") != 0) {
    throw std::runtime_error("not an absolute Windows path: " + windows_path);
  }
  std::string rest = windows_path.substr(3);
  for (char& c : rest) {
    if (c == '\\') c = '/';
  }
  return fs::path(environment("WINEPREFIX")) / "drive_c" / rest;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A Windows program under Wine, on pipes, to its end; an empty name is the
// target, the installer.
Outcome windows_command(const std::string& program,
                        std::vector<std::string> arguments = {},
                        std::string_view input = "") {
  testing_support::RunOptions options;
  options.program = program;
  options.arguments = std::move(arguments);
  // Not the seconds Wine's desktop lingers after an installer, holding on to
  // the output it inherited.
  options.until_exit = true;
  return testing_support::run(input, options);
}

// The values of a registry key in the 64-bit view, or nothing if there is no
// such key.
std::map<std::string, std::string> registry_values(const std::string& key,
                                                   const char* view = "64") {
  const Outcome o =
      windows_command("reg", {"query", key, std::string("/reg:") + view});
  std::map<std::string, std::string> values;
  if (!o.exited || o.code != 0) return values;
  values[""] = "";  // the key exists
  std::istringstream lines(testing_support::console_text(o.out));
  for (std::string line; std::getline(lines, line);) {
    // "    Name    REG_SZ    value"
    const std::size_t type = line.find("    REG_");
    if (!line.starts_with("    ") || type == std::string::npos) continue;
    const std::size_t value = line.find("    ", type + 4);
    values[line.substr(4, type - 4)] =
        value == std::string::npos ? "" : line.substr(value + 4);
  }
  return values;
}

bool registry_key_exists(const std::string& key, const char* view = "64") {
  return !registry_values(key, view).empty();
}

// The subkeys of the uninstall key that are ours.
int apps_entries() {
  const Outcome o = windows_command("reg", {"query", uninstall_key, "/reg:64"});
  int n = 0;
  std::istringstream lines(testing_support::console_text(o.out));
  for (std::string line; std::getline(lines, line);) {
    if (line.find("christmas_day") != std::string::npos) ++n;
  }
  return n;
}

std::uint32_t le(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) {
    v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
  }
  return v;
}

// The program a Windows shortcut opens: the local path in its link
// information (the .lnk format's LinkInfo).
std::string shortcut_target(const std::string& lnk) {
  constexpr std::uint32_t has_id_list = 1;
  constexpr std::uint32_t has_link_info = 2;
  const std::uint32_t flags = le(lnk, 0x14, 4);
  std::size_t at = 0x4c;
  if (flags & has_id_list) at += 2 + le(lnk, at, 2);
  if (!(flags & has_link_info)) return "";
  const std::size_t path = at + le(lnk, at + 16, 4);
  return std::string(lnk.c_str() + path);
}

// A Windows program's headers as `objdump -p` prints them (the target names
// MinGW's objdump).
std::string pe_headers(const fs::path& exe) {
  const std::string command =
      environment("OBJDUMP") + " -p '" + exe.string() + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"),
                                             pclose);
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string text;
  std::array<char, 4096> buf{};
  for (std::size_t got = 0;
       (got = std::fread(buf.data(), 1, buf.size(), pipe.get())) > 0;) {
    text.append(buf.data(), got);
  }
  return text;
}

// What is left of an installation in that folder, described; empty when
// nothing is.
std::string leftovers(const std::string& folder) {
  std::string left;
  for (const std::string& path :
       {folder, start_menu_folder, shortcut, desktop_shortcut}) {
    if (fs::exists(on_disk(path))) left += path + "\n";
  }
  for (const std::string& key : {our_key, publisher_key}) {
    if (registry_key_exists(key)) left += key + "\n";
  }
  return left;
}

// Runs the uninstaller silently. It copies itself away and returns at once,
// so its end is waited for as what it leaves: nothing, within the limit.
void uninstall_silently(const std::string& folder) {
  const Outcome o = windows_command(folder + R"(\Uninstall.exe)", {"/S"});
  ASSERT_TRUE(o.exited && o.code == 0) << "the uninstaller failed";
  const auto start = std::chrono::steady_clock::now();
  std::string left = leftovers(folder);
  while (!left.empty() && std::chrono::steady_clock::now() - start <
                              testing_support::hang_limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    left = leftovers(folder);
  }
  EXPECT_EQ(left, "") << "left behind by the uninstaller";
}

void install_silently(std::vector<std::string> arguments = {},
                      const std::string& installer = "") {
  arguments.insert(arguments.begin(), "/S");
  const Outcome o = windows_command(installer, std::move(arguments));
  ASSERT_TRUE(o.exited) << "ended by signal " << o.code;
  ASSERT_EQ(o.code, 0) << o.out << o.err;
}

// The program the Start-menu shortcut opens answers a year, byte for byte.
void expect_the_shortcut_answers(const std::string& folder) {
  const std::string program = folder + R"(\bin\christmas_day.exe)";
  ASSERT_TRUE(fs::exists(on_disk(shortcut))) << shortcut;
  EXPECT_EQ(shortcut_target(read_file(on_disk(shortcut))), program);
  // A console program: a shortcut opens it in a console window.
  EXPECT_TRUE(std::regex_search(pe_headers(on_disk(program)),
                                std::regex(R"(\nSubsystem\s+00000003\s)")));

  const Outcome o = windows_command(program, {}, "20\n5\n");
  ASSERT_TRUE(o.exited && o.code == 0) << o.out << o.err;
  const std::string expected =
      std::string(t::intro) + std::string(t::first_prompt) +
      std::string(t::last_prompt) + t::result("2005", t::past, 0);
  const std::string out = testing_support::console_text(o.out);
  ASSERT_GT(out.size(), expected.size()) << "no PAUSE prompt:\n" << out;
  EXPECT_EQ(out.substr(0, expected.size()), expected);
}

class Installer : public ::testing::Test {
 protected:
  // Whatever an earlier, failed test left installed goes first.
  void SetUp() override {
    for (const std::string& folder : {default_folder, chosen_folder}) {
      if (fs::exists(on_disk(folder + R"(\Uninstall.exe)"))) {
        uninstall_silently(folder);
      }
    }
    ASSERT_EQ(leftovers(default_folder), "");
  }
  const std::string chosen_folder = R"(C:\Natale)";
};

TEST_F(Installer, IsA64BitWindowsProgram) {
  const std::string headers = pe_headers(target().argv.back());
  EXPECT_NE(headers.find("file format pei-x86-64"), std::string::npos)
      << headers;
  EXPECT_NE(headers.find("(PE32+)"), std::string::npos) << headers;
}

TEST_F(Installer, SilentInstallShortcutAppsEntryAndSilentUninstall) {
  ASSERT_NO_FATAL_FAILURE(install_silently());

  for (const char* file :
       {R"(\bin\christmas_day.exe)", R"(\README.txt)", R"(\LICENSE.txt)",
        R"(\THIRD_PARTY_NOTICES.txt)", R"(\Uninstall.exe)"}) {
    EXPECT_TRUE(fs::is_regular_file(on_disk(default_folder + file))) << file;
  }
  // The Start menu's shortcuts, named in the program's language: the
  // program's and the uninstaller's.
  std::vector<std::string> start_menu;
  for (const auto& entry : fs::directory_iterator(on_disk(start_menu_folder))) {
    start_menu.push_back(entry.path().filename().string());
  }
  std::sort(start_menu.begin(), start_menu.end());
  EXPECT_EQ(start_menu,
            (std::vector<std::string>{"Disinstalla Giorno di Natale.lnk",
                                      "Giorno di Natale.lnk"}));
  EXPECT_EQ(shortcut_target(read_file(on_disk(
                start_menu_folder + R"(\Disinstalla Giorno di Natale.lnk)"))),
            default_folder + R"(\Uninstall.exe)");
  EXPECT_FALSE(fs::exists(on_disk(R"(C:\Program Files (x86)\christmas_day)")));
  EXPECT_FALSE(fs::exists(on_disk(desktop_shortcut)))
      << "a desktop shortcut nobody asked for";
  ASSERT_NO_FATAL_FAILURE(expect_the_shortcut_answers(default_folder));

  std::map<std::string, std::string> entry = registry_values(our_key);
  EXPECT_EQ(entry["DisplayName"], "Giorno di Natale (christmas_day)");
  EXPECT_EQ(entry["DisplayVersion"], environment("CHRISTMAS_DAY_VERSION"));
  EXPECT_EQ(entry["Publisher"], "the christmas_day authors");
  EXPECT_EQ(entry["DisplayIcon"], default_folder + R"(\bin\christmas_day.exe)");
  EXPECT_EQ(entry["UninstallString"],
            "\"" + default_folder + R"(\Uninstall.exe")");
  EXPECT_EQ(entry["QuietUninstallString"],
            "\"" + default_folder + R"(\Uninstall.exe" /S)");
  EXPECT_EQ(entry["NoModify"], "0x1");
  EXPECT_EQ(entry["NoRepair"], "0x1");
  // In KiB, as Settings > Apps reads it: the exe alone is more than 100.
  EXPECT_GT(std::strtoul(entry["EstimatedSize"].c_str(), nullptr, 16), 100u);
  EXPECT_FALSE(registry_key_exists(our_key, "32"))
      << "registered in the 32-bit view";
  std::cout << "Apps & features entry:\n";
  for (const auto& [name, value] : entry) {
    if (!name.empty()) std::cout << "  " << name << " = " << value << "\n";
  }

  uninstall_silently(default_folder);
}

TEST_F(Installer, AgainAndOverAnOlderVersionLeavesOneProgramAndOneEntry) {
  ASSERT_NO_FATAL_FAILURE(
      install_silently({}, environment("CHRISTMAS_DAY_OLDER_INSTALLER")));
  EXPECT_EQ(registry_values(our_key)["DisplayVersion"], "0.9.0");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "over the older version" : "over itself");
    ASSERT_NO_FATAL_FAILURE(install_silently());
    EXPECT_EQ(apps_entries(), 1);
    EXPECT_EQ(registry_values(our_key)["DisplayVersion"],
              environment("CHRISTMAS_DAY_VERSION"));
    int folders = 0;
    for (const auto& entry :
         fs::directory_iterator(on_disk(R"(C:\Program Files)"))) {
      if (entry.path().filename().string().starts_with("christmas_day")) {
        ++folders;
      }
    }
    EXPECT_EQ(folders, 1);
    ASSERT_NO_FATAL_FAILURE(expect_the_shortcut_answers(default_folder));
  }
  uninstall_silently(default_folder);
}

TEST_F(Installer, IntoAFolderOfOnesOwn) {
  ASSERT_NO_FATAL_FAILURE(install_silently({"/D=" + chosen_folder}));
  EXPECT_FALSE(fs::exists(on_disk(default_folder)));
  EXPECT_EQ(registry_values(our_key)["DisplayIcon"],
            chosen_folder + R"(\bin\christmas_day.exe)");
  ASSERT_NO_FATAL_FAILURE(expect_the_shortcut_answers(chosen_folder));
  uninstall_silently(chosen_folder);
}

}  // namespace
