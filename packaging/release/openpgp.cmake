# What the repositories' scripts share (packaging/apt/, packaging/dnf/): the
# release's OpenPGP key, checked to be one that apt and dnf accept, its
# public half exported, and signatures made with it and checked as those
# tools check them. The key is the one that signs the
# release (CHRISTMAS_DAY_SIGNING_GPG_KEY, signing.cmake), in GnuPG's home.
include(${CMAKE_CURRENT_LIST_DIR}/signing.cmake)

# Fails unless the key's every signing (sub)key is one that apt on Debian 13
# accepts now and later: it verifies with Sequoia (sqv), whose policy refuses
# DSA keys and SHA-1 signatures, and RSA keys under 3072 bits from 2030.
function(christmas_day_check_openpgp_key)
  christmas_day_need(gpg gnupg)
  set(key "$ENV{CHRISTMAS_DAY_SIGNING_GPG_KEY}")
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

# The key's public half, as apt and rpm read it: binary (a keyring) or
# ARMOR, with nothing but what verifying needs.
function(christmas_day_export_openpgp_key file)
  set(armor "")
  if(ARGN STREQUAL "ARMOR")
    set(armor --armor)
  endif()
  execute_process(COMMAND ${christmas_day_gpg} --batch ${armor}
      --export-options export-minimal --output ${file}
      --export "$ENV{CHRISTMAS_DAY_SIGNING_GPG_KEY}"
    RESULT_VARIABLE rc ERROR_VARIABLE log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gpg could not export the key:\n${log}")
  endif()
endfunction()

# A signature of <file> into <signature>: DETACHED (armoured) or CLEARSIGNED
# (the file's text with the signature around it), with SHA-512.
function(christmas_day_openpgp_sign how file signature)
  if(how STREQUAL "DETACHED")
    set(mode --armor --detach-sign)
  else()
    set(mode --clearsign)
  endif()
  execute_process(COMMAND ${christmas_day_gpg} --batch --no-tty --yes
      --local-user "$ENV{CHRISTMAS_DAY_SIGNING_GPG_KEY}" --digest-algo SHA512
      ${mode} --output ${signature} ${file}
    RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gpg could not sign ${file}:\n${log}")
  endif()
endfunction()

# Checks a detached signature against the exported key alone, with the
# verifier apt uses on Debian 13: Sequoia's sqv.
function(christmas_day_openpgp_verify keyring signature file)
  christmas_day_need(sqv sqv)
  execute_process(COMMAND ${christmas_day_sqv} --keyring ${keyring}
      ${signature} ${file}
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "sqv does not accept ${signature} of ${file}:\n${log}")
  endif()
endfunction()
