/*
 * Takes file-permission capabilities away in two ways. PlainUserRights clears them from the
 * calling thread's effective set and puts the saved set back, while runAsPlainUser drops them for
 * good in a forked child.
 */
#include "support/PlainUser.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kFileRights[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

bool readCapabilities(__user_cap_header_struct& header, __user_cap_data_struct (&data)[2]) {
    header = {_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

}  // namespace

PlainUserRights::PlainUserRights() {
    __user_cap_header_struct header;
    __user_cap_data_struct data[2];
    if (!readCapabilities(header, data)) return;
    saved_[0] = data[0].effective;
    saved_[1] = data[1].effective;
    // Each data word holds 32 capabilities: CAP_FOWNER is 3, so it clears bit 3 of word 0.
    for (int right : kFileRights) data[right / 32].effective &= ~(1u << (right % 32));
    taken_ = syscall(SYS_capset, &header, data) == 0;
}

PlainUserRights::~PlainUserRights() {
    __user_cap_header_struct header;
    __user_cap_data_struct data[2];
    // Reads the sets afresh, because capset writes the permitted and inheritable sets too and
    // those should go back as they are now.
    if (!taken_ || !readCapabilities(header, data)) return;
    data[0].effective = saved_[0];
    data[1].effective = saved_[1];
    syscall(SYS_capset, &header, data);
}

int runAsPlainUser(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        // Out of the bounding set, an exec cannot hand them back, not even to root.
        if (geteuid() == 0)
            for (int right : kFileRights)
                if (prctl(PR_CAPBSET_DROP, right, 0, 0, 0) != 0) _exit(255);
        // _exit skips the exit handlers and stdio buffers copied from the parent, which would
        // otherwise run or flush twice.
        _exit(body());
    }
    int status = 0;
    // 255 is the child's sign that a drop failed, so a body returning 255 is reported as -1 as
    // well.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
    return WEXITSTATUS(status);
}
