cmake_minimum_required(VERSION 3.25)
# The licence, a file of the release of its own, so that package managers'
# manifests can give its address (winget's). A format's script
# (packaging/format_scripts.cmake).
file(COPY_FILE ${CMAKE_CURRENT_LIST_DIR}/../../LICENSE ${OUT})
