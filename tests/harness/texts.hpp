// The program's console texts, written out independently of its source
// (support/texts.json, as texts_transcript.hpp), and helpers that build a
// whole expected dialogue from them.
#pragma once

#include <string>
#include <string_view>

#include "texts_transcript.hpp"

namespace texts {

inline constexpr std::string_view last_prompt = last_question;

inline const std::string closing_line = "\n\n\n\n\t" + std::string(closing);
// The pause's prompt, as the program writes it off Windows; after the key,
// the line ends.
inline const std::string posix_pause = std::string(pause_prompt) + "\n";

// Italian weekday literal for 0 = Sunday .. 6 = Saturday.
inline std::string_view weekday(unsigned number) { return weekdays.at(number); }

inline std::string banner() {
  const std::string row(box_width, '*');
  std::string address_line = "*" + std::string(10, ' ') + std::string(address);
  address_line += std::string(box_width - 1 - address_line.size(), ' ') + "*";
  return "\n\n\n\t" + row + "\n\t" + address_line + "\n\t" + row + closing_line;
}

// The result sentence and the banner, as written after the last answer.
inline std::string result(std::string_view year, std::string_view tense,
                          unsigned weekday_number) {
  return "\n" + std::string(result_opening) + std::string(year) +
         std::string(tense) + std::string(weekday(weekday_number)) + banner();
}

}  // namespace texts
