# The language data: ui.local in the program folder, built from the translation sources.
add_executable(zor_make_language_file tools/make_language_file.cpp)
target_link_libraries(zor_make_language_file PRIVATE zor_ui)
zor_target_warnings(zor_make_language_file)

# English first: it gives the source texts. The order here is the order in the file.
set(ZOR_LANGUAGE_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/i18n/0409.txt
    ${CMAKE_CURRENT_SOURCE_DIR}/i18n/0804.txt
    ${CMAKE_CURRENT_SOURCE_DIR}/i18n/0407.txt)
set(ZOR_LANGUAGE_FILE ${CMAKE_BINARY_DIR}/bin/ui.local)

add_custom_command(
  OUTPUT ${ZOR_LANGUAGE_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin
  COMMAND zor_make_language_file ${ZOR_LANGUAGE_FILE} ${ZOR_LANGUAGE_SOURCES}
  DEPENDS zor_make_language_file ${ZOR_LANGUAGE_SOURCES}
  COMMENT "Writing the language data ui.local"
  VERBATIM)
add_custom_target(zor_language_data ALL DEPENDS ${ZOR_LANGUAGE_FILE})

# The monitor's own language data, embedded in the monitor program: "US", "CH" and "DE", in the
# order of ui.local's languages, read after ui.local as the monitor's form data.
set(ZOR_MONITOR_LANGUAGE_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/i18n/monitor/US.txt
    ${CMAKE_CURRENT_SOURCE_DIR}/i18n/monitor/CH.txt
    ${CMAKE_CURRENT_SOURCE_DIR}/i18n/monitor/DE.txt)
set(ZOR_MONITOR_LANGUAGE_FILE ${CMAKE_BINARY_DIR}/generated/monitor_form.local)
add_custom_command(
  OUTPUT ${ZOR_MONITOR_LANGUAGE_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND zor_make_language_file ${ZOR_MONITOR_LANGUAGE_FILE} ${ZOR_MONITOR_LANGUAGE_SOURCES}
  DEPENDS zor_make_language_file ${ZOR_MONITOR_LANGUAGE_SOURCES}
  COMMENT "Writing the monitor's own language data"
  VERBATIM)
add_custom_target(zor_monitor_language_data ALL DEPENDS ${ZOR_MONITOR_LANGUAGE_FILE})
