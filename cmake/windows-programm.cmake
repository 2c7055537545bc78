# Small Windows programs of one C file, built with the C compiler of mingw-w64 by the Linux
# build: the helper with which the setup holds FELMOR's names under Wine, the demo medium's
# FELMOR.EXE and the tests' stand-ins. The same sources give the same bytes on every machine
# and in every build folder (no time stamp, no path, stripped), since the demo medium holds
# one of them and tests compare media byte for byte.
find_program(FELMOR_MINGW_CC NAMES x86_64-w64-mingw32-gcc-posix x86_64-w64-mingw32-gcc
                                   x86_64-w64-mingw32-gcc-win32)
find_program(FELMOR_MINGW_WINDRES NAMES x86_64-w64-mingw32-windres)
if(NOT FELMOR_MINGW_CC OR NOT FELMOR_MINGW_WINDRES)
  message(FATAL_ERROR "The Windows programs of the setup (felmor-mutex.exe, the demo's "
                      "FELMOR.EXE) are built with the C compiler of mingw-w64 "
                      "(Debian: apt-get install gcc-mingw-w64-x86-64-posix)")
endif()

# The 32-bit compiler, for the programs that must run in prefixes made for 32-bit programs.
find_program(FELMOR_MINGW32_CC NAMES i686-w64-mingw32-gcc-posix i686-w64-mingw32-gcc
                                     i686-w64-mingw32-gcc-win32)

# felmor_windows_program(TARGET SOURCE OUTPUT [ALL] [BITS32] [FENSTER]
#                        [RESOURCE RC [RESOURCE_DIRS DIR...]] [LIBS LIB...]): a Windows program
# of one C file, built as OUTPUT by the target TARGET. BITS32: for 32-bit Windows; FENSTER: a
# program with windows (no console), Unicode; RESOURCE: its resource script, compiled with
# windres (its files looked up in RESOURCE_DIRS); LIBS: the system libraries it links
# (comctl32, ...).
function(felmor_windows_program target source output)
  cmake_parse_arguments(PARSE_ARGV 3 _wp "ALL;BITS32;FENSTER" "RESOURCE" "RESOURCE_DIRS;LIBS")
  set(_cc ${FELMOR_MINGW_CC})
  if(_wp_BITS32)
    if(NOT FELMOR_MINGW32_CC)
      message(FATAL_ERROR "${output} is built with the 32-bit C compiler of mingw-w64 "
                          "(Debian: apt-get install gcc-mingw-w64-i686-posix)")
    endif()
    set(_cc ${FELMOR_MINGW32_CC})
  endif()
  set(_flags -O2 -s -Wall -Wextra -Werror -Wl,--no-insert-timestamp)
  set(_objekte)
  set(_abhaengig ${source})
  if(_wp_FENSTER)
    list(APPEND _flags -mwindows -municode)
  endif()
  if(_wp_RESOURCE)
    get_filename_component(_name ${output} NAME_WE)
    set(_res ${CMAKE_CURRENT_BINARY_DIR}/${_name}_res.o)
    set(_inc)
    if(_wp_BITS32)
      set(_inc -F pe-i386)
    endif()
    foreach(_d ${_wp_RESOURCE_DIRS})
      list(APPEND _inc --include-dir=${_d})
      file(GLOB _dateien CONFIGURE_DEPENDS ${_d}/*.ico ${_d}/*.h)
      list(APPEND _abhaengig ${_dateien})
    endforeach()
    add_custom_command(OUTPUT ${_res}
      COMMAND ${FELMOR_MINGW_WINDRES} ${_inc} -O coff -i ${_wp_RESOURCE} -o ${_res}
      DEPENDS ${_wp_RESOURCE} ${_abhaengig} VERBATIM)
    list(APPEND _objekte ${_res})
    list(APPEND _abhaengig ${_wp_RESOURCE} ${_res})
    foreach(_d ${_wp_RESOURCE_DIRS})
      list(APPEND _flags -I${_d})
    endforeach()
  endif()
  foreach(_lib ${_wp_LIBS})
    list(APPEND _libs -l${_lib})
  endforeach()
  add_custom_command(OUTPUT ${output}
    COMMAND ${_cc} ${_flags} -o ${output} ${source} ${_objekte} ${_libs}
    DEPENDS ${_abhaengig} VERBATIM)
  if(_wp_ALL)
    add_custom_target(${target} ALL DEPENDS ${output})
  else()
    add_custom_target(${target} DEPENDS ${output})
  endif()
endfunction()
