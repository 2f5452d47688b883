# Where `cmake --install` puts the system, and the rules every target follows.
#
#   <prefix>/bin                    every program
#   <prefix>/lib                    libmfpplatform.so, every module and shared library
#   <prefix>/lib/twain/scansrc      the TWAIN data source, scansrc.ds
#   <prefix>/share/mfphost/<kind>   resources (<build>/resources/<kind> in a build)
#
# Installed files find each other relative to themselves: the RUNPATH is
# $ORIGIN-based, and the platform finds modules, programs and resources from
# the folder of libmfpplatform.so. Test pieces are never installed: GoogleTest
# programs, fuzz targets, and targets made in a tests/ or bench/ folder or
# only from sources in one.

set(MFP_INSTALL_BINDIR bin)
set(MFP_INSTALL_LIBDIR lib)
set(MFP_INSTALL_RESOURCEDIR share/mfphost)

# True in `out` when `target` is a test piece.
function(_mfp_test_piece target out)
  get_target_property(marked ${target} MFP_TEST_PIECE)
  if(marked)
    set(${out} TRUE PARENT_SCOPE)
    return()
  endif()
  get_target_property(source_dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH dir ${CMAKE_SOURCE_DIR} ${source_dir})
  if("/${dir}/" MATCHES "/(tests|bench)/")
    set(${out} TRUE PARENT_SCOPE)
    return()
  endif()
  # Made elsewhere, it is a test piece when every source lies in such a folder.
  get_target_property(sources ${target} SOURCES)
  set(test FALSE)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")  # objects of another target
      set(test FALSE)
      break()
    endif()
    if(NOT IS_ABSOLUTE ${source})
      set(source ${source_dir}/${source})
    endif()
    file(RELATIVE_PATH source ${CMAKE_SOURCE_DIR} ${source})
    if(NOT "/${source}" MATCHES "/(tests|bench)/")
      set(test FALSE)
      break()
    endif()
    set(test TRUE)
  endforeach()
  set(${out} ${test} PARENT_SCOPE)
endfunction()

# mfp_install(<target> [DESTINATION <dir>] [RENAME <file name>]): installs a
# program into bin, a module or shared library into lib (or DESTINATION).
# Test pieces and targets installed already are left alone. Modules and
# resource modules call it when they are made; every other program and
# library is installed at the end of the configuration
# (mfp_install_every_target), which also gives each its RUNPATH.
function(mfp_install target)
  cmake_parse_arguments(ARG "" "DESTINATION;RENAME" "" ${ARGN})
  get_target_property(done ${target} MFP_INSTALLED)
  _mfp_test_piece(${target} test)
  if(done OR test)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if(ARG_DESTINATION)
    set(dest ${ARG_DESTINATION})
  elseif(type STREQUAL "EXECUTABLE")
    set(dest ${MFP_INSTALL_BINDIR})
  else()
    set(dest ${MFP_INSTALL_LIBDIR})
  endif()
  set_target_properties(${target} PROPERTIES MFP_INSTALLED TRUE MFP_INSTALL_DESTINATION ${dest})
  set_property(GLOBAL APPEND PROPERTY MFP_INSTALLED_TARGETS ${target})
  install(TARGETS ${target} RUNTIME DESTINATION ${dest} LIBRARY DESTINATION ${dest})
  if(ARG_RENAME)
    # install(TARGETS) keeps the built name; the file is renamed in place,
    # under DESTDIR too (CPack), and the install manifest says so.
    set(from "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${dest}/$<TARGET_FILE_NAME:${target}>")
    set(to "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${dest}/${ARG_RENAME}")
    install(CODE "file(RENAME \"${from}\" \"${to}\")
      list(REMOVE_ITEM CMAKE_INSTALL_MANIFEST_FILES \"${from}\")
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"${to}\")")
  endif()
endfunction()

# "$ORIGIN" or "$ORIGIN/<path from folder to lib>".
function(_mfp_origin_path folder lib out)
  file(RELATIVE_PATH path ${folder} ${lib})
  string(REGEX REPLACE "/$" "" path "${path}")
  if(path STREQUAL "")
    set(${out} "$ORIGIN" PARENT_SCOPE)
  else()
    set(${out} "$ORIGIN/${path}" PARENT_SCOPE)
  endif()
endfunction()

# The RUNPATH of an installed target reaches lib from where it is built and
# from where it is installed, so the file is the same in both places and
# installing it rewrites nothing (a rewritten RUNPATH would keep an empty
# entry in the built file, which makes the loader search the current folder).
function(_mfp_set_runpath target)
  get_target_property(type ${target} TYPE)
  get_target_property(dest ${target} MFP_INSTALL_DESTINATION)
  if(type STREQUAL "EXECUTABLE")
    get_target_property(built ${target} RUNTIME_OUTPUT_DIRECTORY)
  else()
    get_target_property(built ${target} LIBRARY_OUTPUT_DIRECTORY)
  endif()
  if(NOT built)
    get_target_property(built ${target} BINARY_DIR)
  endif()
  _mfp_origin_path(${built} ${CMAKE_BINARY_DIR}/${MFP_INSTALL_LIBDIR} from_build)
  _mfp_origin_path(/${dest} /${MFP_INSTALL_LIBDIR} from_install)
  set(runpath ${from_build})
  if(NOT from_install STREQUAL from_build)
    list(APPEND runpath ${from_install})
  endif()
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "${runpath}" BUILD_WITH_INSTALL_RPATH ON)
endfunction()

