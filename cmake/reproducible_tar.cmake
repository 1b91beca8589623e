# A .tar.gz that is the same bytes wherever it is made, for the packaging
# steps that write one (cpack's after_packing, the source archive): GNU's
# format, every member owned by root with the usual permissions and the
# release's date, gzip without name or time. Included by cmake -P scripts
# and by the scripts cpack runs.
#
# christmas_day_tar_gz(<archive> <folder> <epoch> <tar arguments...>) packs,
# from <folder>, the members the tar arguments name, in the order they give.
include_guard(GLOBAL)

function(christmas_day_tar_gz archive folder epoch)
  execute_process(
    COMMAND tar --format=gnu --owner=0 --group=0 --numeric-owner
      --mode=u=rwX,go=rX --mtime=@${epoch} -C ${folder} -cf - ${ARGN}
    COMMAND gzip -9 -n
    OUTPUT_FILE ${archive}
    COMMAND_ERROR_IS_FATAL ANY)
endfunction()
