/*
 * Makes a unique folder with mkdtemp under TMPDIR, or /tmp when that is unset or empty, and writes
 * and reads whole files by paths relative to it. When mkdtemp fails the path stays empty, mIsValid
 * reports false and the destructor removes nothing. Filesystem errors are swallowed through error
 * codes.
 */
#pragma once

// A fresh folder under the temporary folder for one test, removed with everything
// in it (write access given back first) when the object goes.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

class tTestTempFolder
{
public:
    tTestTempFolder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/ostrel-test-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so it needs a writable, null-terminated copy.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back(0);
        if (::mkdtemp(name.data()) != nullptr)
            fPath = name.data();
    }

    ~tTestTempFolder()
    {
        if (fPath.empty())
            return;
        std::error_code ignored;
        for (auto it = std::filesystem::recursive_directory_iterator(fPath, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        {
            // Directories get owner read, write and search back so remove_all can delete their
            // entries.
            if (it->is_directory(ignored))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
        }
        std::filesystem::remove_all(fPath, ignored);
    }

    // Not copyable: two copies would both remove the same folder.
    tTestTempFolder(const tTestTempFolder&) = delete;
    tTestTempFolder& operator=(const tTestTempFolder&) = delete;

    bool mIsValid() const { return !fPath.empty(); }
    const std::string& mPath() const { return fPath; }
    std::string mPathOf(const std::string& relative) const { return fPath + "/" + relative; }

    void mWriteFile(const std::string& relative, const std::vector<unsigned char>& bytes) const
    {
        std::filesystem::path path(mPathOf(relative));
        std::error_code ignored;
        // Missing parent folders of a nested relative path are made first; an existing file is
        // truncated.
        std::filesystem::create_directories(path.parent_path(), ignored);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    void mWriteFile(const std::string& relative, const std::string& text) const
    {
        mWriteFile(relative, std::vector<unsigned char>(text.begin(), text.end()));
    }

    static std::vector<unsigned char> mReadPath(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened reads as an empty vector.
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>());
    }

    std::vector<unsigned char> mReadFile(const std::string& relative) const
    {
        return mReadPath(mPathOf(relative));
    }

private:
    std::string fPath;
};
