#pragma once

#include "mesh/filestream.h"
#include "mesh/meshreadresult.h"

#include <string_view>

// Whether the text begins, after white space, with the keyword "solid" as a text STL does (and
// the headers of many binary files too).
bool startsAsAsciiStl(std::string_view head);

// Reads the corners of a text STL (one or more "solid" ... "endsolid" blocks of facets), three
// per triangle in file order, into result.geometry.vertices. The file is at its start. A file that
// ends inside a solid keeps its complete facets with a warning.
void readAsciiStlCorners(FileStream &file, MeshReadResult &result);
