# Tests of the generator's own output: generate one level into a temporary
# folder and check the tree, the containers, the maps and the catalogue.
file(GLOB assetgen_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/assetgen/*.cpp)
if(assetgen_test_sources)
  add_executable(assetgen_tests ${assetgen_test_sources})
  target_link_libraries(assetgen_tests PRIVATE GTest::gtest_main ZLIB::ZLIB JPEG::JPEG PkgConfig::TINYXML2)
  add_dependencies(assetgen_tests zandrel-assetgen)
  target_compile_definitions(assetgen_tests PRIVATE
    ASSETGEN_EXE="$<TARGET_FILE:zandrel-assetgen>")
  # One process generates the tree once for all its cases.
  add_test(NAME assetgen_tests COMMAND assetgen_tests)
  set_tests_properties(assetgen_tests PROPERTIES TIMEOUT 300)
endif()
