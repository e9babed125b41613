# Run by cpack once the package's files are staged: the program goes from usr/bin to
# usr/games, where Debian keeps games (the package's section is "games").
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
if(NOT EXISTS "${staged}/usr/bin/scrap-rumble")
  message(FATAL_ERROR "the staged package has no usr/bin/scrap-rumble (looked in ${staged})")
endif()
file(MAKE_DIRECTORY "${staged}/usr/games")
file(RENAME "${staged}/usr/bin/scrap-rumble" "${staged}/usr/games/scrap-rumble")
file(GLOB left "${staged}/usr/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${staged}/usr/bin")
endif()
