# Tests of the generator's own output: generate one level into a temporary
# folder and check the tree, the containers, the maps and the catalogue.
file(GLOB assetgen_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/assetgen/*.cpp)
if(assetgen_test_sources)
  add_executable(assetgen_tests ${assetgen_test_sources})
  target_link_libraries(assetgen_tests PRIVATE GTest::gtest_main ZLIB::ZLIB JPEG::JPEG PkgConfig::TINYXML2)
  add_dependencies(assetgen_tests zandrel-assetgen)
  target_compile_definitions(assetgen_tests PRIVATE
    ASSETGEN_EXE="$<TARGET_FILE:zandrel-assetgen>"
    ASSETGEN_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  # One process generates the tree once for all its cases; the thirty
  # levels are a run of their own, beside it.
  add_test(NAME assetgen_tests COMMAND assetgen_tests --gtest_filter=-ThirtyLevels.*)
  set_tests_properties(assetgen_tests PROPERTIES TIMEOUT 300)
  add_test(NAME assetgen_thirty_levels COMMAND assetgen_tests --gtest_filter=ThirtyLevels.*)
  set_tests_properties(assetgen_thirty_levels PROPERTIES TIMEOUT 600)
endif()

# The sets (walls, furniture, ground) painted straight from the generator's
# sources, without running it: plans, layouts, fronts, light and scale.
file(GLOB assetgen_set_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/assetgen/sets/*.cpp)
if(assetgen_set_test_sources)
  set(assetgen_set_sources Backdrop SetPieces IndoorPlans OutdoorPlans Themes Paint Surface)
  list(TRANSFORM assetgen_set_sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/src/)
  list(TRANSFORM assetgen_set_sources APPEND .cpp)
  add_executable(assetgen_set_tests ${assetgen_set_test_sources} ${assetgen_set_sources})
  target_include_directories(assetgen_set_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(assetgen_set_tests PRIVATE GTest::gtest_main PkgConfig::CAIRO PNG::PNG JPEG::JPEG)
  target_compile_options(assetgen_set_tests PRIVATE -O2)
  add_test(NAME assetgen_set_tests COMMAND assetgen_set_tests)
endif()

# Where things go: the places of a layout, drawn sizes, natures (straight from
# the generator's sources).
file(GLOB assetgen_placing_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/assetgen/placing/*.cpp)
if(assetgen_placing_test_sources)
  add_executable(assetgen_placing_tests ${assetgen_placing_test_sources}
                 ${CMAKE_CURRENT_SOURCE_DIR}/src/Placing.cpp ${CMAKE_CURRENT_SOURCE_DIR}/src/Nature.cpp)
  target_include_directories(assetgen_placing_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(assetgen_placing_tests PRIVATE GTest::gtest_main PkgConfig::CAIRO)
  target_compile_definitions(assetgen_placing_tests PRIVATE ASSETGEN_NATURE="${CMAKE_CURRENT_SOURCE_DIR}/data/nature.txt")
  add_test(NAME assetgen_placing_tests COMMAND assetgen_placing_tests)
endif()
