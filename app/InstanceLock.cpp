#include "InstanceLock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/utils.h>

namespace
{
// A lock owned by the open file, not by the process: children started from
// the program do not inherit it, and it is not dropped when some other
// descriptor of the file is closed. On Linux it also meets the record lock
// that copies of the toolkit's own checker take on the same file.
bool LockWholeFile(int fd)
{
#ifdef F_OFD_SETLK
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return fcntl(fd, F_OFD_SETLK, &whole) == 0;
#else
    return flock(fd, LOCK_EX | LOCK_NB) == 0;
#endif
}

bool SameFile(int fd, const std::string& path)
{
    struct stat opened;
    struct stat named;
    return fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

long ReadPid(int fd)
{
    char text[32] = {};
    if (pread(fd, text, sizeof text - 1, 0) <= 0)
        return 0;
    const long pid = std::strtol(text, nullptr, 10);
    return pid > 0 ? pid : 0;
}
} // namespace

InstanceLock::InstanceLock(const wxString& name, const wxString& dir)
    : m_path(wxFileName(dir.empty() ? wxGetHomeDir() : dir, name).GetFullPath())
{
    Take();
}

InstanceLock::~InstanceLock()
{
    Release();
}

void InstanceLock::Take()
{
    const std::string path(m_path.fn_str());
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Not through a link someone put in its place.
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            m_error = errno;
            return;
        }
        if (!LockWholeFile(fd)) {
            m_error = errno;
            if (m_error == EAGAIN || m_error == EACCES || m_error == EWOULDBLOCK) {
                m_state = HELD_ELSEWHERE;
                m_holderPid = ReadPid(fd);
                m_error = 0;
            }
            close(fd);
            return;
        }
        // The copy before may have removed the file between our open and our
        // lock; a lock on a file no longer in the folder keeps nobody out.
        if (SameFile(fd, path)) {
            char text[32];
            const int n = std::snprintf(text, sizeof text, "%ld\n", static_cast<long>(getpid()));
            // Only for the user's eyes: the lock holds without it.
            [[maybe_unused]] const bool written =
                ftruncate(fd, 0) == 0 && pwrite(fd, text, static_cast<std::size_t>(n), 0) == n;
            m_fd = fd;
            m_state = HELD;
            return;
        }
        close(fd);
    }
    m_error = EAGAIN;
}

void InstanceLock::Release()
{
    if (m_fd < 0)
        return;
    // Removed while still locked: a copy that opened it meanwhile finds, once
    // it has the lock, that the file is gone and makes a new one.
    const std::string path(m_path.fn_str());
    if (SameFile(m_fd, path))
        unlink(path.c_str());
    close(m_fd);
    m_fd = -1;
    m_state = NOT_HELD;
}
