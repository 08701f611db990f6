# blumdrift_settings: what every target of the tree is compiled and linked with. Each target links
# it privately, so nothing is set for a whole folder and nothing leaks to whoever links a library.
# Warnings are errors where CMAKE_COMPILE_WARNING_AS_ERROR says so (the presets do).
add_library(blumdrift_settings INTERFACE)
target_compile_options(blumdrift_settings INTERFACE -Wall -Wextra -Wshadow -Wold-style-cast
    -Wnon-virtual-dtor -Woverloaded-virtual -pedantic)
target_compile_definitions(blumdrift_settings INTERFACE QT_NO_KEYWORDS
    QT_DISABLE_DEPRECATED_BEFORE=0x060400 QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)

# LLVM's linker links a suite several times faster than the GNU one, and the suites are most of
# what a build links. MinGW-w64's own linker makes the Windows executables.
if(NOT WIN32)
    target_link_options(blumdrift_settings INTERFACE -fuse-ld=lld)
endif()

if(BLUMDRIFT_ASSERTIONS)
    # Bounds and precondition checks in the containers, and Q_ASSERT even where NDEBUG is set.
    target_compile_definitions(blumdrift_settings INTERFACE _GLIBCXX_ASSERTIONS QT_FORCE_ASSERTS)
endif()

# The fuzz build runs every input through the sanitizers too, so a fault is caught where it happens.
if(BLUMDRIFT_SANITIZE OR BLUMDRIFT_FUZZ)
    target_compile_options(blumdrift_settings INTERFACE -fsanitize=address,undefined
        -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(blumdrift_settings INTERFACE -fsanitize=address,undefined)
endif()

# Coverage everywhere, so libFuzzer is guided by the core's branches as well as the target's; each
# fuzz target links libFuzzer's main itself (fuzz/CMakeLists.txt).
if(BLUMDRIFT_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "BLUMDRIFT_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    target_compile_options(blumdrift_settings INTERFACE -fsanitize=fuzzer-no-link)
endif()

# The hardening Debian builds its own packages with, for the Release build that gets packaged:
# fortified libc calls, stack protection, format checks, relocations made read-only and every
# symbol bound at start. ELF only; Windows executables have their own scheme.
if(NOT WIN32)
    set_property(TARGET blumdrift_settings PROPERTY INTERFACE_POSITION_INDEPENDENT_CODE ON)
    include(CheckPIESupported)
    check_pie_supported()
    set(release $<CONFIG:Release>)
    target_compile_definitions(blumdrift_settings INTERFACE $<${release}:_FORTIFY_SOURCE=2>)
    target_compile_options(blumdrift_settings INTERFACE $<${release}:-fstack-protector-strong>
        $<${release}:-fstack-clash-protection> $<${release}:-fcf-protection>
        $<${release}:-Wformat> $<${release}:-Werror=format-security>)
    target_link_options(blumdrift_settings INTERFACE $<${release}:LINKER:-z,relro,-z,now>)
endif()
