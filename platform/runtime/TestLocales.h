// For tests: the desktop locales under which numbers and dates must mean what they mean in the C
// locale, made where the system lacks them. The C library's localedef makes each from the locale
// sources of Debian's `locales` package (scripts/install-deps) into a temporary folder that
// LOCPATH then names, for the test's own process or for a child; the folder goes with the
// object. The collation tables, which take most of localedef's time and play no part in numbers
// or dates, are the plain POSIX ones; every other category is the locale's own.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <locale.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace rt::test {

// A comma for the decimal sign and a point between thousands ("1.234,5"); a comma and a narrow
// no-break space ("1 234,5"); a point and an apostrophe ("1’234.5").
inline const std::vector<std::string>& DeskLocales() {
  static const std::vector<std::string> names{"de_DE.UTF-8", "fr_FR.UTF-8", "de_CH.UTF-8"};
  return names;
}

class TestLocales {
 public:
  explicit TestLocales(const std::vector<std::string>& names = DeskLocales()) {
    bool lacking = false;
    for (const std::string& name : names) {
      const locale_t there = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(0));
      if (there == static_cast<locale_t>(0)) lacking = true;
      else freelocale(there);
    }
    if (!lacking) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string folder = (fs::temp_directory_path(ec) / "ruvx-locales-XXXXXX").string();
    if (ec || !::mkdtemp(folder.data())) {
      failure_ = "no temporary folder for the locales";
      return;
    }
    path_ = folder;
    // Made side by side: each localedef is a process of its own.
    std::vector<pid_t> made;
    for (const std::string& name : names) {
      const std::string language = name.substr(0, name.find('.'));
      const std::string source = path_ + "/" + language + ".source", log = path_ + "/" + language + ".log";
      {
        std::ofstream out(source);
        for (const char* category : {"LC_IDENTIFICATION", "LC_CTYPE", "LC_COLLATE", "LC_TIME", "LC_NUMERIC",
                                     "LC_MONETARY", "LC_MESSAGES", "LC_PAPER", "LC_NAME", "LC_ADDRESS",
                                     "LC_TELEPHONE", "LC_MEASUREMENT"})
          out << category << "\ncopy \"" << (std::string(category) == "LC_COLLATE" ? "POSIX" : language)
              << "\"\nEND " << category << "\n";
      }
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      posix_spawn_file_actions_adddup2(&actions, 1, 2);
      const std::string target = path_ + "/" + name;
      const char* argv[] = {"localedef", "-i", source.c_str(), "-f", "UTF-8", target.c_str(), nullptr};
      pid_t pid = 0;
      const int started = posix_spawnp(&pid, "localedef", &actions, nullptr, const_cast<char**>(argv), environ);
      posix_spawn_file_actions_destroy(&actions);
      if (started != 0) {
        failure_ += "localedef could not be started for " + name + " (" + std::generic_category().message(started) +
                    "); the package `locales` provides it. ";
        continue;
      }
      made.push_back(pid);
    }
    for (size_t i = 0; i < made.size(); ++i) {
      int status = 0;
      while (::waitpid(made[i], &status, 0) < 0 && errno == EINTR) {
      }
      // localedef ends with 1 for warnings, the locale written all the same.
      if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) failure_ += "localedef failed. ";
    }
    if (!failure_.empty()) {
      for (const std::string& name : names) {
        std::ifstream log(path_ + "/" + name.substr(0, name.find('.')) + ".log");
        std::stringstream text;
        text << log.rdbuf();
        failure_ += "\n" + name + ": " + text.str();
      }
    }
  }
  ~TestLocales() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TestLocales(const TestLocales&) = delete;
  TestLocales& operator=(const TestLocales&) = delete;

  // The folder LOCPATH must name for the locales: "" when the system has them all.
  const std::string& path() const { return path_; }
  // Why they could not be made; "" when they are there.
  const std::string& failure() const { return failure_; }

 private:
  std::string path_;
  std::string failure_;
};

}  // namespace rt::test
