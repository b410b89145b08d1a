# A Windows program with a window: wWinMain is its entry point and it starts without a
# console. Console programs (the tests) keep main. The linker leaves the time of the link out
# of the program's header, so that two builds of the same sources give the same bytes.
function(bastrel_windows_program target)
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
    target_compile_options(${target} PRIVATE -municode)
    target_link_options(${target} PRIVATE -municode -Wl,--no-insert-timestamp)
endfunction()
