#ifndef QUENVAR_INSTANCELOCK_H
#define QUENVAR_INSTANCELOCK_H

#include <wx/string.h>

// The per-user lock that keeps a second copy from starting: a file whose
// whole length is locked by the kernel for as long as the process lives. The
// kernel drops the lock with its holder however that ends (killed, crashed,
// the machine off), so a file left behind never blocks a start. The process
// id written into the file only says who holds it.
class InstanceLock
{
public:
    enum State
    {
        HELD,           // this process holds the lock
        HELD_ELSEWHERE, // another running process holds it
        NOT_HELD        // could not be made or locked, or given up
    };

    // Tries to take the lock on the file name in dir (empty: the home folder).
    InstanceLock(const wxString& name, const wxString& dir);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State GetState() const { return m_state; }
    // The lock file's full path.
    const wxString& GetPath() const { return m_path; }
    // The id the holder wrote into the file (HELD_ELSEWHERE), 0 when unknown.
    long GetHolderPid() const { return m_holderPid; }
    // The system's error code when it could not be taken.
    int GetError() const { return m_error; }

    // Removes the file and gives the lock up; a later copy starts at once.
    void Release();

private:
    void Take();

    wxString m_path;
    State m_state = NOT_HELD;
    int m_fd = -1;
    long m_holderPid = 0;
    int m_error = 0;
};

#endif
