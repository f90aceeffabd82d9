# Desktop integration, staged in ${ZOR_DESKTOP_DIR} for installing: the desktop and autostart
# entries, the icon theme, the metainfo and the udev rule. The last two carry the mouse's IDs
# from config.ini.
configure_file(${CMAKE_CURRENT_LIST_DIR}/desktop/zorcfg.desktop.in
               ${ZOR_DESKTOP_DIR}/applications/${ZOR_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/desktop/zormon-autostart.desktop.in
               ${ZOR_DESKTOP_DIR}/autostart/${ZOR_MONITOR_ID}.desktop @ONLY)

set(ZOR_ICON_STAMP ${CMAKE_CURRENT_BINARY_DIR}/icon_theme.stamp)
add_custom_command(
  OUTPUT ${ZOR_ICON_STAMP}
  COMMAND zor_render_pictures --icon-theme ${CMAKE_CURRENT_LIST_DIR}/images/logo.svg
          ${ZOR_DESKTOP_DIR}/icons/hicolor ${ZOR_APP_ID}
  COMMAND ${CMAKE_COMMAND} -E touch ${ZOR_ICON_STAMP}
  DEPENDS zor_render_pictures ${CMAKE_CURRENT_LIST_DIR}/images/logo.svg
  COMMENT "Rendering the icon theme"
  VERBATIM)

set(ZOR_UDEV_RULE ${ZOR_DESKTOP_DIR}/udev/70-zor.rules)
set(ZOR_METAINFO ${ZOR_DESKTOP_DIR}/metainfo/${ZOR_APP_ID}.metainfo.xml)
add_custom_command(
  OUTPUT ${ZOR_UDEV_RULE} ${ZOR_METAINFO}
  COMMAND ${CMAKE_COMMAND} -DCONFIG=${CMAKE_CURRENT_LIST_DIR}/config.ini -DRULES=${ZOR_UDEV_RULE}
          -DMETAINFO_IN=${CMAKE_CURRENT_LIST_DIR}/desktop/zorcfg.metainfo.xml.in
          -DMETAINFO=${ZOR_METAINFO} -DZOR_APP_ID=${ZOR_APP_ID}
          -P ${CMAKE_CURRENT_LIST_DIR}/desktop/device_files.cmake
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/config.ini ${CMAKE_CURRENT_LIST_DIR}/desktop/device_files.cmake
          ${CMAKE_CURRENT_LIST_DIR}/desktop/zorcfg.metainfo.xml.in
  COMMENT "Writing the udev rule and the metainfo from config.ini"
  VERBATIM)

add_custom_target(zor_desktop_files ALL DEPENDS ${ZOR_ICON_STAMP} ${ZOR_UDEV_RULE} ${ZOR_METAINFO})
