// The program's console texts, written out independently of its source, and
// helpers that build a whole expected dialogue from them.
#pragma once

#include <string>
#include <string_view>

namespace texts {

inline constexpr std::string_view intro =
    "Questo programma vi indica il giorno in cui cadra' o e' caduto il Natale"
    "\nnell'anno da voi considerato. Dopo ogni inserimento di dati premete "
    "Invio.\n";
inline constexpr std::string_view first_prompt =
    "\nPer uscire senza eseguire il programma inserite 0. Altrimenti inserite "
    "le prime due cifre dell'anno da voi considerato: ";
inline constexpr std::string_view last_prompt =
    "Inserite le ultime due cifre dell'anno da voi considerato: ";

inline constexpr std::string_view first_negative =
    "\aGli anni negativi non esistono!";
inline constexpr std::string_view first_too_big = "\aMassimo due cifre!";
inline constexpr std::string_view first_not_digits = "\aInserite solo cifre!";
inline constexpr std::string_view last_negative =
    "\aNon possono essere negative!\n";
inline constexpr std::string_view last_too_big = "\aMassimo due cifre!\n";
inline constexpr std::string_view last_not_digits = "\aInserite solo cifre!\n";

inline constexpr std::string_view end_of_input_error =
    "Fine dell'input: nessun anno da calcolare.\n";
inline constexpr std::string_view output_lost_error =
    "Impossibile scrivere sull'output: programma interrotto.\n";

inline constexpr std::string_view past = " e' stato ";
inline constexpr std::string_view future = " sara' ";

inline constexpr std::string_view address = "www.giornodelnatale.example";
inline constexpr std::size_t box_width = 68;

inline constexpr std::string_view result_opening =
    "Il giorno di Natale dell'anno ";
inline constexpr std::string_view closing = "Il programma e' terminato. ";
inline const std::string closing_line = "\n\n\n\n\t" + std::string(closing);
// The pause's prompt, as the program writes it off Windows; after the key,
// the line ends.
inline constexpr std::string_view pause_prompt =
    "Premere un tasto per continuare . . . ";
inline const std::string posix_pause = std::string(pause_prompt) + "\n";

// Italian weekday literal for 0 = Sunday .. 6 = Saturday.
inline std::string_view weekday(unsigned number) {
  static constexpr std::string_view names[] = {
      "domenica.\n\n", "lunedi'.\n\n",  "martedi'.\n\n", "mercoledi'.\n\n",
      "giovedi'.\n\n", "venerdi'.\n\n", "sabato.\n\n"};
  return names[number];
}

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
