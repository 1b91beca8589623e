// Writes the release's bill of materials, CycloneDX 1.6 JSON, through
// CycloneDX's own library: its models, its serializer (lists sorted, so
// that the same release gives the same bytes) and, before the bill is
// written, its strict validator. What the library's models cannot yet
// express (a component's pedigree) is added to the serialized JSON, which
// the validator then checks against the schema with the rest.
// What it describes:
//   - the product, christmas_day, with its licence, supplier and addresses,
//     depending on every file of the release;
//   - every file, with its SHA-256 and SHA-512 read off its bytes, depending
//     on what is built into it (as its tree recorded when it wrote its
//     notices, packaging/notices/notices.cmake) and, for a .deb and an
//     .rpm, on what it requires of the system;
//   - each component built in, with its version, licence, supplier,
//     package URL and hashes (of the library linked, or of the page's file
//     as shipped), its parts that have versions of their own as components
//     of their own, and, where the page ships it changed, its pedigree: the
//     npm package as its ancestor and the change as a patch;
//   - the tools that made the files, with their versions.
//   node bill.mjs <input.json>, where the input (written by gather.cmake)
//   gives: out, release (the folder of the files), version, timestamp,
//   serial, vendor, homepage, download (this version's address),
//   source_archive (its address), components (packaging/components.json),
//   cmake, tools [{package, version, architecture}],
//   files [{name, format, facts, requires: {kind, names} or null}].
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { Enums, Models, Serialize, Spec, Validation } from '@cyclonedx/cyclonedx-library';

const input = JSON.parse(readFileSync(process.argv[2], 'utf8'));

const hashesOf = (bytes) => new Models.HashDictionary([
  [Enums.HashAlgorithm['SHA-256'], createHash('sha256').update(bytes).digest('hex')],
  [Enums.HashAlgorithm['SHA-512'], createHash('sha512').update(bytes).digest('hex')],
]);
const recordedHashes = (recorded) => new Models.HashDictionary([
  [Enums.HashAlgorithm['SHA-256'], recorded['SHA-256']],
  [Enums.HashAlgorithm['SHA-512'], recorded['SHA-512']],
]);
const entity = (name, url) => new Models.OrganizationalEntity({
  name, url: url ? new Set([url]) : undefined,
});
const properties = (pairs) => new Models.PropertyRepository(
  Object.entries(pairs).map(([name, value]) => new Models.Property(name, value)));
// A supplier as the notices give it: "Name <mail> (url)" or "Name (url)".
const supplierOf = (text) => {
  const url = /\((https?:[^)]+)\)\s*$/.exec(text)?.[1];
  return entity(text.replace(/\s*\(https?:[^)]+\)\s*$/, ''), url);
};

// A zip's member, read by unpacking the zip (with CMake, as the release
// made it) into a folder of its own.
const unpacked = new Map();
const member = (zip, name) => {
  if (!unpacked.has(zip)) {
    const folder = mkdtempSync(path.join(tmpdir(), 'christmas_day-bill-'));
    execFileSync(input.cmake, ['-E', 'tar', 'xf', zip], { cwd: folder });
    unpacked.set(zip, folder);
  }
  const found = execFileSync('find', [unpacked.get(zip), '-type', 'f', '-name', name],
    { encoding: 'utf8' }).trim().split('\n').filter(Boolean);
  if (found.length !== 1) throw new Error(`${zip} holds ${found.length} files named ${name}`);
  return found[0];
};

const declared = new Map(JSON.parse(readFileSync(input.components, 'utf8'))
  .components.map((c) => [c.id, c]));

const bom = new Models.Bom({ serialNumber: input.serial });
bom.metadata.timestamp = new Date(input.timestamp);
const product = new Models.Component(Enums.ComponentType.Application, 'christmas_day', {
  bomRef: `christmas_day@${input.version}`,
  version: input.version,
  supplier: entity(input.vendor, input.homepage),
  licenses: new Models.LicenseRepository([new Models.SpdxLicense('MIT')]),
  externalReferences: new Models.ExternalReferenceRepository([
    new Models.ExternalReference(input.homepage, Enums.ExternalReferenceType.Website),
    new Models.ExternalReference(input.download, Enums.ExternalReferenceType.Distribution),
    new Models.ExternalReference(input.source_archive,
      Enums.ExternalReferenceType.SourceDistribution),
  ]),
});
bom.metadata.component = product;
for (const tool of input.tools) {
  bom.metadata.tools.components.add(new Models.Component(Enums.ComponentType.Application,
    tool.package, {
      version: tool.version,
      purl: `pkg:deb/debian/${tool.package}@${encodeURIComponent(tool.version)}?arch=${tool.architecture}`,
    }));
}

