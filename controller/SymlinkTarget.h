#ifndef QUENVAR_SYMLINKTARGET_H
#define QUENVAR_SYMLINKTARGET_H

#include <string>

// The file a path names, its symbolic links followed (the file need not
// exist yet); path itself when it is no link. A file written there keeps
// the link a link.
std::string SymlinkTarget(std::string path);

#endif
