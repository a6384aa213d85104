# Fails when a source of the core includes a Qt header, or a folder of a layer above its own.
# Includes are written from the repository root ("mechanics/laws.h"), so separate targets alone
# would not catch a wrong one. From the bottom: geometry, model, then mechanics -> analysis and
# io side by side, then tabs. Above the core, json/ (the records as the command line's JSON) and
# python/ (the Python module on top of it) are checked too: they may include the core and
# nlohmann/json, the module pybind11, never Qt. app/ and cli/ sit on top and may include any of
# them.
cmake_minimum_required(VERSION 3.25)
set(allowed_geometry geometry)
set(allowed_model geometry model)
set(allowed_mechanics geometry model mechanics)
set(allowed_analysis geometry model mechanics analysis)
set(allowed_io geometry model io)
set(allowed_tabs geometry model mechanics analysis io tabs)
set(allowed_json geometry model mechanics analysis io tabs json)
set(allowed_python geometry model mechanics analysis io tabs json python)
set(checked_folders geometry model mechanics analysis io tabs json python)

set(problems "")
foreach(folder IN LISTS checked_folders)
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt)")
        list(APPEND problems "${file}: a Qt header (${line})")
      elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([a-z_]+)/")
        set(included ${CMAKE_MATCH_1})
        if(NOT included IN_LIST allowed_${folder})
          list(APPEND problems "${file}: ${folder}/ may not include ${included}/ (${line})")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Includes against the layers of the core:\n  ${text}")
endif()
