# Writes a command-line program's man page from its --help and --version with help2man, then
# compresses it as Debian installs man pages.
# Variables: HELP2MAN GZIP PROGRAM NAME SOURCE DATE_EPOCH INCLUDE EXIT_STATUS_INCLUDE OUTPUT.

execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help COMMAND_ERROR_IS_FATAL ANY)
# An "Exit status:" block in --help becomes the page's EXIT STATUS section; a program whose
# --help has none gets the section from its include file instead.
set(includes --include=${INCLUDE})
if(NOT help MATCHES "(^|\n)Exit status:\n" AND EXISTS ${EXIT_STATUS_INCLUDE})
    set(includes --include=${EXIT_STATUS_INCLUDE} ${includes})
endif()

# The release date, not the build date, so that the page is the same on every build.
set(ENV{SOURCE_DATE_EPOCH} ${DATE_EPOCH})
execute_process(
    COMMAND ${HELP2MAN} --no-info --section=1 --name=${NAME} --source=${SOURCE}
            ${includes} ${PROGRAM}
    OUTPUT_VARIABLE page
    COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE ".SS \"Exit status:\"" ".SH \"EXIT STATUS\"" page "${page}")
file(WRITE ${OUTPUT} "${page}")
execute_process(COMMAND ${GZIP} -9nf ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)
