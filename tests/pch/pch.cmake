# SPDX-License-Identifier: GPL-3.0-or-later
# One precompiled header for the test targets, GoogleTest and the standard library, and a second one with Qt's
# core classes too for the targets that compile against Qt: parsing them once instead of in every test file saves
# much of a test build's time. Each test target reuses the one whose flags it shares (Qt brings -fPIC and its
# definitions), so a new test in any group gets it without a line of its own.

set(pad_pch_std <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
    <fstream> <functional> <map> <memory> <optional> <regex> <set> <sstream> <stdexcept> <string> <thread>
    <vector>)

# -pthread defines _REENTRANT, which a header compiled without it refuses: some of the tests' libraries bring it,
# so every target that takes a shared header compiles with it.
add_library(pad_test_pch_gtest OBJECT ${CMAKE_CURRENT_LIST_DIR}/gtest_pch.cpp)
target_compile_options(pad_test_pch_gtest PRIVATE -pthread)
target_link_libraries(pad_test_pch_gtest PRIVATE GTest::gtest)
target_precompile_headers(pad_test_pch_gtest PRIVATE <gtest/gtest.h> ${pad_pch_std})

find_package(Qt6 REQUIRED COMPONENTS Core)
add_library(pad_test_pch_qt OBJECT ${CMAKE_CURRENT_LIST_DIR}/qt_pch.cpp)
target_link_libraries(pad_test_pch_qt PRIVATE GTest::gtest Qt6::Core)
target_compile_options(pad_test_pch_qt PRIVATE -pthread)
# The Qt views are built without Qt's keyword macros, and a header compiled with them is refused where they are
# off: the tests that compile against Qt all go without them.
target_compile_definitions(pad_test_pch_qt PRIVATE QT_NO_KEYWORDS)
target_precompile_headers(pad_test_pch_qt PRIVATE <gtest/gtest.h> ${pad_pch_std} <QDir> <QFile> <QProcess>
                          <QProcessEnvironment> <QRegularExpression> <QStandardPaths> <QString> <QStringList>
                          <QTemporaryDir> <QThread>)

# Collects in the variable <out> every library that <target> compiles against: its own links and, through the
# project's libraries, their public ones (a link only, $<LINK_ONLY:...>, adds nothing to the compile line).
function(pad_compile_links target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen)
      continue()
    endif()
    # An imported target found in another folder is not visible here: its name is enough.
    list(APPEND seen ${current})
    if(NOT TARGET ${current})
      continue()
    endif()
    set(links "")
    if(current STREQUAL target)
      get_target_property(links ${current} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface)
      if(link AND NOT link MATCHES "^\\$<LINK_ONLY:" AND NOT link MATCHES "-NOTFOUND$")
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Gives every C++ target under <dir> that compiles against GoogleTest the shared header that fits it.
function(pad_test_reuse_pch dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$" OR target MATCHES "^pad_test_pch_")
      continue()
    endif()
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(own OR reused)
      continue()
    endif()
    pad_compile_links(${target} links)
    if(NOT links MATCHES "GTest::")
      continue()
    endif()
    if(links MATCHES "Qt6::")
      target_precompile_headers(${target} REUSE_FROM pad_test_pch_qt)
      target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
    else()
      target_precompile_headers(${target} REUSE_FROM pad_test_pch_gtest)
    endif()
    # GCC 12 at -O2 sees string copies inlined from libstdc++ run past a buffer (a known false alarm); the
    # exemption of system headers from warnings no longer reaches them once they come from a precompiled header.
    target_compile_options(${target} PRIVATE -pthread -Wno-array-bounds -Wno-stringop-overflow
                           -Wno-stringop-overread -Wno-restrict)
  endforeach()
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    pad_test_reuse_pch(${child})
  endforeach()
endfunction()
