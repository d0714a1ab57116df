# Compresses one file as Debian wants it: the most compression, and neither
# the file's name nor its time in the header, so that the same input always
# gives the same bytes.
#   cmake -DGZIP=... -DIN=file -DOUT=file.gz -P gzip_file.cmake
execute_process(COMMAND ${GZIP} -9 -n -c ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "gzip failed on ${IN}")
endif()
