# Checks that every source of the program includes only its own folder and the
# folders below it:
#   model <- archive <- conditions, model <- reduction, archive <- championships,
#   model, archive, championships, conditions, reduction <- document <- printing
#   <- ui, cli, app; archive, championships <- online <- ui, cli, app.
# Run with: cmake -DSORGENTI=<root of the sources> -P Livelli.cmake
cmake_minimum_required(VERSION 3.25)
set(ammessi_model model)
set(ammessi_archive model archive)
set(ammessi_conditions model archive conditions)
set(ammessi_reduction model reduction)
set(ammessi_championships model archive championships)
set(ammessi_online model archive championships online)
set(ammessi_printing model archive championships conditions reduction document printing)
set(ammessi_document model archive championships conditions reduction document)
set(ammessi_ui model archive championships online conditions reduction document printing ui)
set(ammessi_cli model archive championships online conditions reduction document printing cli)
set(ammessi_app model archive championships online conditions reduction document printing ui app)

set(errori 0)
foreach(cartella model archive championships online conditions reduction printing document ui cli app)
  file(GLOB_RECURSE sorgenti "${SORGENTI}/${cartella}/*.h" "${SORGENTI}/${cartella}/*.cpp")
  foreach(sorgente IN LISTS sorgenti)
    file(STRINGS "${sorgente}" righe REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"/]+/")
    foreach(riga IN LISTS righe)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"/]+)/.*" "\\1" incluso "${riga}")
      if(NOT incluso IN_LIST ammessi_${cartella})
        file(RELATIVE_PATH nome "${SORGENTI}" "${sorgente}")
        message(SEND_ERROR "${nome} include dall'alto: ${riga}")
        math(EXPR errori "${errori} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
if(errori GREATER 0)
  message(FATAL_ERROR "${errori} inclusioni verso l'alto")
endif()
message(STATUS "Inclusioni solo verso il basso")
