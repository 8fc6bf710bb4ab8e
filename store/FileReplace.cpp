#include "store/FileReplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <vector>

namespace {

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Collects small pieces into large writes.
class FdSink {
  public:
    explicit FdSink(int fd) : fd_(fd) { buffer_.reserve(Capacity); }
    bool put(const uint8_t* data, size_t size) {
        if (failed_) return false;
        if (buffer_.size() + size > Capacity && !flush()) return false;
        if (size >= Capacity) {
            failed_ = !WriteAll(fd_, data, size);
            written_ += size;
            return !failed_;
        }
        buffer_.insert(buffer_.end(), data, data + size);
        return true;
    }
    bool flush() {
        if (failed_) return false;
        failed_ = !WriteAll(fd_, buffer_.data(), buffer_.size());
        written_ += buffer_.size();
        buffer_.clear();
        return !failed_;
    }
    uint64_t written() const { return written_; }

  private:
    static constexpr size_t Capacity = 1 << 20;
    int fd_;
    std::vector<uint8_t> buffer_;
    uint64_t written_ = 0;
    bool failed_ = false;
};

bool Produce(int fd, const std::function<bool(const ByteSink&)>& produce, uint64_t* written) {
    try {
        FdSink out(fd);
        const ByteSink sink = [&out](const uint8_t* data, size_t size) {
            return out.put(data, size);
        };
        const bool ok = produce(sink) && out.flush();
        *written = out.written();
        return ok;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The file that a write to `path` must change: symlinks followed, "" for a loop.
std::string ResolveLinks(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::error_code ec;
        std::filesystem::path target = std::filesystem::read_symlink(path, ec);
        if (ec) return {};
        if (target.is_relative()) target = std::filesystem::path(path).parent_path() / target;
        path = target.string();
    }
    return {};
}

bool IsTempName(const std::string& entry, const std::string& prefix) {
    if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// A write killed before its rename leaves its temporary file behind; nothing else removes it.
void RemoveStaleTemps(const std::string& folder, const std::string& prefix) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        if (!IsTempName(e->d_name, prefix)) continue;
        const std::string file = folder + "/" + e->d_name;
        struct stat st {};
        if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(file.c_str());
    }
    ::closedir(dir);
}

bool ReadAllAt(int fd, std::vector<uint8_t>& out, size_t size) {
    out.resize(size);
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(fd, out.data() + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    out.resize(done);
    return true;
}

// Only for a folder that takes no new file: the old bytes are kept to undo a failed write.
bool WriteInPlace(const std::string& target, const std::function<bool(const ByteSink&)>& produce) {
    int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    std::vector<uint8_t> old;
    bool ok = false;
    try {
        ok = ::fstat(fd, &st) == 0 && ReadAllAt(fd, old, static_cast<size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) {
        ::close(fd);
        return false;
    }
    uint64_t written = 0;
    ok = Produce(fd, produce, &written);
    ok = ok && ::ftruncate(fd, static_cast<off_t>(written)) == 0;
    ok = ok && ::fsync(fd) == 0;
    if (!ok) {
        // Put the old bytes back; what was written past them is cut off.
        if (::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, old.data(), old.size()))
            (void)::ftruncate(fd, static_cast<off_t>(old.size()));
        (void)::fsync(fd);
    }
    return (::close(fd) == 0) && ok;
}

} // namespace

bool ReplaceFileContents(const std::string& path,
                         const std::function<bool(const ByteSink&)>& produce) {
    const std::string target = ResolveLinks(path);
    if (target.empty()) return false;
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode)) return false;
        // A file made read-only stays as it is, also for a user whom permissions do not stop.
        if ((old.st_mode & 0222) == 0 ||
            ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return false;
    }
    const std::filesystem::path targetPath(target);
    const std::string folder =
        targetPath.parent_path().empty() ? std::string(".") : targetPath.parent_path().string();
    const std::string prefix = "." + targetPath.filename().string() + ".";
    RemoveStaleTemps(folder, prefix);

    std::string pattern = folder + "/" + prefix + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        const int error = errno;
        if (exists && (error == EACCES || error == EPERM)) return WriteInPlace(target, produce);
        return false;
    }
    mode_t mode = 0;
    if (exists) {
        mode = old.st_mode & 07777;
        // Someone who may write any file keeps its owner too.
        if (::geteuid() == 0) (void)::fchown(fd, old.st_uid, old.st_gid);
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    uint64_t written = 0;
    bool ok = ::fchmod(fd, mode) == 0;
    ok = ok && Produce(fd, produce, &written);
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(name.data(), target.c_str()) == 0;
    if (!ok) ::unlink(name.data());
    return ok;
}

bool ReplaceFileContents(const std::string& path, const void* data, size_t size) {
    return ReplaceFileContents(path, [data, size](const ByteSink& sink) {
        return sink(static_cast<const uint8_t*>(data), size);
    });
}
