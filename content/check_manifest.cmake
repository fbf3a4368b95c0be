# Generates a profile in two processes and compares both trees' manifests
# with the checked-in one.
foreach(run 1 2)
  execute_process(COMMAND ${MKCONTENT} --profile ${PROFILE} --out ${WORK}/${run} --manifest
                  OUTPUT_VARIABLE listing_${run} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "mkcontent failed on run ${run}")
  endif()
endforeach()
if(NOT listing_1 STREQUAL listing_2)
  message(FATAL_ERROR "two runs of profile ${PROFILE} differ")
endif()
file(READ ${MANIFEST} expected)
if(NOT listing_1 STREQUAL expected)
  message(FATAL_ERROR "profile ${PROFILE} does not match ${MANIFEST}; regenerate it with mkcontent --profile ${PROFILE} --manifest")
endif()
