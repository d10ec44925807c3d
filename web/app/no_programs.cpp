// A page cannot start programs: the C library of the web build has no posix_spawnp, which the desktop
// host's link opener would call. The browser host always opens links itself (a new tab), so this is
// only reached by mistake, and then fails as a missing opener does.
#include <cerrno>
#include <spawn.h>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
    return ENOSYS;
}
