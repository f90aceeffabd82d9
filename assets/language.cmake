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
