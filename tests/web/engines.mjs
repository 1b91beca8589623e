// The page's browsers, one interface for the three engines its visitors use:
// Chromium and Firefox through puppeteer-core (Firefox over WebDriver BiDi),
// WebKit through WebKitGTK's WebKitWebDriver and its MiniBrowser, driven by
// selenium-webdriver, on an X display of its own (Xvfb). What a test does
// with a page is only what a visitor does, and what every engine's driver
// can do: open it, press keys, paste, click, run a script in it, reload it,
// open another address in it, take its picture.
//
//   const browser = await launch('webkit', settings);
//   const page = await browser.open(url);
//   await page.press('2', '0', 'Enter');       // keys, as typed
//   await page.ctrl('c');                      // with Control held
//   await page.shift('Tab');                   // with Shift held
//   await page.run((a) => ..., a);             // a script in the page,
//                                              // which may return a promise
//   await page.paste('19\n99\n');             // as a visitor pastes
//   await page.click('#ricomincia');
//   await page.resize({ width, height });      // the window's inner size
//   await page.reload();
//   await page.goto(url);
//   await page.screenshot(file);               // a PNG
//   await browser.close();
//
// The settings: for 'chromium' and 'firefox', { executable }; for 'webkit',
// { driver: WebKitWebDriver, browser: MiniBrowser }. browser.problems lists
// the errors each page reported in its console, where its driver hears them
// (browser.hearsConsole). In Chromium, browser.devtools is puppeteer's
// browser, for what only its DevTools protocol can be driven to do; else
// null.

import { spawn } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { Builder, By, Capabilities, Key } from 'selenium-webdriver';
import { chromiumArguments, copyScript, pasteInto, pasteTargetScript } from '../../support/web_fixture.mjs';

const size = { width: 900, height: 760 };
const limitMs = 30_000;

async function until(what, ready) {
  const end = Date.now() + limitMs;
  for (;;) {
    const result = await ready();
    if (result) return result;
    if (Date.now() > end) throw new Error(`no ${what} within ${limitMs} ms`);
    await new Promise((wait) => setTimeout(wait, 50));
  }
}

async function throughPuppeteer(engine, { executable }) {
  const browser = await puppeteer.launch(engine === 'firefox'
    ? { browser: 'firefox', executablePath: executable, headless: true }
    : { executablePath: executable, headless: true, args: chromiumArguments });
  const problems = [];
  return {
    hearsConsole: true,
    devtools: engine === 'chromium' ? browser : null,
    problems,
    open: async (url) => {
      const page = await browser.newPage();
      await page.setViewport(size);
      page.on('console', (m) => {
        if (m.type() === 'error' || m.type() === 'warn') problems.push(`${m.type()}: ${m.text()}`);
      });
      page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
      await page.goto(url);
      return {
        press: async (...keys) => {
          for (const key of keys) await page.keyboard.press(key);
        },
        ctrl: async (key) => {
          await page.keyboard.down('Control');
          await page.keyboard.press(key);
          await page.keyboard.up('Control');
        },
        shift: async (key) => {
          await page.keyboard.down('Shift');
          await page.keyboard.press(key);
          await page.keyboard.up('Shift');
        },
        run: (script, ...args) => page.evaluate(script, ...args),
        paste: (text) => pasteInto(page, text),
        click: (selector) => page.click(selector),
        resize: (viewport) => page.setViewport(viewport),
        reload: () => page.reload(),
        goto: (address) => page.goto(address),
        screenshot: (file) => page.screenshot({ path: file }),
      };
    },
    close: () => browser.close(),
  };
}

// A port nobody listens on now, for the driver to listen on.
function freePort() {
  return new Promise((found, failed) => {
    const probe = net.createServer().on('error', failed);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => found(port));
    });
  });
}

