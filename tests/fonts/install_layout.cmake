# Installs the build into a fresh prefix and checks that everything a user needs is there.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DPROGRAMS="mamedot;mamedot-conv" -DMEMBERS="..." -P install_layout.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
  share/mamedot/ij/font/index.html
  share/applications/mamedot.desktop
  share/icons/hicolor/scalable/apps/mamedot.svg
  share/bash-completion/completions/mamedot-conv
  share/zsh/vendor-completions/_mamedot-conv
  share/fish/vendor_completions.d/mamedot-conv.fish
  share/fontconfig/conf.avail/65-fonts-mamedot.conf
  share/doc/mamedot/copyright
  share/doc/mamedot/LICENSE-glyphs.txt)
foreach(size 16 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/mamedot.png)
endforeach()
foreach(program IN LISTS PROGRAMS)
  list(APPEND expected bin/${program} share/man/man1/${program}.1.gz
                       share/man/ja/man1/${program}.1.gz)
endforeach()
foreach(member IN LISTS MEMBERS)
  list(APPEND expected share/mamedot/ij/font/${member}.ttf share/mamedot/ij/font/${member}.woff
                       share/fonts/truetype/mamedot/${member}.ttf)
endforeach()

set(missing)
foreach(path IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${path})
    list(APPEND missing ${path})
  endif()
endforeach()
# The metadata is named after its component id, a configure-time setting.
file(GLOB metainfo ${PREFIX}/share/metainfo/*.metainfo.xml)
if(NOT metainfo)
  list(APPEND missing share/metainfo/ID.metainfo.xml)
endif()
if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()
# The web font folder links to the TrueType files fontconfig reads, by a relative path that
# holds wherever the prefix is.
foreach(member IN LISTS MEMBERS)
  set(copy ${PREFIX}/share/mamedot/ij/font/${member}.ttf)
  file(READ_SYMLINK ${copy} target)
  if(NOT IS_SYMLINK ${copy} OR IS_ABSOLUTE "${target}")
    message(FATAL_ERROR "share/mamedot/ij/font/${member}.ttf is not a relative link")
  endif()
endforeach()
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND test -x ${PREFIX}/bin/${program} RESULT_VARIABLE notExecutable)
  if(notExecutable)
    message(FATAL_ERROR "bin/${program} is not executable")
  endif()
endforeach()

# The desktop entry starts the installed program by name, with the installed icon.
file(STRINGS ${PREFIX}/share/applications/mamedot.desktop entry)
foreach(line "Exec=mamedot %f" "Icon=mamedot")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "mamedot.desktop lacks ${line}")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
