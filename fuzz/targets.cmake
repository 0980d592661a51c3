# The fuzz targets, one per entry point that reads outside input. Each is fuzz_<name>.cpp
# in this folder and needs the link targets listed; a target whose libraries are not part
# of this build is left out. Read by fuzz/CMakeLists.txt (libFuzzer binaries) and by
# tests/robust (the same code replaying the seed corpus in the ordinary test run).
set(MAMEDOT_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(MAMEDOT_FUZZ_NAMES)

macro(mamedot_fuzz name)
  set(_fuzz_ok TRUE)
  foreach(_fuzz_lib ${ARGN})
    if(NOT TARGET ${_fuzz_lib})
      set(_fuzz_ok FALSE)
    endif()
  endforeach()
  if(_fuzz_ok)
    list(APPEND MAMEDOT_FUZZ_NAMES ${name})
    set(MAMEDOT_FUZZ_LIBS_${name} ${ARGN})
  endif()
endmacro()

mamedot_fuzz(encode mamedot::core)
mamedot_fuzz(u16tou8 mamedot::core)
mamedot_fuzz(u16toascii mamedot::core)
mamedot_fuzz(toascspace mamedot::core)
mamedot_fuzz(loader mamedot::files)
mamedot_fuzz(initchar mamedot::picker)
mamedot_fuzz(hexview mamedot::app_std)
# The font target unpacks WOFF tables itself to compare them.
if(TARGET mamedot::fonts)
  find_package(ZLIB REQUIRED)
endif()
mamedot_fuzz(fontbuild mamedot::fonts ZLIB::ZLIB)
