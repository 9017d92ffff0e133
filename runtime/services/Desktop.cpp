/*
 * Appends analytics records to a local file as JSON lines and hands web addresses to xdg-open.
 * Both record methods build one object and pass it to append, which drops it unless setup has run,
 * then rotates the file if needed and writes.
 */
#include "runtime/services/Desktop.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include <nlohmann/json.hpp>

extern char** environ;

namespace morvane::services {

FileAnalytics::FileAnalytics(std::string path, std::uintmax_t maxBytes) : path_(std::move(path)), maxBytes_(maxBytes) {}

void FileAnalytics::setup(const std::string&) { setUp_ = true; }

void FileAnalytics::append(const std::string& line) {
  if (!setUp_) return;
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(fs::path(path_).parent_path(), ec);
  // For a missing file file_size sets ec and returns the largest value, so ec has to be tested
  // after the comparison to prevent a pointless rename.
  if (fs::file_size(path_, ec) >= maxBytes_ && !ec) fs::rename(path_, path_ + ".1", ec);
  std::ofstream out(path_, std::ios::app);
  out << line << '\n';
}

namespace {
long long nowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}
}  // namespace

void FileAnalytics::event(const std::string& category, const std::string& action) {
  // With the replace handler, invalid UTF-8 becomes a replacement character; the default handler
  // would throw.
  append(nlohmann::json{{"t", nowSeconds()}, {"event", {{"category", category}, {"action", action}}}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void FileAnalytics::screenView(const std::string& name) {
  append(nlohmann::json{{"t", nowSeconds()}, {"screen", name}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool isOpenableAddress(const std::string& address) {
  std::string rest;
  if (address.rfind("https://", 0) == 0) rest = address.substr(8);
  else if (address.rfind("http://", 0) == 0) rest = address.substr(7);
  else return false;
  if (rest.empty() || rest[0] == '/' || rest[0] == '-') return false;
  // As unsigned char, bytes of 0x80 and above do not turn negative and pass the test.
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

bool XdgBrowser::open(const std::string& address) {
  if (!isOpenableAddress(address)) return false;
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // A true result means that xdg-open was started, not that a page appeared.
  if (rc != 0) return false;
  // Reap the child without blocking the game's thread.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

}  // namespace morvane::services
