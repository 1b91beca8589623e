// The release's bill of materials as a company's intake review reads it,
// in the unsigned release and in the signed one: valid CycloneDX 1.6 (by
// CycloneDX's own library, its schemas and its strict JSON validator); every
// file of SHA256SUMS named with the hashes of its bytes, and nothing else; each file's
// components those seen built into its bytes (tests/built_in.json), and no
// others; each
// component at the build machine's version and from its source (Debian's
// package database, with Built-Using for a cross compiler's runtime; the
// top package-lock.json; the C library the release fetched, at the
// version whose source it publishes); one glibc in the static programs of
// both processors. Each way a bill can be wrong is also made once and must be
// found.
// Environment: CHRISTMAS_DAY_RELEASES (release folders, ':' between),
// CHRISTMAS_DAY_VERSION, CHRISTMAS_DAY_BUILT_IN (tests/built_in.json), CHRISTMAS_DAY_LOCK
// (the top package-lock.json), CHRISTMAS_DAY_COMPONENTS
// (packaging/components.json), CHRISTMAS_DAY_NODE_MODULES (the page's npm
// packages as the release's web tree installed them).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { Validation } from '@cyclonedx/cyclonedx-library';

const releases = process.env.CHRISTMAS_DAY_RELEASES.split(':');
const billName = `christmas_day-${process.env.CHRISTMAS_DAY_VERSION}.cdx.json`;
const builtIn = JSON.parse(readFileSync(process.env.CHRISTMAS_DAY_BUILT_IN, 'utf8')).seen;
const lock = JSON.parse(readFileSync(process.env.CHRISTMAS_DAY_LOCK, 'utf8'));
const components = new Map(JSON.parse(readFileSync(process.env.CHRISTMAS_DAY_COMPONENTS, 'utf8'))
  .components.map((c) => [c.id, c]));
const nodeModules = process.env.CHRISTMAS_DAY_NODE_MODULES;

const read = (release) => ({
  text: readFileSync(path.join(release, billName), 'utf8'),
  sums: new Map(readFileSync(path.join(release, 'SHA256SUMS'), 'latin1').trim().split('\n')
    .map((line) => line.split(/ +/)).map(([sum, name]) => [name, sum])),
});

// A package of the build machine's: its version, and the source what it
// holds is built from, as Debian records it (Built-Using, where a wrapper's
// source builds it from another's, as the cross compilers' runtimes are).
const installed = new Map();
const debianPackage = (binaryPackage) => {
  if (!installed.has(binaryPackage)) {
    const [version, source, sourceVersion, builtUsing] = execFileSync('dpkg-query',
      ['--show', '--showformat=${Version}\t${source:Package}\t${source:Version}\t${Built-Using}',
        binaryPackage], { encoding: 'utf8' }).split('\t');
    const [, usedSource, usedVersion] = /^(\S+) \(= (\S+)\)$/.exec(builtUsing.trim()) ?? [];
    installed.set(binaryPackage, {
      version,
      purl: `pkg:deb/debian/${usedSource ?? source}@${(usedVersion ?? sourceVersion).replace(/\+/g, '%2B')}?arch=source`,
    });
  }
  return installed.get(binaryPackage);
};

// The version of the C library's source the release publishes, as its .dsc
// says: what the static programs' glibc must be.
const publishedGlibc = (release, sums) => {
  const dsc = [...sums.keys()].find((name) => /^glibc_.*\.dsc$/.test(name));
  return dsc && /^Version: (.+)$/m.exec(readFileSync(path.join(release, dsc), 'utf8'))?.[1];
};

const sha = (algorithm, file) => createHash(algorithm).update(readFileSync(file)).digest('hex');
const hashOf = (component, alg) => component.hashes?.find((h) => h.alg === alg)?.content;

