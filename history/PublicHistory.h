// Double-colour-ball histories in the layouts that public result files come in, told apart by
// content: a CSV file whose header names the columns (期号/期数, 红球1.., 蓝球), lines
// "ISSUE [DATE] r1 .. r6 BLUE [more]" (blanks or commas between), or "ISSUE r1,..,r6+BLUE".
// UTF-8 (with or without BOM) or GBK; 7-digit issues (2025135) or 5-digit ones (25135).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "history/Messages.h"

struct RefusedLine {
    int line = 0; // 1-based
    std::string reason;
};

struct PublicImport {
    std::string failure; // why the file could not be read at all (nothing stored); empty: read
    int stored = 0;
    std::vector<RefusedLine> refused;
};

// Reasons a line is refused.
inline constexpr const char* PublicIssueText = "期号无法识别";
inline constexpr const char* PublicNumberText = "号码无法识别";
inline constexpr const char* PublicCountText = "号码个数不对";
inline constexpr const char* PublicRedRangeText = "红球应在1到33之间";
inline constexpr const char* PublicRedRepeatText = "红球重复";
inline constexpr const char* PublicBlueRangeText = "蓝球应在1到16之间";
inline constexpr const char* PublicIssueRangeText = "期号应在1到155之间";
inline constexpr const char* PublicWriteText = "写入失败";
inline constexpr const char* PublicEncodingText = "文件编码无法识别(应为UTF-8或GBK)";
std::string PublicYearRangeText(); // "年份应在2003到<LastYear()>之间"

// Stores every draw of the text through WriteDraw (overwriting its slot) and refuses, by line,
// those that fail; the others are stored all the same. Header and blank lines are skipped.
PublicImport ImportPublicSsqText(std::string_view bytes);
PublicImport ImportPublicSsqFile(const std::string& path);

// "第N行: reason"
std::string RefusedLineText(const RefusedLine& refused);
// "成功添加N条记录!" then one message per refused line; or the failure alone.
Messages PublicImportMessages(const PublicImport& import);
// One message for a box: the count, at most shown refused lines and how many there were.
Message PublicImportSummary(const PublicImport& import, size_t shown);
