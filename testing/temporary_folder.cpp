#include "testing/temporary_folder.h"

#include <random>

RyTemporaryFolder::RyTemporaryFolder(const std::string &prefix)
    : RyTemporaryFolder(prefix, std::filesystem::temp_directory_path())
{
}

RyTemporaryFolder::RyTemporaryFolder(const std::string &prefix, const std::filesystem::path &base)
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    // A name another run has taken is simply passed over; creating the folder is the test.
    do
        m_path = base / (prefix + "_" + std::to_string(random()));
    while (!std::filesystem::create_directory(m_path));
}

RyTemporaryFolder::~RyTemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}
