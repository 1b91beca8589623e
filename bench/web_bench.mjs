// What the web page costs a visitor, in headless Chromium:
//   - the bytes downloaded to reach the first question, each file as a
//     server that gzips sends it (level 6, the usual default);
//   - the time from opening the page to the first question on the screen,
//     against the floor (the same terminal writing one line, no WebAssembly),
//     loaded side by side: on a first visit, each load in a fresh browser
//     context (no cache); and on a repeat visit, in a context that has
//     visited before, with its service worker running and stopped (the
//     page from its worker; the floor from the browser's HTTP cache, served
//     with a Cache-Control of an hour as the page is, and the floor as an
//     offline app, from a cache-first worker);
//     with where the page's time goes (the terminal on the screen, the
//     program fetched, compiled, instantiated, its first question);
//   - Lighthouse's scores, mobile and desktop, for the page and the floor,
//     served gzipped as a web host serves them;
//   - the longest the page is kept busy at a time (Chromium's long tasks)
//     while the program works through 20 000 pasted lines, and how long
//     that takes in all.
// Run by bench/web.sh, which builds the page. Goals: a first visit 1.25x the
// floor, a repeat visit 1.15x, 400 KiB; accessibility, best practices and
// SEO 100, mobile and desktop.
//   [TIMES_ONLY=1] node web_bench.mjs <folder with the page and the floor page> [rounds] [loads]

import { gzipSync } from 'node:zlib';
import { readdir, readFile } from 'node:fs/promises';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import { chromiumArguments, copyInto, pasteCopied, serveFolder } from '../support/web_fixture.mjs';

const [folder, rounds = '7', loads = '10'] = process.argv.slice(2);
// The program's texts.
const texts = JSON.parse(await readFile(new URL('../support/texts.json', import.meta.url), 'utf8'));
const question = texts.first_question;
const { server, origin } = await serveFolder(folder, { cacheFor: 3600 });
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  args: chromiumArguments,
});

// Watches a page load: when the terminal is on the screen, the program's
// fetch, compile and instantiation, and the first question.
function watch(text) {
  const at = () => performance.now();
  window.timings = {};
  for (const [name, step] of [['compileStreaming', 'compile'], ['compile', 'compile'],
    ['instantiate', 'instantiate']]) {
    const real = WebAssembly[name].bind(WebAssembly);
    WebAssembly[name] = async (...args) => {
      window.timings[`${step}Start`] ??= at();
      const result = await real(...args);
      window.timings[`${step}End`] = at();
      return result;
    };
  }
  // The page instantiates its program at once where it can.
  WebAssembly.Instance = new Proxy(WebAssembly.Instance, {
    construct(real, args) {
      window.timings.instantiateStart ??= at();
      const instance = Reflect.construct(real, args);
      window.timings.instantiateEnd = at();
      return instance;
    },
  });
  new MutationObserver((changes, observer) => {
    const rows = document.querySelector('.xterm-rows');
    if (rows) window.timings.terminal ??= at();
    if (rows && rows.textContent.replace(/\s/g, ' ').includes(text.trim())) {
      window.timings.question = at();
      observer.disconnect();
    }
  }).observe(document, { childList: true, subtree: true, characterData: true });
}
async function load(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.timings.question, { timeout: 60_000 });
  return page.evaluate(() => {
    const wasm = performance.getEntriesByType('resource').find((e) => new URL(e.name).pathname.endsWith('/christmas_day.wasm'));
    const document = performance.getEntriesByType('navigation')[0];
    return {
      ...window.timings,
      fetchStart: wasm?.startTime,
      fetchEnd: wasm?.responseEnd,
      // By the worker, or by the routes it gave the browser to its cache.
      byWorker: document.workerStart > 0 || document.workerMatchedSourceType === 'cache',
    };
  });
}

