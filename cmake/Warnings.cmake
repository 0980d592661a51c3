# Every project target calls mamedot_warnings(target). Qt builds without its implicit
# conversion of a C string to QString, so that every text says how it is encoded
# (QStringLiteral, QLatin1String, fromUtf8, tr); the define means nothing to targets without
# Qt. Test folders set MAMEDOT_TEST_STRINGS, as QtTest's comparisons take C strings.
function(mamedot_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
  # Clang's -Wconversion takes in every change of sign as well, which gcc leaves to
  # -Wsign-conversion; both builds warn alike with gcc's meaning.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:Clang>:-Wno-sign-conversion>)
  if(MAMEDOT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(NOT MAMEDOT_TEST_STRINGS)
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII)
  endif()
endfunction()
