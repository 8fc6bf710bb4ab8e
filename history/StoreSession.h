// The store's life in one run, shared by the program and the command line: loading it at
// start-up with the first program state, and writing it back at the end without ever losing a
// file the user had. The store path is always given by the caller.
#pragma once

#include <string>

#include "history/Messages.h"

inline constexpr const char* StoreMissingText =
    "未找到DerevadEzor文件! 请将该文件与软件放在一起，然后重新启动软件";
inline constexpr const char* FreshStoreQuestionText =
    "是否现在新建一个空的DerevadEzor文件？原有的文件（如果有）会先另存为.bak文件。";
inline constexpr const char* NoStoreText = "没有可用的DerevadEzor文件，数据没有保存！";
std::string StoreKeptAsideText(const std::string& backupPath); // "原有的DerevadEzor文件已另存为：…"
std::string StoreSaveFailedText(const std::string& path); // "保存DerevadEzor文件失败：…"

enum class StoreOpenOutcome {
    Loaded,
    Missing, // nothing at the path
    Damaged, // something at the path that could not be loaded
};

struct StoreOpenResult {
    StoreOpenOutcome outcome = StoreOpenOutcome::Missing;
    int code = 0; // StoreLoadFile's result
};

// Start-up: a fresh program state whose StoreFilePath is `path`, StoreInit, the load. Loaded:
// CurrentYear 2007, CurrentIssue 1. Otherwise the store is left empty and both stay 0.
StoreOpenResult OpenStore(const std::string& path);

enum class StoreSaveOutcome {
    NotNeeded, // nothing changed, or the store holds no group and can hold no draw
    Saved,
    Failed,
};

struct StoreSaveResult {
    StoreSaveOutcome outcome = StoreSaveOutcome::NotNeeded;
    int code = 0;
    std::string keptAs; // where a file found at the path went first; empty when none
    Messages messages;  // what the user must be told: the file kept aside, and on a failure
                        // StoreSaveFailedText last
};

// The way out after a failed load: a first store (LayOutFirstStore) laid out in memory and written
// to StoreFilePath at once, any file there kept aside first. On a failed write the store stays laid
// out and modified, so that the save at exit tries again.
StoreSaveResult StartWithFirstStore();

// The scratch keys of the analyses; they never reach the file.
void DropScratchKeys();

// Shutdown's save: scratch keys dropped, then the store written to StoreFilePath when
// DataModified is set. A store without groups is never written. A file at the path that is not
// the one this run loaded or wrote (it appeared later, was replaced, or could not be loaded) is
// kept aside as .bak, .bak.1, ... before anything is written.
StoreSaveResult SaveStoreAtExit();

// The same save to another path chosen by the user after a failure; StoreFilePath is unchanged.
StoreSaveResult SaveStoreTo(const std::string& path);

// Releases the store. Runs last.
void CloseStore();
