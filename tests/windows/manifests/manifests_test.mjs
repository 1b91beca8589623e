// The release's manifests for Windows' package managers, every claim in them
// proven against the release's own files: winget's (winget/manifests/...)
// and Scoop's (scoop/christmas_day.json).
//   - valid: read as winget reads YAML (YAML 1.2, its core schema: an
//     unquoted 1.10 would be a number) and checked against our schemas of
//     the fields we write (schemas.mjs), which follow the published ones;
//   - every address under the release's is that of a file the release
//     holds, and every hash that file's line in SHA256SUMS; the sites'
//     addresses are the project's;
//   - the program each names in the zip is there, and answers a year under
//     Wine; the installer, run under Wine with exactly the switches winget
//     passes, installs into the folder given and registers under the
//     ProductCode what the manifest says Apps & features shows, and the
//     uninstall command it registers removes it;
//   - the next release's manifests differ only in its version, addresses and
//     hashes.
// The environment names them: CHRISTMAS_DAY_RELEASE (the release's folder),
// CHRISTMAS_DAY_NEXT (the next release's manifests) and
// CHRISTMAS_DAY_NEXT_VERSION, CHRISTMAS_DAY_DOWNLOAD_URL and
// CHRISTMAS_DAY_HOMEPAGE, CHRISTMAS_DAY_README and the address it gives
// (CHRISTMAS_DAY_DEFAULT_URL), WINE (with Wine's environment) and
// CHRISTMAS_DAY_WORK (a scratch folder).

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import {
  closeSync, existsSync, mkdirSync, openSync, readFileSync, readdirSync, rmSync,
} from 'node:fs';
import path from 'node:path';
import Ajv from 'ajv';
import addFormats from 'ajv-formats';
import { parseDocument, visit } from 'yaml';
import * as schemas from './schemas.mjs';

const release = process.env.CHRISTMAS_DAY_RELEASE;
const next = process.env.CHRISTMAS_DAY_NEXT;
const nextVersion = process.env.CHRISTMAS_DAY_NEXT_VERSION;
const downloadUrl = process.env.CHRISTMAS_DAY_DOWNLOAD_URL;
const homepage = process.env.CHRISTMAS_DAY_HOMEPAGE;
const wine = process.env.WINE;
const work = process.env.CHRISTMAS_DAY_WORK;

const ajv = new Ajv({ allErrors: true, strict: true });
addFormats(ajv);
function valid(schema, value, what) {
  const check = ajv.compile(schema);
  assert.ok(check(value), `${what}: ${ajv.errorsText(check.errors)}`);
}

// The release's sums, by file name.
const sums = new Map(readFileSync(path.join(release, 'SHA256SUMS'), 'latin1').trim().split('\n')
  .map((line) => line.split(/ {2}/).reverse()));

// An address of the release's: the name of the file it holds there, whose
// sum is the hash given (if any).
function releaseFile(address, version, hash) {
  const prefix = `${downloadUrl}/${version}/`;
  assert.ok(address.startsWith(prefix), `${address} is not under ${prefix}`);
  const name = address.slice(prefix.length);
  assert.ok(existsSync(path.join(release, name)), `the release holds no ${name}`);
  assert.ok(sums.has(name), `SHA256SUMS has no line for ${name}`);
  if (hash !== undefined) {
    assert.equal(hash.toLowerCase(), sums.get(name), `the hash of ${name}`);
  }
  return path.join(release, name);
}

// winget's manifests of one version: each file read as winget reads it.
function wingetManifests(top) {
  const found = execFileSync('find', [path.join(top, 'winget', 'manifests'), '-name', '*.yaml'])
    .toString().trim().split('\n').sort();
  const read = {};
  for (const file of found) {
    const document = parseDocument(readFileSync(file, 'utf8'), { version: '1.2', schema: 'core', uniqueKeys: true });
    assert.deepEqual(document.errors, [], `${file} is not YAML winget reads`);
    const value = document.toJS();
    // Every value quoted: no reader takes a version (1.10) or a hash of
    // digits for a number.
    visit(document, {
      Scalar(key, node) {
        if (key === 'value' || key === null || typeof key === 'number') {
          assert.ok(['QUOTE_SINGLE', 'QUOTE_DOUBLE'].includes(node.type),
            `${file}: ${node.source} is not quoted`);
        }
      },
    });
    read[value.ManifestType === 'locale' ? `locale ${value.PackageLocale}` : value.ManifestType] = { file, value };
  }
  return read;
}

