cmake_minimum_required(VERSION 3.25)
# The licence, a file of the release of its own, so that package managers'
# manifests can give its address (winget's).
#   cmake -DSOURCE=<source> -DOUT=<file> -P licence.cmake
file(COPY_FILE ${SOURCE}/LICENSE ${OUT})
