# Installation and the Debian package.
#
#   cmake --install build --prefix ~/.local      # program, resources, desktop entry, icons, metadata
#   cd build && cpack -G DEB                     # the same files in zandrel_<version>_<arch>.deb
#
# Layout under the prefix:
#   bin/zandrel, bin/zandrel-levelcheck
#   share/zandrel/Resources/                     the generated tree (the game finds it from bin/)
#   share/applications/org.zandrel.Zandrel.desktop
#   share/metainfo/org.zandrel.Zandrel.metainfo.xml
#   share/icons/hicolor/NxN/apps/zandrel.png     16 to 512 pixels
#
# The resources are the full generated tree in build/Resources, made at
# install time when it is missing or older than the generator. The
# environment variable ZANDREL_INSTALL_RESOURCES names another finished tree
# to install instead (the install test uses the small test tree).
include(GNUInstallDirs)

set(ZANDREL_APP_ID org.zandrel.Zandrel)
set(ZANDREL_RESOURCES_DIR ${CMAKE_BINARY_DIR}/Resources)

# The full tree on demand: `cmake --build build --target resources`.
if(TARGET zandrel-assetgen)
  add_custom_target(resources
    COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:zandrel-assetgen> -DOUT=${ZANDREL_RESOURCES_DIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/GenerateResources.cmake
    DEPENDS zandrel-assetgen
    USES_TERMINAL
    COMMENT "The game's resources")
endif()

foreach(program zandrel zandrel-levelcheck)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/packaging/${ZANDREL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${ZANDREL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The tree and its icons, copied when the install runs (file(INSTALL) honours
# DESTDIR and the package's staging folder).
install(CODE "
  set(tree \"\$ENV{ZANDREL_INSTALL_RESOURCES}\")
  if(NOT tree)
    set(tree \"${ZANDREL_RESOURCES_DIR}\")
    execute_process(COMMAND \"${CMAKE_COMMAND}\" -DGENERATOR=$<TARGET_FILE:zandrel-assetgen> -DOUT=\${tree}
                            -P \"${CMAKE_SOURCE_DIR}/cmake/GenerateResources.cmake\" RESULT_VARIABLE made)
    if(NOT made EQUAL 0)
      message(FATAL_ERROR \"Can't install: the resources could not be generated\")
    endif()
  endif()
  get_filename_component(tree \"\${tree}\" REALPATH)  # a linked tree is copied, not the link
  if(NOT EXISTS \"\${tree}/ui-1024X768/maps/Description.csv\" OR NOT EXISTS \"\${tree}/icons/hicolor\")
    message(FATAL_ERROR \"Can't install: \${tree} is not a finished resource tree (no catalogue or no icons)\")
  endif()
  file(INSTALL \"\${tree}/\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/zandrel/Resources\"
       USE_SOURCE_PERMISSIONS
       PATTERN .complete EXCLUDE PATTERN .assetgen-tree EXCLUDE)
  file(INSTALL \"\${tree}/icons/hicolor\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/icons\")
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zandrel)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "The zandrel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Hidden-object puzzle game in thirty painted scenes")
set(CPACK_PACKAGE_CONTACT "The zandrel developers <zandrel@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
