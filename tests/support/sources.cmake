# The shared test fixtures, listed once for the test library and for the
# fuzz targets' instrumented copy of it.
set(testsupport_sources
    bytenames.h cardsetbytes.h cardsetbytes.cpp classicreader.h classicreader.cpp craftedphotos.h craftedpictures.h fixtures.h gamestate.h
    outcomes.h outcomes.cpp outcomecheck.h outcomecheck.cpp pdfpages.h pdfpages.cpp photofixtures.h subjectphotos.h seedfiles.h seedfiles.cpp)
list(TRANSFORM testsupport_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
