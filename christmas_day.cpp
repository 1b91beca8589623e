// christmas_day: tells on which weekday Christmas Day fell or will fall in a
// year from 100 to 9999, asked of the user in two halves.

#include <array>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <ios>
#include <iostream>
#include <limits>
#include <string_view>

#if !defined(_WIN32)
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

namespace {

// The closing box. The address is ours; the blanks after it follow from its
// length so that the right edge of the box never moves.
constexpr std::string_view indirizzo_web = "www.giornodelnatale.example";
constexpr std::size_t larghezza_riquadro = 68;
constexpr std::size_t rientro_indirizzo = 10;

static_assert(1 + rientro_indirizzo + indirizzo_web.size() + 1 <=
                  larghezza_riquadro,
              "the web address does not fit in the closing box");

// "\n\t" + the 68 columns of the box line holding the address.
constexpr auto riga_indirizzo = [] {
  std::array<char, 2 + larghezza_riquadro> riga{};
  riga.fill(' ');
  riga[0] = '\n';
  riga[1] = '\t';
  riga[2] = '*';
  for (std::size_t i = 0; i < indirizzo_web.size(); ++i) {
    riga[2 + 1 + rientro_indirizzo + i] = indirizzo_web[i];
  }
  riga.back() = '*';
  return riga;
}();

// The prefix, then a whole row of the box in asterisks.
template <std::size_t N>
constexpr auto bordo(const char (&prefisso)[N]) {
  std::array<char, N - 1 + larghezza_riquadro> riga{};
  riga.fill('*');
  for (std::size_t i = 0; i + 1 < N; ++i) {
    riga[i] = prefisso[i];
  }
  return riga;
}
constexpr auto bordo_superiore = bordo("\n\n\n\t");
constexpr auto bordo_inferiore = bordo("\n\t");

constexpr std::array<std::string_view, 7> nomi_giorni = {
    "domenica.\n\n", "lunedi'.\n\n",  "martedi'.\n\n", "mercoledi'.\n\n",
    "giovedi'.\n\n", "venerdi'.\n\n", "sabato.\n\n"};

// Ends the run when standard input is exhausted before a year was given: the
// user (or the script feeding us) gets a clean line and a failing status.
[[noreturn]] void fine_input() {
  std::cout << "\n";
  std::cerr << "Fine dell'input: nessun anno da calcolare.\n";
  std::exit(1);
}

// A console that cannot be written to any more (closed, or gone) cannot be
// asked anything: stop, and say so where it may still be seen.
void verifica_output() {
  if (std::cout.bad()) {
    std::cerr << "Impossibile scrivere sull'output: programma interrotto.\n";
    std::exit(1);
  }
}

// One formatted integer extraction. `numero` tells whether digits were found;
// a number too large for an int keeps the saturated value extraction gives it,
// which the range checks then reject like any other out-of-range answer.
void estrai(int& valore, bool& numero) {
  verifica_output();
  // When only white space is left, extraction fails without storing
  // anything: a saturated value from the last answer must not look new.
  valore = 0;
  std::cin >> valore;
  numero = true;
  if (!std::cin.fail()) {
    return;
  }
  const bool saturato = valore == INT_MAX || valore == INT_MIN;
  if (saturato) {
    std::cin.clear(std::cin.rdstate() & ~std::ios::failbit);
    return;
  }
  if (std::cin.eof() || std::cin.bad()) {
    fine_input();
  }
  // No digits at all: whatever else is on the line is not an answer either.
  std::cin.clear();
  std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  numero = false;
}

}  // namespace

