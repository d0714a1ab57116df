# The browser build (emcmake cmake -B build-web): zenk and zenk-par compiled
# to WebAssembly in one ES module, build-web/zenk-core.js, whose default
# export makes the core (web/core/core.js wraps it). CMakeLists.txt includes
# this file when the compiler is emscripten, after zenk_core and
# zenk_par_core; the page's own build (web/page.cmake) comes last.

# -O2 rather than -Os: emscripten turns inlining off for -Os, which made
# lint of a large file ten times slower for a core a third smaller. The last
# level named wins over the build type's.
set(zenk_web_compile_options -O2 -fno-exceptions -fno-rtti)
target_compile_options(zenk_core PRIVATE ${zenk_web_compile_options})
target_compile_options(zenk_par_core PRIVATE ${zenk_web_compile_options})

# The programs' own entries run in the page as they run natively, over the
# web halves of the platform layer; each main takes a name of its own.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/driver/main.cpp
  PROPERTIES COMPILE_DEFINITIONS main=zenk_main)
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/partool/main.cpp
  PROPERTIES COMPILE_DEFINITIONS main=zenk_par_main)

set(zenk_web_exports
  _malloc _free
  _zenk_web_begin _zenk_web_add_file _zenk_web_set_environment _zenk_web_run
  _zenk_web_output _zenk_web_output_size
  _zenk_web_file_count _zenk_web_file_name _zenk_web_file_data _zenk_web_file_size
  _zenk_web_keyword_count _zenk_web_keyword_field
  _zenk_web_lint _zenk_web_lint_count _zenk_web_lint_numbers
  _zenk_web_lint_fixes _zenk_web_lint_fix_numbers _zenk_web_lint_related _zenk_web_lint_related_numbers
  _zenk_web_file_kind _zenk_web_lint_limit _zenk_web_block_layout _zenk_web_block_layout_size
  _zenk_web_lint_string_count _zenk_web_lint_string_lengths _zenk_web_lint_text _zenk_web_lint_text_size)
list(JOIN zenk_web_exports "," zenk_web_export_list)

add_executable(zenk_core_js
  ${CMAKE_CURRENT_SOURCE_DIR}/web/core/exports.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/driver/main.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/partool/main.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/web/core/lsp_absent.cpp)
target_link_libraries(zenk_core_js PRIVATE zenk_par_core)
target_compile_options(zenk_core_js PRIVATE ${zenk_web_compile_options})
set_target_properties(zenk_core_js PROPERTIES OUTPUT_NAME zenk-core SUFFIX .js)
# One ES module with the wasm inside, for the page's bundle (in the page or
# in a worker) and for node alike: built for the browser, it needs nothing of
# node's and takes its wasm from the text itself. It grows its memory as a
# large file needs, runs nothing by itself, and a run that ends does not end
# the module; it has no file system of its own (the folder is the session's).
target_link_options(zenk_core_js PRIVATE
  -O2 -fno-exceptions
  -sSINGLE_FILE=1 -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=createZenkCore
  -sENVIRONMENT=web,worker -sALLOW_MEMORY_GROWTH=1 -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
  -sFILESYSTEM=0 -sEXPORTED_FUNCTIONS=${zenk_web_export_list}
  --pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/core/wasm-inside.pre.js)
set_target_properties(zenk_core_js PROPERTIES
  LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/core/wasm-inside.pre.js)

# The core's tests run in node and hold it against the native programs:
# ctest --test-dir build-web needs a native build of zenk and zenk-par
# (ZENK_NATIVE_BUILD, build/ beside this one unless named), and builds itself a
# small native helper that writes the generated configurations, with the
# machine's own compiler. .ci/steps/web-core.sh builds both.
if(ZENK_TESTS)
  set(ZENK_NATIVE_BUILD ${PROJECT_SOURCE_DIR}/build CACHE PATH
      "A native build holding zenk and zenk-par, for the web core's tests")
  find_program(ZENK_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH)
  find_program(ZENK_NODE NAMES node nodejs NO_CMAKE_FIND_ROOT_PATH)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/write-fixtures
    COMMAND ${ZENK_HOST_CXX} -std=c++20 -O1 -Wall -Wextra -I${PROJECT_SOURCE_DIR}
            ${PROJECT_SOURCE_DIR}/web/core/write_fixtures.cpp
            ${PROJECT_SOURCE_DIR}/bench/input_generator.cpp
            -o ${CMAKE_CURRENT_BINARY_DIR}/write-fixtures
    DEPENDS ${PROJECT_SOURCE_DIR}/web/core/write_fixtures.cpp
            ${PROJECT_SOURCE_DIR}/bench/input_generator.cpp
            ${PROJECT_SOURCE_DIR}/bench/input_generator.h
    VERBATIM)
  add_custom_target(zenk_core_fixtures DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/write-fixtures)

  enable_testing()
  add_test(NAME web_core_fixtures
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_CURRENT_BINARY_DIR} --target zenk_core_fixtures)
  set_tests_properties(web_core_fixtures PROPERTIES FIXTURES_SETUP web_core_fixtures)
  add_test(NAME web_core
           COMMAND ${ZENK_NODE} --import ./node-resolve.mjs --test core.test.mjs
           WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/web/core)
  set_tests_properties(web_core PROPERTIES
    FIXTURES_REQUIRED web_core_fixtures
    ENVIRONMENT "ZENK_CORE_JS=$<TARGET_FILE:zenk_core_js>;ZENK_NATIVE_DIR=${ZENK_NATIVE_BUILD};ZENK_FIXTURE_TOOL=${CMAKE_CURRENT_BINARY_DIR}/write-fixtures;ZENK_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endif()

include(${PROJECT_SOURCE_DIR}/web/page.cmake OPTIONAL)
