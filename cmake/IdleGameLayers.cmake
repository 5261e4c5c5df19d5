# The game's rules are layered library targets, each linking only downwards. Two checks run in
# every build, so a dependency that points upwards fails it:
#  - before a layer compiles, its sources are scanned: an include of a game folder that is not
#    its own or below it stops the build (cmake/CheckLayerIncludes.cmake);
#  - an empty program links the whole layer (every object file, used or not) with only the
#    layers below it, so a call into a higher layer is an undefined reference.

# idle_add_game_layer(NAME game_battle FOLDER core BELOW vocabulary data
#                     [EXCLUDE file.cpp ...] LINKS ... [PRIVATE_LINKS ...])
# Builds the library NAME from every source of game/FOLDER; BELOW names the game folders it
# may include besides its own.
function(idle_add_game_layer)
  cmake_parse_arguments(ARG "" "NAME;FOLDER" "BELOW;EXCLUDE;LINKS;PRIVATE_LINKS" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/game/${ARG_FOLDER})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${dir}/*.h)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${dir}/${excluded})
  endforeach()
  add_library(${ARG_NAME} ${sources})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})

  string(REPLACE ";" "," allowed "${ARG_FOLDER};${ARG_BELOW}")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_includes.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYER_DIR=${dir} -DALLOWED=${allowed}
            -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake
    DEPENDS ${sources} ${headers} ${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake
    COMMENT "Checking that game/${ARG_FOLDER} includes only its own and lower layers"
    VERBATIM)
  add_custom_target(${ARG_NAME}_include_check DEPENDS ${stamp})
  add_dependencies(${ARG_NAME} ${ARG_NAME}_include_check)

  set(main ${CMAKE_CURRENT_BINARY_DIR}/layer_link_check_main.cpp)
  if(NOT EXISTS ${main})
    file(WRITE ${main} "int main() { return 0; }\n")
  endif()
  add_executable(${ARG_NAME}_link_check ${main})
  target_link_libraries(${ARG_NAME}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${ARG_NAME}>")
  set_target_properties(${ARG_NAME}_link_check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer_checks)
endfunction()
