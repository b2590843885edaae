# Installs the build into a scratch prefix and checks what a desktop finds there: the program,
# a valid desktop entry naming it and its icon, and the icon in the hicolor theme.
# Run as: cmake -DBUILD_DIR=... -DPREFIX=... -P CheckInstall.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()

set(entry ${PREFIX}/share/applications/com.vantrell.brimwick.desktop)
foreach(file ${PREFIX}/bin/brimwick ${entry}
    ${PREFIX}/share/icons/hicolor/scalable/apps/com.vantrell.brimwick.svg
    ${PREFIX}/share/icons/hicolor/256x256/apps/com.vantrell.brimwick.png)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

execute_process(COMMAND desktop-file-validate ${entry} RESULT_VARIABLE valid OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT valid EQUAL 0)
  message(FATAL_ERROR "desktop-file-validate: ${said}")
endif()
file(STRINGS ${entry} exec REGEX "^Exec=")
file(STRINGS ${entry} icon REGEX "^Icon=")
if(NOT exec STREQUAL "Exec=brimwick" OR NOT icon STREQUAL "Icon=com.vantrell.brimwick")
  message(FATAL_ERROR "the entry names ${exec} and ${icon}")
endif()
file(REMOVE_RECURSE ${PREFIX})
