# What the packages ship besides the programs, and the two Debian packages (scripts/package):
#   hexpanse         the game, its asset packages and content, hexpanse-cli, desktop entry, icons
#   hexpanse-server  the server, its title files, a default configuration, the systemd unit
set(HEX_PKG ${PROJECT_SOURCE_DIR}/packaging)
set(HEX_PKG_OUT ${PROJECT_BINARY_DIR}/packaging)
set(HEX_APP_ID org.hexpanse.Hexpanse)
set(HEXPANSE_MAINTAINER "Hexpanse Team <hexpanse@example.org>" CACHE STRING "The packages' maintainer")
# The server's configuration is the host's: it lives in /etc whatever the prefix.
set(HEX_SERVER_CONFIG /etc/hexpanse-server/hexpanse-server.json)

execute_process(COMMAND date -u -R -d "${HEXPANSE_RELEASE_DATE} 12:00"
  OUTPUT_VARIABLE HEX_RELEASE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)

# Freedesktop: desktop entry, AppStream metainfo, hicolor icons drawn from our SVG at build time.
# Stores fetch screenshots from the web: the metainfo names where the owner publishes the copy
# the package ships (share/hexpanse/screenshots).
set(HEXPANSE_SCREENSHOT_URL "https://hexpanse.example.org/screenshots/battle.png" CACHE STRING
  "Where the published copy of the store screenshot lives")
