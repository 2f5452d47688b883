# Compiler flags and helper functions shared by every target.

include(MfpInstall)

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# Paths of the checkout and the build folder become fixed names in debug
# information and __FILE__, so no built file carries them (the build folder's
# map comes last: it is tried first, and it may lie inside the checkout).
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=mfphost
  -ffile-prefix-map=${CMAKE_BINARY_DIR}=mfphost-build)

if(MFP_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

# mfp_add_module(<name> SOURCES ...): a module loaded by name at run time
# (dlopen). It is built as <name>.so without the "lib" prefix so that the
# platform's module table can map "NAME.DLL" to it directly. It is installed
# into lib (or DESTINATION, as RENAME) unless it is a test piece
# (cmake/MfpInstall.cmake).
function(mfp_add_module name)
  cmake_parse_arguments(ARG "" "DESTINATION;RENAME" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so"
    C_VISIBILITY_PRESET default CXX_VISIBILITY_PRESET default)
  target_link_libraries(${name} PRIVATE mfpplatform ${ARG_LIBS})
  set(place)
  if(ARG_DESTINATION)
    list(APPEND place DESTINATION ${ARG_DESTINATION})
  endif()
  if(ARG_RENAME)
    list(APPEND place RENAME ${ARG_RENAME})
  endif()
  mfp_install(${name} ${place})
endfunction()

# mfp_add_tests(<name> SOURCES ... LIBS ...): one GoogleTest program per
# folder; every case becomes its own CTest test so ctest -j spreads them.
function(mfp_add_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES MFP_TEST_PIECE TRUE)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "MFP_BUILD_DIR=${CMAKE_BINARY_DIR}")
  # The source folder reaches tests as a compile definition (a second
  # ENVIRONMENT entry does not survive test discovery).
  target_compile_definitions(${name} PRIVATE
    MFP_BUILD_DIR_PATH="${CMAKE_BINARY_DIR}" MFP_SOURCE_DIR_PATH="${CMAKE_SOURCE_DIR}")
endfunction()

# mfp_add_fuzz(<name> SOURCE file [LIBS lib...] [FILES source...]
#               [INCLUDES dir...] [LINKS lib...]): a libFuzzer target (MFP_FUZZ=ON).
# Compiles the sources of each library of LIBS (with its include folders and
# definitions) and FILES into the target <name>, and links what those
# libraries link and LINKS, so the code under test carries the coverage
# instrumentation while its dependencies come as they are built.
function(mfp_add_fuzz name)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "MFP_FUZZ=ON needs clang (CXX=clang++)")
  endif()
  cmake_parse_arguments(ARG "" "SOURCE" "LIBS;FILES;INCLUDES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCE} ${ARG_FILES})
  set_target_properties(${name} PROPERTIES MFP_TEST_PIECE TRUE)
  set(links)
  foreach(lib IN LISTS ARG_LIBS)
    get_target_property(sources ${lib} SOURCES)
    get_target_property(dir ${lib} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(NOT IS_ABSOLUTE ${source})
        set(source ${dir}/${source})
      endif()
      target_sources(${name} PRIVATE ${source})
    endforeach()
    target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${lib},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${name} PRIVATE $<TARGET_PROPERTY:${lib},COMPILE_DEFINITIONS>)
    get_target_property(deps ${lib} LINK_LIBRARIES)
    if(deps)
      list(APPEND links ${deps})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES links)
  if(ARG_LIBS)
    list(REMOVE_ITEM links ${ARG_LIBS})
  endif()
  target_include_directories(${name} PRIVATE ${ARG_INCLUDES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${links} ${ARG_LINKS} mfpplatform)
endfunction()
