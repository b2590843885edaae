// A group of processes sharing one mapping, for the monitor benchmarks: maps MEGABYTES of shared
// memory, touches every page, forks until PROCESSES processes have all of it resident, prints
// their ids on one line once they all have, and sleeps until killed (the children die with it).
//
//   shared_memory MEGABYTES PROCESSES
//
// Each process then has the whole mapping resident and a share of it as its proportional set
// size, so the group's resident memory is PROCESSES times what its footprint is.

#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Reads a byte of every page, so the page is mapped in this process's page tables too.
void touch(const volatile char* memory, size_t bytes, size_t page)
{
    char sum = 0;
    for (size_t offset = 0; offset < bytes; offset += page)
        sum = char(sum + memory[offset]);
    (void)sum;
}

} // namespace

int main(int argc, char** argv)
{
    const long megabytes = argc == 3 ? std::atol(argv[1]) : 0;
    const int processes = argc == 3 ? std::atoi(argv[2]) : 0;
    if (megabytes <= 0 || processes <= 0) {
        std::fprintf(stderr, "usage: shared_memory MEGABYTES PROCESSES\n");
        return 2;
    }
    const size_t bytes = size_t(megabytes) * 1024 * 1024;
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const int fd = memfd_create("shared_memory", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, off_t(bytes)) != 0) {
        std::perror("shared_memory: memfd");
        return 1;
    }
    auto* memory = static_cast<char*>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    if (memory == MAP_FAILED) {
        std::perror("shared_memory: mmap");
        return 1;
    }
    for (size_t offset = 0; offset < bytes; offset += page)
        memory[offset] = 1;

    int ready[2];
    if (pipe(ready) != 0) {
        std::perror("shared_memory: pipe");
        return 1;
    }
    std::string ids = std::to_string(getpid());
    for (int i = 1; i < processes; ++i) {
        const pid_t child = fork();
        if (child < 0) {
            std::perror("shared_memory: fork");
            return 1;
        }
        if (child == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            touch(memory, bytes, page);
            const char done = 1;
            (void)!write(ready[1], &done, 1);
            for (;;)
                pause();
        }
        ids += ' ' + std::to_string(child);
    }
    for (int i = 1; i < processes; ++i) {
        char done = 0;
        if (read(ready[0], &done, 1) != 1) {
            std::fprintf(stderr, "shared_memory: a child ended early\n");
            return 1;
        }
    }
    std::printf("%s\n", ids.c_str());
    std::fflush(stdout);
    for (;;)
        pause();
}
