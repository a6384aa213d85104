# Fails when a source of the core (model/, mechanics/, analysis/, app/io/) includes a Qt header.
file(GLOB_RECURSE core_files
  ${ROOT}/model/* ${ROOT}/mechanics/* ${ROOT}/analysis/* ${ROOT}/app/io/*)
set(offenders "")
foreach(file IN LISTS core_files)
  file(STRINGS ${file} qt_includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt)")
  if(qt_includes)
    list(APPEND offenders ${file})
  endif()
endforeach()
if(offenders)
  message(FATAL_ERROR "The core must not include Qt headers; found in: ${offenders}")
endif()
