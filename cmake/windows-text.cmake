# Writes the text file INPUT as a Windows text file OUTPUT: UTF-8 with a byte order mark,
# which every Notepad reads as UTF-8, and CR LF line ends.
#   cmake -DINPUT=... -DOUTPUT=... -P windows-text.cmake
file(READ ${INPUT} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 utf8_byte_order_mark)
file(WRITE ${OUTPUT} "${utf8_byte_order_mark}${text}")
