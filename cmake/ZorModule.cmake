# Modules of ours: libraries the programs open from their own folder at first use, so that the
# system libraries behind them are not loaded by every start.

# Code that goes into a module: position independent and hidden, and without STB_GNU_UNIQUE
# symbols, which would keep a closed module in memory.
function(zor_module_code target)
  set_target_properties(${target} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
  zor_target_warnings(${target})
endfunction()

# zor_add_module(<target> <name> SOURCES ... LIBS ...): lib<name>.so in bin/ beside the
# programs; only what its sources mark visible is exported.
function(zor_add_module target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  if(NOT ZOR_SANITIZE)
    target_link_options(${target} PRIVATE LINKER:--no-undefined)
  endif()
  zor_module_code(${target})
endfunction()
