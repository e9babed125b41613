# The arrows between folders, as the libraries declare them, and the build step that holds
# every source of engine/, game/ and app/ to them: a new include across an arrow that is not
# declared fails `cmake --build` with the file, the line and the arrow.
get_property(folders GLOBAL PROPERTY SR_FOLDERS)
set(arrows "# folder, the file declaring its arrows, then the folders it may include (their own arrows too)\n")
foreach(folder ${folders})
  get_property(targets GLOBAL PROPERTY SR_FOLDER_${folder}_TARGETS)
  get_property(declaredIn GLOBAL PROPERTY SR_FOLDER_${folder}_DECLARED_IN)
  file(RELATIVE_PATH declaredIn ${CMAKE_SOURCE_DIR} ${declaredIn})
  set(deps "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    foreach(link ${links})
      get_property(to GLOBAL PROPERTY SR_FOLDER_OF_${link})
      if(to AND NOT to STREQUAL folder)
        list(APPEND deps ${to})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES deps)
  list(JOIN deps " " deps)
  string(APPEND arrows "${folder} ${declaredIn} ${deps}\n")
endforeach()
set(SR_ARROWS_FILE ${CMAKE_BINARY_DIR}/include-arrows.txt)
file(CONFIGURE OUTPUT ${SR_ARROWS_FILE} CONTENT "${arrows}")

file(GLOB_RECURSE SR_ARROW_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/engine/*.h ${CMAKE_SOURCE_DIR}/engine/*.cpp
     ${CMAKE_SOURCE_DIR}/game/*.h ${CMAKE_SOURCE_DIR}/game/*.cpp
     ${CMAKE_SOURCE_DIR}/app/*.h ${CMAKE_SOURCE_DIR}/app/*.cpp)
set(stamp ${CMAKE_BINARY_DIR}/include-arrows.checked)
add_custom_command(OUTPUT ${stamp}
                   COMMAND include_arrows ${CMAKE_SOURCE_DIR} ${SR_ARROWS_FILE} ${stamp}
                   DEPENDS include_arrows ${SR_ARROWS_FILE} ${SR_ARROW_SOURCES}
                   COMMENT "Checking includes against the arrows the folders' libraries declare"
                   VERBATIM)
add_custom_target(include_arrows_check ALL DEPENDS ${stamp})
