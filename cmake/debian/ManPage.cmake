# cmake -DPROGRAM=<game> -DVERSION=<v> -DSUMMARY=<line> -DOUT=<page.6.gz> -P ManPage.cmake
#
# The manual page, written from the program's own --help at build time, so the two never
# disagree: the usage line gives the synopsis, each option line an entry.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE usage RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help exited with ${status}")
endif()

# roff: a hyphen to be typed is \-, a backslash \e; a line must not open with . or '.
function(roff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

roff(summary "${SUMMARY}")
set(page ".TH SCRAP\\-RUMBLE 6 \"\" \"scrap\\-rumble ${VERSION}\" \"Games\"\n")
string(APPEND page ".SH NAME\nscrap\\-rumble \\- ${summary}\n")
string(APPEND page ".SH SYNOPSIS\n.B scrap\\-rumble\n[\\fIoptions\\fR]\n")
string(APPEND page ".SH DESCRIPTION\n")
string(APPEND page "Without options the game opens its window and plays on from the level \
the player reached, kept in the data folder (\\fB\\-\\-data\\-dir\\fR, else \
\\fI$XDG_DATA_HOME/scrap\\-rumble\\fR, else \\fI~/.local/share/scrap\\-rumble\\fR).\n")
string(APPEND page ".SH OPTIONS\n")

# Semicolons and brackets in the text would split or join the list's items: they are kept
# aside while the lines are walked.
string(REPLACE ";" "<semicolon>" usage "${usage}")
string(REPLACE "[" "<open>" usage "${usage}")
string(REPLACE "]" "<close>" usage "${usage}")
string(REPLACE "\n" ";" lines "${usage}")
set(entries 0)
foreach(line IN LISTS lines)
  string(REPLACE "<semicolon>" ";" line "${line}")
  string(REPLACE "<open>" "[" line "${line}")
  string(REPLACE "<close>" "]" line "${line}")
  if(NOT line MATCHES "^  (--[a-z-]+)(.*)$")
    continue()
  endif()
  set(flag "${CMAKE_MATCH_1}")
  set(rest "${CMAKE_MATCH_2}")
  # "--flag ARG  what it does": the argument ends where two spaces begin.
  string(FIND "${rest}" "  " gap)
  if(gap EQUAL -1)
    message(FATAL_ERROR "--help: no description after ${flag}")
  endif()
  string(SUBSTRING "${rest}" 0 ${gap} arg)
  string(SUBSTRING "${rest}" ${gap} -1 what)
  string(STRIP "${arg}" arg)
  string(STRIP "${what}" what)
  roff(flag "${flag}")
  roff(arg "${arg}")
  roff(what "${what}")
  if(arg STREQUAL "")
    string(APPEND page ".TP\n.B ${flag}\n${what}\n")
  else()
    string(APPEND page ".TP\n.BI \"${flag} \" ${arg}\n${what}\n")
  endif()
  math(EXPR entries "${entries} + 1")
endforeach()
if(entries EQUAL 0)
  message(FATAL_ERROR "--help lists no options: the manual page would be empty")
endif()

get_filename_component(dir "${OUT}" DIRECTORY)
get_filename_component(name "${OUT}" NAME_WE)
file(MAKE_DIRECTORY "${dir}")
file(WRITE "${dir}/${name}.6" "${page}")
# Debian wants manual pages compressed at the highest level, without a time stamp.
execute_process(COMMAND gzip -9nf "${dir}/${name}.6" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${dir}/${name}.6")
endif()
