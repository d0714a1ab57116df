# The benchmark program: build/zenk-bench (not run by the tests).
# Linux only: it measures the program through ptrace and wait4.
if(WIN32)
  return()
endif()
add_executable(zenk-bench bench/zenk_bench.cpp bench/input_generator.cpp)
target_link_libraries(zenk-bench PRIVATE zenk_core)
add_dependencies(zenk-bench zenk)
