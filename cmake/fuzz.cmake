# libFuzzer targets, built with clang:
#   CXX=clang++ cmake -B build-fuzz -DZENK_FUZZ=ON -DZENK_TESTS=OFF
option(ZENK_FUZZ "Build the fuzz targets (clang only)" OFF)
if(ZENK_FUZZ)
  file(GLOB fuzz_targets CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_*.cpp)
  foreach(target_source IN LISTS fuzz_targets)
    get_filename_component(target_name ${target_source} NAME_WE)
    add_executable(${target_name} ${target_source} fuzz/block_invariants.cpp)
    target_link_libraries(${target_name} PRIVATE zenk_core)
    target_link_options(${target_name} PRIVATE -fsanitize=fuzzer)
  endforeach()
  # The zenk-par target runs check, show, diff and ini from the tool's library.
  target_link_libraries(fuzz_par_tool PRIVATE zenk_par_core)
  # The compile target also runs lint over the same input.
  target_link_libraries(fuzz_ini_compile PRIVATE zenk_par_core)
  # The language server's target runs the server behind its message reader.
  target_link_libraries(fuzz_lsp PRIVATE zenk_par_core nlohmann_json::nlohmann_json)
  # The help-file target runs lint over the same input.
  target_link_libraries(fuzz_help_index PRIVATE zenk_par_core)
endif()
