#include "history/StoreSession.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "history/Draws.h"
#include "history/ProgramState.h"
#include "history/StoreLocation.h"
#include "store/RecordStore.h"

namespace {

// Which file this run loaded or last wrote, so that a file put there meanwhile is told apart.
struct FileIdentity {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
};

FileIdentity& LoadedFile() {
    static FileIdentity identity;
    return identity;
}

FileIdentity IdentityOf(const std::string& path) {
    FileIdentity id;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return id;
    id.known = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.modified = st.st_mtim;
    return id;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
    return a.known && b.known && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

// The regular file that a save to `path` would overwrite (a symlink's target), or "".
std::string FileToOverwrite(const std::string& path) {
    std::error_code ec;
    std::filesystem::path target = std::filesystem::canonical(path, ec);
    if (ec || !std::filesystem::is_regular_file(target, ec)) return {};
    return target.string();
}

// Renames the file to the first free name of .bak, .bak.1, ...; "" when that fails.
std::string KeepAside(const std::string& file) {
    std::error_code ec;
    std::string backup = file + ".bak";
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(backup, ec)); ++n)
        backup = file + ".bak." + std::to_string(n);
    return std::rename(file.c_str(), backup.c_str()) == 0 ? backup : std::string();
}

StoreSaveResult Save(const std::string& path) {
    StoreSaveResult result;
    const std::string existing = FileToOverwrite(path);
    if (!existing.empty() && !SameFile(IdentityOf(existing), LoadedFile())) {
        result.keptAs = KeepAside(existing);
        if (result.keptAs.empty()) {
            // Not kept, so not overwritten either.
            result.outcome = StoreSaveOutcome::Failed;
            result.code = StoreErrFile;
            result.messages.push_back({StoreSaveFailedText(path)});
            return result;
        }
        result.messages.push_back({StoreKeptAsideText(result.keptAs)});
    }
    result.code = StoreSaveFile(path.c_str());
    if (result.code != StoreOk) {
        result.outcome = StoreSaveOutcome::Failed;
        result.messages.push_back({StoreSaveFailedText(path)});
        return result;
    }
    result.outcome = StoreSaveOutcome::Saved;
    if (path == State().StoreFilePath) LoadedFile() = IdentityOf(path);
    return result;
}

} // namespace

std::string StoreKeptAsideText(const std::string& backupPath) {
    return "原有的DerevadEzor文件已另存为：" + backupPath;
}

std::string StoreSaveFailedText(const std::string& path) {
    return "保存DerevadEzor文件失败：" + path;
}

StoreOpenResult OpenStore(const std::string& path) {
    ResetState();
    LoadedFile() = {};
    ProgramState& state = State();
    state.StoreFilePath = path;
    StoreInit();
    StoreOpenResult result;
    std::error_code ec;
    const bool there = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    // The file is identified before it is read: one swapped in during the load is not the one
    // that was loaded.
    const FileIdentity identity = IdentityOf(path);
    result.code = StoreLoadFile(path.c_str());
    if (result.code != StoreOk) {
        StoreReset();
        result.outcome = there ? StoreOpenOutcome::Damaged : StoreOpenOutcome::Missing;
        return result;
    }
    LoadedFile() = identity;
    result.outcome = StoreOpenOutcome::Loaded;
    state.CurrentYear = 2007;
    state.CurrentIssue = 1;
    return result;
}

StoreSaveResult StartWithFirstStore() {
    StoreReset();
    StoreInit();
    StoreSaveResult result;
    if (int rc = LayOutFirstStore(); rc != StoreOk) {
        StoreReset();
        result.outcome = StoreSaveOutcome::Failed;
        result.code = rc;
        result.messages.push_back({StoreSaveFailedText(State().StoreFilePath)});
        return result;
    }
    State().CurrentYear = 2007;
    State().CurrentIssue = 1;
    State().DataModified = true;
    result = Save(State().StoreFilePath);
    if (result.outcome == StoreSaveOutcome::Saved) State().DataModified = false;
    return result;
}

void DropScratchKeys() {
    StoreDeleteKey(GroupOf(LotteryKind::Ssq), SsqPickScratchKey);
    StoreDeleteKey(GroupOf(LotteryKind::Ssq), MultiPickScratchKey);
    StoreDeleteKey(GroupOf(LotteryKind::Qxc), QxcPickScratchKey);
}

StoreSaveResult SaveStoreAtExit() {
    DropScratchKeys();
    if (!State().DataModified || StoreGroupCount() == 0) return {};
    return Save(State().StoreFilePath);
}

StoreSaveResult SaveStoreTo(const std::string& path) {
    DropScratchKeys();
    if (StoreGroupCount() == 0) return {};
    return Save(path);
}

void CloseStore() {
    StoreReset();
}
