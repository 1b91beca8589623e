# Signing a release, for the scripts that make it (gather.cmake) and that
# cpack runs (packaging/cpack/before_packing.cmake, and NSIS for the
# uninstaller, through sign_pe.cmake). The keys are the maintainers', handed
# over through the environment as CI systems hand over secrets, and never
# written anywhere:
#   CHRISTMAS_DAY_SIGNING_GPG_KEY   the OpenPGP key's fingerprint, in GnuPG's
#                                   usual home (GNUPGHOME chooses another)
#   CHRISTMAS_DAY_SIGNING_P12       the Authenticode certificate and key
#                                   (PKCS#12), and
#   CHRISTMAS_DAY_SIGNING_P12_PASSWORD_FILE  the file holding its password
#   CHRISTMAS_DAY_SIGNING_TIMESTAMP_URL  optional: an RFC 3161 time-stamping
#                                   server for the Authenticode signatures
# Either key may be given alone.

# Whether an Authenticode key is given; fails if it is given incompletely.
function(christmas_day_authenticode_given out)
  set(p12 "$ENV{CHRISTMAS_DAY_SIGNING_P12}")
  set(password "$ENV{CHRISTMAS_DAY_SIGNING_P12_PASSWORD_FILE}")
  if(p12 STREQUAL "")
    set(${out} FALSE PARENT_SCOPE)
    return()
  endif()
  if(NOT EXISTS "${p12}" OR password STREQUAL "" OR NOT EXISTS "${password}")
    message(FATAL_ERROR "CHRISTMAS_DAY_SIGNING_P12 needs an existing PKCS#12 "
      "file, and CHRISTMAS_DAY_SIGNING_P12_PASSWORD_FILE the file with its "
      "password")
  endif()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

function(christmas_day_openpgp_given out)
  if("$ENV{CHRISTMAS_DAY_SIGNING_GPG_KEY}" STREQUAL "")
    set(${out} FALSE PARENT_SCOPE)
  else()
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

function(christmas_day_need program package)
  find_program(christmas_day_${program} ${program})
  if(NOT christmas_day_${program})
    message(FATAL_ERROR "signing needs ${program} (apt-get install ${package})")
  endif()
  set(christmas_day_${program} ${christmas_day_${program}} PARENT_SCOPE)
endfunction()

# Signs a Windows program (PE file) in place with Authenticode, SHA-256. The
# password is read from its file by osslsigncode itself, never passed on a
# command line.
function(christmas_day_sign_pe file)
  christmas_day_need(osslsigncode osslsigncode)
  set(timestamp "")
  if(NOT "$ENV{CHRISTMAS_DAY_SIGNING_TIMESTAMP_URL}" STREQUAL "")
    set(timestamp -ts "$ENV{CHRISTMAS_DAY_SIGNING_TIMESTAMP_URL}")
  endif()
  execute_process(
    COMMAND ${christmas_day_osslsigncode} sign
      -pkcs12 "$ENV{CHRISTMAS_DAY_SIGNING_P12}"
      -readpass "$ENV{CHRISTMAS_DAY_SIGNING_P12_PASSWORD_FILE}"
      -h sha256 -n "christmas_day" -i "${CPACK_PACKAGE_HOMEPAGE_URL}"
      ${timestamp} -in ${file} -out ${file}.signed
    RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT rc EQUAL 0)
    file(REMOVE ${file}.signed)
    message(FATAL_ERROR "osslsigncode could not sign ${file}:\n${log}")
  endif()
  # The signed program keeps the unsigned one's permissions (execute, say).
  execute_process(COMMAND chmod --reference=${file} ${file}.signed
    COMMAND_ERROR_IS_FATAL ANY)
  file(RENAME ${file}.signed ${file})
endfunction()

# Adds rpm's own signature (header and payload) to a package, in place.
function(christmas_day_sign_rpm file)
  christmas_day_need(rpmsign rpm)
  christmas_day_need(gpg gnupg)
  # rpm's default is gpg2, which Debian does not install under that name.
  execute_process(
    COMMAND ${christmas_day_rpmsign} --addsign
      --define "__gpg ${christmas_day_gpg}"
      --define "_gpg_name $ENV{CHRISTMAS_DAY_SIGNING_GPG_KEY}"
      --define "_gpg_sign_cmd_extra_args --batch --no-tty" ${file}
    RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "rpmsign could not sign ${file}:\n${log}")
  endif()
endfunction()

# A detached, armoured OpenPGP signature beside the file: <file>.asc.
function(christmas_day_sign_detached file)
  christmas_day_need(gpg gnupg)
  execute_process(
    COMMAND ${christmas_day_gpg} --batch --no-tty --yes
      --local-user "$ENV{CHRISTMAS_DAY_SIGNING_GPG_KEY}"
      --armor --detach-sign --output ${file}.asc ${file}
    RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gpg could not sign ${file}:\n${log}")
  endif()
endfunction()
