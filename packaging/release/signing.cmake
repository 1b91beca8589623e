# Signing a release, for every step that signs: gathering the release
# (gather.cmake), the repositories' scripts (packaging/apt/, packaging/dnf/),
# and what cpack runs (packaging/cpack/before_packing.cmake, and NSIS for
# the uninstaller, through sign_pe.cmake). Each function takes what it signs
# with as arguments; only christmas_day_signing_keys reads the maintainers'
# keys, handed over through the environment as CI systems hand over secrets,
# and never written anywhere:
#   CHRISTMAS_DAY_SIGNING_GPG_KEY   the OpenPGP key's fingerprint, in GnuPG's
#                                   usual home (GNUPGHOME chooses another)
#   CHRISTMAS_DAY_SIGNING_P12       the Authenticode certificate and key
#                                   (PKCS#12), and
#   CHRISTMAS_DAY_SIGNING_P12_PASSWORD_FILE  the file holding its password
#   CHRISTMAS_DAY_SIGNING_TIMESTAMP_URL  optional: an RFC 3161 time-stamping
#                                   server for the Authenticode signatures
# Either key may be given alone. Every OpenPGP signature is made with
# SHA-512, by a key that apt and dnf accept (christmas_day_openpgp_check_key).
include_guard(GLOBAL)

# christmas_day_signing_keys(<openpgp> <authenticode>): the OpenPGP key's
# fingerprint (empty: none given), and the Authenticode key as a list
# "<PKCS#12 file>;<password file>;<time-stamping server or empty>" (empty:
# none given). An Authenticode key given in part stops it.
function(christmas_day_signing_keys openpgp authenticode)
  set(${openpgp} "$ENV{CHRISTMAS_DAY_SIGNING_GPG_KEY}" PARENT_SCOPE)
  set(p12 "$ENV{CHRISTMAS_DAY_SIGNING_P12}")
  set(password "$ENV{CHRISTMAS_DAY_SIGNING_P12_PASSWORD_FILE}")
  if(p12 STREQUAL "")
    set(${authenticode} "" PARENT_SCOPE)
    return()
  endif()
  if(NOT EXISTS "${p12}" OR password STREQUAL "" OR NOT EXISTS "${password}")
    message(FATAL_ERROR "CHRISTMAS_DAY_SIGNING_P12 needs an existing PKCS#12 "
      "file, and CHRISTMAS_DAY_SIGNING_P12_PASSWORD_FILE the file with its "
      "password")
  endif()
  set(${authenticode}
    "${p12};${password};$ENV{CHRISTMAS_DAY_SIGNING_TIMESTAMP_URL}" PARENT_SCOPE)
endfunction()

# Runs a signing tool: <command...>, stopping with <what failed> and what the
# tool said if it fails.
function(christmas_day_signing_run what)
  execute_process(COMMAND ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what}:\n${log}")
  endif()
endfunction()

function(christmas_day_need program package)
  find_program(christmas_day_${program} ${program})
  if(NOT christmas_day_${program})
    message(FATAL_ERROR "signing needs ${program} (apt-get install ${package})")
  endif()
  set(christmas_day_${program} ${christmas_day_${program}} PARENT_SCOPE)
endfunction()

# Fails unless every signing (sub)key of <key> is one that apt on Debian 13
# accepts now and later: it verifies with Sequoia (sqv), whose policy refuses
# DSA keys and SHA-1 signatures, and RSA keys under 3072 bits from 2030.
function(christmas_day_openpgp_check_key key)
  christmas_day_need(gpg gnupg)
  execute_process(COMMAND ${christmas_day_gpg} --batch --with-colons
      --list-secret-keys "${key}"
    OUTPUT_VARIABLE listing RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "no secret OpenPGP key ${key} in GnuPG's home")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(signing 0)
  foreach(line IN LISTS lines)
    # sec/ssb:validity:bits:algorithm:id:...:capabilities (12th):...:curve
    if(NOT line MATCHES "^(sec|ssb):")
      continue()
    endif()
    string(REPLACE ":" ";" fields "${line}")
    list(GET fields 11 capabilities)
    list(GET fields 1 validity)
    if(NOT capabilities MATCHES "s" OR validity MATCHES "^[erd]$")
      continue()  # cannot sign, or expired, revoked or disabled
    endif()
    list(GET fields 2 bits)
    list(GET fields 3 algorithm)
    list(GET fields 4 id)
    math(EXPR signing "${signing} + 1")
    if(algorithm MATCHES "^(1|3)$")
      if(bits LESS 3072)
        message(FATAL_ERROR "the OpenPGP key ${id} is RSA of ${bits} bits: "
          "apt on Debian 13 (sqv) refuses RSA keys under 3072 bits from "
          "2030. Sign with an Ed25519 key or RSA of 3072 bits or more "
          "(docs/releasing.md).")
      endif()
    elseif(NOT algorithm MATCHES "^(19|22)$")
      message(FATAL_ERROR "the OpenPGP key ${id} (algorithm ${algorithm}) is "
        "not one apt on Debian 13 (sqv) accepts: DSA keys are refused. Sign "
        "with an Ed25519 key or RSA of 3072 bits or more "
        "(docs/releasing.md).")
    endif()
  endforeach()
  if(signing EQUAL 0)
    message(FATAL_ERROR "the OpenPGP key ${key} has no key that can sign")
  endif()
