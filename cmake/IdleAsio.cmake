# Standalone Asio (header-only) for the network client and server: target idle_asio.
find_path(ASIO_INCLUDE_DIR asio.hpp REQUIRED)
find_package(Threads REQUIRED)
add_library(idle_asio INTERFACE)
target_include_directories(idle_asio SYSTEM INTERFACE ${ASIO_INCLUDE_DIR})
target_compile_definitions(idle_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(idle_asio INTERFACE Threads::Threads)
