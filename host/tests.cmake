# Tests of the host bridge: tests/host/*.cpp in one executable. The JNI tests
# run against a real JVM made by the test; the Java classes that stand in for
# the host's activity, system-function and news objects are compiled here
# with the javac of the same JDK as the libjvm they run on.
set(host_test_dir ${CMAKE_SOURCE_DIR}/tests/host)
file(GLOB host_test_sources CONFIGURE_DEPENDS ${host_test_dir}/*.cpp)
if(NOT JNI_FOUND)
  list(FILTER host_test_sources EXCLUDE REGEX "jni_[^/]*\\.cpp$")
endif()
if(NOT host_test_sources)
  return()
endif()
# This folder is configured before tests/: switch testing on here too.
enable_testing()
include(GoogleTest)

add_executable(host_tests ${host_test_sources})
target_link_libraries(host_tests PRIVATE host engine GTest::gtest_main nlohmann_json::nlohmann_json)
target_compile_definitions(host_tests PRIVATE TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")

if(JNI_FOUND)
  get_filename_component(host_jdk "${JAVA_INCLUDE_PATH}" DIRECTORY)
  find_program(HOST_TEST_JAVAC javac HINTS "${host_jdk}/bin" NO_DEFAULT_PATH)
  if(NOT HOST_TEST_JAVAC)
    message(FATAL_ERROR "host: the JDK at ${host_jdk} has no javac")
  endif()
  file(GLOB_RECURSE host_java_sources CONFIGURE_DEPENDS ${host_test_dir}/java/*.java)
  set(host_java_classes ${CMAKE_CURRENT_BINARY_DIR}/host-test-classes)
  set(host_java_stamp ${CMAKE_CURRENT_BINARY_DIR}/host-test-classes.stamp)
  add_custom_command(
    OUTPUT ${host_java_stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${host_java_classes}
    COMMAND ${HOST_TEST_JAVAC} -encoding UTF-8 -Xlint:all -Werror -d ${host_java_classes} ${host_java_sources}
    COMMAND ${CMAKE_COMMAND} -E touch ${host_java_stamp}
    DEPENDS ${host_java_sources}
    COMMENT "Compiling the Java stand-ins of the host"
    VERBATIM)
  add_custom_target(host_test_java DEPENDS ${host_java_stamp})
  add_dependencies(host_tests host_test_java)

  # The test makes the VM itself, so it links libjvm. Its exports stay visible
  # (-rdynamic): the VM binds the Java natives to the Java_... functions of the
  # executable after System.loadLibrary finds JNI_OnLoad_zandrel_host in it.
  target_link_libraries(host_tests PRIVATE ${JAVA_JVM_LIBRARY})
  set_target_properties(host_tests PROPERTIES ENABLE_EXPORTS ON)
  target_compile_definitions(host_tests PRIVATE HOST_TEST_CLASSPATH="${host_java_classes}")

  # The sanitizer build's settings for the VM (SIGSEGV left to it, its own
  # blocks not reported as leaks) are built into the test executable
  # (tests/host/jni_host_test.cpp), so they hold under ctest and when the
  # executable is run by hand alike.
endif()

gtest_discover_tests(host_tests DISCOVERY_TIMEOUT 60)
