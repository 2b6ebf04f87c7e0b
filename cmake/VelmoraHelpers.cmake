# The folder of this file, for the scripts the helpers run.
set(VQ_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# Precompiled headers (cmake/pch) cut the time spent parsing Qt's headers,
# which is most of a source's compile time here.
option(VQ_PCH "Use precompiled headers" ON)

# vq_use_pch(<target> core|gui|test)
# The first library of a kind builds the header; the later ones of that kind
# reuse it, since they compile with the same flags.
function(vq_use_pch target kind)
  if(NOT VQ_PCH)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY VQ_PCH_OWNER_${kind})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    set_property(GLOBAL PROPERTY VQ_PCH_OWNER_${kind} ${target})
    target_precompile_headers(${target} PRIVATE
      "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/pch/vq_${kind}_pch.h>")
  endif()
endfunction()

# Test and benchmark code needs no heavy optimisation: -O1 compiles it
# noticeably faster than -O2, while the libraries under test keep the build
# type's flags.
function(vq_test_code_options target)
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    target_compile_options(${target} PRIVATE -O1)
  endif()
endfunction()

# vq_add_library(<name> [DIRS <folders...>] [TREES <folders...>] DEPS <libraries...>
#                [PRIVATE_DEPS <libraries...>] [PCH core|gui])
# A static library made of every .cpp/.h file of the given folders: DIRS
# takes a folder alone, TREES a folder with all its subfolders (an area that
# keeps its parts in rooms).  Plus resources/<name>.qrc and
# resources/<name>_*.qrc.  PRIVATE_DEPS are libraries whose headers only the
# area's own sources include.  PCH names the precompiled header the library's
# sources share: "core" (Qt Core only) or "gui" (the default, with widgets).
function(vq_add_library name)
  cmake_parse_arguments(A "" "PCH" "DIRS;TREES;DEPS;PRIVATE_DEPS" ${ARGN})
  set(srcs)
  foreach(d ${A_DIRS})
    file(GLOB s CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${d}/*.cpp ${CMAKE_SOURCE_DIR}/${d}/*.h)
    list(APPEND srcs ${s})
  endforeach()
  foreach(d ${A_TREES})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${d}/*.cpp ${CMAKE_SOURCE_DIR}/${d}/*.h)
    list(APPEND srcs ${s})
  endforeach()
  # resources/<name>.qrc and resources/<name>_*.qrc belong to the library.
  file(GLOB qrcs CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/resources/${name}.qrc ${CMAKE_SOURCE_DIR}/resources/${name}_*.qrc)
  list(APPEND srcs ${qrcs})
  if(NOT srcs)
    # An area with no code yet still gives a target, so the dependency
    # graph above stays valid while the areas fill up.
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_stub.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "namespace { [[maybe_unused]] int ${name}_empty = 0; }\n")
    endif()
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  # Libraries only the area's own sources include (their flags stay inside).
  target_link_libraries(${name} PRIVATE ${A_PRIVATE_DEPS})
  if(NOT A_PCH)
    set(A_PCH gui)
  endif()
  vq_use_pch(${name} ${A_PCH})
  # Headers that inherit a form class include its generated ui_<form>.h;
  # let the users of the library find those too.
  target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/include)
endfunction()

# vq_add_test(<name> SOURCES <files...> LIBS <libraries...> [TIMEOUT s] [CASES <cases...>])
# A QtTest executable registered with CTest, run offscreen.
function(vq_add_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS;CASES" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE vq_testsupport Qt5::Test ${A_LIBS})
  # Every test program is compiled with the same flags (vq_testsupport
  # brings them all), so they share the support library's precompiled header.
  if(VQ_PCH)
    target_precompile_headers(${name} REUSE_FROM vq_testsupport)
    # A test's moc output is included by its own source; the generated
    # compilation file is empty and not worth loading the header for.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  vq_test_code_options(${name})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  # Instrumented code runs several times slower.
  if(VQ_SANITIZE)
    math(EXPR A_TIMEOUT "${A_TIMEOUT} * 4")
  endif()
  # With CASES, one CTest test per case (a test function, or "function:row"
  # for one row of a data table), so that CTest runs the cases side by side.
  # A case may run several functions or rows in one process, joined with
  # "+" and named with "label=": "restarts=fnA+fnB:row" is the test
  # <name>_restarts (so a row named in a case holds no "+").  An unlabelled
  # case's CTest name keeps letters, digits, "_" and "-" of the case (a row's
  # name may hold blanks, commas and quotes).  A test function or row that
  # no case names (one added later) runs in the case "<name>_otherFunctions",
  # so none is left out.
  set(tests)
  if(A_CASES)
    set(listed)
    foreach(c ${A_CASES})
      if(c MATCHES "^([A-Za-z0-9_]+)=(.+)$")
        set(suffix ${CMAKE_MATCH_1})
        set(spec "${CMAKE_MATCH_2}")
      else()
        set(spec "${c}")
        string(REGEX REPLACE "[^A-Za-z0-9_-]" "_" suffix "${c}")
      endif()
      string(REPLACE "+" ";" args "${spec}")
      add_test(NAME ${name}_${suffix} COMMAND ${name} ${args})
      list(APPEND tests ${name}_${suffix})
      string(APPEND listed "${spec}+")
    endforeach()
    string(REPLACE "+" "\n" listed "${listed}")
    set(casesFile ${CMAKE_CURRENT_BINARY_DIR}/${name}_cases.txt)
    file(WRITE ${casesFile} "${listed}")
    add_test(NAME ${name}_otherFunctions COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}>
      -DCASES_FILE=${casesFile} -P ${VQ_CMAKE_DIR}/vq_run_uncased.cmake)
    list(APPEND tests ${name}_otherFunctions)
  else()
    add_test(NAME ${name} COMMAND ${name})
    set(tests ${name})
  endif()
  # Test programs and the cases of one program run side by side: each
  # process keeps its files under a home folder of its own
  # (tests/support/testmain.cpp).
  set_tests_properties(${tests} PROPERTIES TIMEOUT ${A_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VQ_FIXTURES=${CMAKE_SOURCE_DIR}/tests/fixtures;VQ_OWN_HOME=1")
endfunction()

# vq_editor_form_names(<out>)
# The display names of the developer editor forms, in the order of the
# editor's own form table (ted/gui/form/editorformtable.h, one row per line),
# for tests that register one CTest test per form.
function(vq_editor_form_names out)
  set(table ${CMAKE_SOURCE_DIR}/ted/gui/form/editorformtable.h)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(READ ${table} text)
  string(REGEX MATCHALL "\n *X\\([A-Za-z]+," rows "${text}")
  set(names)
  foreach(row ${rows})
    string(REGEX REPLACE "^\n *X\\(([A-Za-z]+),$" "\\1" name "${row}")
    list(APPEND names ${name})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# vq_add_bench(<name> SOURCES <files...> LIBS <libraries...>)
# A benchmark executable: built with the project, never run by CTest.
function(vq_add_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
endfunction()
