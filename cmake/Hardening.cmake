# The hardening Debian builds its own packages with, for the Release build that gets packaged:
# fortified libc calls, stack protection, format checks, relocations made read-only and every
# symbol bound at start. ELF only; Windows executables have their own scheme.
if(NOT WIN32)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    include(CheckPIESupported)
    check_pie_supported()
    add_compile_definitions($<$<CONFIG:Release>:_FORTIFY_SOURCE=2>)
    add_compile_options($<$<CONFIG:Release>:-fstack-protector-strong>
        $<$<CONFIG:Release>:-fstack-clash-protection> $<$<CONFIG:Release>:-fcf-protection>
        $<$<CONFIG:Release>:-Wformat> $<$<CONFIG:Release>:-Werror=format-security>)
    add_link_options($<$<CONFIG:Release>:LINKER:-z,relro,-z,now>)
endif()
