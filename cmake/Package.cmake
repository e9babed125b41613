# The Debian package: `cpack -G DEB` in a release build folder (or `cpack --preset package`)
# makes scrap-rumble_<version>_<arch>.deb from the install rules.
set(SR_PACKAGE_MAINTAINER "Scrap Rumble developers <games@scrap-rumble.example.org>"
    CACHE STRING "The Debian package's Maintainer field")
set(SR_PACKAGE_HOMEPAGE "https://scrap-rumble.example.org" CACHE STRING "The Debian package's Homepage field")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME scrap-rumble)
set(CPACK_PACKAGE_VENDOR "Scrap Rumble developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D arena action game: collect robot parts, build a robot, win the fight")
# Debian reads the description's lines as they are: each stays within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Steer a runner through a busy arena, grab robot parts before the rivals do
and bring five home while cars cross the field. Bolt the parts onto your
robot on the assembly board, then punch the rival's robot out in a battle.
Fifteen levels, a tutorial first, then on for ever.")
set(CPACK_PACKAGE_CONTACT "${SR_PACKAGE_MAINTAINER}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SR_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SR_PACKAGE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The linked libraries' packages come from dpkg-shlibdeps (dpkg-dev). What is opened at run
# time no linker sees, so it is named here: the font read by path, and EGL and GLES, which
# SDL and libepoxy load themselves. Mesa's drivers draw on most machines, yet another
# vendor's may stand in for them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libegl1, libgles2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")

# A game's program lives in /usr/games on Debian. The install rules keep bin/ for a prefix
# of one's own (~/.local/bin is on the PATH, ~/.local/games is not), so the package moves it
# once staged; the data lies at the same place relative to either folder.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/debian/GamesFolder.cmake")

# What Debian asks of every package: its copyright and its changelog, both in the package's
# doc folder (the changelog compressed), and a manual page for the program.
set(SR_DOC_DIR "${CMAKE_BINARY_DIR}/doc")
configure_file("${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in" "${SR_DOC_DIR}/changelog" @ONLY)
add_custom_command(OUTPUT "${SR_DOC_DIR}/changelog.gz"
                   COMMAND gzip -9nfk "${SR_DOC_DIR}/changelog"
                   DEPENDS "${SR_DOC_DIR}/changelog"
                   COMMENT "Compressing the package's changelog")
set(SR_MAN_PAGE "${CMAKE_BINARY_DIR}/man/scrap-rumble.6.gz")
add_custom_command(OUTPUT "${SR_MAN_PAGE}"
                   COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:scrap-rumble> -DVERSION=${PROJECT_VERSION}
                           "-DSUMMARY=${CPACK_PACKAGE_DESCRIPTION_SUMMARY}" -DOUT=${SR_MAN_PAGE}
                           -P "${CMAKE_CURRENT_LIST_DIR}/debian/ManPage.cmake"
                   DEPENDS scrap-rumble "${CMAKE_CURRENT_LIST_DIR}/debian/ManPage.cmake"
                   COMMENT "Writing the manual page from scrap-rumble --help")
add_custom_target(package_docs ALL DEPENDS "${SR_DOC_DIR}/changelog.gz" "${SR_MAN_PAGE}")
install(FILES "${SR_MAN_PAGE}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES "${CMAKE_CURRENT_LIST_DIR}/debian/copyright" "${SR_DOC_DIR}/changelog.gz"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/scrap-rumble)

include(CPack)
