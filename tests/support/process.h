// Facts of the test process itself, read from /proc.
#pragma once

#include <dirent.h>
#include <fstream>
#include <unistd.h>

// The descriptors this process has open (the count's own directory handle
// not included).
inline int open_fd_count() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (dirent* e = readdir(d))
            n += e->d_name[0] != '.';
        closedir(d);
    }
    return n - 1;
}

// The resident memory of this process in kB.
inline long resident_kb() {
    std::ifstream f("/proc/self/statm");
    long size = 0, resident = 0;
    f >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
