// The store file: a byte dump of the store, scrambled with an additive key. Loading and saving
// pass through a plain file "u" that lives in a private temporary folder for the operation.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "store/StoreFile.h"
#include "store/StoreInternal.h"

using namespace store_detail;

namespace {

constexpr char Magic[] = "User-UserInfo";
constexpr size_t MagicLength = 13;
constexpr char ScrambleKey[] = "Dpeq ckw fzv sowzdqa njsk, Aek cqu Azdlqk!";
constexpr size_t ScrambleKeyLength = sizeof(ScrambleKey) - 1;
static_assert(ScrambleKeyLength == 42);
constexpr int32_t MaxGroupEntries = 10000;

// ---- plain file helpers with every call checked ------------------------------------------

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    out.clear();
    uint8_t chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.insert(out.end(), chunk, chunk + n);
    }
    return ::close(fd) == 0;
}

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

bool WriteNewFile(const std::string& path, const std::vector<uint8_t>& data) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, data.data(), data.size());
    ok = (::close(fd) == 0) && ok;
    return ok;
}

// A private folder for "u", removed with everything in it when the operation ends.
class TempFolder {
  public:
    TempFolder() {
        std::error_code ec;
        std::string base = std::filesystem::temp_directory_path(ec).string();
        if (ec || base.empty()) base = "/tmp";
        std::string pattern = base + "/vantoric-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data())) path_ = buffer.data();
    }
    ~TempFolder() {
        if (path_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    bool ok() const { return !path_.empty(); }
    std::string file(const char* name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// ---- the unscrambled content ----------------------------------------------------------------

class Reader {
  public:
    explicit Reader(const std::vector<uint8_t>& data) : data_(data) {}
    size_t remaining() const { return data_.size() - pos_; }
    bool bytes(void* out, size_t n) {
        if (remaining() < n) return false;
        if (n == 0) return true;
        std::memcpy(out, data_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    bool i32(int32_t& out) { return bytes(&out, 4); }
    // n 32-bit words, allocated only once the bytes behind them are known to exist.
    template <typename T> bool words(std::vector<T>& out, int64_t n) {
        static_assert(sizeof(T) == 4);
        if (n < 0 || static_cast<uint64_t>(n) > remaining() / 4) return false;
        out.resize(static_cast<size_t>(n));
        return bytes(out.data(), static_cast<size_t>(n) * 4);
    }

  private:
    const std::vector<uint8_t>& data_;
    size_t pos_ = 0;
};

class Writer {
  public:
    std::vector<uint8_t> data;
    void bytes(const void* p, size_t n) {
        if (n == 0) return;
        const auto* b = static_cast<const uint8_t*>(p);
        data.insert(data.end(), b, b + n);
    }
    void i32(int32_t v) { bytes(&v, 4); }
    template <typename T> void words(const std::vector<T>& v) { bytes(v.data(), v.size() * 4); }
};

static_assert(std::endian::native == std::endian::little, "the store file is little-endian");

int ParseGroups(Reader& in, int version, int32_t groupCount) {
    for (int32_t g = 0; g < groupCount; ++g) {
        int32_t nameLength = 0;
        if (!in.i32(nameLength) || nameLength < 1 || nameLength > StoreMaxNameLength)
            return StoreErrFile;
        char name[StoreGroupNameBuffer] = {};
        if (!in.bytes(name, static_cast<size_t>(nameLength))) return StoreErrShortName;
        if (int rc = StoreAddGroup(name); rc != StoreOk) return rc;
        Group& group = *TheStore().groups.back();

        int32_t recordCount = 0;
        if (!in.i32(recordCount) || recordCount < 0) return StoreErrFile;
        std::vector<float> values;
        for (int32_t r = 0; r < recordCount; ++r) {
            int32_t key = 0, count = 0, index = 0;
            if (!in.i32(key) || key < 0) return StoreErrFile;
            if (!in.i32(count) || count < 1) return StoreErrFile;
            if (!in.i32(index) || index < 1) return StoreErrFile;
            if (!in.words(values, count)) return StoreErrFile;
            std::vector<StoreSubEntry> subs;
            if (version == 2) {
                int32_t subCount = 0;
                if (!in.i32(subCount) || subCount < 0) return StoreErrFile;
                for (int32_t s = 0; s < subCount; ++s) {
                    StoreSubEntry sub;
                    int32_t n = 0;
                    if (!in.i32(sub.tag) || sub.tag < 1) return StoreErrFile;
                    if (!in.i32(n) || n < 1) return StoreErrFile;
                    if (!in.words(sub.a, n) || !in.words(sub.b, n)) return StoreErrFile;
                    subs.push_back(std::move(sub));
                }
            }
            AppendLoadedRecord(group, key, index, values.data(), count, std::move(subs));
        }
        if (version == 2) {
            int32_t entryCount = 0;
            if (!in.i32(entryCount) || entryCount < 0 || entryCount > MaxGroupEntries)
                return StoreErrFile;
            for (int32_t e = 0; e < entryCount; ++e) {
                StoreGroupEntry entry;
                for (int32_t& f : entry.fields)
                    if (!in.i32(f)) return StoreErrFile;
                const auto& f = entry.fields;
                if (f[0] < 1 || f[1] < 1 || f[2] < 0 || f[3] < 0 || f[3] > f[2] || f[4] < 0)
                    return StoreErrFile;
                if (!in.words(entry.vector, f[4])) return StoreErrFile;
                group.entries.push_back(std::move(entry));
            }
        }
    }
    return StoreOk;
}

int ParseTail(Reader& in) {
    int32_t statisticsCount = 0;
    if (!in.i32(statisticsCount) || statisticsCount < 0) return StoreErrFile;
    for (int32_t s = 0; s < statisticsCount; ++s) {
        StoreKeyStatistics stats;
        if (!in.i32(stats.key) || stats.key < 0) return StoreErrFile;
        if (!in.i32(stats.count) || stats.count < 1) return StoreErrFile;
        for (auto* v :
             {&stats.mean, &stats.variance, &stats.maximum, &stats.minimum, &stats.absoluteSum})
            if (!in.words(*v, stats.count)) return StoreErrFile;
        TheStore().statistics.push_back(std::move(stats));
    }
    int32_t extraCount = 0;
    if (!in.i32(extraCount) || extraCount < 0) return StoreErrFile;
    for (int32_t e = 0; e < extraCount; ++e) {
        StoreExtraEntry extra{};
        for (int32_t& f : extra)
            if (!in.i32(f)) return StoreErrFile;
        TheStore().extras.push_back(extra);
    }
    return StoreOk;
}

std::vector<uint8_t> SerializeStore() {
    Writer out;
    out.bytes(Magic, MagicLength);
    const uint8_t version = 2;
    out.bytes(&version, 1);
    const Store& store = TheStore();
    out.i32(static_cast<int32_t>(store.groups.size()));
    for (const auto& group : store.groups) {
        out.i32(static_cast<int32_t>(group->name.size()));
        out.bytes(group->name.data(), group->name.size());
        out.i32(static_cast<int32_t>(group->recordCount));
        for (const OrderedRecord& o : GroupListOrder(*group)) {
            const Record& r = *o.record;
            out.i32(o.key);
            out.i32(r.count);
            out.i32(r.index);
            out.bytes(o.keyRecords->valuesOf(r), sizeof(float) * static_cast<size_t>(r.count));
            auto sub = group->subs.find(r.seq);
            if (sub == group->subs.end()) {
                out.i32(0);
                continue;
            }
            out.i32(static_cast<int32_t>(sub->second.size()));
            for (const StoreSubEntry& s : sub->second) {
                out.i32(s.tag);
                out.i32(static_cast<int32_t>(s.a.size()));
                out.words(s.a);
                out.words(s.b);
            }
        }
        out.i32(static_cast<int32_t>(group->entries.size()));
        for (const StoreGroupEntry& e : group->entries) {
            for (int32_t f : e.fields)
                out.i32(f);
            out.words(e.vector);
        }
    }
    out.i32(static_cast<int32_t>(store.statistics.size()));
    for (const StoreKeyStatistics& s : store.statistics) {
        out.i32(s.key);
        out.i32(s.count);
        for (const auto* v : {&s.mean, &s.variance, &s.maximum, &s.minimum, &s.absoluteSum})
            out.words(*v);
    }
    out.i32(static_cast<int32_t>(store.extras.size()));
    for (const StoreExtraEntry& e : store.extras)
        for (int32_t f : e)
            out.i32(f);
    return std::move(out.data);
}

// Writes bytes to a new file beside `path` and renames it into place only when every byte
// and the close succeeded, so a failed save leaves the previous file whole.
bool ReplaceFileAtomically(const std::string& path, const std::vector<uint8_t>& data) {
    std::filesystem::path target(path);
    std::filesystem::path folder = target.parent_path();
    std::string pattern = (folder.empty() ? std::string(".") : folder.string()) + "/." +
                          target.filename().string() + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    mode_t mode = 0;
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0;
    ok = ok && WriteAll(fd, data.data(), data.size());
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(name.data(), path.c_str()) == 0;
    if (!ok) ::unlink(name.data());
    return ok;
}

} // namespace

void StoreScrambleBytes(std::vector<uint8_t>& data) {
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(
            data[i] - static_cast<uint8_t>(ScrambleKey[i % (ScrambleKeyLength - 1)]));
}

void StoreUnscrambleBytes(std::vector<uint8_t>& data) {
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(
            data[i] + static_cast<uint8_t>(ScrambleKey[i % (ScrambleKeyLength - 1)]));
}

int StoreLoadPlainBytes(const std::vector<uint8_t>& plain) {
    Reader in(plain);
    char magic[MagicLength];
    if (!in.bytes(magic, MagicLength) || std::memcmp(magic, Magic, MagicLength) != 0)
        return StoreErrMagic;
    uint8_t version = 0;
    if (!in.bytes(&version, 1)) return StoreErrFile;
    if (version != 1 && version != 2) return StoreErrVersion;
    int32_t groupCount = 0;
    if (!in.i32(groupCount) || groupCount < 0) return StoreErrFile;
    StoreReset();
    try {
        if (int rc = ParseGroups(in, version, groupCount); rc != StoreOk) return rc;
        return ParseTail(in);
    } catch (const std::bad_alloc&) {
        return StoreErrNoMemory;
    }
}

int StoreLoadFile(const char* path) {
    if (!path) return StoreErrArgument;
    TempFolder temp;
    if (!temp.ok()) return StoreErrFile;
    const std::string u = temp.file("u");
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return StoreErrFile;
    StoreUnscrambleBytes(bytes);
    if (!WriteNewFile(u, bytes)) return StoreErrFile;
    std::vector<uint8_t> plain;
    if (!ReadWholeFile(u, plain)) return StoreErrFile;
    return StoreLoadPlainBytes(plain);
}

std::vector<uint8_t> StoreSavePlainBytes() {
    return SerializeStore();
}

int StoreSaveFile(const char* path) {
    if (!path) return StoreErrArgument;
    TempFolder temp;
    if (!temp.ok()) return StoreErrFile;
    const std::string u = temp.file("u");
    try {
        if (!WriteNewFile(u, SerializeStore())) return StoreErrFile;
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(u, bytes)) return StoreErrFile;
        StoreScrambleBytes(bytes);
        if (!ReplaceFileAtomically(path, bytes)) return StoreErrFile;
    } catch (const std::bad_alloc&) {
        return StoreErrFile;
    }
    return StoreOk;
}