void leggi(int& prime_cifre, int& ultime_cifre) {
  std::cout << "Questo programma vi indica il giorno in cui cadra' o e' caduto "
               "il Natale";
  std::cout << "\nnell'anno da voi considerato. Dopo ogni inserimento di dati "
               "premete Invio.\n";

  bool numero = false;
  do {
    std::cout << "\nPer uscire senza eseguire il programma inserite 0. "
                 "Altrimenti inserite ";
    std::cout << "le prime due cifre dell'anno da voi considerato: ";
    estrai(prime_cifre, numero);
    if (!numero) {
      std::cout << "\aInserite solo cifre!";
      continue;
    }
    if (prime_cifre < 0) {
      std::cout << "\aGli anni negativi non esistono!";
    }
    if (prime_cifre > 99) {
      std::cout << "\aMassimo due cifre!";
    }
    if (prime_cifre == 0) {
      std::exit(0);
    }
  } while (!numero || prime_cifre < 0 || prime_cifre > 99);

  do {
    std::cout << "Inserite le ultime due cifre dell'anno da voi considerato: ";
    estrai(ultime_cifre, numero);
    if (!numero) {
      std::cout << "\aInserite solo cifre!\n";
      continue;
    }
    if (ultime_cifre < 0) {
      std::cout << "\aNon possono essere negative!\n";
    }
    if (ultime_cifre > 99) {
      std::cout << "\aMassimo due cifre!\n";
    }
  } while (!numero || ultime_cifre < 0 || ultime_cifre > 99);
}

void operazioni(int quarto_prime, int prime_cifre, int quarto_ultime,
                int ultime_cifre, int& giorno) {
  quarto_prime = prime_cifre / 4;
  quarto_ultime = ultime_cifre / 4;
  giorno = quarto_prime + ultime_cifre + quarto_ultime - 2 * prime_cifre + 50;
}

void stampa(int prime_cifre, int ultime_cifre, int giorno) {
  std::cout << "\nIl giorno di Natale dell'anno ";
  std::cout << prime_cifre;
  if (ultime_cifre <= 9) {
    std::cout << '0';
  }
  std::cout << ultime_cifre;
  if (prime_cifre <= 19 || (prime_cifre == 20 && ultime_cifre <= 20)) {
    std::cout << " e' stato ";
  } else {
    std::cout << " sara' ";
  }

  // The code is negative for many years from 2900 on.
  int numero_giorno = giorno % 7;
  if (numero_giorno < 0) {
    numero_giorno += 7;
  }
  std::cout << nomi_giorni.at(static_cast<std::size_t>(numero_giorno));

  std::cout.write(bordo_superiore.data(), bordo_superiore.size());
  // The two text lines of the box are left empty in this edition.
  std::cout << "";
  std::cout << "";
  std::cout.write(riga_indirizzo.data(), riga_indirizzo.size());
  std::cout.write(bordo_inferiore.data(), bordo_inferiore.size());
  std::cout << "\n\n\n\n\tIl programma e' terminato. ";
}

namespace {

#if defined(_WIN32)

// The command interpreter writes its own prompt and waits for one key.
int pausa() { return std::system("PAUSE"); }

#elif defined(__EMSCRIPTEN__)

// In a web page the terminal is the page's own and a browser has no signals
// to cut the wait short, nor pselect: the wait is one read, with the
// terminal out of line mode and echo, and the terminal left as found.
int pausa() {
  std::cout << "Premere un tasto per continuare . . . ";
  termios originale{};
  if (isatty(STDIN_FILENO) == 1 && tcgetattr(STDIN_FILENO, &originale) == 0) {
    termios attesa = originale;
    attesa.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    attesa.c_cc[VMIN] = 1;
    attesa.c_cc[VTIME] = 0;
    // TCSAFLUSH drops keys typed before the prompt was shown.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &attesa);
    // Up to a whole escape sequence, so that one key is one key.
    std::array<char, 32> tasto{};
    [[maybe_unused]] const ssize_t letti =
        read(STDIN_FILENO, tasto.data(), tasto.size());
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &originale);
  }
  std::cout << "\n";
  return 0;
}

#else

// POSIX has no PAUSE command, so this is the console's behaviour rebuilt: the
// same prompt, one key with no echo and no Enter, the terminal left as found.

constexpr std::array segnali_interruzione = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

extern "C" void segnale_ricevuto(int /*segnale*/) {}

using Intercettati = std::array<bool, segnali_interruzione.size()>;

// The signal among those intercepted that has been delivered, or 0.
int segnale_arrivato(const Intercettati& intercettato) {
  for (std::size_t i = 0; i < segnali_interruzione.size(); ++i) {
    struct sigaction attuale {};
    sigaction(segnali_interruzione[i], nullptr, &attuale);
    if (intercettato[i] && attuale.sa_handler == SIG_DFL) {
      return segnali_interruzione[i];
    }
  }
  return 0;
}

