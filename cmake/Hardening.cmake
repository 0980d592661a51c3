# Hardening of every optimised build, for every target of the project: the flags Debian
# builds its own packages with. A plain `cmake -DCMAKE_BUILD_TYPE=Release` gets them too,
# since packagers configure that way rather than through the presets, and so does the
# build type None that debhelper uses with its own -O2. Debug builds (the
# sanitizer and fuzz presets) stay as they are: _FORTIFY_SOURCE needs optimisation, and the
# sanitizers bring their own checks.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(_mamedot_hardened "$<CONFIG:Release,RelWithDebInfo,MinSizeRel,None>")
# Undefined first: a compiler or CPPFLAGS that already defines another level would
# otherwise warn of a redefinition (an error under MAMEDOT_WERROR).
add_compile_options(
  "$<${_mamedot_hardened}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2;-fstack-protector-strong>")
# Beyond what Debian 12 asks for: probes that keep a large stack frame from jumping over
# the guard page. (Control-flow markers would be wasted: Debian 12's own start files carry
# none, so no program linked there is marked, whatever its objects say.)
add_compile_options("$<${_mamedot_hardened}:-fstack-clash-protection>")
add_link_options("$<${_mamedot_hardened}:LINKER:-z,relro,-z,now>")
