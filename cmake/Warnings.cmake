# Every project target calls mamedot_warnings(target).
function(mamedot_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(MAMEDOT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
