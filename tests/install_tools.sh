#!/usr/bin/env bash
# Installs, on Debian 12 or later, everything the tests (and the release)
# use, as root: the one list of it, which the README's test command and CI
# (.ci/run) both run.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
# The arm64 C++ runtime, from Debian's arm64 archive, gives the arm64 .deb its
# dependencies (dpkg-shlibdeps reads them from the installed libraries); its
# C library is what the static arm64 program links, the x86-64 one's version.
dpkg --add-architecture arm64
apt-get update -q
apt-get install -y -q \
  ca-certificates git cmake make g++ libgtest-dev clang-format clang-tidy \
  coreutils tar gzip util-linux binutils dpkg dpkg-dev file lintian mandoc \
  man-db groff-base locales \
  clang libc++-dev libc++abi-dev \
  g++-aarch64-linux-gnu binutils-aarch64-linux-gnu qemu-user libc6:arm64 libc6-dev:arm64 libstdc++6:arm64 \
  g++-arm-linux-gnueabihf g++-s390x-linux-gnu g++-riscv64-linux-gnu \
  g++-mingw-w64-x86-64 wine64 librsvg2-bin icoutils \
  strace pkg-config libvterm-dev p7zip-full \
  nsis rpm rpmlint strip-nondeterminism diffoscope-minimal \
  desktop-file-utils appstream xvfb xterm xdotool libgtk-3-bin imagemagick jq \
  emscripten chromium firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0 \
  gnupg gpgv sqv openssl osslsigncode \
  apt-utils createrepo-c dnf dnf-plugins-core mmdebstrap python3 curl xz-utils
# The release is made a second time in a language whose translations the
# tools have (release.reproducible), and the Italian manual page is read in
# its own: Italian.
if ! locale -a | grep -qx 'it_IT.utf8'; then
  sed -i 's/^# *\(it_IT\.UTF-8 UTF-8\)$/\1/' /etc/locale.gen
  locale-gen
fi
# The page's build and tests install their npm packages with npm, which
# comes with a Node.js of one's own (NodeSource's, say); Debian's Node.js
# needs Debian's npm.
command -v node >/dev/null || apt-get install -y -q nodejs
command -v npm >/dev/null || apt-get install -y -q npm
# Debian's own npm (9) cannot read the lock file's overrides
# (cmake/npm.cmake): then a newer one beside it, in /usr/local.
if [ "$(npm --version | cut -d. -f1)" -lt 10 ]; then
  npm install -g --no-audit --no-fund npm@10
fi