// Opens a page in a fresh context; gives the timings of its load (the
// milliseconds from the start of navigation) and the files it asked for.
// A repeat visit is a second load in a context that has loaded it before,
// and whose service worker, if the page has one (`worker`), serves it:
// still running from the loads before, or stopped (`stopped`), as it is for
// a visitor who comes back later.
async function open(file, { repeat = false, worker = false, stopped = false } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const asked = [];
  page.on('request', (r) => asked.push(new URL(r.url()).pathname));
  await page.evaluateOnNewDocument(watch, question);
  const url = `${origin}/${file}`;
  let timings = await load(page, url);
  if (repeat) {
    if (worker) {
      await page.evaluate(() => navigator.serviceWorker.ready);
      while (!await page.evaluate(() => navigator.serviceWorker.controller)) {
        await load(page, url);
      }
    }
    if (stopped) {
      await stopWorkers(page);
    }
    asked.length = 0;
    timings = await load(page, url);
  }
  await context.close();
  const { byWorker, ...steps } = timings;
  if (byWorker !== worker) {
    throw new Error(`${file}: ${byWorker ? 'served by a worker' : 'not served by its worker'}`);
  }
  return { ms: timings.question, timings: steps, asked };
}

// Stops the service workers of the page's context, as the browser does with
// an idle one, and waits until they are.
async function stopWorkers(page) {
  const devtools = await page.createCDPSession();
  let timer;
  const stopped = new Promise((done, failed) => {
    devtools.on('ServiceWorker.workerVersionUpdated', ({ versions }) => {
      if (versions.length && versions.every((v) => v.runningStatus === 'stopped')) done();
    });
    timer = setTimeout(() => failed(new Error('the service worker did not stop')), 30_000);
  });
  await devtools.send('ServiceWorker.enable');
  await devtools.send('ServiceWorker.stopAllWorkers');
  await stopped.finally(() => clearTimeout(timer));
  await devtools.detach();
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
// What the service worker then fetches on its own, to keep the whole page.
let kept = 0;
for (const name of await readdir(folder)) {
  if (!name.startsWith('web_floor')) {
    kept += gzipSync(await readFile(path.join(folder, name)), { level: 6 }).length;
  }
}
console.log(`kept for offline use by the service worker, fetched after: ${(kept / 1024).toFixed(1)} KiB gzipped`);

// Each visit: rounds of loads of the floors and the page side by side, the
// median ratio of each round to the floor that is like it (for a repeat
// visit, the floor page as an offline app, with a cache-first worker); and
// the median of each step of the page's loads, where its time beyond the
// floor's goes.
const plainFloor = ['floor', 'web_floor.html', { worker: false, stopped: false }];
const workerFloor = ['floor with a worker', 'web_floor.html?worker', { worker: true }];
const visits = [
  { name: 'first visit', goal: 1.25, floors: [plainFloor], page: {} },
  { name: 'repeat visit, the worker running', goal: 1.15, floors: [plainFloor, workerFloor],
    page: { repeat: true, worker: true } },
  { name: 'repeat visit, the worker stopped', goal: 1.15, floors: [workerFloor],
    page: { repeat: true, worker: true, stopped: true } },
];
for (const { name, goal, floors, page: how } of visits) {
  console.log(`\n${name}:`);
  const ratios = [];
  const steps = {};
  const all = { page: [] };
  for (let round = 1; round <= Number(rounds); round++) {
    const times = { page: [] };
    for (let i = 0; i < Number(loads); i++) {
      for (const [floor, file, options] of floors) {
        (times[floor] ??= []).push((await open(file, { ...how, ...options })).ms);
      }
      const loaded = await open('index.html', how);
      times.page.push(loaded.ms);
      for (const [step, ms] of Object.entries(loaded.timings)) {
        if (ms !== undefined) (steps[step] ??= []).push(ms);
      }
    }
    const like = floors.at(-1)[0];
    const ratio = median(times.page) / median(times[like]);
    ratios.push(ratio);
    for (const [side, ms] of Object.entries(times)) (all[side] ??= []).push(...ms);
    console.log(`  round ${round}: ${Object.entries(times).map(([side, ms]) => `${side} ${median(ms).toFixed(1)} ms`).join(', ')}, `
      + `ratio to the ${like} ${ratio.toFixed(2)}`);
  }
  for (const [side, ms] of Object.entries(all)) {
    console.log(`  ${side}: median ${median(ms).toFixed(1)} ms (min ${Math.min(...ms).toFixed(1)}, max ${Math.max(...ms).toFixed(1)})`);
  }
  console.log(`  first question: median ratio to the ${floors.at(-1)[0]} ${median(ratios).toFixed(2)}x `
    + `(min ${Math.min(...ratios).toFixed(2)}, max ${Math.max(...ratios).toFixed(2)}; goal: ${goal}x)`);
  const at = (step) => (steps[step] ? median(steps[step]).toFixed(1) : '-');
  console.log(`  the page, median ms from navigation: terminal on the screen ${at('terminal')}; `
    + `program fetched ${at('fetchStart')} to ${at('fetchEnd')}; compiled ${at('compileStart')} to `
    + `${at('compileEnd')}; instantiated by ${at('instantiateEnd')}; first question ${at('question')}`);
}

// Lighthouse, on each page, on a phone and on a computer; with TIMES_ONLY=1,
// the benchmark ends here, for a quick comparison of the times.
if (process.env.TIMES_ONLY === '1') {
  await browser.close();
  server.close();
  process.exit(0);
}
const gzipped = await serveFolder(folder, { gzip: true });
const categories = ['performance', 'accessibility', 'best-practices', 'seo'];
console.log(`\nLighthouse, served gzipped:\n${''.padEnd(22)} ${categories.map((c) => c.padStart(15)).join('')}`);
for (const [name, file] of [['page', 'index.html'], ['floor', 'web_floor.html']]) {
  for (const [form, config] of [['mobile', undefined], ['desktop', desktopConfig]]) {
    const tab = await browser.newPage();
    const { lhr } = await lighthouse(`${gzipped.origin}/${file}`,
      { output: 'json', logLevel: 'error', onlyCategories: categories }, config, tab);
    await tab.close();
    const scores = categories.map((c) => String(Math.round(lhr.categories[c].score * 100)).padStart(15));
    console.log(`${`${name}, ${form}`.padEnd(22)} ${scores.join('')}   (Lighthouse ${lhr.lighthouseVersion}; `
      + `${lhr.audits['font-size'].displayValue ?? 'text size not judged'})`);
    for (const c of categories.slice(1)) {
      for (const ref of lhr.categories[c].auditRefs) {
        const audit = lhr.audits[ref.id];
        if (ref.weight > 0 && audit.score !== null && audit.score < 1) {
          console.log(`    ${c}: ${audit.id}: ${audit.title}`);
        }
      }
    }
  }
}
await gzipped.stop();

// A paste of 20 000 bad lines and a year, worked through.
const context = await browser.createBrowserContext();
const tab = await context.newPage();
await tab.evaluateOnNewDocument(() => {
  window.longest = 0;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) window.longest = Math.max(window.longest, entry.duration);
  }).observe({ type: 'longtask', buffered: true });
});
await tab.goto(`${origin}/index.html`);
const shows = (text) => tab.waitForFunction((t) => document.querySelector('.xterm-rows')
  ?.textContent.replace(/\s/g, ' ').includes(t), { timeout: 300_000, polling: 50 }, text);
await shows(question.trim());
// Copied first, as a visitor copies from elsewhere: only the paste is timed.
await copyInto(tab, `${'x\n'.repeat(20_000)}20\n25\n`);
await tab.evaluate(() => { window.longest = 0; });
const started = performance.now();
await pasteCopied(tab);
await shows(texts.pause_prompt.trim());
const took = performance.now() - started;
console.log(`\n20 000 pasted lines and a year: answered in ${(took / 1000).toFixed(1)} s; `
  + `the longest the page was busy at a time: ${(await tab.evaluate(() => window.longest)).toFixed(0)} ms`);
await context.close();

await browser.close();
server.close();
