# `cmake --install <build> --prefix <p>` puts tarvel in <p>/bin and the libraries that it opens in
# <p>/lib/tarvel (<p>/lib/<multiarch>/tarvel for the prefix /usr on Debian). On Linux and the other
# freedesktop systems it adds the menu entry, the icons and the AppStream metadata, so that the
# desktop's menu and software centre show Tarvel with its name and icon.
include(GNUInstallDirs)

install(TARGETS tarvel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The window and the drawing, which tarvel opens from there (src/CMakeLists.txt).
install(TARGETS tarvel-window tarvel-drawing LIBRARY DESTINATION ${TARVEL_INSTALL_LIBRARYDIR})

if(UNIX AND NOT APPLE)
  set(tarvel_app_id org.tarvel.Tarvel)
  set(tarvel_packaging ${PROJECT_SOURCE_DIR}/packaging)
  install(FILES ${tarvel_packaging}/${tarvel_app_id}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${TARVEL_METAINFO}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  # The PNG sizes were drawn once from resources/tarvel.svg; the SVG itself is the scalable icon.
  foreach(size 16 24 32 48)
    install(FILES ${tarvel_packaging}/icons/hicolor/${size}x${size}/apps/${tarvel_app_id}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/resources/tarvel.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${tarvel_app_id}.svg)
endif()
