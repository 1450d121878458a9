// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/filestream.h"
#include "mesh/meshreadresult.h"

#include <string_view>

// Whether the text begins, after a UTF-8 byte order mark and white space, with the keyword
// "solid" as a text STL does (and the headers of many binary files too).
bool startsAsAsciiStl(std::string_view head);

// Reads the corners of a text STL (one or more "solid" ... "endsolid" blocks of facets), three
// per triangle in file order, into result.geometry.vertices. The file is at its start. A file that
// ends inside a solid keeps its complete facets with a warning. Until the first complete facet
// the stream holds the start of the file, so that a file that is no text STL can be read again.
void readAsciiStlCorners(FileStream &file, MeshReadResult &result);