const libraries = new Map();
const pedigrees = new Map();
const requirements = new Map();
// The C library's source, published beside the programs that link it: not
// christmas_day's, and so not of its version.
const cLibrarySource = input.files.filter((file) => file.format === 'c-library-source');
for (const file of input.files) {
  const where = path.join(input.release, file.name);
  const ours = !cLibrarySource.includes(file);
  const component = new Models.Component(Enums.ComponentType.File, file.name, {
    bomRef: `file:${file.name}`,
    version: ours ? input.version : undefined,
    description: ours ? undefined
      : 'the source of the C library the static Linux programs link, as Debian\'s archive serves it',
    hashes: hashesOf(readFileSync(where)),
  });
  bom.components.add(component);
  product.dependencies.add(component.bomRef);
  const facts = file.facts ? JSON.parse(readFileSync(file.facts, 'utf8')) : [];
  for (const fact of facts.filter((f) => f.formats.includes(file.format))) {
    const ref = `${fact.id}@${fact.version}`;
    if (!libraries.has(ref)) libraries.set(ref, library(fact, ref, where));
    component.dependencies.add(libraries.get(ref).bomRef);
  }
  for (const name of file.requires?.names ?? []) {
    const ref = `requires:${file.requires.kind}:${name}`;
    if (!requirements.has(ref)) {
      const bare = /^[a-z0-9][a-z0-9+.-]+/.exec(name)?.[0];
      requirements.set(ref, new Models.Component(Enums.ComponentType.Library,
        file.requires.kind === 'deb' ? bare : name, {
          bomRef: ref,
          scope: Enums.ComponentScope.Required,
          description: `required of the system by the ${file.requires.kind === 'deb' ? '.deb' : '.rpm'}, as it says: ${name}`,
          purl: file.requires.kind === 'deb' ? `pkg:deb/debian/${bare}` : undefined,
          properties: properties({ 'christmas_day:requirement': name }),
        }));
      bom.components.add(requirements.get(ref));
    }
    component.dependencies.add(requirements.get(ref).bomRef);
  }
}

// A component built in, from its tree's facts; <file> is a release file
// that has it, where the page's shipped module is read from.
function library(fact, ref, file) {
  const declaration = declared.get(fact.id);
  const origin = fact.origin;
  let hashes;
  if (fact.library) {
    hashes = recordedHashes(fact.library);
  } else if (declaration.ships) {
    hashes = hashesOf(readFileSync(member(file, declaration.ships.page_file)));
  }
  const modified = Boolean(fact.modified);
  const component = new Models.Component(Enums.ComponentType.Library, fact.name, {
    bomRef: ref,
    version: fact.version,
    supplier: supplierOf(fact.supplier),
    licenses: new Models.LicenseRepository([new Models.LicenseExpression(fact.licence)]),
    // Changed, it is no longer the package its URL names: its ancestor is.
    purl: modified ? undefined : fact.purl,
    description: modified ? `${fact.source}, modified ${fact.modified}` : fact.source,
    hashes,
    // The source the release publishes beside it, where it does.
    externalReferences: new Models.ExternalReferenceRepository(origin.fetched
      ? cLibrarySource.map((source) => new Models.ExternalReference(
        `${input.download}/${source.name}`, Enums.ExternalReferenceType.SourceDistribution))
      : []),
    properties: properties(origin.debian ? { 'debian:binary-package': origin.debian }
      : origin.fetched ? { 'debian:fetched-binary-package': origin.fetched }
        : { 'npm:integrity': origin.integrity }),
  });
  for (const part of fact.parts) {
    const inside = new Models.Component(Enums.ComponentType.Library, part.name, {
      bomRef: `${part.id}@${part.version}`,
      version: part.version,
      licenses: new Models.LicenseRepository([new Models.LicenseExpression(part.licence)]),
      cpe: part.cpe,
      description: `part of ${fact.name} ${fact.version}, at the version its package's files give`,
    });
    component.components.add(inside);
    component.dependencies.add(inside.bomRef);
  }
  if (modified) {
    const shipped = member(file, declaration.ships.page_file);
    let diff;
    try {
      // In the C locale: diff's own lines (a file's missing last line end)
      // are words of the maintainer's language otherwise.
      diff = execFileSync('diff', ['-u', '--label', `a/${declaration.ships.package_file}`,
        '--label', `b/${declaration.ships.page_file}`, fact.package_file.path, shipped],
      { encoding: 'utf8', env: { ...process.env, LC_ALL: 'C' } });
    } catch (error) {
      if (error.status !== 1) throw error;
      diff = error.stdout;
    }
    if (!diff) throw new Error(`${fact.id} is said to be modified, but ships as its package has it`);
    pedigrees.set(ref, {
      ancestors: [{
        type: 'library',
        name: fact.name,
        version: fact.version,
        purl: fact.purl,
        hashes: [
          { alg: 'SHA-256', content: fact.package_file['SHA-256'] },
          { alg: 'SHA-512', content: fact.package_file['SHA-512'] },
        ],
        properties: [{ name: 'npm:integrity', value: origin.integrity }],
      }],
      patches: [{
        type: 'unofficial',
        diff: { text: { contentType: 'text/x-diff', content: diff } },
      }],
      notes: `modified ${fact.modified}`,
    });
  }
  bom.components.add(component);
  return component;
}

const serializer = new Serialize.JsonSerializer(new Serialize.JSON.Normalize.Factory(Spec.Spec1dot6));
const bill = JSON.parse(serializer.serialize(bom, { sortLists: true }));
for (const component of bill.components) {
  if (pedigrees.has(component['bom-ref'])) component.pedigree = pedigrees.get(component['bom-ref']);
}
const text = `${JSON.stringify(bill, null, 2)}\n`;
const invalid = await new Validation.JsonStrictValidator(Spec.Version.v1dot6).validate(text);
if (invalid !== null) {
  throw new Error(`the bill is not valid CycloneDX 1.6: ${JSON.stringify(invalid)}`);
}
writeFileSync(input.out, text);
for (const folder of unpacked.values()) rmSync(folder, { recursive: true });
