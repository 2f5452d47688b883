# Resource scripts compiled at build time by mfp-rc.
#
# mfp_add_resource_module(<name> SCRIPT <file.rcs>): a resource-only module
#   <name>.so in lib/ (found by LoadLibrary as "<NAME>.DLL"), installed into lib.
# mfp_embed_resources(<target> SCRIPT <file.rcs>): the script's resources
#   compiled into an existing module or program.
# Pictures and included scripts a script names are listed with PICTURES so
# that a changed one rebuilds the resources.

function(_mfp_compile_resources script out_var)
  cmake_parse_arguments(ARG "" "" "PICTURES" ${ARGN})
  get_filename_component(base ${script} NAME_WE)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/rc)
  file(MAKE_DIRECTORY ${dir})
  add_custom_command(OUTPUT ${dir}/${base}.res ${dir}/${base}_resources.cpp
    COMMAND mfp-rc ${script} -o ${dir}/${base}.res -c ${dir}/${base}_resources.cpp
    DEPENDS mfp-rc ${script} ${ARG_PICTURES}
    COMMENT "Compiling resource script ${base}")
  set(${out_var} ${dir}/${base}_resources.cpp PARENT_SCOPE)
endfunction()

function(mfp_add_resource_module name)
  cmake_parse_arguments(ARG "" "SCRIPT" "PICTURES" ${ARGN})
  _mfp_compile_resources(${ARG_SCRIPT} source PICTURES ${ARG_PICTURES})
  add_library(${name} MODULE ${source})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so")
  mfp_install(${name})
endfunction()

function(mfp_embed_resources target)
  cmake_parse_arguments(ARG "" "SCRIPT" "PICTURES" ${ARGN})
  _mfp_compile_resources(${ARG_SCRIPT} source PICTURES ${ARG_PICTURES})
  target_sources(${target} PRIVATE ${source})
endfunction()
