# vq_add_library(<name> [DIRS <folders...>] [TREES <folders...>] DEPS <libraries...>)
# A static library made of every .cpp/.h file of the given folders: DIRS
# takes a folder alone, TREES a folder with all its subfolders (an area that
# keeps its parts in rooms).  Plus resources/<name>.qrc and
# resources/<name>_*.qrc.
function(vq_add_library name)
  cmake_parse_arguments(A "" "" "DIRS;TREES;DEPS" ${ARGN})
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
  # Headers that inherit a form class include its generated ui_<form>.h;
  # let the users of the library find those too.
  target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/include)
endfunction()

# vq_add_test(<name> SOURCES <files...> LIBS <libraries...> [TIMEOUT s])
# A QtTest executable registered with CTest, run offscreen.
function(vq_add_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE vq_testsupport Qt5::Test ${A_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VQ_FIXTURES=${CMAKE_SOURCE_DIR}/tests/fixtures")
endfunction()

# vq_add_bench(<name> SOURCES <files...> LIBS <libraries...>)
# A benchmark executable: built with the project, never run by CTest.
function(vq_add_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
endfunction()
