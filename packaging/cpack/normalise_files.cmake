# For the scripts cpack runs: gives every file and folder below a folder the
# release's date as its time and the usual permissions (rw-r--r--, and
# rwxr-xr-x for programs and folders), whatever the clock and the umask were.
function(christmas_day_normalise_files folder)
  execute_process(
    COMMAND find ${folder} -exec
      touch -h -d @${CHRISTMAS_DAY_SOURCE_DATE_EPOCH} {} +
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND chmod -R u=rwX,go=rX ${folder}
    COMMAND_ERROR_IS_FATAL ANY)
endfunction()
