# SPDX-License-Identifier: MIT
# Run while installing (see CMakeLists.txt): writes tarvo.6.gz and kavro.6.gz into
# TARVO_MANUAL_BUILD with the folders of this installation filled in, under the prefix being
# installed to (CMAKE_INSTALL_PREFIX, without DESTDIR).
foreach(dir BINDIR DATADIR DOCDIR)
  if(IS_ABSOLUTE "${TARVO_${dir}}")
    set(full "${TARVO_${dir}}")
  else()
    set(full "${CMAKE_INSTALL_PREFIX}/${TARVO_${dir}}")
  endif()
  # Written into roff: a hyphen is "\-".
  string(REPLACE "-" "\\-" full "${full}")
  set(TARVO_${dir}_IN_PAGE "${full}")
endforeach()
set(TARVO_PROGRAMS "${TARVO_BINDIR_IN_PAGE}")
set(TARVO_DATA "${TARVO_DATADIR_IN_PAGE}")
set(TARVO_DOCS "${TARVO_DOCDIR_IN_PAGE}")
foreach(page tarvo.6 kavro.6)
  configure_file("${TARVO_MANUAL_SOURCE}/${page}.in" "${TARVO_MANUAL_BUILD}/${page}" @ONLY)
  execute_process(COMMAND "${GZIP}" -9nf "${TARVO_MANUAL_BUILD}/${page}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot compress the manual page ${page}")
  endif()
endforeach()