// A Windows program under Wine, on pipes: what it wrote and its status.
function underWine(args, input = '') {
  const run = spawnSync(wine, args, { input, encoding: 'latin1', timeout: 120_000 });
  return { status: run.status, out: (run.stdout ?? '').replace(/\r\n/g, '\n') };
}
// An installer or uninstaller under Wine, to its end: its output goes to a
// file, so that Wine's desktop, which it starts and which lingers for
// seconds after it, is not waited for. Under load Wine now and then fails
// to start a program at all; a second try tells that from the installer's
// own failure, which is there every time.
function installerUnderWine(args) {
  mkdirSync(work, { recursive: true });
  const log = path.join(work, 'wine.log');
  let status;
  for (let attempt = 1; attempt <= 2; attempt += 1) {
    const fd = openSync(log, 'w');
    try {
      status = spawnSync(wine, args, { stdio: ['ignore', fd, fd], timeout: 120_000 }).status;
    } finally {
      closeSync(fd);
    }
    if (status === 0) break;
    console.log(`# ${args[0]} ended with ${status} (try ${attempt}): ${readFileSync(log, 'latin1')}`);
  }
  return status;
}
const answers2005 = "Il giorno di Natale dell'anno 2005 e' stato domenica.";
// The zip unpacked as the package manager unpacks it, and the program at
// the path given there, run.
function unpackedProgramAnswers(zip, relative, where) {
  const folder = path.join(work, where);
  rmSync(folder, { recursive: true, force: true });
  mkdirSync(folder, { recursive: true });
  execFileSync('cmake', ['-E', 'tar', 'xf', zip], { cwd: folder });
  const program = path.join(folder, ...relative.split('\\'));
  assert.ok(existsSync(program), `no ${relative} in the unpacked zip`);
  const run = underWine([program], '20\n5\n');
  assert.equal(run.status, 0, run.out);
  assert.ok(run.out.includes(answers2005), `${relative} does not answer: ${run.out}`);
}

// What a Windows path is in the Wine prefix.
const onDisk = (windowsPath) => path.join(process.env.WINEPREFIX, 'drive_c',
  ...windowsPath.slice(3).split('\\'));
// The values of a key in the registry's 64-bit view (none: no such key).
function registryValues(key) {
  const run = underWine(['reg', 'query', key, '/reg:64']);
  if (run.status !== 0) return null;
  const values = {};
  for (const line of run.out.split('\n')) {
    const m = /^ {4}(.+?) {4}REG_\w+(?: {4}(.*))?$/.exec(line);
    if (m) values[m[1]] = m[2] ?? '';
  }
  return values;
}

// The next release's, with its version, the addresses and the hashes
// written the same in both.
function normalised(value, version) {
  return JSON.parse(JSON.stringify(value, (key, v) => (typeof v === 'string'
    ? v.split(version).join('<version>').replace(/\b[A-Fa-f0-9]{64}\b/g, '<hash>')
    : v)));
}

test('winget: the manifests are valid, as winget reads them', () => {
  const manifests = wingetManifests(release);
  assert.deepEqual(Object.keys(manifests).sort(),
    ['defaultLocale', 'installer', 'locale it-IT', 'version']);
  valid(schemas.winget.version, manifests.version.value, 'the version manifest');
  valid(schemas.winget.installer, manifests.installer.value, 'the installer manifest');
  valid(schemas.winget.defaultLocale, manifests.defaultLocale.value, 'the default locale manifest');
  valid(schemas.winget.locale, manifests['locale it-IT'].value, 'the Italian locale manifest');
  const { PackageIdentifier: id, PackageVersion: version } = manifests.version.value;
  assert.equal(manifests.version.value.DefaultLocale, manifests.defaultLocale.value.PackageLocale);
  // What the README tells a user to type.
  const readme = readFileSync(process.env.CHRISTMAS_DAY_README, 'utf8');
  assert.ok(readme.includes(`winget install ${id}\n`), `the README does not install ${id}`);
  // The community repository's layout: manifests/<letter>/<Publisher>/<Name>/<version>/.
  const [publisher, name] = id.split('.');
  for (const { file, value } of Object.values(manifests)) {
    assert.equal(value.PackageIdentifier, id);
    assert.equal(value.PackageVersion, version);
    assert.equal(path.relative(path.join(release, 'winget'), path.dirname(file)),
      path.join('manifests', publisher[0].toLowerCase(), publisher, name, version));
    assert.ok(path.basename(file).startsWith(`${id}.`), file);
  }
  // Which is why they are quoted: read as winget reads it, an unquoted
  // version of two parts is a number, and fails the schema.
  const unquoted = parseDocument(readFileSync(manifests.version.file, 'utf8')
    .replace(/^PackageVersion: .*$/m, 'PackageVersion: 1.10'), { version: '1.2', schema: 'core' }).toJS();
  assert.equal(unquoted.PackageVersion, 1.1);
  assert.ok(!ajv.compile(schemas.winget.version)(unquoted));
});

