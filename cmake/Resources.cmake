# Fonts come from Debian packages at build time and are compiled into the binary, so the
# program looks the same whether or not they are installed where it runs.
set(BRIMWICK_FONT_FILES
  /usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf
  /usr/share/fonts/opentype/inter/Inter-Light.otf
  /usr/share/fonts/opentype/inter/Inter-Regular.otf
  /usr/share/fonts/opentype/inter/Inter-Medium.otf
  /usr/share/fonts/opentype/inter/Inter-SemiBold.otf
  /usr/share/fonts/opentype/inter/Inter-Bold.otf
  /usr/share/fonts/opentype/inter/Inter-ExtraBold.otf
  /usr/share/fonts/opentype/inter/Inter-Black.otf)

set(_qrc_dir ${CMAKE_BINARY_DIR}/resources)
file(MAKE_DIRECTORY ${_qrc_dir}/fonts)
set(_qrc_body "<RCC>\n  <qresource prefix=\"/\">\n")
foreach(font ${BRIMWICK_FONT_FILES})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "Missing font ${font}: run scripts/setup")
  endif()
  get_filename_component(name ${font} NAME)
  configure_file(${font} ${_qrc_dir}/fonts/${name} COPYONLY)
  string(APPEND _qrc_body "    <file>fonts/${name}</file>\n")
endforeach()
file(GLOB _own_resources RELATIVE ${CMAKE_SOURCE_DIR}/resources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/*.png ${CMAKE_SOURCE_DIR}/resources/*.svg)
foreach(res ${_own_resources})
  configure_file(${CMAKE_SOURCE_DIR}/resources/${res} ${_qrc_dir}/${res} COPYONLY)
  string(APPEND _qrc_body "    <file>${res}</file>\n")
endforeach()
string(APPEND _qrc_body "  </qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT ${_qrc_dir}/brimwick.qrc CONTENT "${_qrc_body}")
set(BRIMWICK_RESOURCE_FILES ${_qrc_dir}/brimwick.qrc)