endfunction()

# christmas_day_openpgp_sign(KEY <fingerprint> DETACHED|CLEARSIGNED
#   FILE <file> SIGNATURE <file>): the signature of FILE, armoured, or FILE's
# text with the signature around it, with SHA-512.
function(christmas_day_openpgp_sign)
  cmake_parse_arguments(S "DETACHED;CLEARSIGNED" "KEY;FILE;SIGNATURE" ""
    ${ARGN})
  christmas_day_openpgp_check_key("${S_KEY}")
  if(S_DETACHED)
    set(mode --armor --detach-sign)
  else()
    set(mode --clearsign)
  endif()
  christmas_day_signing_run("gpg could not sign ${S_FILE}"
    ${christmas_day_gpg} --batch --no-tty --yes --local-user "${S_KEY}"
    --digest-algo SHA512 ${mode} --output ${S_SIGNATURE} ${S_FILE})
endfunction()

# christmas_day_openpgp_export(KEY <fingerprint> OUT <file> [ARMOR]): the
# key's public half, as apt and rpm read it (binary, a keyring, or armoured),
# with nothing but what verifying needs.
function(christmas_day_openpgp_export)
  cmake_parse_arguments(E "ARMOR" "KEY;OUT" "" ${ARGN})
  christmas_day_need(gpg gnupg)
  set(armor "")
  if(E_ARMOR)
    set(armor --armor)
  endif()
  christmas_day_signing_run("gpg could not export the key"
    ${christmas_day_gpg} --batch ${armor} --export-options export-minimal
    --output ${E_OUT} --export "${E_KEY}")
endfunction()

# christmas_day_openpgp_verify(KEYRING <file> SIGNATURE <file> FILE <file>):
# a detached signature checked against the exported key alone, with the
# verifier apt uses on Debian 13: Sequoia's sqv.
function(christmas_day_openpgp_verify)
  cmake_parse_arguments(V "" "KEYRING;SIGNATURE;FILE" "" ${ARGN})
  christmas_day_need(sqv sqv)
  christmas_day_signing_run("sqv does not accept ${V_SIGNATURE} of ${V_FILE}"
    ${christmas_day_sqv} --keyring ${V_KEYRING} ${V_SIGNATURE} ${V_FILE})
endfunction()

# christmas_day_sign_rpm(KEY <fingerprint> FILE <.rpm>): rpm's own signature
# (header and payload) added to a package, in place, with SHA-512.
function(christmas_day_sign_rpm)
  cmake_parse_arguments(S "" "KEY;FILE" "" ${ARGN})
  christmas_day_openpgp_check_key("${S_KEY}")
  christmas_day_need(rpmsign rpm)
  # rpm's default is gpg2, which Debian does not install under that name.
  christmas_day_signing_run("rpmsign could not sign ${S_FILE}"
    ${christmas_day_rpmsign} --addsign --define "__gpg ${christmas_day_gpg}"
    --define "_gpg_name ${S_KEY}" --define "_gpg_digest_algo sha512"
    --define "_gpg_sign_cmd_extra_args --batch --no-tty" ${S_FILE})
endfunction()

# christmas_day_sign_pe(KEY <the Authenticode key, as christmas_day_signing_keys
#   gives it> URL <the publisher's site> FILE <program>): a Windows program
# (PE file) signed in place with Authenticode, SHA-256. The password is read
# from its file by osslsigncode itself, never passed on a command line.
function(christmas_day_sign_pe)
  cmake_parse_arguments(S "" "URL;FILE" "KEY" ${ARGN})
  christmas_day_need(osslsigncode osslsigncode)
  list(POP_FRONT S_KEY p12 password timestamp_url)
  set(timestamp "")
  if(timestamp_url)
    set(timestamp -ts "${timestamp_url}")
  endif()
  execute_process(
    COMMAND ${christmas_day_osslsigncode} sign -pkcs12 "${p12}"
      -readpass "${password}" -h sha256 -n "christmas_day" -i "${S_URL}"
      ${timestamp} -in ${S_FILE} -out ${S_FILE}.signed
    RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT rc EQUAL 0)
    file(REMOVE ${S_FILE}.signed)
    message(FATAL_ERROR "osslsigncode could not sign ${S_FILE}:\n${log}")
  endif()
  # The signed program keeps the unsigned one's permissions (execute, say).
  execute_process(COMMAND chmod --reference=${S_FILE} ${S_FILE}.signed
    COMMAND_ERROR_IS_FATAL ANY)
  file(RENAME ${S_FILE}.signed ${S_FILE})
endfunction()
