# The benchmark program, built on request (--target zenk-bench); not run by
# the tests. bench/figures.sh builds and runs it. Linux only: it measures the
# program through ptrace and wait4.
if(WIN32)
  return()
endif()
add_executable(zenk-bench EXCLUDE_FROM_ALL bench/zenk_bench.cpp bench/input_generator.cpp)
target_link_libraries(zenk-bench PRIVATE zenk_core)
add_dependencies(zenk-bench zenk)
