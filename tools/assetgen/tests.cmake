# Tests of the generator's own output: generate one level into a temporary
# folder and check the tree, the containers, the maps and the catalogue.
include(GoogleTest)
file(GLOB assetgen_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/assetgen/*.cpp)
if(assetgen_test_sources)
  add_executable(assetgen_tests ${assetgen_test_sources})
  target_link_libraries(assetgen_tests PRIVATE GTest::gtest_main ZLIB::ZLIB JPEG::JPEG PkgConfig::TINYXML2)
  add_dependencies(assetgen_tests zandrel-assetgen)
  target_compile_definitions(assetgen_tests PRIVATE
    ASSETGEN_EXE="$<TARGET_FILE:zandrel-assetgen>")
  gtest_discover_tests(assetgen_tests DISCOVERY_TIMEOUT 60)
endif()