# mfp_install_resources(<kind> FILES <file>...): resources built into
# <build>/resources/<kind>, installed into <prefix>/share/mfphost/<kind>.
function(mfp_install_resources kind)
  cmake_parse_arguments(ARG "" "" "FILES" ${ARGN})
  install(FILES ${ARG_FILES} DESTINATION ${MFP_INSTALL_RESOURCEDIR}/${kind})
endfunction()

# Installs every program, module and shared library of the project that no
# rule installed yet (those made with plain add_executable or add_library),
# then sets the RUNPATH of everything installed.
function(mfp_install_every_target)
  set(dirs ${CMAKE_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(EXECUTABLE|MODULE_LIBRARY|SHARED_LIBRARY)$")
        mfp_install(${target})
      endif()
    endforeach()
  endwhile()
  get_property(installed GLOBAL PROPERTY MFP_INSTALLED_TARGETS)
  foreach(target IN LISTS installed)
    _mfp_set_runpath(${target})
  endforeach()
endfunction()

# mfp_windows_names(<built file> [PROGRAM <name>...] [MODULE <name>...]
#                   [MONITOR <monitor name>... LOADED_AS <module name>]):
# the Windows names under which the system asks for a program or module whose
# built file is not simply the name lower-cased without its extension
# ("FAX.DRV" for imgdrv16.so), and the port monitors a module serves (loaded
# as LOADED_AS, else as the built file, while no monitor is installed).
# Written to <build>/lib/names/<built file>.names and installed to lib/names,
# where the platform reads them (platform/kernel/module_names.h).
function(mfp_windows_names file)
  cmake_parse_arguments(ARG "" "LOADED_AS" "PROGRAM;MODULE;MONITOR" ${ARGN})
  if(NOT ARG_LOADED_AS)
    set(ARG_LOADED_AS ${file})
  endif()
  set(text "# The Windows names of ${file}.\n")
  foreach(name IN LISTS ARG_PROGRAM)
    string(APPEND text "program ${name} = ${file}\n")
  endforeach()
  foreach(name IN LISTS ARG_MODULE)
    string(APPEND text "module ${name} = ${file}\n")
  endforeach()
  foreach(name IN LISTS ARG_MONITOR)
    string(APPEND text "monitor ${name} = ${ARG_LOADED_AS}\n")
  endforeach()
  set(out ${CMAKE_BINARY_DIR}/lib/names/${file}.names)
  file(CONFIGURE OUTPUT ${out} CONTENT "${text}" @ONLY)
  install(FILES ${out} DESTINATION ${MFP_INSTALL_LIBDIR}/names)
endfunction()