// A file of the release unpacked, once, as its user unpacks or installs it:
// its members' paths, in a folder of their own; none for a file that is no
// package. An installer by 7-Zip, which reads NSIS's; a .deb's payload, its
// data.tar, unpacked in turn.
const unpacked = new Map();
const membersOf = (file) => {
  if (!unpacked.has(file)) {
    const folder = mkdtempSync(path.join(tmpdir(), 'check-bill-'));
    if (file.endsWith('.exe')) {
      execFileSync('7z', ['x', '-y', `-o${folder}`, file], { stdio: 'ignore' });
    } else if (/\.(tar\.gz|zip|rpm|deb)$/.test(file)) {
      execFileSync('cmake', ['-E', 'tar', 'xf', file], { cwd: folder });
      const payload = file.endsWith('.deb') && readdirSync(folder).find((name) => name.startsWith('data.tar'));
      if (payload) execFileSync('cmake', ['-E', 'tar', 'xf', payload], { cwd: folder });
    }
    unpacked.set(file, readdirSync(folder, { recursive: true }).map((name) => path.join(folder, name)));
  }
  return unpacked.get(file);
};
const member = (zip, name) => membersOf(zip).find((file) => path.basename(file) === name);

// The components seen built into a file of the release: where a member
// whose path (below the package's one folder, or within it) matches holds
// the text, or the file itself does.
const seenIn = (file) => builtIn.filter(({ file: pattern, text }) => {
  const where = pattern === '' ? [file]
    : membersOf(file).filter((m) => new RegExp(`(^|/)${pattern}$`).test(m));
  const wanted = new RegExp(text);
  return where.some((m) => {
    try {
      return wanted.test(readFileSync(m, 'latin1'));
    } catch {
      return false;
    }
  });
}).map(({ component }) => component);

// An npm package's component against the page as shipped: its hashes are
// the shipped file's; where that file is not the package's own, it has the
// package as its ancestor (with the package's file's hash) and a patch, and
// claims no package URL of its own; else it names the package.
const npmFaults = (library, zip) => {
  const found = [];
  const ref = library['bom-ref'];
  const id = ref.replace(/@[^@]+$/, '');
  const { ships, found_by: { npm } } = components.get(id);
  const shipped = member(zip, ships.page_file);
  const original = path.join(nodeModules, npm, ships.package_file);
  const pinned = lock.packages[`node_modules/${npm}`];
  if (hashOf(library, 'SHA-256') !== sha('sha256', shipped) || hashOf(library, 'SHA-512') !== sha('sha512', shipped)) {
    found.push(`${ref}: its hashes are not those of ${ships.page_file} as the page ships it`);
  }
  const named = library.pedigree?.ancestors?.[0] ?? library;
  const integrity = (named.properties ?? library.properties ?? []).find((p) => p.name === 'npm:integrity')?.value;
  if (named.version !== pinned?.version || integrity !== pinned?.integrity ||
      named.purl !== `pkg:npm/${npm.replace(/^@/, '%40')}@${pinned?.version}`) {
    found.push(`${ref}: not what package-lock.json pins`);
  }
  if (sha('sha256', shipped) !== sha('sha256', original)) {
    if (!library.pedigree) {
      found.push(`${ref}: ${ships.page_file} is not ${npm}'s ${ships.package_file}, and the bill calls it unmodified`);
    } else if (hashOf(named, 'SHA-256') !== sha('sha256', original) || !library.pedigree.patches?.[0]?.diff?.text?.content) {
      found.push(`${ref}: its ancestor is not ${npm}'s ${ships.package_file}, or no patch says what changed`);
    }
    if (library.purl) found.push(`${ref}: modified, it names ${library.purl} as if it were that package`);
  } else if (library.pedigree) {
    found.push(`${ref}: ${ships.page_file} is ${npm}'s ${ships.package_file}, and the bill calls it modified`);
  }
  return found;
};

