# Run by cpack once the files to pack are staged: gives every staged file and
# folder one time, SOURCE_DATE_EPOCH when it is set, else the time of the
# last commit of the source, and sets SOURCE_DATE_EPOCH for the packing
# itself. Two builds of one commit in two folders then give the same package.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
  execute_process(COMMAND git -C ${CPACK_ZENK_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "no SOURCE_DATE_EPOCH and no commit time in ${CPACK_ZENK_SOURCE_DIR}")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
foreach(staged IN ITEMS "${CPACK_TEMPORARY_DIRECTORY}" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
  if(staged AND IS_DIRECTORY "${staged}")
    execute_process(COMMAND find ${staged} -exec touch -h -d @${epoch} {} +
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "cannot set the times in ${staged}")
    endif()
  endif()
endforeach()
