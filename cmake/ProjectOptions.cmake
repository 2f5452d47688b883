# Compiler flags and helper functions shared by every target.

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(MFP_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

# mfp_add_module(<name> SOURCES ...): a module loaded by name at run time
# (dlopen). It is built as <name>.so without the "lib" prefix so that the
# platform's module table can map "NAME.DLL" to it directly.
function(mfp_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so"
    C_VISIBILITY_PRESET default CXX_VISIBILITY_PRESET default)
  target_link_libraries(${name} PRIVATE mfpplatform ${ARG_LIBS})
endfunction()

# mfp_add_tests(<name> SOURCES ... LIBS ...): one GoogleTest program per
# folder; every case becomes its own CTest test so ctest -j spreads them.
function(mfp_add_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "MFP_BUILD_DIR=${CMAKE_BINARY_DIR}")
  # The source folder reaches tests as a compile definition (a second
  # ENVIRONMENT entry does not survive test discovery).
  target_compile_definitions(${name} PRIVATE
    MFP_BUILD_DIR_PATH="${CMAKE_BINARY_DIR}" MFP_SOURCE_DIR_PATH="${CMAKE_SOURCE_DIR}")
endfunction()