test('winget: every address is the release\'s, every hash its SHA256SUMS line', () => {
  const manifests = wingetManifests(release);
  const version = manifests.version.value.PackageVersion;
  for (const installer of manifests.installer.value.Installers) {
    releaseFile(installer.InstallerUrl, version, installer.InstallerSha256);
  }
  for (const locale of [manifests.defaultLocale.value, manifests['locale it-IT'].value]) {
    releaseFile(locale.LicenseUrl, version);
    releaseFile(locale.ReleaseNotesUrl, version);
    assert.equal(locale.PublisherUrl, homepage);
    assert.equal(locale.PackageUrl, homepage);
  }
});

test('winget: the zip\'s program is where the manifest says, and answers under Wine', () => {
  const manifests = wingetManifests(release);
  const version = manifests.version.value.PackageVersion;
  const zip = manifests.installer.value.Installers.find((i) => i.InstallerType === 'zip');
  assert.equal(zip.NestedInstallerType, 'portable');
  // What the README's `--scope user` takes.
  assert.equal(zip.Scope, 'user');
  assert.equal(zip.NestedInstallerFiles.length, 1);
  assert.equal(zip.NestedInstallerFiles[0].PortableCommandAlias, 'christmas_day');
  unpackedProgramAnswers(releaseFile(zip.InstallerUrl, version),
    zip.NestedInstallerFiles[0].RelativeFilePath, 'winget-zip');
});

test('winget: the installer, with winget\'s switches, installs and registers what the manifest says; its uninstall command removes it', () => {
  const manifests = wingetManifests(release);
  const version = manifests.version.value.PackageVersion;
  const installer = manifests.installer.value.Installers.find((i) => i.InstallerType === 'nullsoft');
  assert.equal(installer.Scope, 'machine');
  assert.equal(installer.Architecture, 'x64');
  // What winget passes a nullsoft installer, silent, with a folder chosen:
  // the manifest's switches, else NSIS's own.
  // (No blank: Wine quotes an argument that has one, and NSIS takes /D=
  // only unquoted, as winget writes it.)
  const folder = 'C:\\WingetNatale';
  const switches = installer.InstallerSwitches ?? {};
  const args = [switches.Silent ?? '/S', (switches.InstallLocation ?? '/D=<INSTALLPATH>').replace('<INSTALLPATH>', folder)];
  rmSync(onDisk(folder), { recursive: true, force: true });
  assert.equal(installerUnderWine([releaseFile(installer.InstallerUrl, version), ...args]), 0,
    `the installer with ${args.join(' ')} failed`);
  assert.ok(existsSync(onDisk(`${folder}\\bin\\christmas_day.exe`)), `nothing installed into ${folder}`);

  const key = `HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${installer.ProductCode}`;
  const entry = registryValues(key);
  assert.ok(entry, `nothing registered under ${key}`);
  const shown = installer.AppsAndFeaturesEntries?.[0] ?? {};
  assert.equal(entry.DisplayName, shown.DisplayName ?? manifests.defaultLocale.value.PackageName);
  assert.equal(entry.DisplayVersion, shown.DisplayVersion ?? version);
  assert.equal(entry.Publisher, shown.Publisher ?? manifests.defaultLocale.value.Publisher);

  // The silent uninstall Windows runs, as registered; it finishes in the
  // background, so what it leaves is polled for, with a limit.
  const uninstall = entry.QuietUninstallString;
  assert.ok(uninstall, 'no QuietUninstallString');
  const [, program, rest] = /^"([^"]+)"\s*(.*)$/.exec(uninstall);
  assert.equal(installerUnderWine([program, ...rest.split(/\s+/).filter(Boolean)]), 0);
  const until = Date.now() + 120_000;
  while ((existsSync(onDisk(folder)) || registryValues(key)) && Date.now() < until) {
    spawnSync('sleep', ['0.2']);
  }
  assert.ok(!existsSync(onDisk(folder)), `${folder} is left after the uninstall`);
  assert.equal(registryValues(key), null, `${key} is left after the uninstall`);
});

