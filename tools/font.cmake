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

# The generator runs on the build machine: built as a folder of this project, or, when the
# project is built for another machine, as a project of its own with the machine's compiler.
set(font_generator_source ${PROJECT_SOURCE_DIR}/tools/font_generator)
set(font_generator_build ${PROJECT_BINARY_DIR}/font-generator)
if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(font_generator ${font_generator_build}/tarvo_make_font)
  ExternalProject_Add(
    tarvo_font_generator
    SOURCE_DIR ${font_generator_source}
    BINARY_DIR ${font_generator_build}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${font_generator})
  set(font_generator_target tarvo_font_generator ${font_generator})
else()
  add_subdirectory(${font_generator_source} ${font_generator_build})
  set(font_generator $<TARGET_FILE:tarvo_make_font>)
  set(font_generator_target tarvo_make_font)
endif()

set(tarvo_font_source ${CMAKE_CURRENT_BINARY_DIR}/generated/font_glyphs.cpp)
add_custom_command(
  OUTPUT ${tarvo_font_source}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND ${font_generator} ${TARVO_CONSOLE_FONT} ${tarvo_font_source}
  DEPENDS ${font_generator_target} ${TARVO_CONSOLE_FONT}
  COMMENT "Generating the 8 x 14 font from ${TARVO_CONSOLE_FONT}"
  VERBATIM)
target_sources(tarvo_console PRIVATE ${tarvo_font_source})
