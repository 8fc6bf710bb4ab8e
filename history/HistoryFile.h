// History text files: the bulk import and the backup, one format per lottery ("ssq", "qxc").
// Files are GBK (ASCII in practice); the writer ends every line with CR LF on every platform so
// that files stay exchangeable with Windows users.
#pragma once

#include <string>

#include "history/Draws.h"
#include "history/Messages.h"

inline constexpr const char* HistoryOpenReadFailedText = "打开文件错误！";
inline constexpr const char* HistorySsqMarkerText = "文件标记部不对，应为ssq";
inline constexpr const char* HistoryQxcMarkerText = "文件标记部不对，应为qxc";
inline constexpr const char* HistoryDataErrorText = "文件数据错误！";
inline constexpr const char* HistoryOpenWriteFailedText = "打开文件失败!";
inline constexpr const char* HistorySavedText = "保存数据成功!";
std::string HistoryAddedText(int count); // "成功添加%d条记录!"

// Reads a history file and stores every draw it names with WriteDraw, overwriting those slots.
// Stops at the first draw that cannot be read or written; the draws before it stay stored.
// Returns the messages to show, in order. Does not touch DataModified (the commands set it).
Messages ReadHistoryFile(const std::string& path, LotteryKind kind);

// Rebuilds the backup copy keys of the lottery (year + 1000 or year + 2000) from its filled slots.
void RebuildBackupKeys(LotteryKind kind);

// The backup text of every stored draw of the lottery, newest first, CR LF line ends (UTF-8;
// the file takes it through the GBK boundary).
std::string HistoryFileText(LotteryKind kind);

// Creates or truncates the file and writes HistoryFileText into it: "保存数据成功!", or
// "打开文件失败!" when the file cannot be created or written. The backup keys are the caller's
// to rebuild first (the program does so before asking for the file name).
Messages WriteHistoryFile(const std::string& path, LotteryKind kind);