// Blocks until a key arrives (0) or one of the signals does (its number).
// The signals are blocked except inside pselect, so none slips in between.
int tasto_o_segnale(const sigset_t& sbloccati,
                    const Intercettati& intercettato) {
  // Up to a whole escape sequence, so that one key is one key.
  constexpr std::size_t byte_per_tasto = 32;
  for (;;) {
    fd_set pronti;
    FD_ZERO(&pronti);
    FD_SET(STDIN_FILENO, &pronti);
    const int esito = pselect(STDIN_FILENO + 1, &pronti, nullptr, nullptr,
                              nullptr, &sbloccati);
    if (esito > 0) {
      // What was read is the key; a failed read (a terminal hung up) ends
      // the wait just the same.
      std::array<char, byte_per_tasto> tasto{};
      [[maybe_unused]] const ssize_t letti =
          read(STDIN_FILENO, tasto.data(), tasto.size());
      return 0;
    }
    if (esito < 0 && errno != EINTR) {
      return 0;
    }
    if (const int segnale = segnale_arrivato(intercettato); segnale != 0) {
      return segnale;
    }
  }
}

// Waits for one key on the terminal on standard input. A signal that cuts the
// wait short still takes effect, but only after the terminal is restored. The
// handler does nothing and resets itself on delivery (SA_RESETHAND), so the
// signal that arrived is the one whose disposition is default again.
void attendi_tasto() {
  termios originale{};
  if (tcgetattr(STDIN_FILENO, &originale) != 0) {
    return;
  }

  sigset_t bloccati{};
  sigset_t precedente{};
  sigemptyset(&bloccati);
  for (const int segnale : segnali_interruzione) {
    sigaddset(&bloccati, segnale);
  }
  sigprocmask(SIG_BLOCK, &bloccati, &precedente);

  std::array<struct sigaction, segnali_interruzione.size()> disposizioni{};
  Intercettati intercettato{};
  for (std::size_t i = 0; i < segnali_interruzione.size(); ++i) {
    sigaction(segnali_interruzione[i], nullptr, &disposizioni[i]);
    // A signal the caller chose to ignore (nohup, a background job) stays so.
    if (disposizioni[i].sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction azione {};
    azione.sa_handler = segnale_ricevuto;
    azione.sa_flags = SA_RESETHAND;
    sigemptyset(&azione.sa_mask);
    sigaction(segnali_interruzione[i], &azione, nullptr);
    intercettato[i] = true;
  }

  termios attesa = originale;
  attesa.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  attesa.c_cc[VMIN] = 1;
  attesa.c_cc[VTIME] = 0;
  // Ctrl-Z would stop us with the terminal still in this mode: make it a key.
  attesa.c_cc[VSUSP] = _POSIX_VDISABLE;
  // TCSAFLUSH drops keys typed before the prompt was shown.
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &attesa);

  const int arrivato = tasto_o_segnale(precedente, intercettato);

  // TCSAFLUSH again: the rest of a key that sent several bytes must not reach
  // whatever reads the terminal after us.
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &originale);
  for (std::size_t i = 0; i < segnali_interruzione.size(); ++i) {
    if (intercettato[i]) {
      sigaction(segnali_interruzione[i], &disposizioni[i], nullptr);
    }
  }
  sigprocmask(SIG_SETMASK, &precedente, nullptr);
  if (arrivato != 0) {
    static_cast<void>(std::raise(arrivato));
  }
}

int pausa() {
  std::cout << "Premere un tasto per continuare . . . ";
  // Without a terminal there is nobody to press a key.
  if (isatty(STDIN_FILENO) == 1) {
    attendi_tasto();
  }
  std::cout << "\n";
  return 0;
}

#endif

}  // namespace

int main() {
  // Every prompt must be on the console before the next read and all output
  // before the pause, also when standard output is a pipe.
  std::ios::sync_with_stdio(false);
  std::cout << std::unitbuf;

  int quarto_prime = 0;
  int quarto_ultime = 0;
  int prime_cifre = 0;
  int ultime_cifre = 0;
  int giorno = 0;

  leggi(prime_cifre, ultime_cifre);
  operazioni(quarto_prime, prime_cifre, quarto_ultime, ultime_cifre, giorno);
  stampa(prime_cifre, ultime_cifre, giorno);
  verifica_output();
  static_cast<void>(pausa());
  return 0;
}
