# add_circuit(NAME SOURCES...): builds a circuit program against the library.
# The library supplies main; the sources define simnet().
# A circuit is built at -O0, or with the flags of KIRVAN_CXXFLAGS (a CMake
# variable, else the environment's): the library does the simulating, and
# -O2 makes a large circuit's compile time grow far faster than the circuit.
function(add_circuit name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE kirvan::kirvan)
  if(DEFINED KIRVAN_CXXFLAGS)
    set(flags "${KIRVAN_CXXFLAGS}")
  elseif(DEFINED ENV{KIRVAN_CXXFLAGS})
    set(flags "$ENV{KIRVAN_CXXFLAGS}")
  else()
    set(flags -O0)
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  target_compile_options(${name} PRIVATE ${flags})
endfunction()