// What is wrong with a bill, one line each; none for a sound one.
const faults = (bill, sums, release) => {
  const found = [];
  const files = new Map(bill.components.filter((c) => c.type === 'file').map((c) => [c.name, c]));
  const requirement = (c) => (c.properties ?? []).find((p) => p.name === 'christmas_day:requirement')?.value;
  const libraries = new Map(bill.components.filter((c) => c.type === 'library' && !requirement(c))
    .map((c) => [c['bom-ref'], c]));
  const requirements = new Map(bill.components.filter(requirement).map((c) => [c['bom-ref'], requirement(c)]));
  // Each file's hashes, against the shipped bytes themselves: SHA256SUMS
  // only says which files the release has.
  for (const name of sums.keys()) {
    if (name === billName) continue;
    const file = files.get(name);
    const shipped = path.join(release, name);
    if (!file) {
      found.push(`${name} is not in the bill`);
    } else if (hashOf(file, 'SHA-256') !== sha('sha256', shipped) || hashOf(file, 'SHA-512') !== sha('sha512', shipped)) {
      found.push(`${name}: the bill's hashes are not the shipped file's`);
    }
  }
  for (const name of files.keys()) {
    if (!sums.has(name)) found.push(`the bill names ${name}, which SHA256SUMS does not`);
  }
  const dependsOn = new Map(bill.dependencies.map((d) => [d.ref, d.dependsOn ?? []]));
  // The C library's source, which the release publishes beside the programs
  // that link it: the .dsc and the files it names.
  const dsc = [...sums.keys()].find((name) => name.endsWith('.dsc'));
  const cSource = new Set(dsc ? [dsc, ...readFileSync(path.join(release, dsc), 'utf8')
    .split(/^Checksums-Sha256:\n/m)[1].split('\n').filter((line) => line.startsWith(' '))
    .map((line) => line.trim().split(/ +/)[2])] : []);
  for (const name of sums.keys()) {
    if (name === billName || name.endsWith('.asc')) continue;
    const refs = (dependsOn.get(`file:${name}`) ?? []).filter((ref) => !requirements.has(ref));
    const ids = cSource.has(name) ? [] : seenIn(path.join(release, name));
    for (const id of ids) {
      if (!refs.some((ref) => ref.startsWith(`${id}@`))) found.push(`${name}: ${id} is seen built in, and is not in the bill`);
    }
    for (const ref of refs) {
      if (!ids.some((id) => ref.startsWith(`${id}@`))) found.push(`${name}: the bill gives it ${ref}, which is not seen built in`);
      if (!libraries.has(ref)) found.push(`${name}: ${ref} is named but not described`);
    }
    if (!(dependsOn.get(bill.metadata.component['bom-ref']) ?? []).includes(`file:${name}`)) {
      found.push(`${name}: christmas_day does not depend on it`);
    }
    // What a .deb requires of the system, as the package itself says.
    if (name.endsWith('.deb')) {
      const depends = execFileSync('dpkg-deb', ['--field', path.join(release, name), 'Depends'],
        { encoding: 'utf8' }).trim().split(/, */).sort();
      const said = (dependsOn.get(`file:${name}`) ?? []).filter((ref) => requirements.has(ref))
        .map((ref) => requirements.get(ref)).sort();
      if (JSON.stringify(said) !== JSON.stringify(depends)) {
        found.push(`${name}: the bill says it requires ${said.join(', ') || 'nothing'}, the package ${depends.join(', ')}`);
      }
    }
  }
  const zip = path.join(release, [...sums.keys()].find((name) => name.endsWith('-web.zip')));
  for (const library of libraries.values()) {
    const property = Object.fromEntries((library.properties ?? []).map((p) => [p.name, p.value]));
    if (!library.licenses?.length || !library.supplier?.name || !(library.purl ?? library.pedigree?.ancestors?.[0]?.purl)) {
      found.push(`${library['bom-ref']}: no licence, supplier or package URL`);
    }
    if (property['debian:fetched-binary-package']) {
      const version = publishedGlibc(release, sums);
      if (library.version !== version || !property['debian:fetched-binary-package'].includes(`_${version}_`)) {
        found.push(`${library['bom-ref']}: the bill says ${library.version} (${property['debian:fetched-binary-package']}), the release publishes the source of ${version ?? 'no glibc'}`);
      }
    } else if (property['debian:binary-package']) {
      const { version, purl } = debianPackage(property['debian:binary-package']);
      if (library.version !== version) {
        found.push(`${library['bom-ref']}: the bill says ${library.version}, the build machine has ${version}`);
      }
      if (library.purl !== purl) {
        found.push(`${library['bom-ref']}: the bill's source is ${library.purl}, Debian's is ${purl}`);
      }
    } else {
      found.push(...npmFaults(library, zip));
    }
  }
  return found;
};

