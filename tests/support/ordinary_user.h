// Runs a piece of a test as an ordinary user, in a child process. Root may write any file
// whatever its mode, so a run as root (as in CI) becomes the user "nobody" for it; any
// other user stays who they are. The child's result comes back as its exit status.
#pragma once
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace tarnex {

// Gives `directory` to the user the child runs as, so that it may make files there.
inline bool LendToOrdinaryUser(const std::string& directory) {
  if (::geteuid() != 0) return true;
  const passwd* pw = ::getpwnam("nobody");
  return pw && ::chown(directory.c_str(), pw->pw_uid, pw->pw_gid) == 0;
}

// `body`'s result (0 to 125), 126 when the user could not be changed, -1 when the child
// did not end normally.
inline int AsOrdinaryUser(const std::function<int()>& body) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0) {
      const passwd* pw = ::getpwnam("nobody");
      if (!pw || ::setgroups(0, nullptr) != 0 || ::setgid(pw->pw_gid) != 0 ||
          ::setuid(pw->pw_uid) != 0)
        ::_exit(126);
    }
    ::_exit(body());
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace tarnex
