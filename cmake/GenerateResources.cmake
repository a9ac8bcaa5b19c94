# Generates the game's full resource tree (every level) with the generator,
# unless the tree is already there and newer than the generator. Run as a
# script by the `resources` target, by scripts/play.sh and by the install:
#
#   cmake -DGENERATOR=build/bin/zandrel-assetgen -DOUT=build/Resources -P cmake/GenerateResources.cmake
#
# The stamp OUT/.complete marks a finished tree (the generator itself builds
# into a temporary folder and renames it into place, so a killed run leaves
# the previous tree or none).
if(NOT GENERATOR OR NOT OUT)
  message(FATAL_ERROR "GenerateResources.cmake needs -DGENERATOR=... and -DOUT=...")
endif()
set(stamp "${OUT}/.complete")
if(EXISTS "${stamp}" AND NOT "${GENERATOR}" IS_NEWER_THAN "${stamp}")
  return()
endif()
message(STATUS "Generating the game's resources into ${OUT} (every level; this takes a little while)")
execute_process(COMMAND "${GENERATOR}" --out "${OUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The resource generator failed (${result}); see its messages above")
endif()
file(TOUCH "${stamp}")
