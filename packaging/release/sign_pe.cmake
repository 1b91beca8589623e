# Signs one Windows program with the maintainers' Authenticode key: for NSIS,
# which signs the uninstaller this way before packing it into the installer.
#   cmake -DPE=<file> -DURL=<the publisher's site> -P sign_pe.cmake
include(${CMAKE_CURRENT_LIST_DIR}/signing.cmake)
christmas_day_signing_keys(openpgp authenticode)
christmas_day_sign_pe(KEY ${authenticode} URL ${URL} FILE ${PE})
