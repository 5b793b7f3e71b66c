# Checks the dynamic symbol table and the needs of libskardel.so: exactly one defined symbol,
# the function dll_racpar under its C++ name, no Qt among the shared libraries it needs, and the
# flag that keeps it mapped after a host unloads it (its runtime state would leak otherwise).
# Run with -DLIBRARY=<path> -DNM=<nm> -DREADELF=<readelf>.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE _symbols RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(STRIP "${_symbols}" _symbols)
string(REPLACE "\n" ";" _lines "${_symbols}")
list(LENGTH _lines _count)
if(NOT _count EQUAL 1)
  message(FATAL_ERROR "expected one exported symbol, found ${_count}:\n${_symbols}")
endif()
if(NOT _symbols MATCHES "^[0-9a-f]+ T _Z10dll_racparPdS_idiiibiiPcS0_$")
  message(FATAL_ERROR "the export is not the function dll_racpar: ${_symbols}")
endif()

execute_process(COMMAND ${READELF} -d ${LIBRARY} OUTPUT_VARIABLE _dynamic RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${LIBRARY}")
endif()
if(_dynamic MATCHES "libQt")
  message(FATAL_ERROR "the library needs Qt:\n${_dynamic}")
endif()
if(NOT _dynamic MATCHES "FLAGS_1[^\n]*NODELETE")
  message(FATAL_ERROR "the library is not linked to stay mapped after dlclose:\n${_dynamic}")
endif()
message(STATUS "one export: ${_symbols}")
