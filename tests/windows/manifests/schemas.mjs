// The JSON schemas that christmas_day's package manager manifests are checked
// against: ours, for the fields the release writes, each with the type,
// pattern and length that the published schemas give it:
//   winget: the manifest schemas 1.12.0 (manifest.version.1.12.0.json,
//   manifest.installer.1.12.0.json, manifest.defaultLocale.1.12.0.json; the
//   locale manifest's fields are the defaultLocale one's);
//   Scoop: its app manifest schema (schema.json in ScoopInstaller/Scoop).
// A field we do not write is not allowed here, so that a new one is checked
// against the published schema before it is added.

const url = { type: 'string', pattern: '^([Hh][Tt][Tt][Pp][Ss]?)://.+$', maxLength: 2048 };
const sha256 = { type: 'string', pattern: '^[A-Fa-f0-9]{64}$' };
const identifier = {
  type: 'string',
  pattern: '^[^\\.\\s\\\\/:\\*\\?"<>\\|\\x01-\\x1f]{1,32}(\\.[^\\.\\s\\\\/:\\*\\?"<>\\|\\x01-\\x1f]{1,32}){1,7}$',
  maxLength: 128,
};
const packageVersion = { type: 'string', pattern: '^[^\\\\/:\\*\\?"<>\\|\\x01-\\x1f]+$', maxLength: 128 };
const locale = {
  type: 'string',
  pattern: '^([a-zA-Z]{2,3}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z]{1,8})*$',
  maxLength: 20,
};
const part = '(0|[1-9][0-9]{0,3}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5])';
const manifestVersion = { type: 'string', const: '1.12.0', pattern: `^${part}(\\.${part}){2}$` };
const text = (min, max) => ({ type: 'string', minLength: min, maxLength: max });
const productCode = text(1, 255);
const tag = text(1, 40);
const manifest = (type, properties, required) => ({
  type: 'object',
  additionalProperties: false,
  properties: {
    PackageIdentifier: identifier,
    PackageVersion: packageVersion,
    ...properties,
    ManifestType: { type: 'string', const: type },
    ManifestVersion: manifestVersion,
  },
  required: ['PackageIdentifier', 'PackageVersion', ...required, 'ManifestType', 'ManifestVersion'],
});

const installer = {
  type: 'object',
  additionalProperties: false,
  properties: {
    Architecture: { type: 'string', enum: ['x86', 'x64', 'arm', 'arm64', 'neutral'] },
    InstallerType: { type: 'string', enum: ['msix', 'msi', 'appx', 'exe', 'zip', 'inno', 'nullsoft', 'wix', 'burn', 'pwa', 'portable', 'font'] },
    NestedInstallerType: { type: 'string', enum: ['msix', 'msi', 'appx', 'exe', 'inno', 'nullsoft', 'wix', 'burn', 'portable', 'font'] },
    NestedInstallerFiles: {
      type: 'array',
      maxItems: 1024,
      items: {
        type: 'object',
        additionalProperties: false,
        properties: {
          RelativeFilePath: text(1, 512),
          PortableCommandAlias: text(1, 40),
        },
        required: ['RelativeFilePath'],
      },
    },
    Scope: { type: 'string', enum: ['user', 'machine'] },
    InstallerUrl: url,
    InstallerSha256: sha256,
    InstallModes: {
      type: 'array',
      maxItems: 3,
      uniqueItems: true,
      items: { type: 'string', enum: ['interactive', 'silent', 'silentWithProgress'] },
    },
    ElevationRequirement: { type: 'string', enum: ['elevationRequired', 'elevationProhibited', 'elevatesSelf'] },
    UpgradeBehavior: { type: 'string', enum: ['install', 'uninstallPrevious', 'deny'] },
    ProductCode: productCode,
    AppsAndFeaturesEntries: {
      type: 'array',
      maxItems: 128,
      items: {
        type: 'object',
        additionalProperties: false,
        properties: {
          DisplayName: text(1, 256),
          Publisher: text(1, 256),
          DisplayVersion: text(1, 128),
          ProductCode: productCode,
        },
      },
    },
  },
  required: ['Architecture', 'InstallerUrl', 'InstallerSha256', 'InstallerType'],
};

const localeProperties = {
  PackageLocale: locale,
  Publisher: text(2, 256),
  PublisherUrl: url,
  PackageName: text(2, 256),
  PackageUrl: url,
  License: text(3, 512),
  LicenseUrl: url,
  Copyright: text(3, 512),
  ShortDescription: text(3, 256),
  Description: text(3, 10000),
  Moniker: tag,
  Tags: { type: 'array', maxItems: 16, uniqueItems: true, items: tag },
  ReleaseNotesUrl: url,
};

export const winget = {
  version: manifest('version', { DefaultLocale: locale }, ['DefaultLocale']),
  installer: manifest('installer', {
    ReleaseDate: { type: 'string', format: 'date' },
    Installers: { type: 'array', minItems: 1, maxItems: 1024, items: installer },
  }, ['Installers']),
  defaultLocale: manifest('defaultLocale', localeProperties,
    ['PackageLocale', 'Publisher', 'PackageName', 'License', 'ShortDescription']),
  locale: manifest('locale', localeProperties, ['PackageLocale']),
};

// Scoop's: the fields of christmas_day.json.
const scoopUri = { type: 'string', format: 'uri' };
const scoopLicense = {
  type: 'object',
  additionalProperties: false,
  properties: { identifier: { type: 'string' }, url: scoopUri },
  required: ['identifier'],
};
export const scoop = {
  type: 'object',
  additionalProperties: false,
  properties: {
    version: { type: 'string', pattern: '^[\\w\\.\\-+_]+$' },
    description: { type: 'string' },
    homepage: scoopUri,
    license: scoopLicense,
    architecture: {
      type: 'object',
      additionalProperties: false,
      properties: {
        '64bit': {
          type: 'object',
          additionalProperties: false,
          properties: {
            url: { ...scoopUri, not: { pattern: '(\\$)' } },
            hash: { type: 'string', pattern: '^([a-fA-F0-9]{64}|(sha1|sha256|sha512|md5):([a-fA-F0-9]{32}|[a-fA-F0-9]{40}|[a-fA-F0-9]{64}|[a-fA-F0-9]{128}))$' },
            extract_dir: { type: 'string' },
          },
          required: ['url', 'hash'],
        },
      },
    },
    bin: { type: 'string' },
    checkver: {
      type: 'object',
      additionalProperties: false,
      properties: { url: scoopUri, jsonpath: { type: 'string', pattern: '^\\$[.\\[].*$' } },
      required: ['url'],
    },
    autoupdate: {
      type: 'object',
      additionalProperties: false,
      properties: {
        architecture: {
          type: 'object',
          additionalProperties: false,
          properties: {
            '64bit': {
              type: 'object',
              additionalProperties: false,
              properties: {
                url: scoopUri,
                hash: {
                  type: 'object',
                  additionalProperties: false,
                  properties: { url: { type: 'string', pattern: '^.*(\\$url|\\$baseurl).*$' }, regex: { type: 'string', format: 'regex' } },
                },
                extract_dir: { type: 'string' },
              },
            },
          },
        },
        license: scoopLicense,
      },
    },
  },
  required: ['version', 'homepage', 'license'],
};
