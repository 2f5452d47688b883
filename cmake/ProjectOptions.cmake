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

# ThreadSanitizer cannot share a build with AddressSanitizer.
if(MFP_TSAN)
  if(MFP_SANITIZE OR MFP_FUZZ)
    message(FATAL_ERROR "MFP_TSAN=ON builds apart from MFP_SANITIZE and MFP_FUZZ")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# The fuzz build compiles everything it builds, the platform library
# included, with the fuzzer's coverage and both sanitizers, and stops at
# the first fault of either, so that what the code under test calls is
# guided and checked too.
if(MFP_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "MFP_FUZZ=ON needs clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(fuzz)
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
# A source in <code>/tests/unit or <code>/tests/integration sees the headers
# of <code>/tests/helpers and <code>/tests/doubles by bare name.
function(mfp_add_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES MFP_TEST_PIECE TRUE)
  foreach(source IN LISTS ARG_SOURCES)
    if(source MATCHES "^\\$<")
      continue()
    endif()
    get_filename_component(source ${source} ABSOLUTE)
    if(source MATCHES "^(.*/tests)/(unit|integration)/[^/]+$")
      foreach(kind helpers doubles)
        if(IS_DIRECTORY ${CMAKE_MATCH_1}/${kind})
          target_include_directories(${name} PRIVATE ${CMAKE_MATCH_1}/${kind})
        endif()
      endforeach()
    endif()
  endforeach()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Tests run headless even where a display is set (MFP_HEADLESS); the
  # display tests start an X server of their own and leave it.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "MFP_BUILD_DIR=${CMAKE_BINARY_DIR}" ENVIRONMENT_MODIFICATION "MFP_HEADLESS=set:1")
  # The source folder reaches tests as a compile definition (a second
  # ENVIRONMENT entry does not survive test discovery).
  target_compile_definitions(${name} PRIVATE
    MFP_BUILD_DIR_PATH="${CMAKE_BINARY_DIR}" MFP_SOURCE_DIR_PATH="${CMAKE_SOURCE_DIR}")
endfunction()

# mfp_add_fuzz(<name> SOURCE file [LIBS lib...] [FILES source...] [INCLUDES dir...]):
# a fuzz target, its entry LLVMFuzzerTestOneInput (and LLVMFuzzerInitialize
# when it has one) in SOURCE, linked with LIBS. Its corpus is
# tests/fuzz/corpus/<name without _fuzz>.
# - MFP_FUZZ=ON: a libFuzzer program (the target "fuzz" builds them all);
#   CTest replays the corpus with it (-runs=0). Built with clang:
#     CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DMFP_FUZZ=ON
#     cmake --build build-fuzz --target fuzz
#     build-fuzz/bin/xpi_reader_fuzz -max_total_time=60 NEW tests/fuzz/corpus/xpi_reader
#   (NEW: a folder for the inputs the run finds; the corpus folder holds the
#   seeds and the inputs that once failed).
# - otherwise: the same entry behind the project's replay driver
#   (tests/fuzz/support/replay_main.cpp), and a CTest test FuzzCorpus.<name> that
#   feeds it every file of the corpus, so a fault once found cannot come
#   back unnoticed and the target keeps compiling.
function(mfp_add_fuzz name)
  cmake_parse_arguments(ARG "" "SOURCE" "LIBS;FILES;INCLUDES" ${ARGN})
  string(REGEX REPLACE "_fuzz$" "" corpus ${name})
  set(corpus ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${corpus})
  if(MFP_FUZZ)
    add_executable(${name} ${ARG_SOURCE} ${ARG_FILES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz ${name})
    add_test(NAME FuzzCorpus.${name} COMMAND ${name} -runs=0 ${corpus})
  else()
    add_executable(${name} ${ARG_SOURCE} ${ARG_FILES} ${CMAKE_SOURCE_DIR}/tests/fuzz/support/replay_main.cpp)
    add_test(NAME FuzzCorpus.${name} COMMAND ${name} ${corpus})
  endif()
  set_target_properties(${name} PROPERTIES MFP_TEST_PIECE TRUE)
  set_tests_properties(FuzzCorpus.${name} PROPERTIES LABELS fuzz-corpus TIMEOUT 60)
  # Callbacks a host answers (the scanner source finds DSM_Entry in the
  # process) come from the program itself.
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/fuzz/support ${ARG_INCLUDES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} mfpplatform)
endfunction()
