// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Clears the capabilities that let root write into any folder, for the calling thread, while it lives: a save that
// runs on this thread then meets a read-only folder as an ordinary user would, even when the tests run as root.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace pad::test {

class WithoutFolderOverride {
public:
    WithoutFolderOverride()
    {
        ::syscall(SYS_capget, &m_header, m_saved);
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        ::syscall(SYS_capset, &m_header, reduced);
    }
    ~WithoutFolderOverride() { ::syscall(SYS_capset, &m_header, m_saved); }
    WithoutFolderOverride(const WithoutFolderOverride&) = delete;
    WithoutFolderOverride& operator=(const WithoutFolderOverride&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
};

}  // namespace pad::test
