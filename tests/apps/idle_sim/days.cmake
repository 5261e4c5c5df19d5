# Runs ${SIM} for two short days of sessions: the second session must start with the offline
# reward claimed and a new day's daily gift, and the report must say when stage 10 was reached.
execute_process(COMMAND ${SIM} --days 2 --session-hours 0.05 --seed 3 --player casual --json
  OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "idle_sim failed (${rc}): ${err}")
endif()
string(JSON sessions GET "${out}" sessions)
string(JSON offline GET "${out}" offline_claims)
string(JSON daily GET "${out}" daily_claims)
string(JSON player GET "${out}" player)
string(JSON stage10 GET "${out}" milestones 10)
string(JSON day10 GET "${out}" milestone_days 10)
if(NOT sessions EQUAL 2 OR NOT offline EQUAL 1 OR NOT daily EQUAL 2 OR NOT player STREQUAL "casual"
   OR stage10 STREQUAL "null" OR NOT day10 EQUAL 1)
  message(FATAL_ERROR "unexpected report: ${out}")
endif()
message(STATUS "two days: ${out}")
