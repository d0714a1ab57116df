# Run by cpack once the files to pack are staged: gives every staged file and
# folder the package's time, which package_time.cmake put into
# SOURCE_DATE_EPOCH before the files were installed. Two builds of one
# source in two folders then give the same package.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not set: cpack did not read package_time.cmake")
endif()
foreach(staged IN ITEMS "${CPACK_TEMPORARY_DIRECTORY}" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
  if(staged AND IS_DIRECTORY "${staged}")
    execute_process(COMMAND find ${staged} -exec touch -h -d @${epoch} {} +
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "cannot set the times in ${staged}")
    endif()
  endif()
endforeach()
