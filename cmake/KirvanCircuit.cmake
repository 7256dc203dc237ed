# add_circuit(NAME SOURCES...): builds a circuit program against the library.
# The library supplies main; the sources define simnet().
function(add_circuit name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE kirvan::kirvan)
endfunction()
