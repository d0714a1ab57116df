# Formats a manual page as plain ASCII text with CR LF line ends, for the
# Windows package, with the register W set for the Windows facts:
# cmake -DGROFF=... -DPAGE=x.1 -DTEXT=x.txt -P manual_text.cmake
execute_process(COMMAND ${GROFF} -man -rW1 -Tascii -P-c -P-b -P-u ${PAGE}
                OUTPUT_VARIABLE text RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR text STREQUAL "")
  message(FATAL_ERROR "groff failed on ${PAGE}: ${errors}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${TEXT} "${text}")
