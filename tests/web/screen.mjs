// What the page's tests read of its terminal, in every engine: the program's
// texts as a visitor reads them (support/texts.json), and the terminal's rows
// as drawn.
import { readFileSync } from 'node:fs';

export const texts = JSON.parse(readFileSync(new URL('../../support/texts.json', import.meta.url), 'utf8'));
export const firstQuestion = texts.first_question;
export const lastQuestion = texts.last_question;
export const pause = `${texts.closing}${texts.pause_prompt}`;
// The introduction's lines, and a message as the screen shows it (the bell
// is heard, not seen).
export const introLines = texts.intro.trimEnd().split('\n');
export const messageShown = (message) => texts[message].replace('\u0007', '').trim();
// The answer for <year>, whose Christmas falls on the weekday <number> (0,
// Sunday, to 6), in the tense the program gives it.
export const answerFor = (year, number) => `${texts.result_opening}${year}${year <= 2020 ? texts.past : texts.future}${texts.weekdays[number].trim()}`;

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
