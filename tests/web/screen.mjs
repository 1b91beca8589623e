// What the page's tests read of its terminal, in every engine: the program's
// questions and its pause as a visitor reads them, and the terminal's rows
// as drawn.

export const firstQuestion = "le prime due cifre dell'anno da voi considerato: ";
export const lastQuestion = "Inserite le ultime due cifre dell'anno da voi considerato: ";
export const pause = "Il programma e' terminato. Premere un tasto per continuare . . . ";

// Run in the page: the terminal's rows as drawn, and its columns (as the
// page declares them).
export const readScreen = () => ({
  rows: [...document.querySelectorAll('.xterm-rows > div')].map((row) => row.textContent),
  columns: Number(document.getElementById('terminale').dataset.colonne),
});

// The rows read, each to be padded to the terminal's width, so that a line
// the terminal wrapped reads on as one.
export const rowsOf = ({ rows, columns }) => Object.assign(rows, { columns });
export const flat = (rows) => rows.map((row) => row.padEnd(rows.columns ?? 80)).join('');
export const count = (text, part) => text.split(part).length - 1;
export const endsWith = (question) => (rows) => flat(rows).trimEnd().endsWith(question.trimEnd());
