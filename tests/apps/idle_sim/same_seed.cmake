# Runs ${SIM} --seconds ${SECONDS} --seed ${SEED} --json twice, checks that the game advanced
# (kills and gold above zero, a stage above 1) and that both reports agree once wall_seconds and
# times_real_time (the speed) are taken out.
foreach(run 1 2)
  execute_process(COMMAND ${SIM} --seconds ${SECONDS} --seed ${SEED} --json
    OUTPUT_VARIABLE out${run} RESULT_VARIABLE rc${run} ERROR_VARIABLE err${run})
  if(NOT rc${run} EQUAL 0)
    message(FATAL_ERROR "idle_sim run ${run} failed (${rc${run}}): ${err${run}}")
  endif()
  string(JSON kills GET "${out${run}}" kills)
  string(JSON gold GET "${out${run}}" gold)
  string(JSON stage GET "${out${run}}" stage)
  if(NOT kills GREATER 0 OR NOT stage GREATER 1 OR gold STREQUAL "0" OR gold STREQUAL "0.0")
    message(FATAL_ERROR "idle_sim made no progress: ${out${run}}")
  endif()
  string(JSON out${run} REMOVE "${out${run}}" wall_seconds)
  string(JSON out${run} REMOVE "${out${run}}" times_real_time)
endforeach()
if(NOT out1 STREQUAL out2)
  message(FATAL_ERROR "same seed, different results:\n${out1}\n${out2}")
endif()
message(STATUS "same results: ${out1}")
