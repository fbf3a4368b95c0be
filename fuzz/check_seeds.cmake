# cmake -DCORPUS=<corpus root> -DTARGETS=<a;b;...> -P check_seeds.cmake
# fails naming every fuzz target whose corpus folder the corpus makers left
# empty: a target that starts without seeds spends its few seconds in CI
# finding the format's first bytes.
set(bare)
foreach(t IN LISTS TARGETS)
  file(GLOB seeds ${CORPUS}/${t}/*)
  if(NOT seeds)
    list(APPEND bare ${t})
  endif()
endforeach()
if(bare)
  list(JOIN bare ", " names)
  message(FATAL_ERROR "no seeds for ${names}: add them to a tools/make_*_corpus maker")
endif()
