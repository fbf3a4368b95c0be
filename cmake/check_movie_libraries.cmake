# cmake -DREADELF=... -DWITHOUT=a;b -DWITH=c -P check_movie_libraries.cmake
# Fails when a program of WITHOUT needs a movie library, or when one of WITH
# (a movie player, the check's own control) does not.
cmake_minimum_required(VERSION 3.25)

function(movie_library_of program out)
  execute_process(COMMAND ${READELF} -d ${program} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot read ${program}")
  endif()
  string(REGEX MATCH "lib(avformat|avcodec|swscale|swresample|avutil)\\.so" found "${dynamic}")
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

foreach(program IN LISTS WITHOUT)
  movie_library_of(${program} found)
  if(found)
    message(FATAL_ERROR "${program} needs ${found} but plays no movie")
  endif()
endforeach()
foreach(program IN LISTS WITH)
  movie_library_of(${program} found)
  if(NOT found)
    message(FATAL_ERROR "${program} plays movies but needs no movie library")
  endif()
endforeach()
