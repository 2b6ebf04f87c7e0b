#pragma once
// Raises or lowers one capability in the calling thread's effective set, so
// a root process can be made to meet permission bits as any user does.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vqtest {

// true when the capability was raised before and is lowered now (or was
// lowered and is raised back); false when nothing changed.
inline bool switchCapability(unsigned capability, bool on) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (syscall(SYS_capget, &header, data) != 0)
    return false;
  const __u32 bit = 1u << capability;
  const bool raised = data[0].effective & bit;
  if (on == raised || (on && !(data[0].permitted & bit)))
    return false;
  data[0].effective = on ? (data[0].effective | bit) : (data[0].effective & ~bit);
  return syscall(SYS_capset, &header, data) == 0;
}

} // namespace vqtest
