# How the folders declare their libraries. A folder whose code is plain C++ gives a pure
# library; one that also has widgets gives a Qt library beside it.

get_filename_component(JUNCTION_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# A library of plain C++ that never reaches Qt: a Qt header in its sources fails the compile,
# and a Qt library among its links fails the configuration (junction_check_pure_libraries).
function(junction_pure_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${JUNCTION_ROOT}/src)
    target_compile_options(${name} PRIVATE -include ${JUNCTION_ROOT}/cmake/no_qt.h)
    set_property(GLOBAL APPEND PROPERTY JUNCTION_PURE_LIBRARIES ${name})
endfunction()

# A library with widgets, moc and resources.
function(junction_qt_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${JUNCTION_ROOT}/src)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
endfunction()

# A target that is no library of ours but must stay as free of Qt (the Python module): its links
# are checked with the pure libraries'.
function(junction_qt_free_target name)
    set_property(GLOBAL APPEND PROPERTY JUNCTION_QT_FREE_TARGETS ${name})
endfunction()

function(_junction_find_qt target path)
    get_target_property(direct ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(dependency IN LISTS direct interface)
        if(dependency MATCHES "^Qt[0-9]*::")
            message(FATAL_ERROR "pure library links Qt: ${path} -> ${dependency}")
        endif()
        if(TARGET ${dependency})
            _junction_find_qt(${dependency} "${path} -> ${dependency}")
        endif()
    endforeach()
endfunction()

function(junction_check_pure_libraries)
    get_property(libraries GLOBAL PROPERTY JUNCTION_PURE_LIBRARIES)
    get_property(targets GLOBAL PROPERTY JUNCTION_QT_FREE_TARGETS)
    foreach(library IN LISTS libraries targets)
        _junction_find_qt(${library} ${library})
    endforeach()
endfunction()
