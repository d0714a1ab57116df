# zenk-par lsp tried by scripted clients: the protocol session in Python
# (tests/lsp/session_test.py), and Neovim's own client where Neovim is
# installed (tests/lsp/neovim_test.sh). Both drive the built programs, so
# they belong to the native build's tests.
if(ZENK_TESTS AND NOT CMAKE_CROSSCOMPILING AND TARGET zenk-par)
  find_package(Python3 COMPONENTS Interpreter QUIET)
  if(Python3_FOUND)
    add_test(NAME LspProtocol.Session
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/lsp/session_test.py
                     $<TARGET_FILE:zenk-par> $<TARGET_FILE:zenk>)
  else()
    message(STATUS "python3 not found: the language server's protocol test is left out")
  endif()
  find_program(ZENK_NVIM nvim)
  if(ZENK_NVIM)
    add_test(NAME LspNeovim.Session
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/lsp/neovim_test.sh $<TARGET_FILE:zenk-par>)
  endif()
endif()
