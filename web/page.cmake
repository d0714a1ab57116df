# The page, build-web/zenk.html: web/src bundled with the core into one HTML
# file (web/build.mjs). Included last by cmake/web.cmake in the browser build.
find_program(ZENK_NODE NAMES node nodejs NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(ZENK_NPM npm NO_CMAKE_FIND_ROOT_PATH REQUIRED)

set(zenk_web_dir ${PROJECT_SOURCE_DIR}/web)
set(zenk_page ${CMAKE_BINARY_DIR}/zenk.html)

# The page's packages, exactly as web/package-lock.json pins them; fetched
# once, and again when the lock file changes.
add_custom_command(
  OUTPUT ${zenk_web_dir}/node_modules/.package-lock.json
  COMMAND ${CMAKE_COMMAND} -E env PUPPETEER_SKIP_DOWNLOAD=1
          ${ZENK_NPM} ci --no-audit --no-fund --loglevel=error
  WORKING_DIRECTORY ${zenk_web_dir}
  DEPENDS ${zenk_web_dir}/package.json ${zenk_web_dir}/package-lock.json
  COMMENT "npm ci in web/"
  VERBATIM)

file(GLOB zenk_page_sources CONFIGURE_DEPENDS ${zenk_web_dir}/src/*)
add_custom_command(
  OUTPUT ${zenk_page}
  COMMAND ${ZENK_NODE} ${zenk_web_dir}/build.mjs --core-js $<TARGET_FILE:zenk_core_js>
          --out ${zenk_page}
  DEPENDS zenk_core_js ${zenk_web_dir}/build.mjs ${zenk_web_dir}/core/core.js
          ${zenk_page_sources} ${zenk_web_dir}/node_modules/.package-lock.json
  COMMENT "Building the page zenk.html"
  VERBATIM)
add_custom_target(zenk_page ALL DEPENDS ${zenk_page})

# The page in Chromium, headless, against the native programs of
# ZENK_NATIVE_BUILD (cmake/web.cmake), with the generated INIs of the core's
# fixture writer.
if(ZENK_TESTS)
  add_test(NAME web_page
           COMMAND ${ZENK_NODE} ${zenk_web_dir}/tests/run.mjs --page ${zenk_page}
                   --native ${ZENK_NATIVE_BUILD} --fixtures ${CMAKE_CURRENT_BINARY_DIR}/write-fixtures
                   --artefacts ${CMAKE_BINARY_DIR}/artefacts)
  set_tests_properties(web_page PROPERTIES FIXTURES_REQUIRED web_core_fixtures TIMEOUT 900)
  # The same in Debian's Firefox where it is installed (no dark scheme there:
  # Firefox takes it from the system only).
  find_program(ZENK_FIREFOX firefox-esr NO_CMAKE_FIND_ROOT_PATH)
  if(ZENK_FIREFOX)
    add_test(NAME web_page_firefox
             COMMAND ${ZENK_NODE} ${zenk_web_dir}/tests/run.mjs --page ${zenk_page} --firefox
                     --browser ${ZENK_FIREFOX} --native ${ZENK_NATIVE_BUILD}
                     --fixtures ${CMAKE_CURRENT_BINARY_DIR}/write-fixtures
                     --artefacts ${CMAKE_BINARY_DIR}/artefacts)
    set_tests_properties(web_page_firefox PROPERTIES FIXTURES_REQUIRED web_core_fixtures TIMEOUT 900)
  endif()
endif()
