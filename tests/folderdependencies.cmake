# SPDX-License-Identifier: GPL-3.0-or-later
# Fails on an include that breaks the layering of the folders: each folder may include its own
# headers and those of the folders below it, and nothing outside a reader's folder (mesh/ply,
# mesh/stl, mesh/obj, mesh/gltf) includes its headers but the reader's entry point. Each offending
# include is named with its file and line. Run by CTest with -DROOT=<project folder>.

cmake_policy(SET CMP0057 NEW)

# Folder: the folders of ours it may include from (besides itself).
set(allowed_mesh "")
set(allowed_scene "mesh")
set(allowed_points "mesh")
set(allowed_files "mesh;scene;points")
set(allowed_view "mesh;scene;points;files")
set(allowed_app "mesh;scene;points;files;view")
# Beside the layers: they may use everything.
set(allowed_bench "mesh;scene;points;files;view;app;generators")
set(allowed_fuzz "mesh;scene;points;files")
set(allowed_generators "mesh")
set(allowed_tests "mesh;scene;points;files;view;app;generators")
set(ours "mesh;scene;points;files;view;app;generators;bench;fuzz;tests")
set(entryPoints
    "mesh/ply/plyreader.h;mesh/stl/stlreader.h;mesh/obj/objreader.h;mesh/gltf/gltfreader.h")

set(violations 0)
foreach(folder ${ours})
    file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
    foreach(source ${sources})
        file(STRINGS ${ROOT}/${source} lines)
        set(number 0)
        foreach(line IN LISTS lines)
            math(EXPR number "${number} + 1")
            if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"(([a-z]+)/[^\"]*)\"")
                continue()
            endif()
            set(header ${CMAKE_MATCH_1})
            set(target ${CMAKE_MATCH_2})
            if(NOT target IN_LIST ours)
                continue()
            endif()
            set(reason "")
            if(NOT target STREQUAL folder AND NOT target IN_LIST allowed_${folder})
                set(reason "${folder}/ may not depend on ${target}/")
            elseif(header MATCHES "^mesh/(ply|stl|obj|gltf)/"
                   AND NOT source MATCHES "^mesh/(ply|stl|obj|gltf)/"
                   AND NOT header IN_LIST entryPoints)
                set(reason "only the readers' entry points are used outside their folders")
            endif()
            if(reason)
                message("${source}:${number}: includes ${header}: ${reason}")
                math(EXPR violations "${violations} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()
if(violations GREATER 0)
    message(FATAL_ERROR "${violations} includes break the folder dependencies")
endif()
