// A fresh folder under the system's temporary folder for one test, removed with everything in
// it when the test is done, so that tests of files never meet each other's leftovers.
#pragma once

#include <filesystem>
#include <string>

class RyTemporaryFolder
{
  public:
    // The folder's name starts with `prefix`; a random part makes it unique.
    explicit RyTemporaryFolder(const std::string &prefix = "ry_test");
    // In the folder given rather than the system's temporary folder.
    RyTemporaryFolder(const std::string &prefix, const std::filesystem::path &base);
    ~RyTemporaryFolder();
    RyTemporaryFolder(const RyTemporaryFolder &) = delete;
    RyTemporaryFolder &operator=(const RyTemporaryFolder &) = delete;

    const std::filesystem::path &Path() const { return m_path; }
    // The path of an entry of the folder.
    std::string PathOf(const std::string &name) const { return (m_path / name).string(); }

  private:
    std::filesystem::path m_path;
};
