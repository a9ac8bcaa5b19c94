# Tests of the generator's own output: generate one level into a temporary
# folder and check the tree, the containers, the maps and the catalogue.
file(GLOB assetgen_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/assetgen/*.cpp)
if(assetgen_test_sources)
  add_executable(assetgen_tests ${assetgen_test_sources})
  target_link_libraries(assetgen_tests PRIVATE GTest::gtest_main ZLIB::ZLIB JPEG::JPEG PkgConfig::TINYXML2)
  add_dependencies(assetgen_tests zandrel-assetgen)
  target_compile_definitions(assetgen_tests PRIVATE
    ASSETGEN_EXE="$<TARGET_FILE:zandrel-assetgen>")
  # The top level enables testing only after the tools folder is added, so
  # the test is handed to the top level's test file. One process generates
  # the tree once for all its cases.
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/assetgen_ctest.cmake CONTENT
    "add_test(assetgen_tests \"$<TARGET_FILE:assetgen_tests>\")\nset_tests_properties(assetgen_tests PROPERTIES TIMEOUT 300)\n")
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
    ${CMAKE_CURRENT_BINARY_DIR}/assetgen_ctest.cmake)
endif()
