# The program's copyright and licence terms, read from the one place that states them: the
# Debian package's copyright file, resources/copyright. The Windows program's version record
# and the Windows zip's license.txt take them from here.
#   BASTREL_COPYRIGHT         the Copyright field of its "Files: *" paragraph ("2026 The ...")
#   BASTREL_COPYRIGHT_HOLDER  the same without its years
#   BASTREL_LICENSE_TERMS     the text of its licence, one line to a line of the file
set(bastrel_copyright_file ${CMAKE_CURRENT_LIST_DIR}/../resources/copyright)
cmake_path(NORMAL_PATH bastrel_copyright_file)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${bastrel_copyright_file})
file(READ ${bastrel_copyright_file} bastrel_copyright_text)

if(NOT bastrel_copyright_text MATCHES "\nFiles: \\*\nCopyright: ([^\n]+)\nLicense: [^\n]+\n((( [^\n]*)?\n)*)")
    message(FATAL_ERROR "${bastrel_copyright_file}: no \"Files: *\" paragraph with a licence text")
endif()
set(BASTREL_COPYRIGHT "${CMAKE_MATCH_1}")
set(bastrel_license_lines "${CMAKE_MATCH_2}")
string(REGEX REPLACE "^[0-9, -]+ " "" BASTREL_COPYRIGHT_HOLDER "${BASTREL_COPYRIGHT}")
# A continuation line loses its leading space; " ." stands for an empty line.
string(REGEX REPLACE "(^|\n) \\.(\n|$)" "\\1\\2" bastrel_license_lines "${bastrel_license_lines}")
string(REGEX REPLACE "(^|\n) " "\\1" BASTREL_LICENSE_TERMS "${bastrel_license_lines}")
string(STRIP "${BASTREL_LICENSE_TERMS}" BASTREL_LICENSE_TERMS)
