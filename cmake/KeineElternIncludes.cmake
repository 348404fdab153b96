# Fails when a source or header of the project includes a path with "..": the include roots are
# links into the source tree, and ".." walks out of them past the layer check.
# Called with -DLISTE=<file with one path per line> -DSTEMPEL=<file touched when all is well>.
file(STRINGS "${LISTE}" dateien)
set(treffer)
foreach(datei IN LISTS dateien)
  file(STRINGS "${datei}" zeilen REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]*\\.\\.[/\\\\]")
  foreach(zeile IN LISTS zeilen)
    string(STRIP "${zeile}" zeile)
    list(APPEND treffer "${datei}: ${zeile}")
  endforeach()
endforeach()
if(treffer)
  list(JOIN treffer "\n  " text)
  message(FATAL_ERROR "Includes with \"..\" pass the layers by; name the file from its include root:\n  ${text}")
endif()
file(TOUCH "${STEMPEL}")