const keys = {
  Enter: Key.ENTER, Backspace: Key.BACK_SPACE, Delete: Key.DELETE,
  ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, ArrowUp: Key.ARROW_UP,
  ArrowDown: Key.ARROW_DOWN, Home: Key.HOME, End: Key.END, Tab: Key.TAB,
  Escape: Key.ESCAPE, Insert: Key.INSERT, PageUp: Key.PAGE_UP, PageDown: Key.PAGE_DOWN,
  F1: Key.F1, F2: Key.F2, F4: Key.F4,
};

async function throughWebKitWebDriver({ driver: driverProgram, browser: miniBrowser }) {
  const children = [];
  const started = (program, args, options) => {
    const child = spawn(program, args, options);
    children.push(child);
    return child;
  };
  const stop = async () => {
    for (const child of children.reverse()) {
      if (child.exitCode === null && child.signalCode === null) {
        const gone = new Promise((done) => child.once('exit', done));
        child.kill();
        await gone;
      }
    }
  };
  let driver;
  const folder = await mkdtemp(path.join(os.tmpdir(), 'christmas-day-webkit-'));
  try {
    // A display of its own: Xvfb picks a free number and writes it on fd 3.
    const xvfb = started('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', '1280x1024x24'],
      { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    let display = '';
    xvfb.stdio[3].on('data', (data) => { display += data; });
    await until('X display', () => display.includes('\n'));
    const port = await freePort();
    started(driverProgram, [`--port=${port}`, '--host=127.0.0.1'], {
      stdio: 'ignore',
      env: { ...process.env, DISPLAY: `:${display.trim()}`, HOME: folder },
    });
    const server = `http://127.0.0.1:${port}`;
    await until('WebKitWebDriver', () => fetch(`${server}/status`).then((r) => r.ok, () => false));
    driver = await new Builder().usingServer(server).withCapabilities(new Capabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation', '--javascript-can-access-clipboard=true'] },
    })).build();
    await driver.manage().window().setRect(size);
  } catch (error) {
    await stop();
    await rm(folder, { recursive: true, force: true });
    throw error;
  }
  const run = async (script, ...args) => {
    const result = await driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${script}).apply(null, Array.from(arguments).slice(0, -1)))
        .then((value) => done({ value }), (error) => done({ error: String(error) }));`, ...args);
    if ('error' in result) throw new Error(result.error);
    return result.value;
  };
  return {
    hearsConsole: false,
    devtools: null,
    problems: [],
    open: async (url) => {
      await driver.get(url);
      return {
        press: (...pressed) => driver.actions().sendKeys(...pressed.map((key) => keys[key] ?? key)).perform(),
        ctrl: (key) => driver.actions().keyDown(Key.CONTROL).sendKeys(key).keyUp(Key.CONTROL).perform(),
        shift: (key) => driver.actions().keyDown(Key.SHIFT).sendKeys(keys[key] ?? key).keyUp(Key.SHIFT).perform(),
        run,
        // The keys WebKitWebDriver sends copy but do not paste: the
        // browser's own Copy and Paste commands do both, as its menu's do
        // (which the browser is told scripts may ask for).
        paste: async (text) => {
          await run(copyScript, text);
          await run(() => document.execCommand('copy'));
          await run(pasteTargetScript);
          await run(() => document.execCommand('paste'));
        },
        click: (selector) => driver.findElement(By.css(selector)).click(),
        // The window's outer size made what gives that inner size.
        resize: async ({ width, height }) => {
          const inner = await run(() => ({ width: innerWidth, height: innerHeight }));
          const outer = await driver.manage().window().getRect();
          await driver.manage().window().setRect({
            width: width + outer.width - inner.width, height: height + outer.height - inner.height,
          });
        },
        reload: () => driver.navigate().refresh(),
        goto: (address) => driver.get(address),
        screenshot: async (file) => writeFile(file, Buffer.from(await driver.takeScreenshot(), 'base64')),
      };
    },
    close: async () => {
      try {
        await driver.quit();
      } finally {
        await stop();
        await rm(folder, { recursive: true, force: true });
      }
    },
  };
}

export function launch(engine, settings) {
  if (engine === 'webkit') return throughWebKitWebDriver(settings);
  return throughPuppeteer(engine, settings);
}
