# SPDX-License-Identifier: MIT
# The 8 x 14 font of the graphics screen, generated at build time from a console font so that
# no font data lives in the repository and the game needs no font file when it runs.
# Included from src/CMakeLists.txt after tarvo_console is defined.
set(TARVO_CONSOLE_FONT /usr/share/consolefonts/Uni2-VGA14.psf.gz
    CACHE FILEPATH "8 x 14 PSF console font the graphics screen's glyphs are taken from")
if(NOT EXISTS ${TARVO_CONSOLE_FONT})
  message(FATAL_ERROR "The console font ${TARVO_CONSOLE_FONT} is missing: run tools/install-deps "
                      "(package console-setup-linux) or set TARVO_CONSOLE_FONT.")
endif()
find_package(ZLIB REQUIRED)

add_executable(tarvo_make_font ${PROJECT_SOURCE_DIR}/tools/make_font.cpp
                               ${PROJECT_SOURCE_DIR}/src/console/cp437.cpp)
target_include_directories(tarvo_make_font PRIVATE ${TARVO_INCLUDE_ROOTS}/console)
target_link_libraries(tarvo_make_font PRIVATE ZLIB::ZLIB tarvo_warnings)

set(tarvo_font_source ${CMAKE_CURRENT_BINARY_DIR}/generated/font_glyphs.cpp)
add_custom_command(
  OUTPUT ${tarvo_font_source}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND tarvo_make_font ${TARVO_CONSOLE_FONT} ${tarvo_font_source}
  DEPENDS tarvo_make_font ${TARVO_CONSOLE_FONT}
  COMMENT "Generating the 8 x 14 font from ${TARVO_CONSOLE_FONT}"
  VERBATIM)
target_sources(tarvo_console PRIVATE ${tarvo_font_source})