// CycloneDX 1.6, the version the bill declares it is written in.
const validator = new Validation.JsonStrictValidator('1.6');

for (const release of releases) {
  const where = path.basename(path.dirname(release));
  const { text, sums } = read(release);

  test(`${where}: the bill is valid CycloneDX 1.6, listed in SHA256SUMS`, async () => {
    assert.equal(await validator.validate(text), null);
    assert.ok(sums.has(billName), 'SHA256SUMS does not list the bill');
  });

  test(`${where}: every file, with its hash, and what each has built in, at the build machine's versions`, () => {
    assert.deepEqual(faults(JSON.parse(text), sums, release), []);
  });

  test(`${where}: the static programs of both processors carry one glibc`, () => {
    const glibc = JSON.parse(text).components.filter((c) => c['bom-ref'].startsWith('glibc@'));
    assert.ok(glibc.length, 'no glibc in the bill');
    assert.equal(new Set(glibc.map((c) => c.version)).size, 1,
      `more than one glibc: ${glibc.map((c) => c.version).join(', ')}`);
  });

  test(`${where}: a bill that is wrong is found so`, async () => {
    const changed = (change) => {
      const bill = JSON.parse(text);
      change(bill);
      return faults(bill, sums, release);
    };
    const withComponents = (d) => d.ref.startsWith('file:') && d.dependsOn?.some((ref) => !ref.startsWith('requires:'));
    assert.match(changed((bill) => {
      bill.dependencies.find(withComponents).dependsOn.pop();
    }).join('\n'), /is seen built in, and is not in the bill/, 'a component left out');
    assert.match(changed((bill) => {
      const files = bill.dependencies.filter(withComponents);
      const page = files.find((d) => d.ref.endsWith('-web.zip'));
      files.find((d) => d !== page).dependsOn.push(page.dependsOn[0]);
    }).join('\n'), /which is not seen built in/, 'a component of another file');
    assert.match(changed((bill) => {
      bill.components.find((c) => c.type === 'library').version += '.1';
    }).join('\n'), /the build machine has|not what package-lock\.json pins|the release publishes the source of/, 'a changed version');
    assert.match(changed((bill) => {
      bill.components.find((c) => c['bom-ref'].startsWith('glibc@')).version += '.1';
    }).join('\n'), /the release publishes the source of/, 'a glibc other than its published source');
    assert.match(changed((bill) => {
      bill.components.find((c) => c['bom-ref'].startsWith('gcc-runtime@')).purl =
        'pkg:deb/debian/gcc-12-cross@15?arch=source';
    }).join('\n'), /Debian's is pkg:deb\/debian\/gcc-12@/, 'a wrapper named for the source');
    assert.match(changed((bill) => {
      bill.components.find((c) => c.type === 'file').hashes[0].content = '0'.repeat(64);
    }).join('\n'), /hashes are not the shipped file's/, 'a changed hash');
    assert.match(changed((bill) => {
      const patched = bill.components.find((c) => c.pedigree);
      patched.purl = patched.pedigree.ancestors[0].purl;
      delete patched.pedigree;
    }).join('\n'), /and the bill calls it unmodified/, 'the patched file called unmodified');
    assert.match(changed((bill) => {
      bill.dependencies.find((d) => d.ref.endsWith('.deb')).dependsOn.pop();
    }).join('\n'), /the bill says it requires/, 'a requirement of a .deb left out');
    const broken = JSON.parse(text);
    broken.components.find((c) => c.type === 'file').hashes[0].alg = 'SHA256';
    assert.notEqual(await validator.validate(JSON.stringify(broken)), null, 'an invalid bill validates');
  });
}
