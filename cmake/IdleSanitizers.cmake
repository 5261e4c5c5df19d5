# IDLE_SANITIZE=address builds everything with ASan+UBSan, =thread with TSan.
if(IDLE_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(IDLE_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT IDLE_SANITIZE STREQUAL "")
  message(FATAL_ERROR "IDLE_SANITIZE must be empty, 'address' or 'thread', not '${IDLE_SANITIZE}'")
endif()

# Fuzz builds instrument every library for coverage and ASan+UBSan, so the fuzzers see and check
# the code they call; each fuzz target adds the libFuzzer driver itself.
if(IDLE_BUILD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
