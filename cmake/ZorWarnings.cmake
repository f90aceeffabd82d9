# Warnings for our own targets only (not for third-party code).
function(zor_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                         -Wno-sign-conversion -Wnon-virtual-dtor -Wold-style-cast)
  if(ZOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
