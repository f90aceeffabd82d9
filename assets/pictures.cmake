# The pictures (rendered from SVG at build time) and the style sheet, into the program folder.
find_package(Qt6 REQUIRED COMPONENTS Gui Svg)

add_executable(zor_render_pictures ${CMAKE_CURRENT_LIST_DIR}/tools/render_pictures.cpp)
target_link_libraries(zor_render_pictures PRIVATE Qt6::Gui Qt6::Svg)
zor_target_warnings(zor_render_pictures)

set(ZOR_PICTURE_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/images)
set(ZOR_PICTURE_DIR ${CMAKE_BINARY_DIR}/bin/images/0409)
set(ZOR_PICTURE_STAMP ${CMAKE_CURRENT_BINARY_DIR}/pictures.stamp)
file(GLOB ZOR_PICTURE_SOURCES CONFIGURE_DEPENDS ${ZOR_PICTURE_SOURCE_DIR}/*.svg)

add_custom_command(
  OUTPUT ${ZOR_PICTURE_STAMP}
  COMMAND zor_render_pictures ${ZOR_PICTURE_SOURCE_DIR} ${ZOR_PICTURE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${ZOR_PICTURE_SOURCE_DIR}/button_anchors.json ${ZOR_PICTURE_DIR}/
  COMMAND ${CMAKE_COMMAND} -E touch ${ZOR_PICTURE_STAMP}
  DEPENDS zor_render_pictures ${ZOR_PICTURE_SOURCES} ${ZOR_PICTURE_SOURCE_DIR}/button_anchors.json
  COMMENT "Rendering the pictures into ${ZOR_PICTURE_DIR}"
  VERBATIM)

set(ZOR_STYLE_SHEET ${CMAKE_BINARY_DIR}/bin/style/zor.qss)
add_custom_command(
  OUTPUT ${ZOR_STYLE_SHEET}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/style/zor.qss ${ZOR_STYLE_SHEET}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/style/zor.qss
  VERBATIM)

add_custom_target(zor_pictures ALL DEPENDS ${ZOR_PICTURE_STAMP} ${ZOR_STYLE_SHEET})
