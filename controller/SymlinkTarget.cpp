/*
 * Follows symbolic links one hop at a time with lstat and readlink, stopping at the first path
 * that is missing or is no link.
 */
#include "SymlinkTarget.h"

#include <climits>

#include <sys/stat.h>
#include <unistd.h>

std::string SymlinkTarget(std::string path)
{
    // As many hops as the system itself follows.
    for (int hops = 0; hops < 40; ++hops)
    {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = readlink(path.c_str(), &link[0], link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size())
            return path;
        link.resize(static_cast<std::size_t>(n));
        const std::size_t slash = path.rfind('/');
        // A relative target counts from the link's folder: a link dir/l pointing at x gives dir/x.
        path = link[0] == '/' || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
    }
    return path;
}
