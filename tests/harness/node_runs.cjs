// Runs the web build's program many times in one Node.js process, as the page
// runs it: each run a fresh instance of the program, compiled once. For the
// tests that run it by the thousand, where starting Node.js for each run
// would cost far more than the run (child.cpp's run_each).
//   node node_runs.cjs <the program's module: christmas_day_runs.js>
// Standard input holds the runs' inputs, each as its length in decimal, a
// line feed and its bytes; for each run, in order, standard output gets
// "<how> <status> <out length> <err length>\n", where <how> is exit, abort
// (the program aborted) or running (it never ended), then the bytes it wrote
// on its standard output and on its standard error.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const program = path.resolve(process.argv[2]);
const makeInstance = require(program);
const compiled = new WebAssembly.Module(fs.readFileSync(program.replace(/\.js$/, '.wasm')));

// One run: the input given as its standard input, ending there; what it
// writes on its two streams, byte for byte; how it ended.
function runOnce(input) {
  return new Promise((done) => {
    let read = 0;
    const out = [];
    const err = [];
    let ended = false;
    const end = (how, status) => {
      if (!ended) {
        ended = true;
        done({ how, status, out: Buffer.from(out), err: Buffer.from(err) });
      }
    };
    makeInstance({
      stdin: () => (read < input.length ? input[read++] : null),
      stdout: (byte) => out.push(byte & 0xff),
      stderr: (byte) => err.push(byte & 0xff),
      // exit(): the run is over, and Node.js goes on.
      quit: (status, reason) => {
        end('exit', status);
        throw reason;
      },
      onAbort: () => end('abort', 0),
      instantiateWasm: (imports, ready) => {
        const instance = new WebAssembly.Instance(compiled, imports);
        ready(instance, compiled);
        return instance.exports;
      },
    // Once the instance is ready the run is over (main is synchronous): a
    // run that has not exited by then never will.
    }).then(() => end('running', 0), () => end('abort', 0));
  });
}

async function main() {
  const all = fs.readFileSync(0);
  for (let at = 0; at < all.length;) {
    const lineEnd = all.indexOf(10, at);
    const length = Number(all.subarray(at, lineEnd).toString('latin1'));
    const input = all.subarray(lineEnd + 1, lineEnd + 1 + length);
    at = lineEnd + 1 + length;
    const run = await runOnce(input);
    process.stdout.write(`${run.how} ${run.status} ${run.out.length} ${run.err.length}\n`);
    process.stdout.write(run.out);
    process.stdout.write(run.err);
  }
}

main();