configure_file(${HEX_PKG}/${HEX_APP_ID}.metainfo.xml.in ${HEX_PKG_OUT}/${HEX_APP_ID}.metainfo.xml @ONLY)
install(FILES ${HEX_PKG}/${HEX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${HEX_PKG_OUT}/${HEX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
set(HEX_ICON_SVG ${PROJECT_SOURCE_DIR}/content/icon/hexpanse.svg)
install(FILES ${HEX_ICON_SVG} RENAME ${HEX_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT game)
hex_build_tool(HEX_ICON_TOOL hexpanse-assets apps/hexpanse/tools/hexpanse-assets)
if(TARGET hexpanse AND HEX_ICON_TOOL)
  set(icons)
  foreach(size 48 128 256)
    set(png ${HEX_PKG_OUT}/icons/${size}x${size}/${HEX_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ${HEX_ICON_TOOL} icon ${HEX_ICON_SVG} ${size} ${png}
      DEPENDS ${HEX_ICON_TOOL_DEPENDS} ${HEX_ICON_SVG} COMMENT "Drawing the ${size} px icon" VERBATIM)
    list(APPEND icons ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT game)
  endforeach()
  add_custom_target(hexpanse_icons ALL DEPENDS ${icons})
endif()

# The store screenshot, taken headless at build time (once per build tree: scripts/package
# takes it again). Sanitizer builds ship no packages and skip it.
hex_build_tool(HEX_SHOT_GAME hexpanse apps/hexpanse/hexpanse)
hex_build_tool(HEX_SHOT_CLI hexpanse-cli apps/hexpanse-cli/hexpanse-cli)
set(HEX_SCREENSHOT ${HEX_PKG_OUT}/screenshots/battle.png)
if(TARGET hexpanse AND HEX_SHOT_GAME AND HEX_SHOT_CLI AND HEX_TABLES_FILE AND NOT HEXPANSE_SANITIZE
   AND NOT HEXPANSE_TSAN AND NOT HEXPANSE_FUZZ)
  add_custom_command(OUTPUT ${HEX_SCREENSHOT}
    COMMAND ${CMAKE_COMMAND} -DCLI=${HEX_SHOT_CLI} -DGAME=${HEX_SHOT_GAME} -DTABLES=${HEX_TABLES_FILE}
            -DSCRIPT=${HEX_PKG}/screenshot.script -DWORK=${HEX_PKG_OUT}/screenshot-run -DOUT=${HEX_SCREENSHOT}
            -P ${HEX_PKG}/screenshot.cmake
    DEPENDS ${HEX_PKG}/screenshot.script ${HEX_PKG}/screenshot.cmake
    COMMENT "Taking the store screenshot" VERBATIM)
  add_custom_target(hexpanse_screenshot ALL DEPENDS ${HEX_SCREENSHOT})
  add_dependencies(hexpanse_screenshot hexpanse hexpanse-cli content_tables)
endif()
install(FILES ${HEX_SCREENSHOT} DESTINATION ${CMAKE_INSTALL_DATADIR}/hexpanse/screenshots COMPONENT game OPTIONAL)

# Man pages from each program's --help (a cross build asks the host build's same programs).
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
if(HELP2MAN AND GZIP AND (NOT CMAKE_CROSSCOMPILING OR HEXPANSE_HOST_BUILD))
  set(pages)
  set(HEX_PROGRAM_PATH_hexpanse apps/hexpanse/hexpanse)
  set(HEX_PROGRAM_PATH_hexpanse-cli apps/hexpanse-cli/hexpanse-cli)
  set(HEX_PROGRAM_PATH_hexpanse-server server/hexpanse-server)
  foreach(entry
      "hexpanse|6|game|a turn-based strategy game on hexagonal maps"
      "hexpanse-cli|6|game|Hexpanse without a screen: battles, replays, maps and content tables"
      "hexpanse-server|1|server|the room service of Hexpanse")
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 prog)
    list(GET parts 1 section)
    list(GET parts 2 component)
    list(GET parts 3 what)
    if(NOT TARGET ${prog})
      continue()
    endif()
    hex_build_tool(runs ${prog} ${HEX_PROGRAM_PATH_${prog}})
    if(NOT runs)
      continue()
    endif()
    set(page ${HEX_PKG_OUT}/man/${prog}.${section})
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${HEX_PKG_OUT}/man
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
              ${HELP2MAN} --no-info --no-discard-stderr --section ${section} --name ${what}
              --version-string ${PROJECT_VERSION} --output ${page} ${runs}
      COMMAND ${GZIP} -9nf ${page}
      DEPENDS ${runs_DEPENDS} COMMENT "Writing the man page of ${prog}" VERBATIM)
    list(APPEND pages ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component})
  endforeach()
  add_custom_target(hexpanse_man_pages ALL DEPENDS ${pages})
else()
  message(STATUS "No help2man (or a cross build without HEXPANSE_HOST_BUILD): the packages have no man pages")
endif()

# The server as a service: its default configuration (a conffile), the systemd unit, the hosting page.
install(FILES ${HEX_PKG}/hexpanse-server.json DESTINATION /etc/hexpanse-server COMPONENT server)
install(FILES ${HEX_PKG}/hexpanse-server.service DESTINATION /lib/systemd/system COMPONENT server)
file(WRITE ${HEX_PKG_OUT}/server-control/conffiles "${HEX_SERVER_CONFIG}\n")

# Debian's per-package documents: the copyright file and a change log.
foreach(entry "game|hexpanse" "server|hexpanse-server")
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 component)
  list(GET parts 1 HEX_DEB_NAME)
  set(doc ${HEX_PKG_OUT}/doc/${HEX_DEB_NAME})
  configure_file(${HEX_PKG}/changelog.in ${doc}/changelog @ONLY)
  file(MAKE_DIRECTORY ${doc}/gz)
  execute_process(COMMAND ${GZIP} -9nc ${doc}/changelog OUTPUT_FILE ${doc}/gz/changelog.gz)
  install(FILES ${doc}/gz/changelog.gz ${HEX_PKG}/copyright
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${HEX_DEB_NAME} COMPONENT ${component})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/docs/hosting.md ${PROJECT_SOURCE_DIR}/docs/room-protocol.md
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/hexpanse-server COMPONENT server)

# CPack: one Debian package per component, libraries found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hexpanse)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Hexpanse Team")
set(CPACK_PACKAGE_CONTACT "${HEXPANSE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A cross build is packaged for its target (dpkg-shlibdeps reads the multiarch libraries).
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
endif()
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HEXPANSE_MAINTAINER}")
set(CPACK_DEBIAN_GAME_PACKAGE_NAME hexpanse)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# The fonts are opened through fontconfig, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-droid-fallback")
set(CPACK_COMPONENT_GAME_DESCRIPTION "turn-based strategy game on hexagonal maps
Up to twelve players hold tiles that carry power: push power into the
neighbouring tiles in the expand step, spend growth points on supplied tiles
in the grow step. Ladder games against computer players, a campaign, a map
editor and online rooms. Includes hexpanse-cli, the game without a screen.")
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME hexpanse-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA ${HEX_PKG_OUT}/server-control/conffiles)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "room service for the Hexpanse game
The service Hexpanse's online rooms talk to, with a default configuration
and a systemd unit that runs it as its own user.")
include(CPack)
