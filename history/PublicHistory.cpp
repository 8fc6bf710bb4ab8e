#include "history/PublicHistory.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "history/Draws.h"
#include "history/GbkText.h"
#include "history/HistoryFile.h"
#include "store/RecordStore.h"

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t length = c < 0x80           ? 1
                        : (c >> 5) == 0x6  ? 2
                        : (c >> 4) == 0xE  ? 3
                        : (c >> 3) == 0x1E ? 4
                                           : 0;
        if (length == 0 || (length == 2 && c < 0xC2) || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        i += length;
    }
    return true;
}

// A file that is not valid UTF-8 is taken as GBK, the other encoding such files come in.
std::optional<std::string> DecodeText(std::string_view bytes) {
    if (bytes.starts_with(Bom)) bytes.remove_prefix(Bom.size());
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return GbkToUtf8(bytes);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = Trim(text.substr(1, text.size() - 2));
    return text;
}

std::vector<std::string_view> Split(std::string_view line, std::string_view separators) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && separators.find(line[i]) == std::string_view::npos) continue;
        parts.push_back(Trim(line.substr(start, i - start)));
        start = i + 1;
    }
    return parts;
}

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool StartsWithDigit(std::string_view text) {
    return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

int ToInt(std::string_view digits) {
    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// 2025-11-23, 2025/11/23, 2025.11.23, 20251123, 2025年11月23日, with anything after it.
bool IsDate(std::string_view token) {
    if (token.size() == 8 && AllDigits(token)) return true;
    return token.size() >= 8 && AllDigits(token.substr(0, 4)) &&
           (token[4] == '-' || token[4] == '/' || token[4] == '.' || token.substr(4, 3) == "年");
}

// The issue, the six reds and the blue as they stand in the line; nothing when the line holds
// no draw (a header, a note, a blank line).
struct DrawFields {
    std::string_view issue;
    std::vector<std::string_view> numbers; // reds then blue; more are ignored
};

std::optional<std::string> StoreDraw(const DrawFields& fields) {
    const std::string_view issueText = fields.issue;
    if (!AllDigits(issueText) || (issueText.size() != 7 && issueText.size() != 5))
        return PublicIssueText;
    const int id = ToInt(issueText) + (issueText.size() == 5 ? 2000000 : 0);
    const int year = id / 1000;
    const int issue = id - year * 1000;
    if (year < SsqFirstYear || year > LastYear()) return PublicYearRangeText();
    if (issue < 1 || issue > HighestEnteredIssue) return PublicIssueRangeText;
    if (fields.numbers.size() < 7) return PublicCountText;
    std::array<int, 7> balls{};
    for (int k = 0; k < 7; ++k) {
        const std::string_view n = fields.numbers[k];
        if (!AllDigits(n) || n.size() > 3) return PublicNumberText;
        balls[k] = ToInt(n);
    }
    std::array<int, 6> reds;
    std::copy_n(balls.begin(), 6, reds.begin());
    std::sort(reds.begin(), reds.end());
    if (reds.front() < 1 || reds.back() > 33) return PublicRedRangeText;
    if (std::adjacent_find(reds.begin(), reds.end()) != reds.end()) return PublicRedRepeatText;
    if (balls[6] < 1 || balls[6] > 16) return PublicBlueRangeText;
    DrawRecord record{};
    std::copy(reds.begin(), reds.end(), record.begin());
    record[6] = static_cast<float>(balls[6]);
    if (WriteDraw(LotteryKind::Ssq, year, issue, record.data()) != StoreOk) return PublicWriteText;
    return std::nullopt;
}

// Column positions named by a CSV header.
struct CsvColumns {
    size_t width = 0;
    size_t issue = 0;
    std::array<size_t, 7> numbers{}; // reds 1..6, blue
};

std::optional<CsvColumns> ReadCsvHeader(std::string_view line) {
    const std::vector<std::string_view> cells = Split(line, ",");
    auto find = [&cells](std::initializer_list<std::string_view> names) -> std::optional<size_t> {
        for (size_t i = 0; i < cells.size(); ++i)
            for (std::string_view name : names)
                if (cells[i] == name) return i;
        return std::nullopt;
    };
    CsvColumns columns;
    columns.width = cells.size();
    const auto issue = find({"期号", "期数"});
    if (!issue) return std::nullopt;
    columns.issue = *issue;
    for (int k = 0; k < 6; ++k) {
        const std::string digit = std::to_string(k + 1);
        const std::string plain = "红球" + digit;
        const std::string under = "红球_" + digit;
        const auto red = find({plain, under});
        if (!red) return std::nullopt;
        columns.numbers[k] = *red;
    }
    const auto blue = find({"蓝球"});
    if (!blue) return std::nullopt;
    columns.numbers[6] = *blue;
    return columns;
}

std::optional<DrawFields> CsvFields(std::string_view line, const CsvColumns& columns) {
    const std::vector<std::string_view> cells = Split(line, ",");
    // A data row one cell wider than its header carries an unnamed index column in front.
    const size_t shift = cells.size() == columns.width + 1 ? 1 : 0;
    auto cell = [&](size_t i) { return i + shift < cells.size() ? cells[i + shift] : ""; };
    DrawFields fields{cell(columns.issue), {}};
    if (!StartsWithDigit(fields.issue)) return std::nullopt;
    for (size_t i : columns.numbers) {
        if (i + shift >= cells.size()) break;
        fields.numbers.push_back(cell(i));
    }
    return fields;
}

std::optional<DrawFields> LineFields(std::string_view line) {
    std::vector<std::string_view> tokens;
    for (std::string_view t : Split(line, " \t,+;|"))
        if (!t.empty()) tokens.push_back(t);
    if (tokens.empty() || !StartsWithDigit(tokens[0])) return std::nullopt;
    DrawFields fields{tokens[0], {}};
    size_t first = 1;
    if (tokens.size() > 1 && IsDate(tokens[1])) first = 2;
    fields.numbers.assign(tokens.begin() + static_cast<std::ptrdiff_t>(first), tokens.end());
    return fields;
}

} // namespace

std::string PublicYearRangeText() {
    return "年份应在" + std::to_string(SsqFirstYear) + "到" + std::to_string(LastYear()) + "之间";
}

PublicImport ImportPublicSsqText(std::string_view bytes) {
    PublicImport result;
    const std::optional<std::string> text = DecodeText(bytes);
    if (!text) {
        result.failure = PublicEncodingText;
        return result;
    }
    std::vector<std::string_view> lines = Split(*text, "\n");
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    std::optional<CsvColumns> csv;
    bool headerSeen = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty()) continue;
        if (!headerSeen) {
            headerSeen = true;
            csv = ReadCsvHeader(line);
            if (csv) continue;
        }
        const std::optional<DrawFields> fields = csv ? CsvFields(line, *csv) : LineFields(line);
        if (!fields) continue;
        if (std::optional<std::string> refused = StoreDraw(*fields))
            result.refused.push_back({static_cast<int>(i + 1), std::move(*refused)});
        else
            ++result.stored;
    }
    return result;
}

