# The Debian package: `cpack -G DEB` in a release build folder (or `cpack --preset package`)
# makes scrap-rumble_<version>_<arch>.deb from the install rules.
set(SR_PACKAGE_MAINTAINER "Scrap Rumble developers <games@scrap-rumble.example.org>"
    CACHE STRING "The Debian package's Maintainer field")
set(SR_PACKAGE_HOMEPAGE "https://scrap-rumble.example.org" CACHE STRING "The Debian package's Homepage field")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME scrap-rumble)
set(CPACK_PACKAGE_VENDOR "Scrap Rumble developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D arena action game: collect robot parts, build a robot, win the fight")
set(CPACK_PACKAGE_DESCRIPTION
    "Steer a runner through a busy arena, grab robot parts before the rivals do and bring five home
while cars cross the field. Bolt the parts onto your robot on the assembly board, then punch
the rival's robot out in a battle. Fifteen levels, a tutorial first, then on for ever.")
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

include(CPack)
