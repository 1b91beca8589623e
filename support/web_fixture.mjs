// What the page's test and its benchmark share: a plain static web server of
// one folder, as any host serves the page (no special headers, nothing
// outside the folder), Chromium's arguments, and a paste into the terminal.

import http from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
};
// What a web host compresses when the browser accepts it.
const compressed = new Set(['.html', '.js', '.mjs', '.css', '.wasm', '.svg',
  '.webmanifest', '.txt']);

// Serves `folder` on a free port of 127.0.0.1 (or the given one); with
// `gzip`, sends what a host compresses gzipped (level 6, the usual default);
// `typeOf` gives other types for some endings, as a host that does not know
// them does ({ '.wasm': 'application/octet-stream' }); `cacheFor` lets
// browsers keep every file that many seconds (Cache-Control), as a host set
// up for it does. Gives the server,
// its origin ("http://127.0.0.1:<port>"), and:
//   serve(folder)  the same address serves another folder from now on, as a
//                  host does once a new release is published there;
//   refuse(name)   the host fails every request of that file (503) from now
//                  on, until allow(name);
//   hold(name)     the host answers requests of that file only once
//                  release(name) is called, as a slow network would;
//   stop()         the network gone: the server closes, and with it every
//                  connection a browser keeps;
//   start()        back on the same address.
export async function serveFolder(folder, { gzip = false, port = 0, typeOf = {}, cacheFor = 0 } = {}) {
  let root = path.resolve(folder);
  const refused = new Set();
  const held = new Map();
  const server = http.createServer(async (request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    // A folder, as a static host serves it: its index.html.
    const file = path.join(root, wanted.endsWith('/') ? `${wanted}index.html` : wanted);
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    if (refused.has(path.basename(file))) {
      response.writeHead(503).end();
      return;
    }
    await held.get(path.basename(file))?.promise;
    readFile(file).then(
      (body) => {
        const type = path.extname(file);
        const headers = { 'Content-Type': typeOf[type] ?? types[type] ?? 'application/octet-stream' };
        if (cacheFor) {
          headers['Cache-Control'] = `max-age=${cacheFor}`;
        }
        if (gzip && compressed.has(type)
            && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '')) {
          headers['Content-Encoding'] = 'gzip';
          headers.Vary = 'Accept-Encoding';
          response.writeHead(200, headers);
          response.end(gzipSync(body, { level: 6 }));
          return;
        }
        response.writeHead(200, headers);
        response.end(body);
      },
      () => response.writeHead(404).end(),
    );
  });
  const listen = (on) => new Promise((listening) => server.listen(on, '127.0.0.1', listening));
  await listen(port);
  const bound = server.address().port;
  return {
    server,
    origin: `http://127.0.0.1:${bound}`,
    serve: (other) => { root = path.resolve(other); },
    refuse: (name) => refused.add(name),
    allow: (name) => refused.delete(name),
    hold: (name) => {
      let release;
      const promise = new Promise((resolve) => { release = resolve; });
      held.set(name, { promise, release });
    },
    release: (name) => {
      held.get(name)?.release();
      held.delete(name);
    },
    stop: () => new Promise((closed) => {
      server.close(closed);
      server.closeAllConnections();
    }),
    start: () => listen(bound),
  };
}

// Chromium as the tests start it: headless, and asking nothing of the
// network on its own.
export const chromiumArguments = ['--no-sandbox', '--disable-gpu',
  '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];

// Text pasted into a page's terminal as a visitor pastes it, so that the
// browser itself hands the page the paste: copied from a field of the test's
// own (copyScript, then Ctrl+C) and pasted into the terminal's
// (pasteTargetScript, then Shift+Insert). The scripts run in the page, by
// any browser's driver; pasteInto drives a puppeteer page, in its two steps,
// copyInto and pasteCopied.
export const copyScript = (text) => {
  const from = document.createElement('textarea');
  from.id = 'copy-from';
  from.value = text;
  document.body.append(from);
  from.select();
};
export const pasteTargetScript = () => {
  document.getElementById('copy-from').remove();
  document.querySelector('.xterm-helper-textarea').focus();
};
export async function copyInto(page, text) {
  await page.evaluate(copyScript, text);
  await page.keyboard.down('Control');
  await page.keyboard.press('c');
  await page.keyboard.up('Control');
}
export async function pasteCopied(page) {
  await page.evaluate(pasteTargetScript);
  await page.keyboard.down('Shift');
  await page.keyboard.press('Insert');
  await page.keyboard.up('Shift');
}
export async function pasteInto(page, text) {
  await copyInto(page, text);
  await pasteCopied(page);
}
