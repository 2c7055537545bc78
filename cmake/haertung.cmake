# Hardened programs on Linux: the flags Debian's dpkg-buildflags gives for a hardened build
# (hardening=+all, with stack clash and control-flow protection as Debian adds them on
# amd64), for every target of the build at once. The program and the tools read media,
# packages and backups that come from outside.
#
# Not for the Windows cross build (its own tool chain and run time), and not with the
# sanitizers or libFuzzer, which bring their own checks: their presets and fuzz/run.sh turn
# FELMOR_HARDEN off.
option(FELMOR_HARDEN "Build with the hardening flags of a Debian package (Linux)" ON)

if(FELMOR_HARDEN AND NOT WIN32 AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # Optimised builds at -O2 as Debian builds its packages; fortified functions need the
  # optimiser, so a debug build (-O0) has every protection but that one.
  foreach(lang C CXX)
    set(CMAKE_${lang}_FLAGS_RELEASE "-O2 -DNDEBUG")
  endforeach()
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT CMAKE_BUILD_TYPE STREQUAL "")
    add_compile_definitions(_FORTIFY_SOURCE=2)
  endif()
  add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection
                      -Wformat -Werror=format-security)
  # Position-independent executables, and relocations read-only after the start with every
  # symbol bound at once (full RELRO).
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
