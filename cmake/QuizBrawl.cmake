# Helpers shared by every folder's CMakeLists.txt.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# qb_library(NAME <target> [DEPS <targets...>] [SOURCES_DIRS <extra dirs>])
# Builds every .cpp directly in the calling folder (and the extra folders) into one static
# library; a folder with headers only becomes an INTERFACE library.
function(qb_library)
  cmake_parse_arguments(QB "" "NAME" "DEPS;EXTRA_DIRS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(extra IN LISTS QB_EXTRA_DIRS)
    file(GLOB more CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${extra}/*.cpp)
    list(APPEND sources ${more})
  endforeach()
  if(sources)
    add_library(${QB_NAME} STATIC ${sources})
    target_include_directories(${QB_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${QB_NAME} PUBLIC ${QB_DEPS})
  else()
    add_library(${QB_NAME} INTERFACE)
    target_include_directories(${QB_NAME} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${QB_NAME} INTERFACE ${QB_DEPS})
  endif()
endfunction()

# qb_tests(NAME <target> DEPS <targets...>)
# One test executable per test folder, built from its .cpp files and registered with CTest.
function(qb_tests)
  cmake_parse_arguments(QB "" "NAME" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${QB_NAME} ${sources})
  target_link_libraries(${QB_NAME} PRIVATE ${QB_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${QB_NAME} PRIVATE QB_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${QB_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
