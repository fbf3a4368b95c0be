# Writers and encoders of test data live beside their readers but build into
# the authoring library, which the game program never links.
set(XE_AUTHORING_PATTERN "_(writer|encoder)\\.cpp$")

# Each library is made of every source under its folders but the authoring
# sources and those matching EXCLUDE (a regular expression over the path); a
# library whose folders hold no source yet is an interface library so that
# dependents link.
function(xe_library name)
  cmake_parse_arguments(L "" "EXCLUDE" "FOLDERS;DEPS" ${ARGN})
  set(srcs)
  foreach(f IN LISTS L_FOLDERS)
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${f}/*.cpp ${PROJECT_SOURCE_DIR}/src/${f}/*.c)
    list(FILTER s EXCLUDE REGEX "${XE_AUTHORING_PATTERN}")
    if(L_EXCLUDE)
      list(FILTER s EXCLUDE REGEX "${L_EXCLUDE}")
    endif()
    list(APPEND srcs ${s})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# Every test fails after this many seconds instead of hanging the run.
set(XE_TEST_TIMEOUT 120)

# The test program that holds tests/<file> (a path relative to tests/).
function(xe_test_program out file)
  get_filename_component(d ${file} DIRECTORY)
  string(REPLACE "/" "_" prefix ${d})
  if(file IN_LIST XE_THREADED_TESTS)
    set(${out} ${prefix}_threads_test PARENT_SCOPE)
  else()
    set(${out} ${prefix}_test PARENT_SCOPE)
  endif()
endfunction()

# One test program per folder: every tests/<folder>/*_test.cpp builds into
# <prefix>_test (the folder's / turned into _), except the files named in
# XE_THREADED_TESTS, which build into <prefix>_threads_test, the programs the
# ThreadSanitizer run builds alone. A program links the game once however
# many files it holds, so the disk and link time of a build no longer grow
# with every test file. CTest runs each case as a process of its own,
# labelled with the folder (and `threads`). Helpers (*_fixture.cpp) of the
# folder and of the folders above it are linked in.
function(xe_tests folder)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp)
  set(helpers)
  set(up ${folder})
  while(up)
    file(GLOB h CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${up}/*_fixture.cpp)
    list(APPEND helpers ${h})
    get_filename_component(up ${up} DIRECTORY)
  endwhile()
  string(REPLACE "/" "_" prefix ${folder})
  set(plain)
  set(threaded)
  foreach(t IN LISTS tests)
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${t})
    if(rel IN_LIST XE_THREADED_TESTS)
      list(APPEND threaded ${t})
    else()
      list(APPEND plain ${t})
    endif()
  endforeach()
  foreach(kind plain threaded)
    if(NOT ${kind})
      continue()
    endif()
    list(GET ${kind} 0 first)
    file(RELATIVE_PATH first ${CMAKE_CURRENT_SOURCE_DIR} ${first})
    xe_test_program(exe ${first})
    add_executable(${exe} ${${kind}} ${helpers})
    target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${exe} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${prefix} TIMEOUT ${XE_TEST_TIMEOUT})
    # A list does not pass through gtest_discover_tests' PROPERTIES, so the
    # second label is set by a file CTest reads after the discovered tests.
    if(kind STREQUAL "threaded")
      set(f ${CMAKE_CURRENT_BINARY_DIR}/${exe}_threads.cmake)
      file(WRITE ${f} "foreach(t IN LISTS ${exe}_TESTS)\n"
                      "  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${prefix};threads\")\n"
                      "endforeach()\n")
      set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${f})
    endif()
  endforeach()
endfunction()
