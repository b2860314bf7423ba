# SPDX-License-Identifier: MIT
# The Debian package, made by CPack's DEB generator from what `cmake --install` installs:
# `cpack -G DEB` in a build tree configured for /usr (see `make package`, which also uses
# Debian's games layout). The libraries it needs are found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvo)
set(CPACK_PACKAGE_VENDOR "The Tarvolenquistramonde authors")
set(CPACK_PACKAGE_CONTACT "${TARVO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number-guessing game from the days of the PC text screen")
if(TARVO_HOMEPAGE)
  set(CPACK_PACKAGE_HOMEPAGE_URL "${TARVO_HOMEPAGE}")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # tarvo_1.0.0_amd64.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARVO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The viewer opens in a terminal window of its own when the game's window was started from
# the desktop.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "x-terminal-emulator")
# The long description; the summary above is its first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The computer draws four different digits; type a guess of four digits, and it
tells how many of them stand in their right place and how many elsewhere in
its number. Find all four places in as few guesses as you can.
.
The game shows the old PC's picture itself: a graphic title screen, and the
board in the PC's font and sixteen colours with its clock, blinking cells and
loudspeaker tunes. It plays full-screen in a terminal of at least 80 x 25
cells, or in a window of its own (tarvo --window, or from the desktop's
menu). F1 shows the help in the viewer kavro, which comes with it.")

include(CPack)
