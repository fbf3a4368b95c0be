# cmake -DREADELF=... -DWITHOUT=a;b -DWITH=c [-DLIBRARIES=regex -DUSE=what] -P check_libraries.cmake
# Fails when a program of WITHOUT needs one of LIBRARIES (by default the
# movie libraries), or when one of WITH (a program that does USE, the
# check's own control) does not.
cmake_minimum_required(VERSION 3.25)

if(NOT LIBRARIES)
  set(LIBRARIES "lib(avformat|avcodec|swscale|swresample|avutil)\\.so")
  set(USE "play movies")
endif()

function(library_of program out)
  execute_process(COMMAND ${READELF} -d ${program} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot read ${program}")
  endif()
  string(REGEX MATCH "${LIBRARIES}" found "${dynamic}")
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

foreach(program IN LISTS WITHOUT)
  library_of(${program} found)
  if(found)
    message(FATAL_ERROR "${program} needs ${found} but does not ${USE}")
  endif()
endforeach()
foreach(program IN LISTS WITH)
  library_of(${program} found)
  if(NOT found)
    message(FATAL_ERROR "${program} is meant to ${USE} but needs none of ${LIBRARIES}")
  endif()
endforeach()
