# Runs one scenario and compares its output with the expected text.
# -DDRIVER -DSCRIPT -DEXPECTED -DACTUAL -DWORKDIR -DCONFIG
file(MAKE_DIRECTORY ${CONFIG})
set(ENV{XDG_CONFIG_HOME} ${CONFIG})  # never the user's own settings
set(ENV{LC_ALL} C.UTF-8)
execute_process(COMMAND ${DRIVER} ${SCRIPT}
  WORKING_DIRECTORY ${WORKDIR}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE rc)
file(WRITE ${ACTUAL} "${out}")
if(NOT EXISTS ${EXPECTED})
  message(FATAL_ERROR "no ${EXPECTED}; the output is in ${ACTUAL}:\n${out}")
endif()
file(READ ${EXPECTED} want)
if(NOT out STREQUAL want)
  execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL})
  message(FATAL_ERROR "output differs from ${EXPECTED} (actual: ${ACTUAL})")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the driver failed (${rc}): ${err}")
endif()