PublicImport ImportPublicSsqFile(const std::string& path) {
    std::error_code ec;
    std::ifstream in;
    if (!std::filesystem::is_directory(path, ec)) in.open(path, std::ios::binary);
    std::string bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        PublicImport result;
        result.failure = HistoryOpenReadFailedText;
        return result;
    }
    return ImportPublicSsqText(bytes);
}

std::string RefusedLineText(const RefusedLine& refused) {
    return "第" + std::to_string(refused.line) + "行: " + refused.reason;
}

Messages PublicImportMessages(const PublicImport& import) {
    if (!import.failure.empty()) return {{import.failure}};
    Messages messages{{HistoryAddedText(import.stored)}};
    for (const RefusedLine& refused : import.refused)
        messages.push_back({RefusedLineText(refused)});
    return messages;
}

Message PublicImportSummary(const PublicImport& import, size_t shown) {
    if (!import.failure.empty()) return {import.failure};
    std::string text = HistoryAddedText(import.stored);
    if (import.refused.empty()) return {text};
    text += "\n" + std::to_string(import.refused.size()) + "行未能导入:";
    for (size_t i = 0; i < import.refused.size() && i < shown; ++i)
        text += "\n" + RefusedLineText(import.refused[i]);
    if (import.refused.size() > shown) text += "\n……";
    return {text};
}
