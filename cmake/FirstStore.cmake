# Makes the first store file with the CLI when none exists; an existing one is never touched.
if(NOT EXISTS "${STORE}")
  execute_process(COMMAND "${CLI}" --store "${STORE}" init RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "making ${STORE} failed (${rc})")
  endif()
endif()
