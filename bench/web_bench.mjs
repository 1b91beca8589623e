// The web page's two costs to a visitor, in headless Chromium:
//   - the bytes downloaded to reach the first question, each file as a
//     server that gzips sends it (level 6, the usual default);
//   - the time from opening the page to the first question on the screen,
//     against the floor (the same terminal writing one line, no WebAssembly),
//     loaded side by side, each load in a fresh browser context (no cache).
// Run by bench/web.sh, which builds the page. Goals: 1.5x the floor, 400 KiB.
//   node web_bench.mjs <folder with the page and the floor page> [rounds] [loads]

import { gzipSync } from 'node:zlib';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { chromiumArguments, serveFolder } from './web_fixture.mjs';

const [folder, rounds = '7', loads = '10'] = process.argv.slice(2);
const question = "le prime due cifre dell'anno da voi considerato: ";
const { server, origin } = await serveFolder(folder);
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  args: chromiumArguments,
});

// Opens a page in a fresh context; gives the milliseconds from the start of
// navigation to the question on the screen, and the files it asked for.
async function open(file) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const asked = [];
  page.on('request', (r) => asked.push(new URL(r.url()).pathname));
  await page.evaluateOnNewDocument((text) => {
    new MutationObserver((changes, observer) => {
      const rows = document.querySelector('.xterm-rows');
      if (rows && rows.textContent.replace(/\s/g, ' ').includes(text.trim())) {
        window.shownAt = performance.now();
        observer.disconnect();
      }
    }).observe(document, { childList: true, subtree: true, characterData: true });
  }, question);
  await page.goto(`${origin}/${file}`);
  const shown = await page.waitForFunction(() => window.shownAt, { timeout: 60_000 });
  const ms = await shown.jsonValue();
  await context.close();
  return { ms, asked };
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const { asked } = await open('index.html');
let bytes = 0;
for (const name of new Set(asked)) {
  const body = await readFile(path.join(folder, name === '/' ? 'index.html' : name));
  const sent = gzipSync(body, { level: 6 }).length;
  bytes += sent;
  console.log(`${name.padEnd(22)} ${String(body.length).padStart(8)} B, gzipped ${String(sent).padStart(7)} B`);
}
console.log(`downloaded: ${(bytes / 1024).toFixed(1)} KiB gzipped (goal: 400 KiB)`);

const ratios = [];
for (let round = 1; round <= Number(rounds); round++) {
  const page = [];
  const floor = [];
  for (let i = 0; i < Number(loads); i++) {
    floor.push((await open('web_floor.html')).ms);
    page.push((await open('index.html')).ms);
  }
  const ratio = median(page) / median(floor);
  ratios.push(ratio);
  console.log(`round ${round}: floor ${median(floor).toFixed(1)} ms, page ${median(page).toFixed(1)} ms, ratio ${ratio.toFixed(2)}`);
}
console.log(`first question: median ratio to the floor ${median(ratios).toFixed(2)}x `
  + `(min ${Math.min(...ratios).toFixed(2)}, max ${Math.max(...ratios).toFixed(2)}; goal: 1.5x)`);
await browser.close();
server.close();
