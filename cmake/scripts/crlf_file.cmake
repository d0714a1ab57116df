# Copies a text file with CR LF line ends, as Windows editors want them:
#   cmake -DIN=file -DOUT=file -P crlf_file.cmake
file(READ ${IN} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
