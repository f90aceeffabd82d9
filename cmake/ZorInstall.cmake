# cmake --install: the programs and everything they read beside themselves go into one program
# folder; the three a user starts are linked from bin/, and the desktop files go where the
# desktop looks for them.
include(GNUInstallDirs)

# Literally lib/, not the multiarch library folder: the folder holds programs, not libraries to
# link against.
set(ZOR_INSTALL_PROGRAM_DIR lib/zor)
set(ZOR_APP_ID io.github.zor_mouse.zorcfg)
set(ZOR_MONITOR_ID io.github.zor_mouse.zormon)
set(ZOR_DESKTOP_DIR ${CMAKE_BINARY_DIR}/desktop)
set(ZOR_MANUAL_DIR ${CMAKE_SOURCE_DIR}/assets/man)
set(ZOR_MANUAL_PAGES ${ZOR_MANUAL_DIR}/zorcfg.1 ${ZOR_MANUAL_DIR}/zormon.1 ${ZOR_MANUAL_DIR}/zorctl.1
                     ${ZOR_MANUAL_DIR}/zorsim.1)

# Called after every program's target exists.
function(zor_install_rules)
  set(dir ${ZOR_INSTALL_PROGRAM_DIR})
  set(programs zorcfg zormon zorctl zorsim)
  # The libraries the programs open from their own folder.
  set(libraries hookcore zor_desktop_settings zor_audio_module)
  # Our shared libraries, if linked rather than opened by path, are found beside the programs.
  set_target_properties(${programs} ${libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${programs} RUNTIME DESTINATION ${dir})
  install(TARGETS ${libraries} LIBRARY DESTINATION ${dir})
  install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/images ${CMAKE_BINARY_DIR}/bin/style DESTINATION ${dir})
  install(FILES ${CMAKE_BINARY_DIR}/bin/ui.local ${CMAKE_BINARY_DIR}/bin/config.ini
          DESTINATION ${dir})

  # Relative links, so a staged or moved tree stays whole; the programs resolve the link to
  # find their folder.
  foreach(program zorcfg zormon zorctl)
    file(RELATIVE_PATH target /root/${CMAKE_INSTALL_BINDIR} /root/${dir}/${program})
    install(CODE "
      set(link \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
      message(STATUS \"Installing: \$ENV{DESTDIR}\${link} -> ${target}\")
      file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
      file(CREATE_LINK \"${target}\" \"\$ENV{DESTDIR}\${link}\" SYMBOLIC)
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${link}\")")
  endforeach()

  install(FILES ${ZOR_DESKTOP_DIR}/applications/${ZOR_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${ZOR_DESKTOP_DIR}/metainfo/${ZOR_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(DIRECTORY ${ZOR_DESKTOP_DIR}/icons DESTINATION ${CMAKE_INSTALL_DATADIR})
  install(FILES ${ZOR_MANUAL_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/completion/zorctl
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

  # The autostart entry and the udev rule live outside /usr when installing into /usr (as
  # GNUInstallDirs puts /usr's configuration into /etc, and Debian 12 keeps udev rules in /lib);
  # into any other prefix they stay below it. Decided when installing, so --prefix is honoured.
  install(CODE "
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
      set(autostart /etc/xdg/autostart)
      set(rules /lib/udev/rules.d)
    else()
      set(autostart \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_SYSCONFDIR}/xdg/autostart\")
      set(rules \"\${CMAKE_INSTALL_PREFIX}/lib/udev/rules.d\")
    endif()
    file(INSTALL DESTINATION \"\${autostart}\" TYPE FILE
         FILES \"${ZOR_DESKTOP_DIR}/autostart/${ZOR_MONITOR_ID}.desktop\")
    file(INSTALL DESTINATION \"\${rules}\" TYPE FILE FILES \"${ZOR_DESKTOP_DIR}/udev/70-zor.rules\")")
endfunction()