test('winget: the next release\'s manifests differ only in version, addresses and hashes', () => {
  const these = wingetManifests(release);
  const those = wingetManifests(next);
  const version = these.version.value.PackageVersion;
  assert.equal(those.version.value.PackageVersion, nextVersion);
  assert.notEqual(version, nextVersion);
  for (const [type, { file, value }] of Object.entries(these)) {
    assert.deepEqual(normalised(those[type].value, nextVersion), normalised(value, version), type);
    assert.equal(path.basename(those[type].file), path.basename(file));
  }
});

const scoopManifest = (top) => JSON.parse(readFileSync(path.join(top, 'scoop', 'christmas_day.json'), 'utf8'));

test('scoop: the manifest is valid, every address the release\'s, its hash the SHA256SUMS line', () => {
  const manifest = scoopManifest(release);
  valid(schemas.scoop, manifest, 'christmas_day.json');
  const { version } = manifest;
  const zip = manifest.architecture['64bit'];
  releaseFile(zip.url, version, zip.hash);
  releaseFile(manifest.license.url, version);
  assert.equal(manifest.homepage, homepage);
  // checkver reads the version from the manifest as published, at the
  // address the README installs it from.
  assert.equal(manifest.checkver.url, `${downloadUrl}/scoop/christmas_day.json`);
  const readme = readFileSync(process.env.CHRISTMAS_DAY_README, 'utf8');
  const published = manifest.checkver.url.replace(downloadUrl, process.env.CHRISTMAS_DAY_DEFAULT_URL);
  assert.ok(readme.includes(`scoop install ${published}\n`), `the README does not install ${published}`);
  assert.equal(manifest.checkver.jsonpath, '$.version');
  // autoupdate makes this very entry from the version, and finds the hash
  // in the release's SHA256SUMS as Scoop does: $sha256 and $basename.
  const update = manifest.autoupdate.architecture['64bit'];
  const forThis = (text) => text.replaceAll('$version', version);
  assert.equal(forThis(update.url), zip.url);
  assert.equal(forThis(update.extract_dir), zip.extract_dir);
  assert.equal(forThis(manifest.autoupdate.license.url), manifest.license.url);
  const baseurl = zip.url.slice(0, zip.url.lastIndexOf('/'));
  const basename = zip.url.slice(zip.url.lastIndexOf('/') + 1);
  assert.equal(update.hash.url.replace('$baseurl', baseurl), `${baseurl}/SHA256SUMS`);
  assert.equal(baseurl, `${downloadUrl}/${version}`);
  const escaped = basename.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  const regex = new RegExp(update.hash.regex.replace('$sha256', '([a-fA-F0-9]{64})').replace('$basename', escaped), 'm');
  const found = regex.exec(readFileSync(path.join(release, 'SHA256SUMS'), 'latin1'));
  assert.ok(found, 'autoupdate finds no hash in SHA256SUMS');
  assert.equal(found[1], zip.hash);
});

test('scoop: the zip unpacked as Scoop unpacks it has the bin program, which answers under Wine', () => {
  const manifest = scoopManifest(release);
  const zip = manifest.architecture['64bit'];
  unpackedProgramAnswers(releaseFile(zip.url, manifest.version), `${zip.extract_dir}\\${manifest.bin}`, 'scoop-zip');
});

test('scoop: the next release\'s manifest differs only in version, addresses and hashes', () => {
  const these = scoopManifest(release);
  const those = scoopManifest(next);
  assert.equal(those.version, nextVersion);
  assert.deepEqual(normalised(those, nextVersion), normalised(these, these.version));
});
